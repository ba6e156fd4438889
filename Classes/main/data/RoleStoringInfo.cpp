/*
 * Creates, levels, saves and restores role records. A new record copies its bases from the role
 * row, draws its skills and gets its hit points and attack power from setLevel. A restored one is
 * only bound to its row and then filled from the saved map, so nothing is drawn or calculated
 * again. Skills are held as pointers to table rows but saved as ids, so the role and skill tables
 * must be loaded before records are made or restored.
 */
#include "main/data/RoleStoringInfo.h"

#include <algorithm>
#include <random>

#include "engine/core/random.h"
#include "framework/save/DataCoder.h"
#include "main/data/UserInfo.h"

namespace {

// The row of that id, writable as the record's base takes it; null when the table lacks it.
RoleStaticInfo* roleRowOf(int id) {
  const auto found = RoleStaticInfo::m_infos.find(id);
  return found == RoleStaticInfo::m_infos.end() ? nullptr : &found->second;
}

// The bounds are put in order because uniform_int_distribution needs the low one not to exceed the
// high one: 5 and 2 draw from 2 to 5, both ends included.
int levelDrawnFrom(const RoleSkillLib& entry, bool highest) {
  const int low = std::min(entry.lowestLevel, entry.highestLevel);
  const int high = std::max(entry.lowestLevel, entry.highestLevel);
  if (highest) return entry.highestLevel;
  return std::uniform_int_distribution<int>(low, high)(brio::randomEngine());
}

}  // namespace

RoleStoringInfo::Shared RoleStoringInfo::createWithStaticInfo(StaticInfo* row, bool checkFirstOwn, bool forceFirst) {
  auto record = std::make_shared<RoleStoringInfo>();
  record->initWithStaticInfo(row, checkFirstOwn, forceFirst);
  return record;
}

RoleStoringInfo::Shared RoleStoringInfo::createWithStaticID(int roleId, bool checkFirstOwn, bool forceFirst) {
  RoleStaticInfo* row = roleRowOf(roleId);
  return row != nullptr ? createWithStaticInfo(row, checkFirstOwn, forceFirst) : nullptr;
}

RoleStoringInfo::Shared RoleStoringInfo::createWithDataMap(const VerinValueMap& map) {
  RoleStaticInfo* row = roleRowOf(map["id"].asInt());
  if (row == nullptr) return nullptr;
  auto record = std::make_shared<RoleStoringInfo>();
  // Only the base's binding is wanted; the three-argument version would draw new skills and set
  // level 1.
  record->DynamicInfo<RoleStaticInfo>::initWithStaticInfo(row);
  record->_readDataMap(map);
  return record;
}

void RoleStoringInfo::initWithStaticInfo(StaticInfo* row, bool checkFirstOwn, bool forceFirst) {
  // The binding comes first because getStaticInfo() below, in _drawSkills and in setLevel relies
  // on it.
  DynamicInfo<RoleStaticInfo>::initWithStaticInfo(row);
  const RoleStaticInfo* info = getStaticInfo();
  if (info == nullptr) return;
  nickname = info->name;
  newRole = true;
  growth.set(1);
  maxLv.set(info->maxLevel);
  hpBase = info->hpBase;
  dpBase = info->dpBase;
  nowLv.set(0);
  // The extra values must be zero before setLevel, which adds them to its results.
  for (SmartBigNum* value : {&initialHP, &formulaHP, &initialDP, &formulaDP}) value->setZero();
  skills.clear();
  _drawSkills(_isFirstOwn(info->id, checkFirstOwn, forceFirst));
  setLevel(1);
}

bool RoleStoringInfo::_isFirstOwn(int roleId, bool checkFirstOwn, bool forceFirst) {
  // forceFirst has no effect without checkFirstOwn; with both set, the role counts as first owned
  // whatever the package says.
  if (!checkFirstOwn) return false;
  return !UserInfo::getInstance()->getUserValues().getRolePackage().isEverOwned(roleId) || forceFirst;
}

void RoleStoringInfo::_drawSkills(bool firstOwn) {
  const std::vector<const RoleSkillLib*> entries = getStaticInfo()->skillLibs.getRandomSkills(firstOwn);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int level = levelDrawnFrom(*entries[i], firstOwn && i == 0);
    const SkillStaticInfo* skill = SkillStaticInfo::getSkillByGroupIdAndLevel(entries[i]->groupId, level);
    // A group and level without a skill row is skipped, so a role can end up with fewer skills
    // than entries drawn. The lookup uses the skill group map, which must be built by then.
    if (skill != nullptr) skills.push_back(skill);
  }
}

void RoleStoringInfo::setLevelZero() {
  nowLv.set(0);
  // The next setLevel builds this value anew from dpBase, so clearing it loses nothing lasting.
  formulaDP.setZero();
}

void RoleStoringInfo::setLevel(int level) {
  nowLv.set(level);
  const RoleStaticInfo* info = getStaticInfo();
  if (info == nullptr) return;
  const float c = info->hpCoefficient;
  const float d = info->dpCoefficient;
  formulaHP = hpBase;
  // Hit points are base x level x c cubed, plus the correction and the extra value. Base 100,
  // level 2 and c 1.5 give 100 x 6.75 = 675; a correction of 20 and an extra of 5 make 700.
  formulaHP *= static_cast<double>(static_cast<float>(level) * c * c * c);
  formulaHP += SmartBigNum(info->hpCorrection);
  formulaHP += initialHP;
  formulaDP = dpBase;
  // Attack power grows with half the level and d squared: base 40, level 3 and d 2 give 40 x 6 =
  // 240 before the additions.
  formulaDP *= static_cast<double>(static_cast<float>(level) * 0.5f * d * d);
  formulaDP += SmartBigNum(info->dpCorrection);
  formulaDP += initialDP;
}

// The cap is applied here and not in setLevel, which takes the level as given. At the cap the same
// level is set again and its values recalculated.
void RoleStoringInfo::levelUp() { setLevel(std::min(nowLv.get() + 1, maxLv.get())); }

// --- The saved record ---------------------------------------------------------------------------------------------

void RoleStoringInfo::exportToValueMap(brio::ValueMap& map) const {
  // The keys written here must match those read in createWithDataMap and _readDataMap.
  map.clear();
  map["id"] = getStaticID();
  map["uuid"] = uuid;
  map["nickname"] = nickname;
  map["newRole"] = newRole;
  map["growth"] = growth.get();
  map["nowLv"] = nowLv.get();
  map["maxLv"] = maxLv.get();
  map["hpBase"] = hpBase.exportToString();
  map["initialHP"] = initialHP.exportToString();
  map["formulaHP"] = formulaHP.exportToString();
  map["dpBase"] = dpBase.exportToString();
  map["initialDP"] = initialDP.exportToString();
  map["formulaDP"] = formulaDP.exportToString();
  std::string skillsId;
  // Each id is followed by the separator, the last one too: skills 7 and 12 are saved as "7|12|".
  for (const SkillStaticInfo* skill : skills) skillsId += std::to_string(skill->id) + "|";
  map["skillsId"] = skillsId;
}

void RoleStoringInfo::_readDataMap(const VerinValueMap& map) {
  uuid = map["uuid"].asInt();
  nickname = map["nickname"].asString();
  newRole = map["newRole"].asBool();
  growth.set(map["growth"].asInt());
  nowLv.set(map["nowLv"].asInt());
  maxLv.set(map["maxLv"].asInt());
  const std::pair<SmartBigNum*, const char*> numbers[] = {
      {&hpBase, "hpBase"}, {&initialHP, "initialHP"}, {&formulaHP, "formulaHP"},
      {&dpBase, "dpBase"}, {&initialDP, "initialDP"}, {&formulaDP, "formulaDP"},
  };
  // The formula values come back as saved, so changed coefficients in the role row show only after
  // the next setLevel. That call still multiplies the saved bases, not the row's.
  for (const auto& number : numbers) number.first->importFromString(map[number.second].asString());
  std::vector<std::string> ids;
  DataCoder::cutStringByFlag(map["skillsId"].asString(), ids, '|');
  skills.clear();
  for (const std::string& id : ids) {
    const SkillStaticInfo* skill = SkillStaticInfo::getStaticInfoByID(DataCoder::fastConvertStringToInt(id.c_str()));
    // An id that no longer names a skill row is dropped and the rest of the record is kept.
    if (skill != nullptr) skills.push_back(skill);
  }
}

/*
 * Turns skill rows into typed values, derives their trigger and effect bits, and finds skills by
 * group and level. For each row the cells are read and converted first and the bits derived last,
 * because they depend on the kinds and values just read. The group map points at rows inside
 * m_infos, so it has to be rebuilt after the table is loaded and before any lookup by group.
 */
#include "main/data/SkillStaticInfo.h"

#include <cmath>
#include <initializer_list>

#include "main/data/GameCells.h"

namespace {

constexpr std::uint32_t kEnterAndExit = SkillTriggerType_Enter | SkillTriggerType_Exit;
constexpr std::uint32_t kEnterTimeAndExit = kEnterAndExit | SkillTriggerType_Time;
constexpr float kForEver = 1000000000.f;

bool isOneOf(int value, std::initializer_list<int> values) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

// A [kind, value] group; kind and value keep their defaults when the cell holds none.
void readKindAndValue(const VerinValueMap& cell, std::int8_t& kind, float& value, std::int8_t defaultKind,
                      float defaultValue) {
  kind = defaultKind;
  value = defaultValue;
  GameCells::Values v;
  if (!GameCells::readGroup(cell, 2, v)) return;
  kind = std::int8_t(v[0].asInt());
  value = v[1].asFloat();
}

}  // namespace

std::map<int, SkillStaticInfo::LevelMap> SkillStaticInfo::m_groupToLevelSkillMap;

void SkillStaticInfo::reloadGroupToLevelSkillMap() {
  m_groupToLevelSkillMap.clear();
  // emplace does not replace a level that is already there, so the first row met for a group and
  // level stays.
  for (const auto& [id, row] : m_infos) m_groupToLevelSkillMap[row.groupId].emplace(row.level, &row);
}

const SkillStaticInfo::LevelMap* SkillStaticInfo::getSkillsByGroupId(int group) {
  // find is used instead of the index operator, which would add an empty group for each unknown id
  // asked for.
  const auto found = m_groupToLevelSkillMap.find(group);
  return found == m_groupToLevelSkillMap.end() ? nullptr : &found->second;
}

const SkillStaticInfo* SkillStaticInfo::getSkillByGroupIdAndLevel(int group, int level) {
  const LevelMap* levels = getSkillsByGroupId(group);
  if (levels == nullptr) return nullptr;
  const auto found = levels->find(level);
  return found == levels->end() ? nullptr : found->second;
}

void SkillStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  groupId = row["groupId"].asInt();
  level = row["level"].asInt();
  name = GameCells::localisedText(row["name"]);
  des = GameCells::localisedText(row["des"]);
  skillType = std::int8_t(row["skillType"].asInt());
  icon = GameCells::text(row["icon"]);
  stateRes = GameCells::text(row["stateRes"]);
  GameCells::Values v;
  animEffect = {0, 0};
  if (GameCells::readGroup(row["animEffect"], 2, v)) animEffect = {v[0].asInt(), v[1].asInt()};
  isGain = row["isGain"].asBool();
  targetScope = std::int8_t(row["targetScope"].asInt());
  cd = GameCells::seconds(row["cd"]);
  triggerOdds = GameCells::rate(row["triggerOdds"]);
  _readKindGroups(row);
  _readEffectGroups(row);
  aboutCD = row["aboutCD"].asBool();
  // This has to stay last: it reads the kinds, converted values, lists, invokeId and itemGiftKind
  // set above.
  _checkSkillTriggerType();
}

void SkillStaticInfo::_readKindGroups(const VerinValueMap& row) {
  // Each pair is read raw and then converted by its kind. The default kind 12 has no case in
  // _maskByTypeTimeAndTrigger, so a row without a trigger cell gets no bit from there.
  readKindAndValue(row["triggerType"], triggerKind, triggerValue, 12, 0.f);
  // Milliseconds become seconds: 2500 is held as 2.5.
  if (triggerKind == 4 || triggerKind == 5) triggerValue /= 1000.f;
  // A cell value of 3 is held as 8.
  if (triggerKind == 8) triggerValue = std::exp2(triggerValue);
  readKindAndValue(row["skillTime"], skillTimeKind, skillTimeValue, 0, 0.f);
  if (skillTimeKind == 1) skillTimeValue /= 1000.f;
  // The cell's own value is discarded for this kind.
  if (skillTimeKind == 2) skillTimeValue = kForEver;
  readKindAndValue(row["damage"], damageKind, damageValue, 0, 0.f);
  // The cell counts in ten-thousandths: 2500 is held as 0.25. Other kinds keep the plain number.
  if (damageKind == 1 || damageKind == 2) damageValue /= 10000.f;
  readKindAndValue(row["treatment"], treatmentKind, treatmentValue, 0, 0.f);
  if (treatmentKind == 1 || treatmentKind == 2) treatmentValue /= 10000.f;
  readKindAndValue(row["bulletSkill"], bulletSkillKind, bulletSkillValue, 0, 1.f);
  // The default is 20 and not 0 because kind 0 is a real code that sets the bullet effect bit in
  // _maskByValueChanges; 20 matches no test here.
  readKindAndValue(row["specialEffect"], specialKind, specialValue, 20, 0.f);
  if (isOneOf(specialKind, {3, 4, 6, 7, 8, 9, 13, 14, 18})) specialValue /= 10000.f;
  if (specialKind == 15) specialValue /= 1000.f;
}

void SkillStaticInfo::_readEffectGroups(const VerinValueMap& row) {
  gainRoleAttribute.clear();
  GameCells::forEachGroup(row["gainRoleAttribute"], 2, [this](const GameCells::Values& g) {
    gainRoleAttribute.push_back({g[0].asInt(), GameCells::rate(g[1])});
  });
  buffState = row["buffState"].asInt();
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["buffImmune"]), &buffImmune);
  GameCells::Values v;
  // Zeroed first so that a row without this group keeps invokeId 0, which _maskBySpecials takes as
  // no summon.
  invokeId = invokeCount = 0;
  invokeRate = invokeTime = 0.f;
  if (GameCells::readGroup(row["invokeEffect"], 4, v)) {
    invokeId = v[0].asInt();
    invokeRate = GameCells::rate(v[1]);
    invokeTime = float(v[2].asInt()) / 1000.f;  // a whole number of milliseconds
    invokeCount = v[3].asInt();
  }
  itemGiftKind = 0;
  itemGiftValue1 = itemGiftValue2 = 0.f;
  if (GameCells::readGroup(row["itemGift"], 3, v)) {
    itemGiftKind = std::int8_t(v[0].asInt());
    itemGiftValue1 = v[1].asFloat();
    itemGiftValue2 = v[2].asFloat();
  }
  // What the two values mean depends on the kind, so they are scaled only after the whole group is
  // read. Kind 11 with 5000 and 2500 holds 0.5 and 0.25, while kind 1 scales only the second
  // value.
  if (isOneOf(itemGiftKind, {1, 3, 6, 8, 9, 11, 12})) itemGiftValue2 /= 10000.f;
  if (itemGiftKind == 11) itemGiftValue1 /= 10000.f;
}

void SkillStaticInfo::_checkSkillTriggerType() {
  // The steps below add bits to what is already there, so both masks start from 0. _maskByItemGift
  // must run last, since it tests and removes bits set by the earlier steps.
  triggerMask = effectMask = 0;
  _maskByTypeTimeAndTrigger();
  _maskByValueChanges();
  _maskBySpecials();
  _maskByItemGift();
}

void SkillStaticInfo::_maskByTypeTimeAndTrigger() {
  if (skillType == 1) triggerMask |= SkillTriggerType_Manual;
  if (skillType == 2) triggerMask |= SkillTriggerType_Global;
  if (skillTimeKind == 1) {
    triggerMask |= kEnterTimeAndExit;
    // This assigns instead of adding, which loses nothing only while this step runs first, with
    // effectMask still 0.
    effectMask = SkillEffectFlag_GiveStatus;
  }
  switch (triggerKind) {
    case 2: triggerMask |= SkillTriggerType_Attack; break;
    case 3: triggerMask |= SkillTriggerType_Hurt; break;
    case 5:
      triggerMask |= SkillTriggerType_Time;
      effectMask |= SkillEffectFlag_OnTime;
      break;
    case 7:
      // Kind 7 counts as an attack trigger only with target scope 2; with any other scope it adds
      // no bit.
      if (targetScope == 2) triggerMask |= SkillTriggerType_Attack;
      break;
    case 10: triggerMask |= SkillTriggerType_OtherAlive; break;
    case 11: triggerMask |= SkillTriggerType_Kill; break;
    default: break;
  }
}

void SkillStaticInfo::_maskByValueChanges() {
  if (!gainRoleAttribute.empty() || specialKind == 6 || specialKind == 14) {
    triggerMask |= kEnterAndExit;
    effectMask |= SkillEffectFlag_ChangeValue;
  }
  if (!buffImmune.empty()) {
    triggerMask |= kEnterAndExit;
    effectMask |= SkillEffectFlag_ImmuneChange;
  }
  if (bulletSkillKind != 0 || isOneOf(specialKind, {0, 1, 16})) effectMask |= SkillEffectFlag_BulletEffect;
  // Kind 2 amounts are marked as dynamic, while the direct bits below take only kinds 0 and 1 with
  // an amount other than 0. Damage kind 1 with cell value 5000 (0.5) sets DirectDamage; kind 2
  // with the same cell sets DynamicChange.
  if (damageKind == 2 || treatmentKind == 2) effectMask |= SkillEffectFlag_DynamicChange;
  if (specialKind == 7) effectMask |= SkillEffectFlag_NaturlDamage;
  if (damageValue != 0.f && (damageKind == 0 || damageKind == 1)) effectMask |= SkillEffectFlag_DirectDamage;
  if (treatmentValue != 0.f && (treatmentKind == 0 || treatmentKind == 1)) {
    effectMask |= SkillEffectFlag_DirectTreatment;
  }
}

void SkillStaticInfo::_maskBySpecials() {
  // Time kind 3 gets the same trigger bits and status bit as kind 1, plus the dynamic bit, so it
  // also counts for stacking in _maskByItemGift.
  if (skillTimeKind == 3) {
    triggerMask |= kEnterTimeAndExit;
    effectMask |= SkillEffectFlag_GiveStatus | SkillEffectFlag_DynamicChange;
  }
  if (specialKind == 19) effectMask |= SkillEffectFlag_Capture;
  // Chosen by group id and not by a kind code, so each level of this group gets the bit.
  if (groupId == 107) effectMask |= SkillEffectFlag_IceWall;
  if (specialKind == 18) {
    triggerMask |= kEnterAndExit;
    effectMask |= SkillEffectFlag_SelfBoom;
  } else if (specialKind == 9) {
    triggerMask |= SkillTriggerType_Time;
    effectMask |= SkillEffectFlag_DynamicChange;
  }
  if (invokeId != 0) {
    triggerMask |= SkillTriggerType_Time;
    effectMask |= SkillEffectFlag_Summon;
  }
  if (specialKind == 12) {
    triggerMask |= kEnterAndExit;
    effectMask |= SkillEffectFlag_Split;
  }
}

void SkillStaticInfo::_maskByItemGift() {
  if (itemGiftKind != 0) effectMask |= SkillEffectFlag_SpecialItem;
  // Stacking needs both a global skill and a given status, found from the bits of the earlier
  // steps.
  if ((triggerMask & SkillTriggerType_Global) && (effectMask & SkillEffectFlag_GiveStatus)) {
    effectMask |= SkillEffectFlag_Stacking;
  }
  if (itemGiftKind == 11) {
    // Gift kind 11 loses its enter, time and exit triggers, whichever step set them, and its
    // status bits. A global skill of time kind 1 with no other effects goes from triggers 0x702 to
    // 0x400 and from effects 0x3002 to 0x2000.
    triggerMask &= ~kEnterTimeAndExit;
    effectMask &= ~std::uint32_t(SkillEffectFlag_GiveStatus | SkillEffectFlag_Stacking);
  }
}

/*
 * Fills a role record from one table row. Plain cells are converted directly, multi-part cells go
 * through the group helpers, and the layout template is resolved last because it is found by the
 * res text read near the start. Skill libraries, sounds and gold drop are reset before their cells
 * are read, so filling a used record leaves no old entries in them.
 */
#include "main/data/RoleStaticInfo.h"

#include <string>

#include "engine/core/log.h"
#include "main/data/GameCells.h"
#include "main/data/TableTemplates.h"

namespace {
constexpr float kDefaultAttackDelay = 0.2f;
constexpr int kMaskBits = 32;
}  // namespace

void RoleStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  name = GameCells::localisedText(row["name"]);
  icon = GameCells::text(row["icon"]);
  res = GameCells::text(row["res"]);
  deadSfx = GameCells::text(row["deadSfx"]);
  phyle = std::int8_t(row["phyle"].asInt());
  hpBase = row["hpBase"].asInt();
  hpCorrection = row["hpCorrection"].asInt();
  hpCoefficient = row["hpCoefficient"].asFloat();
  dpBase = row["dpBase"].asInt();
  dpCorrection = row["dpCorrection"].asInt();
  dpCoefficient = row["dpCoefficient"].asFloat();
  std::set<int> modes;
  StaticInfo::loadStringInfoToIntSet(GameCells::text(row["atkMode"]), &modes);
  atkMode = 0;
  for (int mode : modes) {
    BRIO_CHECK(mode >= 0 && mode < kMaskBits);
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so the range is
    // tested here as well. Modes 0 and 2 give 1 | 4 = 5.
    if (mode >= 0 && mode < kMaskBits) atkMode |= 1u << mode;
  }
  maxLevel = row["maxLevel"].asInt();
  monsterType = std::int8_t(row["monsterType"].asInt());
  rareLevel = row["rareLevel"].asInt();
  // With rareLevel 3 this is 0.5 + 4 x 0.5 = 2.5; each further star adds 0.5.
  rareFactor = 0.5f + (float(rareLevel) + 1.f) * 0.5f;
  atkInterval = GameCells::seconds(row["atkInterval"]);
  moveSpeed = row["moveSpeed"].asFloat();
  dpCrit = GameCells::rate(row["dpCrit"]);
  critDamage = GameCells::rate(row["critDamage"]);
  hitRate = GameCells::rate(row["hitRate"]);
  dodgeRate = GameCells::rate(row["dodgeRate"]);
  sightRange = row["sightRange"].asFloat();
  bulletID = row["bulletID"].asInt();
  _readSkillLibs(row);
  _readGroups(row);
  StaticInfo::loadStringInfoToIntSet(GameCells::text(row["capture"]), &capture);
  _readTemplate();
}

void RoleStaticInfo::_readSkillLibs(const VerinValueMap& row) {
  for (int i = 0; i < RoleSkillLibs::kLibraryCount; ++i) {
    std::vector<RoleSkillLib>& lib = skillLibs.libs[std::size_t(i)];
    lib.clear();
    GameCells::forEachGroup(row["skillLib" + std::to_string(i + 1)], 4, [&lib](const GameCells::Values& g) {
      // The cell orders a group as skill group, lowest level, highest level, weight, while the
      // struct starts with the weight: 12, 1, 3, 50 becomes weight 50, group 12, levels 1 to 3.
      lib.push_back({g[3].asInt(), g[0].asInt(), g[1].asInt(), g[2].asInt()});
    });
  }
}

void RoleStaticInfo::_readGroups(const VerinValueMap& row) {
  GameCells::readFloats(row["atkRange"], {{&atkRangeHero}, {&atkRangeEnemy}});
  GameCells::Values v;
  roleSound = RoleSound();
  if (GameCells::readGroup(row["roleSound"], 4, v)) {
    for (std::size_t i = 0; i < roleSound.sounds.size(); ++i) roleSound.sounds[i] = v[i].asString();
  }
  goldDropMode = 0;
  goldDropAmount = 0;
  if (GameCells::readGroup(row["goldDrop"], 2, v)) {
    goldDropMode = std::int8_t(v[0].asInt());
    goldDropAmount = v[1].asInt();
  }
  GameCells::readInts(row["diamondDrop"], {&diamondDropMin, &diamondDropMax});
}

void RoleStaticInfo::_readTemplate() {
  resMap = TableTemplates::find(res);
  imageMap = TableTemplates::child(resMap, "g");
  shootPos = TableTemplates::position(TableTemplates::child(resMap, "s"));
  hpBarPos = TableTemplates::position(TableTemplates::child(resMap, "h"));
  statusPos = TableTemplates::position(TableTemplates::child(resMap, "i"));
  deathEffectPos = TableTemplates::position(TableTemplates::child(resMap, "ef"));
  // Without a template the remaining fields are cleared here, so no shape or scale of an earlier
  // read survives; the default attack delay is not applied in this case.
  if (resMap.hasError()) {
    collideShape = nullptr;
    attackDelay = effectScale = summonEffectScale = 0.f;
    return;
  }
  collideShape = TableTemplates::shape(TableTemplates::child(resMap, "a"));
  attackDelay = _attackDelayOf(TableTemplates::child(resMap, "qy"));
  const std::string scaleText = TableTemplates::extensionText(TableTemplates::child(resMap, "tb"));
  effectScale = TableTemplates::scaleFromText(scaleText);
  // An effectScale of 0.9 gives 1.5 here.
  summonEffectScale = scaleText.size() >= TableTemplates::kScaleTextLength ? effectScale / 0.6f : 1.f;
}

float RoleStaticInfo::_attackDelayOf(const VerinValueMap& qy) {
  const VerinValueMap firstAction = qy["EX"]["A"]["A"].getFrontValue();
  const VerinValueMap delay = firstAction["CH"].getFrontValue()["CH"]["0"]["D"];
  // Only the end of the path is tested. A delay of 0 found there is kept and does not turn into
  // the default.
  return delay.hasError() ? kDefaultAttackDelay : delay.asFloat();
}

// The cells of one row as every game table's row reader reads them: the input, cut at line feeds, gives the cell
// texts, handed round in turn to every key the fourteen readers know; each reader then reads the row.
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../fuzz_support.h"
#include "game_tables.h"

namespace {

// Every cell key of the row readers.
const char* const kKeys[] = {
    "id",
    "initElements",
    "initRoles",
    "initRoleLibsNum",
    "initGold",
    "initDiamond",
    "initItems",
    "attCD",
    "offilneReward",
    "enemiesCountLimit",
    "mixRequirement",
    "rolePosition",
    "multipleFairy",
    "escapeLv",
    "adsCD",
    "adsCatch",
    "adsMana",
    "effectType",
    "res",
    "groupId",
    "level",
    "name",
    "des",
    "skillType",
    "icon",
    "stateRes",
    "animEffect",
    "isGain",
    "targetScope",
    "cd",
    "triggerType",
    "triggerOdds",
    "skillTime",
    "damage",
    "treatment",
    "gainRoleAttribute",
    "buffState",
    "buffImmune",
    "bulletSkill",
    "invokeEffect",
    "specialEffect",
    "itemGift",
    "aboutCD",
    "moveMode",
    "speed",
    "aliveDuration",
    "naturalDieAnim",
    "damageDieAnim",
    "hitEffect",
    "shootSfx",
    "hitSfx",
    "dieSfx",
    "boomID",
    "deadSfx",
    "phyle",
    "hpBase",
    "hpCorrection",
    "hpCoefficient",
    "dpBase",
    "dpCorrection",
    "dpCoefficient",
    "atkMode",
    "maxLevel",
    "monsterType",
    "rareLevel",
    "atkInterval",
    "moveSpeed",
    "dpCrit",
    "critDamage",
    "hitRate",
    "dodgeRate",
    "sightRange",
    "atkRange",
    "bulletID",
    "skillLib1",
    "skillLib2",
    "skillLib3",
    "skillLib4",
    "roleSound",
    "goldDrop",
    "diamondDrop",
    "capture",
    "defenselevel",
    "team",
    "music",
    "skill",
    "stageType",
    "timeInterval",
    "defenseMonsters",
    "defenseHP",
    "attackMonsters",
    "bossShow",
    "attackHP",
    "attackDP",
    "treasure",
    "changeTime",
    "night",
    "itemLibrary1",
    "itemLibrary2",
    "itemLibrary3",
    "roleLibrary",
    "treasurePrice",
    "specialTreasure",
    "rechargeType",
    "rechargePrice",
    "rewardDiam",
    "additional",
    "rechargeLimit",
    "sortCount",
    "itemSkillId",
    "itemPrice",
    "openCondition",
    "internalTime",
    "stageLvRange",
    "goldSumRange",
    "diamondSumRange",
    "rechargeSumRange",
    "adsWatchSumRange",
    "elementLvRange",
    "elementNumRange",
    "rolesNumRange",
    "phyleNumRange",
    "fightPhyleRange",
    "fightPhyle",
    "killPhyleRange",
    "killSum",
    "mixresultGroup",
    "note",
    "rewardDes",
    "skillID",
    "adsMode",
    "trigger",
    "nextTime",
    "disappear",
    "functionType",
    "openLimit",
};

// Into the same row each time, as a repeated id is read.
template <typename Row>
void readRow(const VerinValueMap& cells) {
  // The subscript makes row 1 on the first input and finds it again on later ones, so a reader
  // also meets the values earlier inputs left there. The key stays 1 whatever text the "id" cell
  // holds.
  Row::m_infos[1]._setByItemDataWithoutSetID(cells);
}

// Runs once per process. The search path is set before useTemplates, which writes its layer file
// under the same scratch folder and then has the layer group reloaded. The result is always true
// and only serves to initialise a static.
bool setUp() {
  const std::string& scratch = kri_fuzz::scratchFolder();
  brio::FileUtils::getInstance().setSearchPaths({scratch});
  kri_fuzz::useTemplates(scratch);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  // A static local is initialised on the first call only, so the templates stay loaded for all
  // later inputs.
  static const bool ready = setUp();
  (void)ready;
  // Starts with one empty text, so the modulo below never divides by zero; an empty input gives
  // every key an empty cell.
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    // Empty pieces are kept: "5", two line feeds and "7" give "5", "" and "7", and a trailing line
    // feed adds a last empty text.
    if (data[i] == '\n') {
      texts.emplace_back();
    } else {
      texts.back() += char(data[i]);
    }
  }
  rapidjson::Document row;
  // A new document is null, and AddMember needs an object.
  row.SetObject();
  std::size_t next = 0;
  for (const char* key : kKeys) {
    // With three texts, "id" gets the first, "initElements" the second, "initRoles" the third and
    // "initRoleLibsNum" the first again. Texts beyond the number of keys go unused.
    const std::string& text = texts[next++ % texts.size()];
    // The key is only referenced, which holds because kKeys points at string literals. The text is
    // copied into the row's allocator with its explicit length, so zero bytes inside it survive.
    row.AddMember(rapidjson::StringRef(key),
                  rapidjson::Value(text.c_str(), rapidjson::SizeType(text.size()), row.GetAllocator()),
                  row.GetAllocator());
  }
  // Made once the row is complete, and destroyed before it, being declared later.
  const VerinValueMap cells(row);
  readRow<GameSettingStaticInfo>(cells);
  readRow<EffectStaticInfo>(cells);
  readRow<SkillStaticInfo>(cells);
  readRow<BulletStaticInfo>(cells);
  readRow<RoleStaticInfo>(cells);
  readRow<StageStaticInfo>(cells);
  readRow<TreasureStaticInfo>(cells);
  readRow<RechargeStaticInfo>(cells);
  readRow<ItemStaticInfo>(cells);
  readRow<CaptureStaticInfo>(cells);
  readRow<MixResultStaticInfo>(cells);
  readRow<GiftBoxStaticInfo>(cells);
  readRow<OpenFuntionStaticInfo>(cells);
  // Comes after the readers because it walks the rows they filled, rebuilding the skill group map
  // before it draws skills and treasures.
  kri_fuzz::useRows();
  return 0;
}

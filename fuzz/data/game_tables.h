// What the game-table harnesses share: every row reader of the fourteen tables, a layer of role and bullet templates
// in the player's layer group (so the template parts are read too), and the look-ups the game makes on the rows.
#pragma once

#include <string>

#include "../fuzz_support.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/data.h"

namespace kri_fuzz {

// A layer with a role and a bullet template under the names the harnesses' rows use ("a_role", "b_bullet").
inline const char* const kTemplateLayer = R"({"Name": "set_1", "CHD": {
  "0": {"Name": "a_role", "CHD": {"0": {"Name": "g", "ZX": "0.5"}, "1": {"Name": "a", "FN": "c", "SW": "40"},
        "2": {"Name": "qy", "EX": {"A": {"A": {"0": {"CH": {"0": {"CH": {"0": {"D": "0.3"}}}}}}}}},
        "3": {"Name": "tb", "EX": {"ET": "scale:xx_1.5"}}, "4": {"Name": "s", "X": "3", "Y": "4"}}},
  "1": {"Name": "b_bullet", "CHD": {"0": {"Name": "g", "ZX": "0"}, "1": {"Name": "a", "FN": "box", "SW": "9"},
        "2": {"Name": "c", "FN": "p"}, "3": {"Name": "cz", "EX": {"ET": "critical_2"}},
        "4": {"Name": "gz", "EX": {"ET": "N"}}}}}})";

// Loads the template layer from "<folder>res/editor/set_1.aet" and installs the battle's shape maker.
inline void useTemplates(const std::string& folder) {
  brio::FileUtils::getInstance().createDirectory(folder + "res/editor");
  writeResource(folder + "res/editor/set_1.aet", kTemplateLayer);
  brio::FileUtils::getInstance().purgeCachedEntries();
  UserInfo::getInstance()->reloadEditorJsonMapGroup();
  StaticInfoManager::getInstance()->setCollideShapeMaker(&ObjectCreator::createCollideShape);
}

// The look-ups and draws the game makes on loaded rows.
inline void useRows() {
  SkillStaticInfo::reloadGroupToLevelSkillMap();
  for (const auto& entry : RoleStaticInfo::m_infos) {
    entry.second.skillLibs.getRandomSkills(true);
    entry.second.skillLibs.getRandomSkills(false);
  }
  for (int stage : {-1, 0, 1, 7, 1000, 2147483647}) {
    if (const StageStaticInfo* row = StageStaticInfo::getStageInfoByStage(stage)) row->getWaves();
  }
  for (const auto& entry : TreasureStaticInfo::m_infos) {
    entry.second.itemLibs.getRandomTreasures();
    entry.second.getSpecialTreasure(0);
  }
  for (const auto& entry : GiftBoxStaticInfo::m_infos) {
    entry.second.drawNextTime();
    for (const s_giftBoxTrigger& trigger : entry.second.trigger) trigger.holds(5, true);
  }
  MixFormulaStaticInfo::getMixResult(2001, 2002);
}

}  // namespace kri_fuzz

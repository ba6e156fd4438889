// Props the player can own ("table/table_kri_item.json"), each bound to an item skill and unlocked at a stage.
// Engine thread.
#pragma once

#include <cstdint>
#include <string>

#include "main/data/GameStaticInfo.h"

class ItemStaticInfo : public GameStaticInfo<ItemStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_item.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int sortCount = 0;  // position in the shop's props list
  std::string name;   // in the current language
  std::string des;    // in the current language
  std::string res;    // icon
  int itemSkillId = 0;
  int itemPrice = 0;  // diamonds
  std::int8_t openKind = 0;
  int openStage = 0;  // the stage at which the item unlocks
};

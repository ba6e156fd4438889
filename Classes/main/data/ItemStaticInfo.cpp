/*
 * Fills one prop from its table row. The openCondition cell holds two numbers; its kind passes
 * through an int before being narrowed to openKind.
 */
#include "main/data/ItemStaticInfo.h"

#include "main/data/GameCells.h"

void ItemStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  sortCount = row["sortCount"].asInt();
  name = GameCells::localisedText(row["name"]);
  des = GameCells::localisedText(row["des"]);
  res = GameCells::text(row["res"]);
  itemSkillId = row["itemSkillId"].asInt();
  itemPrice = row["itemPrice"].asInt();
  int kind = 0;
  GameCells::readInts(row["openCondition"], {&kind, &openStage});
  openKind = std::int8_t(kind);
}

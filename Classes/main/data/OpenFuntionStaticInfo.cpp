/*
 * Fills one function row, reading the openLimit kind through an int before narrowing it.
 */
#include "main/data/OpenFuntionStaticInfo.h"

#include "main/data/GameCells.h"

void OpenFuntionStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  functionType = row["functionType"].asInt();
  int kind = 0;
  GameCells::readInts(row["openLimit"], {&kind, &openLimitValue});
  openLimitKind = std::int8_t(kind);
}

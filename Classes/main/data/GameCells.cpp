/*
 * Turns raw cells into strings, ints and floats for the row classes. The field readers zero their
 * targets and then go through readGroup, which alone decides whether a single group is long
 * enough; forEachGroup makes the same check for each group of a longer cell. File, function and
 * line are handed down at every step so that a failed check names the table code that asked.
 */
#include "main/data/GameCells.h"

#include "engine/core/log.h"
#include "framework/lang/LanguageManager.h"
#include "framework/tables/StaticInfo.h"

std::string GameCells::text(const VerinValueMap& cell) {
  std::string value = cell.asString();
  if (value == "-") value.clear();
  return value;
}

std::string GameCells::localisedText(const VerinValueMap& cell) {
  const std::string id = text(cell);
  return id.empty() ? id : LanguageManager::getInstance()->getStringByTextID(id);
}

bool GameCells::readGroup(const VerinValueMap& cell, std::size_t need, Values& out, const char* file,
                          const char* function, int line) {
  out.clear();
  if (!StaticInfo::loadSingleGroupData(cell, &out)) return false;
  if (out.size() >= need) return true;
  brio::logFailedCheck(file, function, line);
  // The short group is dropped whole, so a caller that ignores the result finds no partial values.
  out.clear();
  return false;
}

void GameCells::forEachGroup(const VerinValueMap& cell, std::size_t need, const GroupFn& fn, const char* file,
                             const char* function, int line) {
  StaticInfo::loadMultiGroupData(cell, [&](int, const Values& values) {
    if (values.size() < need) return brio::logFailedCheck(file, function, line);
    fn(values);
  });
}

void GameCells::readFloats(const VerinValueMap& cell, std::initializer_list<FloatField> fields, const char* file,
                           const char* function, int line) {
  // Zeroing comes before the read because a failed read returns early, and a row filled twice
  // would otherwise keep its earlier values.
  for (const FloatField& f : fields) *f.field = 0.f;
  Values v;
  if (!readGroup(cell, fields.size(), v, file, function, line)) return;
  std::size_t i = 0;
  // Values beyond the listed fields are ignored. With a divisor of 1000, "1500|3000" gives 1.5 and
  // 3.
  for (const FloatField& f : fields) *f.field = v[i++].asFloat() / f.divisor;
}

void GameCells::readInts(const VerinValueMap& cell, std::initializer_list<int*> fields, const char* file,
                         const char* function, int line) {
  for (int* field : fields) *field = 0;
  Values v;
  if (!readGroup(cell, fields.size(), v, file, function, line)) return;
  std::size_t i = 0;
  for (int* field : fields) *field = v[i++].asInt();
}

void GameCells::readIntAndFloat(const VerinValueMap& cell, int& first, FloatField second, const char* file,
                                const char* function, int line) {
  first = 0;
  *second.field = 0.f;
  Values v;
  if (!readGroup(cell, 2, v, file, function, line)) return;
  first = v[0].asInt();
  *second.field = v[1].asFloat() / second.divisor;
}

// Reading one coded game table: a JSON object among the packaged resources whose members are the rows, in
// document order, each an object of cells with an "id". Engine thread.
#pragma once

#include <functional>
#include <string>

#include <rapidjson/fwd.h>

#include "framework/tables/VerinValueMap.h"

class GameTableReader {
 public:
  using RowFn = std::function<void(int id, const VerinValueMap& row)>;

  // Reads the coded table at path into doc. A missing or empty file leaves doc an empty object and answers true;
  // text that does not parse, or whose root is not an object, is logged and answers false.
  static bool readTable(const std::string& path, rapidjson::Document& doc);
  // readTable, then fn with every row's "id" (0 when absent) and its view, in document order.
  static bool forEachRow(const std::string& path, const RowFn& fn);

  GameTableReader() = delete;
};

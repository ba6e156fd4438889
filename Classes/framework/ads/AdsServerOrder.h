// The ads-server order: the request's path, body and time-out, and the conversion of a reply's "data" into the rows
// of the local tables' layout (queues, units, scenes, extra arguments, version triple). Pure; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/value.h"

class VerinValueMap;

class AdsServerOrder {
 public:
  static constexpr const char* kPath = "advertisA.json";
  static constexpr float kTimeoutSeconds = 3.f;
  // Deepest nesting a row cell may have in a copy: the tables' cells are plain numbers and texts, and the copies
  // are read back by the recursive JSON reader.
  static constexpr int kMaxCellDepth = 16;

  struct Version {
    std::int32_t need = 0;
    std::int32_t server = 0;
    std::int32_t control = 0;
  };

  // "gameId=<appID>&table=5", the app id as it stands.
  static std::string requestBody(const std::string& appID);

  // The "version" text: up to three integers split at "," (empty pieces dropped); absent pieces are 0.
  static Version readVersion(const VerinValueMap& data);

  // Each member of "four" becomes a queue row under its name: the cells of its "keydata" JSON text, then "id" = the
  // member name, "type" = "state", "order" = "idData" with "|" for "," (one trailing "|" dropped), and "subQueue"
  // "1" when it is missing or reads 0. False (rows incomplete) when a cell nests deeper than kMaxCellDepth.
  static bool convertQueues(const VerinValueMap& four, brio::ValueMap& rows);
  // Each member of "thr", a text "<name>,<JSON object of cells>", becomes a unit row under the member name; a row
  // whose "type" reads other than 0 gets "id" = the member name and "name". False as for the queues.
  static bool convertUnits(const VerinValueMap& thr, brio::ValueMap& rows);
  // Each member of "one", a text "<scene name>,<queue id>", becomes {"id", "queueID" ("0" when absent)} under the
  // scene name; a text without any piece is skipped.
  static void convertScenes(const VerinValueMap& one, brio::ValueMap& rows);
  // The text of the first member of "two" ("" when it has none).
  static std::string argsText(const VerinValueMap& two);

 private:
  // The members of the JSON object in text into row; nothing when text is no JSON object. False when too deep.
  static bool copyCells(const std::string& text, brio::ValueMap& row);
};

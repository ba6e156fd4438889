/*
 * Loads a coded JSON table into a document and walks its members as rows. forEachRow relies on
 * readTable leaving an object in the document whenever it answers true.
 */
#include "main/data/GameTableReader.h"

#include <rapidjson/document.h>

#include "engine/core/log.h"
#include "framework/save/DataCoder.h"

bool GameTableReader::readTable(const std::string& path, rapidjson::Document& doc) {
  doc.SetObject();
  // A missing or empty file leaves the empty object; a parse failure is logged by the coder.
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(path, doc, true, true, true)) {
    const bool parsed = !doc.HasParseError();
    doc.SetObject();
    return parsed;
  }
  // Valid JSON can still have an array or a number as its root, and member iteration needs an
  // object.
  if (doc.IsObject()) return true;
  brio::log(brio::LogLevel::Error, "GameTableReader", "%s holds no table object", path.c_str());
  doc.SetObject();
  return false;
}

bool GameTableReader::forEachRow(const std::string& path, const RowFn& fn) {
  rapidjson::Document doc;
  if (!readTable(path, doc)) return false;
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    // The row is a view into the local document, so fn must copy whatever it keeps.
    const VerinValueMap row(it->value);
    fn(row["id"].asInt(), row);
  }
  return true;
}

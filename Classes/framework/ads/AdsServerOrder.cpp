/*
 * Turns the parsed reply of the ads server into row maps, one conversion per table. Cells that
 * arrive as JSON text inside a member go through copyCells, which parses them, measures their
 * nesting and only then copies them into the row; the converters add or overwrite their own cells
 * afterwards. Comma-separated texts are cut by piecesOf and read by position. A false from the
 * queue or unit conversion means the rows collected so far must not be used as a full table.
 */
#include "framework/ads/AdsServerOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// Nesting of a parsed value (a scalar is 1), counted without recursion; stops counting past limit.
int depthOf(const rapidjson::Value& root, int limit) {
  // An explicit stack of values with their levels replaces recursion, so deeply nested input
  // cannot exhaust the call stack.
  std::vector<std::pair<const rapidjson::Value*, int>> open{{&root, 1}};
  int deepest = 0;
  // The result is exact up to limit; beyond it, it only says "more than limit". With limit 17, a
  // chain of 18 nested arrays returns 18 however much lies below.
  while (!open.empty() && deepest <= limit) {
    const auto [value, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    if (value->IsObject()) {
      for (const auto& member : value->GetObject()) open.emplace_back(&member.value, depth + 1);
    } else if (value->IsArray()) {
      for (const auto& element : value->GetArray()) open.emplace_back(&element, depth + 1);
    }
  }
  return deepest;
}

std::vector<std::string> piecesOf(const std::string& text) {
  std::vector<std::string> pieces;
  DataCoder::cutStringByFlag(text, pieces, ',');
  return pieces;
}

std::int32_t pieceAsInt(const std::vector<std::string>& pieces, std::size_t index) {
  // "3,7" gives 3, 7 and, for the absent third piece, 0.
  return index < pieces.size() ? brio::Value(pieces[index]).asInt() : 0;
}

std::string orderOf(const std::string& idData) {
  // "12,15," becomes "12|15|" and then "12|15".
  std::string order = DataCoder::replaceString(idData, ",", "|", -1, false);
  if (!order.empty() && order.back() == '|') order.pop_back();
  return order;
}

}  // namespace

std::string AdsServerOrder::requestBody(const std::string& appID) { return "gameId=" + appID + "&" + "table=" + "5"; }

AdsServerOrder::Version AdsServerOrder::readVersion(const VerinValueMap& data) {
  const std::vector<std::string> pieces = piecesOf(data.at("version").asString());
  return Version{pieceAsInt(pieces, 0), pieceAsInt(pieces, 1), pieceAsInt(pieces, 2)};
}

bool AdsServerOrder::copyCells(const std::string& text, brio::ValueMap& row) {
  rapidjson::Document doc;
  // The iterative parser is needed because the depth is checked only after parsing.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  // Text that is no JSON object still counts as success: the row gets no cells from it and the
  // conversion goes on.
  if (doc.HasParseError() || !doc.IsObject()) return true;
  // The object is one level above its cells.
  if (depthOf(doc, kMaxCellDepth + 1) > kMaxCellDepth + 1) return false;
  DataCoder::convertJsonMapToValueMap(doc, row);
  return true;
}

bool AdsServerOrder::convertQueues(const VerinValueMap& four, brio::ValueMap& rows) {
  bool whole = true;
  four.forEachWithBreak([&rows, &whole](const std::string& key, const VerinValueMap& value) {
    brio::ValueMap row;
    // whole is overwritten for each member, so a failure survives only if the walk ends at the
    // first false returned below.
    whole = copyCells(value.at("keydata").asString(), row);
    // Written after the copied cells, so an "id", "type" or "order" inside the JSON text is
    // replaced.
    row["id"] = brio::Value(key);
    row["type"] = brio::Value(value.at("state").asString());
    row["order"] = brio::Value(orderOf(value.at("idData").asString()));
    const auto subQueue = row.find("subQueue");
    if (subQueue == row.end() || subQueue->second.asInt() == 0) row["subQueue"] = brio::Value("1");
    rows[key] = brio::Value(std::move(row));
    return whole;
  });
  return whole;
}

bool AdsServerOrder::convertUnits(const VerinValueMap& thr, brio::ValueMap& rows) {
  bool whole = true;
  thr.forEachWithBreak([&rows, &whole](const std::string& key, const VerinValueMap& value) {
    const std::string text = value.asString();
    const std::size_t comma = text.find(',');
    brio::ValueMap row;
    // Only the first comma separates the name, since the JSON after it holds commas itself.
    if (comma != std::string::npos) whole = copyCells(text.substr(comma + 1), row);
    const auto type = row.find("type");
    // A row left without an "id" reads as id 0, which AdsTables::readUnitRows drops.
    if (type != row.end() && type->second.asInt() != 0) {
      row["id"] = brio::Value(key);
      row["name"] = brio::Value(text.substr(0, comma));
    }
    rows[key] = brio::Value(std::move(row));
    return whole;
  });
  return whole;
}

void AdsServerOrder::convertScenes(const VerinValueMap& one, brio::ValueMap& rows) {
  one.forEach([&rows](const std::string&, const VerinValueMap& value) {
    const std::vector<std::string> pieces = piecesOf(value.asString());
    // Empty pieces are dropped, so a text of commas alone ends here too.
    if (pieces.empty()) return;
    brio::ValueMap row;
    row["id"] = brio::Value(pieces[0]);
    row["queueID"] = brio::Value(pieces.size() > 1 ? pieces[1] : std::string("0"));
    rows[pieces[0]] = brio::Value(std::move(row));
  });
}

std::string AdsServerOrder::argsText(const VerinValueMap& two) { return two.getFrontValue().asString(); }

/*
 * Parses a coded table through DataCoder into a document that lives only for the call, and turns
 * cell text into numbers, lists and colours. The row loops share readTable and pass their callback
 * a view into that document, so a callback must copy the values it keeps, not the view. List cells
 * are cut by _splitListCell, while loadMultiGroupData and loadStringsInfoToGroup cut at ';' first
 * and leave a '|' inside the piece.
 */
#include "framework/tables/StaticInfo.h"

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"

namespace {

bool readTable(const std::string& path, rapidjson::Document& doc) {
  // The object test matters to the row loops: they call MemberBegin, which rapidjson allows only
  // on an object.
  return DataCoder::getInstance()->readJsonDocFromEncodeFile(path, doc, true, true) && doc.IsObject();
}

// A numeric id comes back as decimal text, so 12 gives "12"; a row without an id gives an empty
// text.
std::string idTextOf(const rapidjson::Value& row) { return VerinValueMap(row)["id"].asString(); }

std::string textOf(const VerinValueMap& cell) { return cell.asString(); }

std::vector<brio::Value> textValues(const std::vector<std::string>& pieces) {
  std::vector<brio::Value> values;
  values.reserve(pieces.size());
  for (const std::string& p : pieces) values.emplace_back(p);
  return values;
}

}  // namespace

bool StaticInfo::loadBaseInfo(const std::string& path, const RowFn& fn) {
  rapidjson::Document doc;
  if (!readTable(path, doc)) return false;
  // An empty fn skips the loop, and the result then only tells whether the table could be read.
  for (auto it = doc.MemberBegin(); fn && it != doc.MemberEnd(); ++it) fn(VerinValueMap(it->value));
  return true;
}

std::string StaticInfo::loadOneBaseInfoByID(const std::string& path, const std::string& memberName, const RowFn& fn) {
  rapidjson::Document doc;
  if (!readTable(path, doc)) return "";
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    if (memberName != std::string(it->name.GetString(), it->name.GetStringLength())) continue;
    if (fn) fn(VerinValueMap(it->value));
    // Steps to the following member, whose id is the answer; the return right after it keeps the
    // loop from stepping the iterator again.
    ++it;
    return it == doc.MemberEnd() ? "" : idTextOf(it->value);
  }
  return "";
}

std::string StaticInfo::loadGroupBaseInfos(const std::string& path, const std::string& startName,
                                           const std::function<bool(const VerinValueMap& row)>& predicate,
                                           const RowFn& fn) {
  rapidjson::Document doc;
  if (!readTable(path, doc)) return "";
  auto it = doc.MemberBegin();
  if (!startName.empty()) {
    while (it != doc.MemberEnd() && startName != std::string(it->name.GetString(), it->name.GetStringLength())) ++it;
  }
  for (; it != doc.MemberEnd(); ++it) {
    const VerinValueMap row(it->value);
    // Stops at the first refused row instead of filtering: with ids 1, 2, 3, 4 and only 3 refused,
    // fn sees 1 and 2, the answer is "3" and row 4 is not reached.
    if (predicate && !predicate(row)) return idTextOf(it->value);
    if (fn) fn(row);
  }
  return "";
}

std::vector<std::string> StaticInfo::_splitListCell(const std::string& text) {
  std::vector<std::string> pieces;
  if (text == "-") return pieces;
  // A '|' anywhere wins over ';': "1|2;3" gives "1" and "2;3", while "1;2" gives "1" and "2".
  DataCoder::cutStringByFlag(text, pieces, text.find('|') != std::string::npos ? '|' : ';');
  return pieces;
}

namespace {
template <typename Container>
bool fillInts(const std::string& text, Container* out) {
  if (out == nullptr) return false;
  out->clear();
  for (const std::string& piece : StaticInfo::_splitListCell(text)) {
    // Inserting at end() fits both containers: a vector appends, a set takes the position as a
    // hint and drops duplicates, so "3;3" leaves one element in a set and two in a vector.
    out->insert(out->end(), static_cast<typename Container::value_type>(brio::Value(piece).asInt()));
  }
  return !out->empty();
}
}  // namespace

bool StaticInfo::loadStringInfoToIntVector(const std::string& text, std::vector<int>* out) {
  return fillInts(text, out);
}
bool StaticInfo::loadStringInfoToShortVector(const std::string& text, std::vector<std::int16_t>* out) {
  return fillInts(text, out);
}
bool StaticInfo::loadStringInfoToIntSet(const std::string& text, std::set<int>* out) { return fillInts(text, out); }
bool StaticInfo::loadStringInfoToShortSet(const std::string& text, std::set<std::int16_t>* out) {
  return fillInts(text, out);
}

bool StaticInfo::loadSingleGroupData(const VerinValueMap& cell, std::vector<brio::Value>* out) {
  const std::string text = textOf(cell);
  if (text.empty() || text == "-" || out == nullptr) return false;
  *out = textValues(_splitListCell(text));
  return true;
}

bool StaticInfo::loadMultiGroupData(const VerinValueMap& cell, const GroupFn& fn) {
  const std::string text = textOf(cell);
  if (text.empty() || text == "-") return false;
  std::vector<std::string> groups, values;
  DataCoder::cutStringByFlag(text, groups, ';');
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // For "1|2;3" fn gets group 0 with "1" and "2", then group 1 with "3".
    DataCoder::cutStringByFlag(groups[i], values, '|');
    if (fn) fn(int(i), textValues(values));
  }
  return true;
}

bool StaticInfo::loadStringsInfoToGroup(const std::string& text, const PieceFn& fn) {
  if (text == "-") return false;
  std::vector<std::string> pieces;
  // Cuts at ';' alone, so "1|2;3" hands on "1|2" whole, which loadStringsInfoToSubGroup can split
  // further.
  DataCoder::cutStringByFlag(text, pieces, ';');
  for (const std::string& p : pieces) {
    if (fn) fn(p);
  }
  return !pieces.empty();
}

bool StaticInfo::loadStringsInfoToSubGroup(const std::string& text, const PieceFn& fn) {
  const std::vector<std::string> pieces = _splitListCell(text);
  for (const std::string& p : pieces) {
    if (fn) fn(p);
  }
  return !pieces.empty();
}

brio::Color3B StaticInfo::getColorFromHexString(const std::string& text) {
  // Only the length is tested here, so a text with a leading '#' has seven characters and gives
  // white.
  if (text.size() != 6) return brio::Color3B(255, 255, 255);
  return DataCoder::fastConvertStringToColor3B(text);
}

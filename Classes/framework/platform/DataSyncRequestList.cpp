/*
 * Finds the marker in the answer, then walks the records after it with one shared position, pos.
 * It sits on a key's '-' before each read; a good read moves it past the object, a bad one leaves
 * it there, and the step to the next record takes it to a later '-' or ends the walk.
 */
#include "framework/platform/DataSyncRequestList.h"

#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include "framework/tables/VerinValueMap.h"

namespace {

constexpr const char* kSeparator = ", -";
constexpr std::size_t kSeparatorLength = 2;  // ", ": the '-' belongs to the next key

// Characters that end a key or never belong to one.
bool endsKey(char c) { return std::strchr("={},\" \t\r\n\\", c) != nullptr || c == '\0'; }

}  // namespace

int DataSyncRequestList::parse(const std::string& text, Records& records) {
  records.clear();
  std::size_t pos = text.find(kListMarker);
  if (pos == std::string::npos) return 0;
  pos += std::strlen(kListMarker) - 1;  // at the first key's '-'
  int read = 0;
  for (;;) {
    const bool ok = readRecord(text, pos, records);
    if (ok) ++read;
    if (!nextRecord(text, pos, !ok)) return read;
  }
}

std::size_t DataSyncRequestList::keyEnd(const std::string& text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && !endsKey(text[end])) ++end;
  const bool hasName = end > pos + 1;
  // For "-key1={" with pos 0, end is 5 and '{' sits at 6, so 5 is returned; "-={" has no name and
  // gives npos.
  return hasName && end + 1 < text.size() && text[end] == '=' && text[end + 1] == '{' ? end : std::string::npos;
}

bool DataSyncRequestList::readRecord(const std::string& text, std::size_t& pos, Records& records) {
  const std::size_t equals = keyEnd(text, pos);
  if (equals == std::string::npos) return false;
  const std::size_t objectStart = equals + 1;
  rapidjson::MemoryStream memory(text.data() + objectStart, text.size() - objectStart);
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
  rapidjson::Document doc;
  // Stopping when done lets the parser end at this object's '}' instead of failing on the ", -" or
  // '}' that follows.
  doc.ParseStream<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream);
  if (doc.HasParseError() || !doc.IsObject()) return false;
  DataSyncRequestUnit unit;
  unit.importFromVerinValueMap(VerinValueMap(doc));
  records[text.substr(pos, equals - pos)] = std::move(unit);
  // Tell() counts from objectStart, so this is the first character after the object.
  pos = objectStart + stream.Tell();
  return true;
}

bool DataSyncRequestList::nextRecord(const std::string& text, std::size_t& pos, bool afterBadRecord) {
  if (!afterBadRecord && text.compare(pos, std::strlen(kSeparator), kSeparator) != 0) return false;
  const std::size_t next = afterBadRecord ? text.find(kSeparator, pos) : pos;
  if (next == std::string::npos) return false;
  pos = next + kSeparatorLength;
  return true;
}

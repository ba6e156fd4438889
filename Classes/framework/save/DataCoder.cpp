/*
 * Saves and loads data under text keys, and holds the coded file, JSON, compression and text
 * helpers around that. A save checks the key, enters it in the register, codes the record and
 * replaces the key's file; a load compares register and disk in checkUserFileDefaultKey and reads
 * the file only for status Saved. Text records are deep-coded and binary ones byte-coded, so a key
 * must be loaded in the form it was saved in. Streamed files share one m_stream, running checksums
 * one m_checksum and the fastConvert texts one m_scratch, so uses of the same member must not
 * overlap.
 */
#include "framework/save/DataCoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/jni/java_string.h"
#include "framework/save/CodedText.h"
#include "framework/save/JsonText.h"
#include "framework/save/QuickLZ.h"
#include "framework/save/RecordFields.h"
#include "framework/save/RecordFiles.h"
#include "framework/save/SubstitutionCoder.h"
#include "framework/save/TextConversions.h"

namespace {

constexpr const char* kTag = "DataCoder";
constexpr const char* kUserFolder = "userdata/";

// A null pointer gives an empty string whatever length says, so a DataIO without a buffer can be
// passed on.
std::string bytesOf(const void* bytes, std::size_t length) {
  return std::string(static_cast<const char*>(bytes), bytes ? length : 0);
}

// The overloads turn a value into its 32 stored bits, so listOf and pairListOf need one body for
// their element types. A float keeps its bit pattern and is not rounded to an integer.
std::uint32_t wordOf(int v) { return std::uint32_t(v); }
std::uint32_t wordOf(float v) { return RecordFields::bitsOf(v); }
std::uint32_t wordOf(const EncodeNum& v) { return v.getBits(); }

// The checksummed list of values (one word each), before the byte coder.
template <typename Container>
std::string listOf(const Container& values) {
  return ChecksummedList::encode(
      ChecksummedList::wordsOf(values, [](auto& words, const auto& v) { words.push_back(wordOf(v)); }));
}

// The checksummed list of a map (key word, then value word).
template <typename Map>
std::string pairListOf(const Map& values) {
  // Keys and values alternate, and each word is summed by itself: {5: 7} adds 5 to the first sum
  // and 7 to the second.
  return ChecksummedList::encode(ChecksummedList::wordsOf(values, [](auto& words, const auto& entry) {
    words.push_back(wordOf(entry.first));
    words.push_back(wordOf(entry.second));
  }));
}

// Passed by name to _loadPairs as its word converter; 0xffffffff comes back as -1.
int intOf(std::uint32_t w) { return int(w); }

// The list stores 32 bits and no kind, so the holder gets kind Int here whatever kind the saved
// one had.
EncodeNum intHolderOf(std::uint32_t w) {
  EncodeNum holder;
  holder.setBits(EncodeNum::Kind::Int, w);
  return holder;
}

// One pair of startEncode: the source through the file utilities, written coded; false when it is missing.
bool encodeOne(const DataCoder& coder, const std::string& source, const std::string& target) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(source);
  if (full.empty() || !files.isFileExist(full)) return false;
  return coder.writeStringToEncodeFile(target, files.getStringFromFile(full));
}

// One pair of startDecode: the source read as a coded resource, written plain; false when it is missing.
bool decodeOne(const DataCoder& coder, const std::string& source, const std::string& target) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(source);
  // This test is what reports a missing source: the resource read below returns true even when it
  // found nothing.
  if (full.empty() || !files.isFileExist(full)) return false;
  std::string text;
  coder.readStringFromEncodeFile(source, text, true);
  return coder.writeStringToFile(text, target);
}

// Runs the coding tools over the file list; see startEncode.
bool runFileList(const DataCoder& coder, bool encode, int* written) {
  // Zeroed before the early returns, so a caller reads 0 when the list can't be used.
  if (written) *written = 0;
  const auto paths = brio::FileUtils::getInstance().getSearchPaths();
  if (paths.empty()) return false;
  std::vector<std::string> lines;
  coder.readStringLinesFromDecodeFile(paths.front() + "tables/inputFilesList.txt", lines);
  // Lines are taken in pairs of source and target, so an odd number means the pairing is broken
  // and nothing is run.
  if (lines.empty() || lines.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const bool ok = encode ? encodeOne(coder, lines[i], lines[i + 1]) : decodeOne(coder, lines[i], lines[i + 1]);
    // A failed pair is logged and the run goes on, so true means the list was usable, not that
    // each pair worked: two pairs with one source missing give true and *written 1.
    if (!ok) {
      brio::log(brio::LogLevel::Warn, kTag, "%s failed: %s -> %s", encode ? "encode" : "decode", lines[i].c_str(),
                lines[i + 1].c_str());
    } else if (written) {
      ++*written;
    }
  }
  return true;
}

// --- formatString ----------------------------------------------------------------------------------------------

using FormatArg = DataCoder::FormatArg;

// Converts whatever kind was passed: the Double 3.9 gives 3, the text "12ab" gives 12, and a text
// that does not start with a number gives 0.
long long integerOf(const FormatArg& a) {
  if (a.kind == FormatArg::Kind::Int) return a.i;
  return a.kind == FormatArg::Kind::Double ? (long long)(a.d) : std::strtoll(a.s.c_str(), nullptr, 10);
}

double doubleOf(const FormatArg& a) {
  if (a.kind == FormatArg::Kind::Double) return a.d;
  return a.kind == FormatArg::Kind::Int ? double(a.i) : std::strtod(a.s.c_str(), nullptr);
}

// Writes the argument by its own kind, so %s takes numbers as well as text. Doubles follow the
// stream's default of six significant digits: 1234567.0 comes out as 1.23457e+06.
void writeText(std::ostream& out, const FormatArg& a) {
  if (a.kind == FormatArg::Kind::Text) {
    out << a.s;
  } else if (a.kind == FormatArg::Kind::Int) {
    out << a.i;
  } else {
    out << a.d;
  }
}

bool isConversion(char kind) { return kind == 'd' || kind == 's' || kind == 'f'; }

// The letter in the format picks the conversion, not the argument's kind. No precision is set for
// %f, so 3 is written as 3 and not as 3.000000.
void writeArgument(std::ostream& out, char kind, const FormatArg& a) {
  if (kind == 'd') {
    out << integerOf(a);
  } else if (kind == 's') {
    writeText(out, a);
  } else {
    out << doubleOf(a);
  }
}

}  // namespace

// ==== Singleton ==================================================================================================

DataCoder* DataCoder::getInstance() {
  // Built on the first call, which also runs reloadUserData and so needs the file utilities to be
  // ready by then.
  static DataCoder instance;
  return &instance;
}

DataCoder::DataCoder() { reloadUserData(); }

DataCoder::~DataCoder() = default;

void DataCoder::reloadUserData() {
  // The order matters: the path is set and the folder made before anything is looked up in it, and
  // leftover temporary files go before the register is read.
  m_userDataPath = brio::FileUtils::getInstance().getWritablePath() + kUserFolder;
  brio::FileUtils::getInstance().createDirectory(m_userDataPath);
  // Decimals and format are set as a pair, because fastConvertFloatToString rebuilds the format
  // only when the decimals differ from the stored ones.
  m_floatDecimals = 2;
  std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%.2f");
  RecordFiles::removeStrayTemps(m_userDataPath);
  // The register lies in the same folder under its own encoded name, so a change to encodeFileName
  // would lose it along with the records.
  m_register.reload(m_userDataPath + encodeFileName(KeyRegister::kRegisterKey));
}

// ==== Substitution coders =========================================================================================

char DataCoder::encodeChar(char c) { return SubstitutionCoder::encodeText(c); }
char DataCoder::decodeChar(char c) { return SubstitutionCoder::decodeText(c); }
std::string DataCoder::encodeString(const std::string& s) { return CodedText::eachChar(s, encodeChar); }
std::string DataCoder::decodeString(const std::string& s) { return CodedText::eachChar(s, decodeChar); }
int DataCoder::deepPassCount(std::size_t i) { return CodedText::deepPassCount(i); }
char DataCoder::deepEncodeChar(char c, std::size_t i) { return CodedText::deepChar(c, i, encodeChar); }
char DataCoder::deepDecodeChar(char c, std::size_t i) { return CodedText::deepChar(c, i, decodeChar); }
std::string DataCoder::deepEncodeString(const std::string& s) { return CodedText::deep(s, encodeChar); }
std::string DataCoder::deepDecodeString(const std::string& s) { return CodedText::deep(s, decodeChar); }
char DataCoder::encodeCharForHttp(char c) { return SubstitutionCoder::encodeHttp(c); }
char DataCoder::decodeCharForHttp(char c) { return SubstitutionCoder::decodeHttp(c); }
std::string DataCoder::deepEncodeStringForHttp(const std::string& s) { return CodedText::deep(s, encodeCharForHttp); }
std::string DataCoder::deepDecodeStringForHttp(const std::string& s) { return CodedText::deep(s, decodeCharForHttp); }

// Names the files of the save store through fileOfKey; a different mapping would leave existing
// records unreachable under their keys.
std::string DataCoder::encodeFileName(const std::string& s) {
  return CodedText::eachChar(s, SubstitutionCoder::encodeFileName);
}

std::string DataCoder::decodeFileName(const std::string& s) {
  return CodedText::eachChar(s, SubstitutionCoder::decodeFileName);
}

std::string DataCoder::encodeNumStr(const std::string& s) {
  return CodedText::eachChar(s, SubstitutionCoder::encodeDigit);
}

std::string DataCoder::decodeNumStr(const std::string& s) {
  return CodedText::eachChar(s, SubstitutionCoder::decodeDigit);
}

// ==== Coded text files ============================================================================================

bool DataCoder::writeStringToEncodeFile(const std::string& path, const std::string& text) const {
  return RecordFiles::replace(path, deepEncodeString(text), false);
}

// The two branches report failure differently: for a missing file the resource branch returns true
// with an empty text, the other one false. Callers that pass resource have to test the text, as
// readJsonDocFromEncodeFile does.
bool DataCoder::readStringFromEncodeFile(const std::string& path, std::string& text, bool resource) const {
  const std::string full = brio::FileUtils::getInstance().fullPathForFilename(path);
  if (resource) return _readStringFromCodedZipFile(full, text);
  text.clear();
  std::string raw;
  if (full.empty() || !RecordFiles::read(full, raw)) return false;
  text = deepDecodeString(raw);
  return true;
}

bool DataCoder::_readStringFromCodedZipFile(const std::string& fullPath, std::string& text) const {
  text = fullPath.empty() ? std::string() : brio::FileUtils::getInstance().getStringFromFile(fullPath);
  text = CodedText::resource(text, false);
  return true;
}

void DataCoder::readStringLinesFromEncodeFile(const std::string& path, std::vector<std::string>& lines) const {
  std::string text;
  readStringFromEncodeFile(path, text, true);
  CodedText::splitLines(text, lines);
}

bool DataCoder::writeValueMapToEncodeFile(const std::string& path, const brio::ValueMap& map, bool coded) const {
  const std::string text = writeValueMapToJsonString(map);
  return coded ? writeStringToEncodeFile(path, text) : writeStringToFile(text, path);
}

void DataCoder::_writeValueMapToString(std::ostream& out, const brio::ValueMap& map) { JsonText::writeMap(out, map); }

std::string DataCoder::writeValueMapToJsonString(const brio::ValueMap& map) {
  std::ostringstream out;
  _writeValueMapToString(out, map);
  return out.str();
}

// ==== Coded binary files ==========================================================================================

bool DataCoder::writeDataToEncodeBinFile(const std::string& path, const void* bytes, std::size_t length,
                                         bool coded) const {
  const std::string data = bytesOf(bytes, length);
  return RecordFiles::replace(path, coded ? CodedText::bytes(data, true) : data, false);
}

bool DataCoder::readDataFromEncodeBinFile(const std::string& path, DataIO& out, bool coded) const {
  out.clear();
  std::string raw;
  // An empty file counts as a failure, so a caller can't tell it from a missing one.
  if (!RecordFiles::read(path, raw) || raw.empty()) return false;
  if (coded) raw = CodedText::bytes(raw, false);
  out.copyFrom(raw.data(), std::uint32_t(raw.size()));
  return true;
}

// The streamed integer lists use the same m_stream, so starting here while one is open drops it,
// and the other way round.
bool DataCoder::startWriteDataToEncodeBinFile(const std::string& path, bool coded) {
  return m_stream.startWrite(path, coded);
}

void DataCoder::continueWriteDataToEncodeBinFile(const void* bytes, std::size_t length) {
  m_stream.write(bytes, length);
}

bool DataCoder::endWriteDataToEncodeBinFile() { return m_stream.endWrite(); }

std::size_t DataCoder::startReadDataFromEncodeBinFile(const std::string& path, bool coded) {
  return m_stream.startRead(path, coded);
}

std::size_t DataCoder::continueReadDataFromEncodeBinFile(void* buffer, std::size_t n) {
  return m_stream.read(buffer, n);
}

// Makes room for n bytes, then cuts the buffer to what was read, so its size is the true count:
// asking for 100 with 30 left gives size 30. At the end of the file, or with nothing open, it is
// 0.
std::size_t DataCoder::continueReadDataFromEncodeBinFile(DataIO& buffer, std::uint32_t n) {
  buffer.resize(n);
  const std::size_t got = continueReadDataFromEncodeBinFile(buffer.getData(), n);
  buffer.shrink(std::uint32_t(got));
  return got;
}

bool DataCoder::endReadDataFromEncodeBinFile() { return m_stream.endRead(); }

// ==== Integer lists ==============================================================================================

bool DataCoder::startWriteIntWithChecksum(const std::string& name) {
  // m_checksum also serves startGenIntChecksum, so generating a checksum between start and end
  // would spoil the list's check bytes.
  m_checksum.reset();
  return startWriteDataToEncodeBinFile(m_userDataPath + name, true);
}

void DataCoder::continueWriteIntWithChecksum(std::uint32_t value) {
  // The sum is taken on the plain value; the bytes are coded on their way out because the stream
  // was opened coded.
  m_checksum.add(value);
  std::string bytes;
  RecordFields::put32(bytes, value);
  continueWriteDataToEncodeBinFile(bytes.data(), bytes.size());
}

bool DataCoder::endWriteIntWithChecksum() {
  // The check bytes pass through the byte coder like the values, since readFile decodes the whole
  // file before it looks for them. A failed write of an earlier piece shows up in the result here.
  std::uint8_t check[3];
  m_checksum.bytes(check);
  continueWriteDataToEncodeBinFile(check, 3);
  return endWriteDataToEncodeBinFile();
}

// The name is used as it is: not encoded, not checked and not entered in the register, so
// getAllKeys and removeAllKeys do not learn of the file from here.
bool DataCoder::writeIntVecWithChecksum(const std::string& name, const std::vector<int>& values) {
  return RecordFiles::replace(m_userDataPath + name, CodedText::bytes(listOf(values), true), false);
}

// Values are stored as bit patterns and come back exactly. Nothing in the file tells floats from
// ints, so the caller has to pick the matching reader.
bool DataCoder::writeFloatVecWithChecksum(const std::string& name, const std::vector<float>& values) {
  return RecordFiles::replace(m_userDataPath + name, CodedText::bytes(listOf(values), true), false);
}

bool DataCoder::writeIntSetWithChecksum(const std::string& name, const std::set<int>& values) {
  return RecordFiles::replace(m_userDataPath + name, CodedText::bytes(listOf(values), true), false);
}

int DataCoder::readIntVecWithChecksum(const std::string& name, std::vector<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  // n is -1 for wrong check bytes, with out left empty. A 0 covers a missing file, a malformed one
  // and a saved empty list alike.
  const int n = ChecksummedList::readFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.push_back(int(w));
  return n;
}

int DataCoder::readFloatVecWithChecksum(const std::string& name, std::vector<float>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int n = ChecksummedList::readFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.push_back(RecordFields::floatOf(w));
  return n;
}

int DataCoder::readIntSetWithChecksum(const std::string& name, std::set<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  // n counts the words in the file, which exceeds out.size() when the file holds a value twice.
  const int n = ChecksummedList::readFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.insert(int(w));
  return n;
}

bool DataCoder::deleteIntVecWithChecksum(const std::string& name) const {
  return brio::FileUtils::getInstance().removeFile(m_userDataPath + name);
}

void DataCoder::startGenIntChecksum() { m_checksum.reset(); }
void DataCoder::continueGenIntChecksum(std::uint32_t value) { m_checksum.add(value); }

// Does not reset the sums, so more values may be added afterwards and the bytes taken again.
DataIO DataCoder::endGenIntChecksum() const {
  std::uint8_t check[3];
  m_checksum.bytes(check);
  DataIO out;
  out.copyFrom(check, 3);
  return out;
}

// ==== Plain files ================================================================================================

bool DataCoder::writeStringToFile(const std::string& text, const std::string& path) const {
  return RecordFiles::replace(path, text, false);
}

std::string DataCoder::readStringFromNonGameResPackFile(const std::string& path) const {
  std::string text;
  RecordFiles::read(path, text);
  return text;
}

void DataCoder::readStringLinesFromDecodeFile(const std::string& path, std::vector<std::string>& lines) const {
  CodedText::splitLines(readStringFromNonGameResPackFile(path), lines);
}

void DataCoder::copyTextFile(const std::string& source, const std::string& target) const {
  writeStringToFile(brio::FileUtils::getInstance().getStringFromFile(source), target);
}

// ==== Tools ======================================================================================================

bool DataCoder::startEncode(int* written) const { return runFileList(*this, true, written); }
bool DataCoder::startDecode(int* written) const { return runFileList(*this, false, written); }

// ==== JSON =======================================================================================================

bool DataCoder::readJsonDocFromEncodeFile(const std::string& path, rapidjson::Document& doc, bool coded,
                                          bool resource) const {
  return readJsonDocFromEncodeFile(path, doc, false, coded, resource);
}

bool DataCoder::readJsonDocFromEncodeFile(const std::string& path, rapidjson::Document& doc, bool logFailure,
                                          bool coded, bool resource) const {
  std::string text;
  if (coded) {
    readStringFromEncodeFile(path, text, resource);
  } else {
    text = brio::FileUtils::getInstance().getStringFromFile(path);
  }
  // Covers a missing and an empty file in one test; doc is left as it was.
  if (text.empty()) return false;
  const bool ok = getJsonDocFromString(text, doc);
  // getJsonDocFromString leaves the parse error and its offset in doc, also for a text that is
  // nested too deep, so both can be logged here.
  if (!ok && logFailure) {
    brio::log(brio::LogLevel::Warn, kTag, "parse json failed: %s (%s at %zu)", path.c_str(),
              rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
  }
  return ok;
}

bool DataCoder::getJsonDocFromString(const std::string& text, rapidjson::Document& doc) {
  // The iterative parser, so the parse itself takes no stack however deep a text nests; and no more levels than
  // the documents' readers can walk.
  const std::size_t tooDeep = JsonText::findTooDeep(text);
  if (tooDeep != std::string::npos) {
    brio::log(brio::LogLevel::Warn, kTag, "JSON nested deeper than %d levels at offset %zu: not read",
              JsonText::kMaxDepth, tooDeep);
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), tooDeep);  // unclosed there: leaves a parse error in doc
    return false;
  }
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  return !doc.HasParseError();
}

// Walks down one object per key: the keys a and b on {"a": {"b": 5}} leave out at the 5. out is
// set only after the last key matched, so a failure part way leaves it null. It points into node
// and is valid no longer than that.
bool DataCoder::getJsonMapFromJsonMapByKey(const rapidjson::Value& node, const rapidjson::Value*& out,
                                           std::initializer_list<const char*> keys) {
  out = nullptr;
  if (keys.size() == 0) return false;
  const rapidjson::Value* at = &node;
  for (const char* key : keys) {
    if (key == nullptr || !at->IsObject()) return false;
    auto it = at->FindMember(key);
    if (it == at->MemberEnd()) return false;
    at = &it->value;
  }
  out = at;
  return true;
}

// out points into doc, so doc must outlive it and not be parsed again while it is in use.
bool DataCoder::getJsonMapFromStringByKey(const std::string& text, rapidjson::Document& doc,
                                          const rapidjson::Value*& out, std::initializer_list<const char*> keys) {
  out = nullptr;
  if (!getJsonDocFromString(text, doc)) return false;
  return getJsonMapFromJsonMapByKey(doc, out, keys);
}

bool DataCoder::convertJsonMapToValueMap(const rapidjson::Value& node, brio::ValueMap& target) {
  return JsonText::toValueMap(node, target);
}

// ==== Texts ======================================================================================================

std::string DataCoder::getStringByTextID(const std::string& id) const {
  return m_textLookup ? m_textLookup(id) : std::string();
}

// ==== Compression ================================================================================================

std::size_t DataCoder::compressData(const void* bytes, std::size_t length, DataIO& out) const {
  // out is emptied before the source is read, so bytes must not point into it.
  out.clear();
  const auto block = QuickLZ::compress(static_cast<const std::uint8_t*>(bytes), length);
  out.copyFrom(block.data(), std::uint32_t(block.size()));
  return block.size();
}

std::size_t DataCoder::decompressData(const void* bytes, std::size_t length, DataIO& out) const {
  out.clear();
  const auto* block = static_cast<const std::uint8_t*>(bytes);
  const std::size_t size = QuickLZ::decompressedSize(block, length);
  if (size == 0) return 0;
  out.resize(std::uint32_t(size));
  const std::size_t got = QuickLZ::decompress(block, length, out.getData(), size);
  // A block that unpacks to another size than it announced is dropped whole, so out holds either
  // the complete data or nothing.
  if (got != size) {
    out.clear();
    return 0;
  }
  return got;
}

// ==== Save store: keys and register ===============================================================================

bool DataCoder::isUsableKey(const std::string& key) const {
  // The gate for _writeRecord, _writeTextRecord and getAndCreateUserFileNameByKey. An empty key is
  // refused silently, other refused keys are logged.
  if (KeyRegister::hasOwnFile(key)) return true;
  if (!key.empty()) brio::log(brio::LogLevel::Warn, kTag, "refused save key \"%s\"", key.c_str());
  return false;
}

std::string DataCoder::fileOfKey(const std::string& key) const { return m_userDataPath + encodeFileName(key); }

std::unordered_set<std::string> DataCoder::getAllKeys() const { return m_register.all(); }

int DataCoder::checkUserFileDefaultKey(const std::string& key) const {
  if (!KeyRegister::hasOwnFile(key)) return UserFileKeyStatus_NeverSaved;
  // Two facts give four answers: file and entry together are Saved, the file alone Unregistered,
  // the entry alone Missing, neither NeverSaved. The record readers open the file only for Saved,
  // so a record without its register entry is not loaded.
  const bool exists = RecordFiles::isRegularFile(fileOfKey(key));
  const bool registered = m_register.contains(key);
  if (exists) return registered ? UserFileKeyStatus_Saved : UserFileKeyStatus_Unregistered;
  return registered ? UserFileKeyStatus_Missing : UserFileKeyStatus_NeverSaved;
}

// Registers the key without making its file, so a new key has status Missing until a record is
// written. The returned name has no folder in front, and it is returned even when the register
// could not be written.
std::string DataCoder::getAndCreateUserFileNameByKey(const std::string& key) {
  if (!isUsableKey(key)) return "";
  _registerForSave(key);
  return encodeFileName(key);
}

void DataCoder::saveKey(const std::string& key) {
  if (getAndCreateUserFileNameByKey(key).empty()) return;
  // An existing record is kept. The empty file made otherwise reads as Saved with an empty text,
  // but as Missing through _readBinaryRecord, which refuses an empty file.
  if (!RecordFiles::isRegularFile(fileOfKey(key))) RecordFiles::replace(fileOfKey(key), "", false);
}

void DataCoder::removeKey(const std::string& key) {
  const int status = checkUserFileDefaultKey(key);
  if (status == UserFileKeyStatus_NeverSaved) return;
  // The file goes before the entry: if the work stops in between, the key reads as Missing and a
  // second removeKey finishes it. A key with just one of the two has that one removed.
  if (status != UserFileKeyStatus_Missing) std::remove(fileOfKey(key).c_str());
  if (status != UserFileKeyStatus_Unregistered) m_register.write("", key, false);
}

// Works from the register, so files lying in the folder without an entry stay. The register is
// written once at the end and not after each file.
void DataCoder::removeAllKeys() {
  const auto keys = getAllKeys();
  if (keys.empty()) return;
  for (const std::string& key : keys) std::remove(fileOfKey(key).c_str());
  m_register.write("", "", true);
}

// ==== Save store: records =========================================================================================

bool DataCoder::_registerForSave(const std::string& key) {
  // Never saved and unregistered (statuses 1 and 2) both register the key: whether its file exists does not matter.
  if (!m_register.contains(key)) return m_register.write(key, "", false);
  // A key the register already holds is not written again; what the register reports about it
  // becomes the result.
  return m_register.isWritten(key);
}

// The key is registered before the record is written, and a failed registration does not stop the
// write: the record can reach the disk while the call returns false.
bool DataCoder::_writeRecord(const std::string& key, const std::string& bytes, bool byteCoded) {
  if (!isUsableKey(key)) return false;
  const bool registered = _registerForSave(key);
  const std::string coded = byteCoded ? CodedText::bytes(bytes, true) : bytes;
  // replace stands first in the &&, so it runs even when registered is false.
  return RecordFiles::replace(fileOfKey(key), coded, false) && registered;
}

bool DataCoder::_writeTextRecord(const std::string& key, const std::string& text) {
  if (!isUsableKey(key)) return false;
  const bool registered = _registerForSave(key);
  if (RecordFiles::replace(fileOfKey(key), deepEncodeString(text), false)) return registered;
  brio::log(brio::LogLevel::Error, kTag, "set encode user file failed!");
  return false;
}

int DataCoder::_readBinaryRecord(const std::string& key, std::string& bytes) const {
  bytes.clear();
  const int status = checkUserFileDefaultKey(key);
  if (status != UserFileKeyStatus_Saved) return status;
  // An empty file is no valid binary record. A saved empty word list still carries its check bytes
  // and gets past this test.
  if (!RecordFiles::read(fileOfKey(key), bytes) || bytes.empty()) return UserFileKeyStatus_Missing;
  bytes = CodedText::bytes(bytes, false);
  return UserFileKeyStatus_Saved;
}

int DataCoder::_readTextRecord(const std::string& key, std::string& text) const {
  text.clear();
  const int status = checkUserFileDefaultKey(key);
  if (status != UserFileKeyStatus_Saved) return status;
  std::string raw;
  // No test for emptiness here, unlike the binary read: an empty text is a valid value and comes
  // back as Saved.
  if (!RecordFiles::read(fileOfKey(key), raw)) return UserFileKeyStatus_Missing;
  text = deepDecodeString(raw);
  return UserFileKeyStatus_Saved;
}

bool DataCoder::saveValue(const std::string& key, const std::string& text) { return _writeTextRecord(key, text); }

// The value is stored as its text, so it is read back through the text loaders, such as
// getUserFileDefaultAsInt, and not by loadValue for long long or double, which read binary
// records.
bool DataCoder::setUserFileDefault(const std::string& key, const brio::Value& value) {
  return _writeTextRecord(key, value.asString());
}

bool DataCoder::saveValueMap(const std::string& key, const brio::ValueMap& map) {
  return _writeTextRecord(key, writeValueMapToJsonString(map));
}

// Data of size 0 makes an empty file, which loads as Missing and not as an empty Saved record.
bool DataCoder::setUserFileDefault(const std::string& key, const DataIO& data) {
  return _writeRecord(key, bytesOf(data.getData(), data.getSize()), true);
}

bool DataCoder::saveValue(const std::string& key, long long value) {
  std::string bytes;
  RecordFields::put64(bytes, std::uint64_t(value));
  return _writeRecord(key, bytes, true);
}

// Stores the bit pattern, so no digits are lost to text. The record has the same shape as that of
// a long long, and the caller must know which was saved.
bool DataCoder::saveValue(const std::string& key, double value) {
  std::string bytes;
  RecordFields::put64(bytes, RecordFields::bitsOf(value));
  return _writeRecord(key, bytes, true);
}

// The int, bool and float overloads leave the saving to EncodeNum, so the form of these records is
// decided there and not here.
bool DataCoder::saveValue(const std::string& key, int value) { return EncodeNum(value).save(key); }
bool DataCoder::saveValue(const std::string& key, bool value) { return EncodeNum(value ? 1 : 0).save(key); }
bool DataCoder::saveValue(const std::string& key, float value) { return EncodeNum(value).save(key); }
bool DataCoder::saveValue(const std::string& key, const EncodeNum& value) { return value.save(key); }
bool DataCoder::saveValue(const std::string& key, const LongEncodeNum& value) { return value.save(key); }

bool DataCoder::saveVector(const std::string& key, const std::vector<int>& v) {
  return _writeRecord(key, listOf(v), true);
}
bool DataCoder::saveVector(const std::string& key, const std::vector<float>& v) {
  return _writeRecord(key, listOf(v), true);
}
bool DataCoder::saveVector(const std::string& key, const std::vector<EncodeNum>& v) {
  return _writeRecord(key, listOf(v), true);
}
bool DataCoder::saveSet(const std::string& key, const std::set<int>& v) { return _writeRecord(key, listOf(v), true); }
// The same word list as a vector, with key and value alternating: {1: 2} and the vector 1, 2 give
// the same bytes, so just the loader chosen tells them apart.
bool DataCoder::saveMap(const std::string& key, const std::map<int, int>& v) {
  return _writeRecord(key, pairListOf(v), true);
}
bool DataCoder::saveMap(const std::string& key, const std::map<int, float>& v) {
  return _writeRecord(key, pairListOf(v), true);
}
bool DataCoder::saveMap(const std::string& key, const std::map<int, EncodeNum>& v) {
  return _writeRecord(key, pairListOf(v), true);
}

// From here on the records are built by RecordFields and not by ChecksummedList. What elements
// writes is read back by _loadElements, so a change to one side needs the other changed too.
bool DataCoder::saveVector(const std::string& key, const std::vector<long long>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

bool DataCoder::saveVector(const std::string& key, const std::vector<double>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

bool DataCoder::saveVector(const std::string& key, const std::vector<std::string>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

bool DataCoder::saveVector(const std::string& key, const std::vector<LongEncodeNum>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

bool DataCoder::saveSet(const std::string& key, const std::set<std::string>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

bool DataCoder::saveSet(const std::string& key, const std::unordered_set<std::string>& v) {
  return _writeRecord(key, RecordFields::elements(v), true);
}

// Maps with a text key, or with a value that is not a single word, are stored as entries and read
// back by _loadEntries.
bool DataCoder::saveMap(const std::string& key, const std::map<std::string, int>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, int>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<std::string, float>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, float>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<std::string, EncodeNum>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<std::string, long long>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, long long>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<std::string, LongEncodeNum>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<int, std::string>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<std::string, std::string>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, std::string>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

bool DataCoder::saveMap(const std::string& key, const std::map<int, LongEncodeNum>& v) {
  return _writeRecord(key, RecordFields::entries(v), true);
}

// ==== Save store: loading =========================================================================================

int DataCoder::_loadFirst64(const std::string& key, std::uint64_t& bits) const {
  std::string bytes;
  const int status = _readBinaryRecord(key, bytes);
  return RecordFields::first64(status, bytes, bits);
}

int DataCoder::_loadWords(const std::string& key, std::vector<std::uint32_t>& words) const {
  std::string bytes;
  const int status = _readBinaryRecord(key, bytes);
  return RecordFields::words(status, bytes, words);
}

// toValue turns the value word into the map's type, so the int, float and EncodeNum maps share
// this body and its failure handling.
template <typename Map, typename ToValue>
int DataCoder::_loadPairs(const std::string& key, Map& out, ToValue toValue) const {
  out.clear();
  std::vector<std::uint32_t> words;
  const int status = RecordFields::pairs(_loadWords(key, words), words, out, toValue);
  // Cleared a second time in case pairs added entries before it failed; the caller gets the whole
  // map or an empty one.
  if (status != UserFileKeyStatus_Saved) out.clear();
  return status;
}

// T comes first so that callers can name the element type and leave the container to be deduced;
// one body serves vectors and sets.
template <typename T, typename Container>
int DataCoder::_loadElements(const std::string& key, Container& out) const {
  std::string bytes;
  out.clear();
  const int status = _readBinaryRecord(key, bytes);
  return RecordFields::elementsInto<T>(status, bytes, out);
}

template <typename Map>
int DataCoder::_loadEntries(const std::string& key, Map& out) const {
  std::string bytes;
  out.clear();
  const int status = _readBinaryRecord(key, bytes);
  return RecordFields::entriesInto(status, bytes, out);
}

int DataCoder::loadValue(const std::string& key, std::string* text) const {
  std::string value;
  const int status = _readTextRecord(key, value);
  // text may be null when just the status is wanted; the record is read and decoded all the same.
  // On a status other than Saved the target is emptied, not left as it was.
  if (text) *text = status == UserFileKeyStatus_Saved ? value : std::string();
  return status;
}

int DataCoder::getUserFileDefault(const std::string& key, brio::Value& out, const brio::Value& neverSaved,
                                  const brio::Value& otherwise) const {
  std::string text;
  const int status = _readTextRecord(key, text);
  if (status == UserFileKeyStatus_Saved) {
    out = brio::Value(text);
  } else {
    // Two fallbacks: neverSaved for a key with neither file nor entry, otherwise for Missing and
    // Unregistered. A key fully removed with removeKey counts as never saved again.
    out = status == UserFileKeyStatus_NeverSaved ? neverSaved : otherwise;
  }
  return status;
}

int DataCoder::getUserFileDefaultAsInt(const std::string& key, int def) const {
  std::string text;
  // Converts the stored text, so this pairs with setUserFileDefault for a Value. def stands in for
  // each status but Saved.
  return _readTextRecord(key, text) == UserFileKeyStatus_Saved ? brio::Value(text).asInt() : def;
}

std::string DataCoder::getUserFileDefaultAsString(const std::string& key, const std::string& def) const {
  std::string text;
  return _readTextRecord(key, text) == UserFileKeyStatus_Saved ? text : def;
}

int DataCoder::getUserFileDefault(const std::string& key, DataIO& out) const {
  out.clear();
  std::string bytes;
  const int status = _readBinaryRecord(key, bytes);
  if (status == UserFileKeyStatus_Saved) out.copyFrom(bytes.data(), std::uint32_t(bytes.size()));
  return status;
}

int DataCoder::loadValue(const std::string& key, long long* value) const {
  // Has no starting value, because it is used below only when the status is Saved; keep that
  // condition.
  std::uint64_t bits;
  const int status = _loadFirst64(key, bits);
  if (value) *value = status == UserFileKeyStatus_Saved ? (long long)(bits) : 0;
  return status;
}

int DataCoder::loadValue(const std::string& key, double* value) const {
  std::uint64_t bits;
  const int status = _loadFirst64(key, bits);
  // The bits are only reinterpreted: a record saved as the long long 1 would load here as a tiny
  // number next to zero, not as 1.0.
  if (value) *value = status == UserFileKeyStatus_Saved ? RecordFields::doubleOf(bits) : 0.0;
  return status;
}

int DataCoder::loadValue(const std::string& key, int* value) const {
  EncodeNum holder;
  const int status = holder.load(key);
  if (value) *value = status == UserFileKeyStatus_Saved ? holder.get() : 0;
  return status;
}

int DataCoder::loadValue(const std::string& key, bool* value) const {
  EncodeNum holder;
  const int status = holder.load(key);
  // Just the value 1 is true; a record holding 2, or none at all, gives false.
  if (value) *value = status == UserFileKeyStatus_Saved && holder.get() == 1;
  return status;
}

int DataCoder::loadValue(const std::string& key, float* value) const {
  EncodeNum holder(0.f);
  const int status = holder.load(key);
  if (value) *value = status == UserFileKeyStatus_Saved ? holder.getFloat() : 0.f;
  return status;
}

int DataCoder::loadValue(const std::string& key, EncodeNum* value) const {
  // A null target returns NeverSaved without a read, unlike the overloads above, which still
  // report the real status.
  return value ? value->load(key) : int(UserFileKeyStatus_NeverSaved);
}

int DataCoder::loadValue(const std::string& key, LongEncodeNum* value) const {
  return value ? value->load(key) : int(UserFileKeyStatus_NeverSaved);
}

int DataCoder::loadVector(const std::string& key, std::vector<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int status = _loadWords(key, words);
  for (std::uint32_t w : words) out.push_back(intOf(w));
  return status;
}

int DataCoder::loadVector(const std::string& key, std::vector<float>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int status = _loadWords(key, words);
  for (std::uint32_t w : words) out.push_back(RecordFields::floatOf(w));
  return status;
}

int DataCoder::loadVector(const std::string& key, std::vector<EncodeNum>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int status = _loadWords(key, words);
  for (std::uint32_t w : words) out.push_back(intHolderOf(w));
  return status;
}

int DataCoder::loadSet(const std::string& key, std::set<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int status = _loadWords(key, words);
  // A value stored twice ends up in the set once, and the order in the record does not matter.
  for (std::uint32_t w : words) out.insert(intOf(w));
  return status;
}

int DataCoder::loadMap(const std::string& key, std::map<int, int>& out) { return _loadPairs(key, out, intOf); }

int DataCoder::loadMap(const std::string& key, std::map<int, float>& out) {
  return _loadPairs(key, out, RecordFields::floatOf);
}

int DataCoder::loadMap(const std::string& key, std::map<int, EncodeNum>& out) {
  return _loadPairs(key, out, intHolderOf);
}

// The type named here tells RecordFields how to take the bytes apart, so it must be the one the
// list was saved with.
int DataCoder::loadVector(const std::string& key, std::vector<long long>& out) const {
  return _loadElements<long long>(key, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<double>& out) const {
  return _loadElements<double>(key, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<LongEncodeNum>& out) const {
  return _loadElements<LongEncodeNum>(key, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<std::string>& out) const {
  return _loadElements<std::string>(key, out);
}

int DataCoder::loadSet(const std::string& key, std::set<std::string>& out) const {
  return _loadElements<std::string>(key, out);
}

int DataCoder::loadSet(const std::string& key, std::unordered_set<std::string>& out) const {
  return _loadElements<std::string>(key, out);
}

// The map type alone selects how the entries are read, so a key has to be loaded with the key and
// value types it was saved with.
int DataCoder::loadMap(const std::string& key, std::map<std::string, int>& out) const { return _loadEntries(key, out); }

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, int>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, float>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, float>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, EncodeNum>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, long long>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, long long>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, LongEncodeNum>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<int, std::string>& out) const { return _loadEntries(key, out); }

int DataCoder::loadMap(const std::string& key, std::map<std::string, std::string>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, std::string>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadMap(const std::string& key, std::map<int, LongEncodeNum>& out) const {
  return _loadEntries(key, out);
}

int DataCoder::loadJsonDoc(const std::string& key, rapidjson::Document& doc) const {
  std::string text;
  const int status = _readTextRecord(key, text);
  if (status != UserFileKeyStatus_Saved) return status;
  // Parsed aside and swapped in on success, so doc keeps its old content on failure. The swap also
  // hands over the allocator that owns the parsed values. A record that is empty or no valid JSON
  // is reported as Missing.
  rapidjson::Document parsed;
  if (text.empty() || !getJsonDocFromString(text, parsed)) return UserFileKeyStatus_Missing;
  doc.Swap(parsed);
  return status;
}

// ==== Conversions ================================================================================================

const char* DataCoder::fastConvertIntToString(int value) {
  // The result points into m_scratch and lasts until the next fastConvert call that returns text,
  // so two such results in one expression show the same text. Copy it to keep it.
  std::snprintf(m_scratch, sizeof m_scratch, "%d", value);
  return m_scratch;
}

const char* DataCoder::fastConvertFloatToString(float value, int decimals) {
  decimals = std::clamp(decimals, 0, 20);
  if (decimals != m_floatDecimals) {
    m_floatDecimals = std::int8_t(decimals);
    // The doubled %% leaves one % in the result: 3 decimals build "%.3f". Calls that repeat the
    // same number of decimals skip this step.
    std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%.%df", decimals);
  }
  std::snprintf(m_scratch, sizeof m_scratch, m_floatFormat, double(value));
  return m_scratch;
}

const char* DataCoder::fastConvertColor4BToString(const brio::Color4B& c) {
  // Two lowercase digits per channel, padded with zero: 255, 0, 16, 128 gives "ff001080", the form
  // fastConvertStringToColor4B reads.
  std::snprintf(m_scratch, sizeof m_scratch, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return m_scratch;
}

const char* DataCoder::fastConvertColor3BToString(const brio::Color3B& c) {
  std::snprintf(m_scratch, sizeof m_scratch, "%02x%02x%02x", c.r, c.g, c.b);
  return m_scratch;
}

int DataCoder::fastConvertStringToInt(const char* text) {
  if (text == nullptr) return 0;
  // Reads the leading number: "12abc" gives 12. The clamp matters where long has 64 bits:
  // 99999999999 fits there but not in an int, and gives INT_MAX.
  const long v = std::strtol(text, nullptr, 10);
  return int(std::clamp<long>(v, INT_MIN, INT_MAX));
}

float DataCoder::fastConvertStringToFloat(const char* text, int decimals) {
  if (text == nullptr) return 0.f;
  // Zero or fewer decimals means no cutting, not a whole number: the text is parsed in full.
  if (decimals <= 0) return float(std::strtod(text, nullptr));
  char copy[65];
  std::size_t n = 0;
  // Works on a copy of at most 64 characters; what lies beyond is ignored.
  for (; n < 64 && text[n] != '\0'; ++n) copy[n] = text[n];
  copy[n] = '\0';
  if (const char* dot = std::strchr(copy, '.')) {
    // Cuts after the wanted decimals instead of rounding: in "3.14159" with 2 the dot is at 1, cut
    // is 4 and "3.14" is left. For "3.1" with 5, cut is 7, behind the terminator, and nothing
    // changes. Above 63 there is nothing left in the copy to cut.
    const std::size_t cut = std::size_t(dot - copy) + std::size_t(decimals) + 1;
    if (cut <= 63) copy[cut] = '\0';
  }
  return float(std::strtod(copy, nullptr));
}

unsigned char DataCoder::_convertHexStringToChar(const char* two) {
  // Returns before two[1] is read when the text has ended; "ff" gives 15 * 16 + 15 = 255.
  if (two == nullptr || two[0] == '\0') return 0;
  return static_cast<unsigned char>(TextConversions::hexDigit(two[0]) * 16 + TextConversions::hexDigit(two[1]));
}

brio::Color4B DataCoder::fastConvertStringToColor4B(const std::string& text) {
  // Channels start at 0 and are filled only from complete pairs, so "ff80" gives 255, 128, 0, 0.
  // Six digits leave the alpha at 0.
  brio::Color4B c(0, 0, 0, 0);
  if (text.size() >= 2) c.r = _convertHexStringToChar(text.c_str());
  if (text.size() >= 4) c.g = _convertHexStringToChar(text.c_str() + 2);
  if (text.size() >= 6) c.b = _convertHexStringToChar(text.c_str() + 4);
  if (text.size() >= 8) c.a = _convertHexStringToChar(text.c_str() + 6);
  return c;
}

brio::Color3B DataCoder::fastConvertStringToColor3B(const std::string& text) {
  brio::Color3B c(0, 0, 0);
  if (text.size() >= 2) c.r = _convertHexStringToChar(text.c_str());
  if (text.size() >= 4) c.g = _convertHexStringToChar(text.c_str() + 2);
  if (text.size() >= 6) c.b = _convertHexStringToChar(text.c_str() + 4);
  return c;
}

std::string DataCoder::toUpperCase(const std::string& text) {
  // Changes ASCII letters alone; the bytes of other UTF-8 characters pass unchanged. The lambda
  // captures nothing, which lets it convert to the CharCoder pointer.
  return CodedText::eachChar(text, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

std::string DataCoder::toLowerCase(const std::string& text) {
  return CodedText::eachChar(text, [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
}

void DataCoder::cutStringByFlag(const std::string& text, std::vector<std::string>& out, char separator) {
  out.clear();
  TextConversions::forEachPiece(text, separator, [&out](std::string piece) { out.push_back(std::move(piece)); });
}

// Repeated pieces collapse into one and their order is lost, unlike in the vector form.
void DataCoder::cutStringByFlag(const std::string& text, std::unordered_set<std::string>& out, char separator) {
  out.clear();
  TextConversions::forEachPiece(text, separator, [&out](std::string piece) { out.insert(std::move(piece)); });
}

std::string DataCoder::replaceString(const std::string& text, const std::string& pattern,
                                     const std::string& replacement, int count, bool fromEnd) {
  if (pattern.empty() || count == 0) return text;
  if (!fromEnd) return TextConversions::replaceForward(text, pattern, replacement, count);
  // Replacing from the end is a forward replace on reversed strings: "a-b-c" with "-" to "+" and
  // count 1 becomes "c-b-a", then "c+b-a", then "a-b+c". Pattern and replacement are reversed too,
  // or those longer than one character would come out wrong.
  auto reversed = [](std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
  };
  return reversed(TextConversions::replaceForward(reversed(text), reversed(pattern), reversed(replacement), count));
}

std::string DataCoder::_formatString(const char* format, std::initializer_list<FormatArg> args) {
  if (format == nullptr) return "";
  std::ostringstream out;
  // Arguments are taken in order. Surplus ones are ignored, and a conversion without an argument
  // writes nothing: "%d-%d" with 7 gives "7-".
  auto next = args.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out << *p;
    } else if (p[1] == '\0') {
      // A single % at the very end is dropped.
      break;
    } else if (!isConversion(*++p)) {
      // The test has already moved p on to the letter, so the loop goes on behind it. An unknown
      // letter is written out with its % and takes no argument: "%x" stays "%x".
      out << '%' << *p;
    } else if (next != args.end()) {
      writeArgument(out, *p, *next++);
    }
  }
  return out.str();
}

std::string DataCoder::convertJavaStrToCStr(JNIEnv* env, jstring text) {
  // A null text or environment gives an empty string without a call into JNI.
  if (env == nullptr || text == nullptr) return "";
  return brio::jni::toUtf8(env, text);
}

#include "framework/save/DataCoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/jni/java_string.h"
#include "framework/save/QuickLZ.h"
#include "framework/save/SubstitutionCoder.h"

namespace {

constexpr const char* kTag = "DataCoder";
constexpr const char* kUserFolder = "userdata/";
constexpr const char* kRegisterKey = "CHECKD";
// Suffix of the temporary file a record is written to before it is renamed over the record. Stray ones (left by
// a crash mid-write) are removed when the store starts.
constexpr const char* kTempSuffix = ".~tmp";
// Uncoded files that share the save folder with the records.
constexpr const char* kReservedNames[] = {"wt.atm", "capturet", "graph", "resupdate", ".", ".."};
constexpr const char* kReservedSuffix = ".server";

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// --- Files ---------------------------------------------------------------------------------------------------

bool readWholeFile(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Closes a temporary file after flushing it to disk and renames it over target; removes it on any failure.
bool finishTempFile(std::FILE* f, const std::string& temp, const std::string& target, bool ok) {
  ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// Replaces target whole: a reader (or a crash) sees the old file or the new one, never a part.
bool writeFileReplacing(const std::string& target, const std::string& bytes, bool syncFolder) {
  const std::string temp = target + kTempSuffix;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!finishTempFile(f, temp, target, ok)) return false;
  if (syncFolder) syncFolderOf(target);
  return true;
}

std::string codeBytes(const std::string& bytes, bool encode) {
  std::string out(bytes);
  for (char& c : out) {
    const auto b = static_cast<std::uint8_t>(c);
    c = char(encode ? SubstitutionCoder::encodeByte(b) : SubstitutionCoder::decodeByte(b));
  }
  return out;
}

// Resource form of deep coding: a line feed stays and takes no position.
std::string deepCodeResource(const std::string& text, bool encode) {
  std::string out(text);
  std::size_t position = 0;
  for (char& c : out) {
    if (c == '\n') continue;
    c = encode ? DataCoder::deepEncodeChar(c, position) : DataCoder::deepDecodeChar(c, position);
    ++position;
  }
  return out;
}

void splitLines(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::string piece;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!piece.empty()) lines.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) lines.push_back(piece);
}

// --- Checksum of integer lists ---------------------------------------------------------------------------------

struct Checksum {
  std::uint8_t c[3] = {0, 0, 0};
  int position = 0;
  void add(std::uint32_t value) {
    c[position] = std::uint8_t(c[position] + (value & 0xff));
    position = (position + 1) % 3;
  }
  // Each sum once through the byte coder, then mixed.
  void bytes(std::uint8_t out[3]) const {
    const std::uint8_t e0 = SubstitutionCoder::encodeByte(c[0]);
    const std::uint8_t e1 = SubstitutionCoder::encodeByte(c[1]);
    const std::uint8_t e2 = SubstitutionCoder::encodeByte(c[2]);
    out[0] = std::uint8_t(e0 + e1 + 0x5a);
    out[1] = std::uint8_t(e1 ^ e2);
    out[2] = std::uint8_t(e0 * e2 + e1);
  }
};

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

void putText(std::string& out, const std::string& s) {
  out += s;
  out += '\0';
}

template <typename T>
std::uint32_t bits32(T v) {
  std::uint32_t b;
  static_assert(sizeof(T) == 4, "32-bit value");
  std::memcpy(&b, &v, 4);
  return b;
}

template <typename T>
std::uint64_t bits64(T v) {
  std::uint64_t b;
  static_assert(sizeof(T) == 8, "64-bit value");
  std::memcpy(&b, &v, 8);
  return b;
}

// Plain list bytes (before the byte coder): the values, then their check bytes.
std::string checksummedList(const std::vector<std::uint32_t>& words) {
  std::string out;
  Checksum sum;
  for (std::uint32_t w : words) {
    sum.add(w);
    put32(out, w);
  }
  std::uint8_t check[3];
  sum.bytes(check);
  out.append(reinterpret_cast<const char*>(check), 3);
  return out;
}

enum class ListRead { Ok, Missing, Malformed, BadCheck };

ListRead parseChecksummedList(const std::string& plain, std::vector<std::uint32_t>& words) {
  words.clear();
  if (plain.empty()) return ListRead::Missing;
  if (plain.size() % 4 != 3) return ListRead::Malformed;
  Checksum sum;
  const auto* p = reinterpret_cast<const std::uint8_t*>(plain.data());
  const std::size_t count = (plain.size() - 3) / 4;
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    const std::uint32_t w = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    sum.add(w);
    words.push_back(w);
  }
  std::uint8_t check[3];
  sum.bytes(check);
  if (std::memcmp(check, p, 3) != 0) {
    words.clear();
    return ListRead::BadCheck;
  }
  return ListRead::Ok;
}

// Reader of binary records; every take fails once the record is exhausted mid-element.
class RecordReader {
 public:
  explicit RecordReader(const std::string& bytes) : m_bytes(bytes) {}
  bool atEnd() const { return m_pos == m_bytes.size(); }
  bool take32(std::uint32_t& v) {
    if (m_bytes.size() - m_pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(m_bytes[m_pos++])) << (8 * i);
    return true;
  }
  bool take64(std::uint64_t& v) {
    if (m_bytes.size() - m_pos < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(std::uint8_t(m_bytes[m_pos++])) << (8 * i);
    return true;
  }
  bool takeText(std::string& s) {
    const std::size_t end = m_bytes.find('\0', m_pos);
    if (end == std::string::npos) return false;
    s.assign(m_bytes, m_pos, end - m_pos);
    m_pos = end + 1;
    return true;
  }
  bool takeBytes(const std::uint8_t*& p, std::size_t n) {
    if (m_bytes.size() - m_pos < n) return false;
    p = reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + m_pos;
    m_pos += n;
    return true;
  }

 private:
  const std::string& m_bytes;
  std::size_t m_pos = 0;
};

float floatOf(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

double doubleOf(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// Element readers and writers of the binary record forms, one per value type.
template <typename T>
struct Field;

template <>
struct Field<int> {
  static void put(std::string& o, int v) { put32(o, std::uint32_t(v)); }
  static bool take(RecordReader& r, int& v) {
    std::uint32_t b;
    if (!r.take32(b)) return false;
    v = int(b);
    return true;
  }
};
template <>
struct Field<float> {
  static void put(std::string& o, float v) { put32(o, bits32(v)); }
  static bool take(RecordReader& r, float& v) {
    std::uint32_t b;
    if (!r.take32(b)) return false;
    v = floatOf(b);
    return true;
  }
};
template <>
struct Field<EncodeNum> {
  static void put(std::string& o, const EncodeNum& v) { put32(o, v.getBits()); }
  static bool take(RecordReader& r, EncodeNum& v) {
    std::uint32_t b;
    if (!r.take32(b)) return false;
    v.setBits(EncodeNum::Kind::Int, b);
    return true;
  }
};
template <>
struct Field<long long> {
  static void put(std::string& o, long long v) { put64(o, std::uint64_t(v)); }
  static bool take(RecordReader& r, long long& v) {
    std::uint64_t b;
    if (!r.take64(b)) return false;
    v = (long long)(b);
    return true;
  }
};
template <>
struct Field<double> {
  static void put(std::string& o, double v) { put64(o, bits64(v)); }
  static bool take(RecordReader& r, double& v) {
    std::uint64_t b;
    if (!r.take64(b)) return false;
    v = doubleOf(b);
    return true;
  }
};
// A LongEncodeNum element is its 64 value bits; the kind is kept in the record's own form only.
template <>
struct Field<LongEncodeNum> {
  static void put(std::string& o, const LongEncodeNum& v) { put64(o, v.getBits()); }
  static bool take(RecordReader& r, LongEncodeNum& v) {
    std::uint64_t b;
    if (!r.take64(b)) return false;
    v.setBits(LongEncodeNum::Kind::Int64, b);
    return true;
  }
};
template <>
struct Field<std::string> {
  static void put(std::string& o, const std::string& v) { putText(o, v); }
  static bool take(RecordReader& r, std::string& v) { return r.takeText(v); }
};

template <typename Container>
std::string elementsRecord(const Container& values) {
  std::string out;
  for (const auto& v : values) Field<typename Container::value_type>::put(out, v);
  return out;
}

template <typename Map>
std::string entriesRecord(const Map& values) {
  std::string out;
  for (const auto& entry : values) {
    Field<typename Map::key_type>::put(out, entry.first);
    Field<typename Map::mapped_type>::put(out, entry.second);
  }
  return out;
}

// Fills out with every element; false when the record ends inside one.
template <typename T, typename Insert>
bool readElements(const std::string& bytes, Insert insert) {
  RecordReader reader(bytes);
  while (!reader.atEnd()) {
    T v{};
    if (!Field<T>::take(reader, v)) return false;
    insert(std::move(v));
  }
  return true;
}

template <typename Map>
bool readEntries(const std::string& bytes, Map& out) {
  RecordReader reader(bytes);
  while (!reader.atEnd()) {
    typename Map::key_type k{};
    typename Map::mapped_type v{};
    if (!Field<typename Map::key_type>::take(reader, k) || !Field<typename Map::mapped_type>::take(reader, v)) {
      return false;
    }
    out.emplace(std::move(k), std::move(v));  // the first of repeated keys wins
  }
  return true;
}

void writeJsonString(std::ostream& out, const std::string& s) {
  out << '"';
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      case '\b': out << "\\b"; break;
      case '\f': out << "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out << buf;
        } else {
          out << ch;
        }
    }
  }
  out << '"';
}

void writeJsonValue(std::ostream& out, const brio::Value& v);

void writeJsonVector(std::ostream& out, const brio::ValueVector& vec) {
  out << '[';
  for (std::size_t i = 0; i < vec.size(); ++i) {
    if (i) out << ',';
    writeJsonValue(out, vec[i]);
  }
  out << ']';
}

void writeJsonIntKeyMap(std::ostream& out, const brio::ValueMapIntKey& map) {
  out << '{';
  bool first = true;
  for (const auto& entry : map) {
    if (!first) out << ',';
    first = false;
    out << '"' << entry.first << "\":";
    writeJsonValue(out, entry.second);
  }
  out << '}';
}

void writeJsonValue(std::ostream& out, const brio::Value& v) {
  switch (v.getType()) {
    case brio::Value::Type::Map: DataCoder::_writeValueMapToString(out, v.asValueMap()); break;
    case brio::Value::Type::Vector: writeJsonVector(out, v.asValueVector()); break;
    case brio::Value::Type::IntKeyMap: writeJsonIntKeyMap(out, v.asIntKeyMap()); break;
    case brio::Value::Type::Bool: out << (v.asBool() ? "\"1\"" : "\"0\""); break;
    default: writeJsonString(out, v.asString());
  }
}

brio::Value jsonToValue(const rapidjson::Value& node) {
  if (node.IsObject()) {
    brio::ValueMap map;
    DataCoder::convertJsonMapToValueMap(node, map);
    return brio::Value(std::move(map));
  }
  if (node.IsArray()) {
    brio::ValueVector vec;
    for (const auto& e : node.GetArray()) vec.push_back(jsonToValue(e));
    return brio::Value(std::move(vec));
  }
  if (node.IsInt()) return brio::Value(node.GetInt());
  if (node.IsNumber()) return brio::Value(node.GetDouble());
  if (node.IsString()) return brio::Value(std::string(node.GetString(), node.GetStringLength()));
  if (node.IsBool()) return brio::Value(node.GetBool());
  return brio::Value();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string forwardReplace(const std::string& text, const std::string& pattern, const std::string& replacement,
                           int count) {
  std::string result, pending;
  std::size_t m = 0;
  int r = 0;
  for (char c : text) {
    if (count > 0 && r >= count) {
      result += c;
      continue;
    }
    if (m > 0) {
      if (c == pattern[m]) {
        if (m + 1 == pattern.size()) {
          result += replacement;
          pending.clear();
          m = 0;
          ++r;
        } else {
          pending += c;
          ++m;
        }
        continue;
      }
      result += pending;
      pending.clear();
    }
    if (c == pattern[0]) {
      if (pattern.size() == 1) {
        result += replacement;
        m = 0;
        ++r;
      } else {
        pending.assign(1, c);
        m = 1;
      }
    } else {
      result += c;
      m = 0;
    }
  }
  return result + pending;
}

}  // namespace

// ==== Singleton ==================================================================================================

DataCoder* DataCoder::getInstance() {
  static DataCoder instance;
  return &instance;
}

DataCoder::DataCoder() { reloadUserData(); }

DataCoder::~DataCoder() {
  if (m_write.file != nullptr) std::fclose(m_write.file);
  if (m_read != nullptr) std::fclose(m_read);
}

void DataCoder::reloadUserData() {
  m_userDataPath = brio::FileUtils::getInstance().getWritablePath() + kUserFolder;
  brio::FileUtils::getInstance().createDirectory(m_userDataPath);
  m_floatDecimals = 2;
  std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%.2f");
  _removeStrayTempFiles();
  _reloadKeyRegister();
}

// ==== Substitution coders =========================================================================================

char DataCoder::encodeChar(char c) { return SubstitutionCoder::encodeText(c); }
char DataCoder::decodeChar(char c) { return SubstitutionCoder::decodeText(c); }

std::string DataCoder::encodeString(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = encodeChar(c);
  return out;
}

std::string DataCoder::decodeString(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = decodeChar(c);
  return out;
}

int DataCoder::deepPassCount(std::size_t i) {
  if (i % 6 == 0) return 1;
  if (i % 5 == 0) return 2;
  if (i % 4 == 0) return 3;
  if (i % 3 == 0) return 4;
  return i % 2 == 0 ? 5 : 6;
}

char DataCoder::deepEncodeChar(char c, std::size_t position) {
  for (int n = deepPassCount(position); n > 0; --n) c = encodeChar(c);
  return c;
}

char DataCoder::deepDecodeChar(char c, std::size_t position) {
  for (int n = deepPassCount(position); n > 0; --n) c = decodeChar(c);
  return c;
}

std::string DataCoder::deepEncodeString(const std::string& s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = deepEncodeChar(out[i], i);
  return out;
}

std::string DataCoder::deepDecodeString(const std::string& s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = deepDecodeChar(out[i], i);
  return out;
}

char DataCoder::encodeCharForHttp(char c) { return SubstitutionCoder::encodeHttp(c); }
char DataCoder::decodeCharForHttp(char c) { return SubstitutionCoder::decodeHttp(c); }

std::string DataCoder::deepEncodeStringForHttp(const std::string& s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (int n = deepPassCount(i); n > 0; --n) out[i] = encodeCharForHttp(out[i]);
  }
  return out;
}

std::string DataCoder::deepDecodeStringForHttp(const std::string& s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (int n = deepPassCount(i); n > 0; --n) out[i] = decodeCharForHttp(out[i]);
  }
  return out;
}

std::string DataCoder::encodeFileName(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = SubstitutionCoder::encodeFileName(c);
  return out;
}

std::string DataCoder::decodeFileName(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = SubstitutionCoder::decodeFileName(c);
  return out;
}

std::string DataCoder::encodeNumStr(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = SubstitutionCoder::encodeDigit(c);
  return out;
}

std::string DataCoder::decodeNumStr(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = SubstitutionCoder::decodeDigit(c);
  return out;
}

// ==== Coded text files ============================================================================================

void DataCoder::writeStringToEncodeFile(const std::string& path, const std::string& text) const {
  writeFileReplacing(path, deepCodeResource(text, true), false);
}

bool DataCoder::readStringFromEncodeFile(const std::string& path, std::string& text, bool resource) const {
  const std::string full = brio::FileUtils::getInstance().fullPathForFilename(path);
  if (resource) return _readStringFromCodedZipFile(full, text);
  text.clear();
  std::string raw;
  if (full.empty() || !readWholeFile(full, raw)) return false;
  text = deepDecodeString(raw);
  return true;
}

bool DataCoder::_readStringFromCodedZipFile(const std::string& fullPath, std::string& text) const {
  text = fullPath.empty() ? std::string() : brio::FileUtils::getInstance().getStringFromFile(fullPath);
  text = deepCodeResource(text, false);
  return true;
}

void DataCoder::readStringLinesFromEncodeFile(const std::string& path, std::vector<std::string>& lines) const {
  std::string text;
  readStringFromEncodeFile(path, text, true);
  splitLines(text, lines);
}

void DataCoder::writeValueMapToEncodeFile(const std::string& path, const brio::ValueMap& map, bool coded) const {
  const std::string text = writeValueMapToJsonString(map);
  if (coded) {
    writeStringToEncodeFile(path, text);
  } else {
    writeStringToFile(text, path);
  }
}

void DataCoder::_writeValueMapToString(std::ostream& out, const brio::ValueMap& map) {
  out << '{';
  bool first = true;
  for (const auto& entry : map) {
    if (!first) out << ',';
    first = false;
    writeJsonString(out, entry.first);
    out << ':';
    writeJsonValue(out, entry.second);
  }
  out << '}';
}

std::string DataCoder::writeValueMapToJsonString(const brio::ValueMap& map) {
  std::ostringstream out;
  _writeValueMapToString(out, map);
  return out.str();
}

// ==== Coded binary files ==========================================================================================

bool DataCoder::writeDataToEncodeBinFile(const std::string& path, const void* bytes, std::size_t length,
                                         bool coded) const {
  std::string data(static_cast<const char*>(bytes), bytes ? length : 0);
  return writeFileReplacing(path, coded ? codeBytes(data, true) : data, false);
}

bool DataCoder::readDataFromEncodeBinFile(const std::string& path, DataIO& out, bool coded) const {
  out.clear();
  std::string raw;
  if (!readWholeFile(path, raw) || raw.empty()) return false;
  if (coded) raw = codeBytes(raw, false);
  out.copyFrom(raw.data(), std::uint32_t(raw.size()));
  return true;
}

bool DataCoder::startWriteDataToEncodeBinFile(const std::string& path, bool coded) {
  if (m_write.file != nullptr) {
    BRIO_CHECK(m_write.file == nullptr);  // a streamed write was left open: drop it, keep its old file
    std::fclose(m_write.file);
    std::remove(m_write.tempPath.c_str());
  }
  m_write = WriteStream();
  const std::string temp = path + kTempSuffix;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  m_write = {f, path, temp, coded, false};
  return true;
}

void DataCoder::continueWriteDataToEncodeBinFile(const void* bytes, std::size_t length) {
  if (m_write.file == nullptr || bytes == nullptr || length == 0) return;
  std::string data(static_cast<const char*>(bytes), length);
  if (m_write.coded) data = codeBytes(data, true);
  if (std::fwrite(data.data(), 1, data.size(), m_write.file) != data.size()) m_write.failed = true;
}

bool DataCoder::endWriteDataToEncodeBinFile() {
  if (m_write.file == nullptr) return false;
  const bool ok = finishTempFile(m_write.file, m_write.tempPath, m_write.path, !m_write.failed);
  m_write = WriteStream();
  return ok;
}

std::size_t DataCoder::startReadDataFromEncodeBinFile(const std::string& path, bool coded) {
  endReadDataFromEncodeBinFile();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return 0;
  }
  m_read = f;
  m_readCoded = coded;
  return std::size_t(size);
}

std::size_t DataCoder::continueReadDataFromEncodeBinFile(void* buffer, std::size_t n) {
  if (m_read == nullptr || buffer == nullptr) return 0;
  auto* p = static_cast<std::uint8_t*>(buffer);
  const std::size_t got = std::fread(p, 1, n, m_read);
  if (m_readCoded) {
    for (std::size_t i = 0; i < got; ++i) p[i] = SubstitutionCoder::decodeByte(p[i]);
  }
  return got;
}

std::size_t DataCoder::continueReadDataFromEncodeBinFile(DataIO& buffer, std::uint32_t n) {
  buffer.resize(n);
  const std::size_t got = continueReadDataFromEncodeBinFile(buffer.getData(), n);
  buffer.shrink(std::uint32_t(got));
  return got;
}

bool DataCoder::endReadDataFromEncodeBinFile() {
  if (m_read == nullptr) return false;
  std::fclose(m_read);
  m_read = nullptr;
  return true;
}

// ==== Integer lists ==============================================================================================

void DataCoder::_resetChecksum() {
  std::memset(m_check, 0, sizeof m_check);
  m_checkPos = 0;
}

void DataCoder::_addToChecksum(std::uint32_t value) {
  m_check[m_checkPos] = std::uint8_t(m_check[m_checkPos] + (value & 0xff));
  m_checkPos = (m_checkPos + 1) % 3;
}

void DataCoder::_checksumBytes(std::uint8_t out[3]) const {
  Checksum sum;
  std::memcpy(sum.c, m_check, 3);
  sum.bytes(out);
}

bool DataCoder::startWriteIntWithChecksum(const std::string& name) {
  _resetChecksum();
  return startWriteDataToEncodeBinFile(m_userDataPath + name, true);
}

void DataCoder::continueWriteIntWithChecksum(std::uint32_t value) {
  _addToChecksum(value);
  std::string bytes;
  put32(bytes, value);
  continueWriteDataToEncodeBinFile(bytes.data(), bytes.size());
}

bool DataCoder::endWriteIntWithChecksum() {
  std::uint8_t check[3];
  _checksumBytes(check);
  continueWriteDataToEncodeBinFile(check, 3);
  return endWriteDataToEncodeBinFile();
}

namespace {
template <typename Container, typename ToWord>
std::vector<std::uint32_t> wordsOf(const Container& values, ToWord toWord) {
  std::vector<std::uint32_t> words;
  words.reserve(values.size());
  for (const auto& v : values) toWord(words, v);
  return words;
}
}  // namespace

bool DataCoder::writeIntVecWithChecksum(const std::string& name, const std::vector<int>& values) {
  const auto words = wordsOf(values, [](auto& w, int v) { w.push_back(std::uint32_t(v)); });
  return writeFileReplacing(m_userDataPath + name, codeBytes(checksummedList(words), true), false);
}

bool DataCoder::writeFloatVecWithChecksum(const std::string& name, const std::vector<float>& values) {
  const auto words = wordsOf(values, [](auto& w, float v) { w.push_back(bits32(v)); });
  return writeFileReplacing(m_userDataPath + name, codeBytes(checksummedList(words), true), false);
}

bool DataCoder::writeIntSetWithChecksum(const std::string& name, const std::set<int>& values) {
  const auto words = wordsOf(values, [](auto& w, int v) { w.push_back(std::uint32_t(v)); });
  return writeFileReplacing(m_userDataPath + name, codeBytes(checksummedList(words), true), false);
}

namespace {
// Reads and checks a list file; the count, -1 for a check mismatch, 0 for a missing or malformed file.
int readListFile(const std::string& path, std::vector<std::uint32_t>& words) {
  std::string raw;
  readWholeFile(path, raw);
  const ListRead r = parseChecksummedList(codeBytes(raw, false), words);
  if (r == ListRead::BadCheck) return -1;
  return r == ListRead::Ok ? int(words.size()) : 0;
}
}  // namespace

int DataCoder::readIntVecWithChecksum(const std::string& name, std::vector<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int n = readListFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.push_back(int(w));
  return n;
}

int DataCoder::readFloatVecWithChecksum(const std::string& name, std::vector<float>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int n = readListFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.push_back(floatOf(w));
  return n;
}

int DataCoder::readIntSetWithChecksum(const std::string& name, std::set<int>& out) {
  out.clear();
  std::vector<std::uint32_t> words;
  const int n = readListFile(m_userDataPath + name, words);
  for (std::uint32_t w : words) out.insert(int(w));
  return n;
}

bool DataCoder::deleteIntVecWithChecksum(const std::string& name) const {
  return brio::FileUtils::getInstance().removeFile(m_userDataPath + name);
}

void DataCoder::startGenIntChecksum() { _resetChecksum(); }
void DataCoder::continueGenIntChecksum(std::uint32_t value) { _addToChecksum(value); }

DataIO DataCoder::endGenIntChecksum() const {
  std::uint8_t check[3];
  _checksumBytes(check);
  DataIO out;
  out.copyFrom(check, 3);
  return out;
}

// ==== Plain files ================================================================================================

bool DataCoder::writeStringToFile(const std::string& text, const std::string& path) const {
  return writeFileReplacing(path, text, false);
}

std::string DataCoder::readStringFromNonGameResPackFile(const std::string& path) const {
  std::string text;
  readWholeFile(path, text);
  return text;
}

void DataCoder::readStringLinesFromDecodeFile(const std::string& path, std::vector<std::string>& lines) const {
  splitLines(readStringFromNonGameResPackFile(path), lines);
}

void DataCoder::copyTextFile(const std::string& source, const std::string& target) const {
  writeStringToFile(brio::FileUtils::getInstance().getStringFromFile(source), target);
}

// ==== Tools ======================================================================================================

bool DataCoder::encodeOneFile(const std::string& source, const std::string& target) const {
  const std::string full = brio::FileUtils::getInstance().fullPathForFilename(source);
  std::string text;
  if (full.empty() || !readWholeFile(full, text)) return false;
  return writeFileReplacing(target, deepCodeResource(text, true), false);
}

bool DataCoder::decodeOneFile(const std::string& source, const std::string& target) const {
  const std::string full = brio::FileUtils::getInstance().fullPathForFilename(source);
  std::string text;
  if (full.empty() || !readWholeFile(full, text)) return false;
  return writeStringToFile(deepCodeResource(text, false), target);
}

namespace {
bool runFileList(const DataCoder& coder, bool encode, int* written) {
  if (written) *written = 0;
  const auto paths = brio::FileUtils::getInstance().getSearchPaths();
  if (paths.empty()) return false;
  std::vector<std::string> lines;
  coder.readStringLinesFromDecodeFile(paths.front() + "tables/inputFilesList.txt", lines);
  if (lines.empty() || lines.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const bool ok = encode ? coder.encodeOneFile(lines[i], lines[i + 1]) : coder.decodeOneFile(lines[i], lines[i + 1]);
    if (!ok) {
      brio::log(brio::LogLevel::Warn, kTag, "%s failed: %s -> %s", encode ? "encode" : "decode", lines[i].c_str(),
                lines[i + 1].c_str());
    } else if (written) {
      ++*written;
    }
  }
  return true;
}
}  // namespace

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
  if (text.empty()) return false;
  const bool ok = getJsonDocFromString(text, doc);
  if (!ok && logFailure) {
    brio::log(brio::LogLevel::Warn, kTag, "parse json failed: %s (%s at %zu)", path.c_str(),
              rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
  }
  return ok;
}

bool DataCoder::getJsonDocFromString(const std::string& text, rapidjson::Document& doc) {
  doc.Parse(text.data(), text.size());
  return !doc.HasParseError();
}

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

bool DataCoder::getJsonMapFromStringByKey(const std::string& text, rapidjson::Document& doc,
                                          const rapidjson::Value*& out, std::initializer_list<const char*> keys) {
  out = nullptr;
  if (!getJsonDocFromString(text, doc)) return false;
  return getJsonMapFromJsonMapByKey(doc, out, keys);
}

bool DataCoder::convertJsonMapToValueMap(const rapidjson::Value& node, brio::ValueMap& target) {
  if (!node.IsObject()) return false;
  brio::ValueMap result;
  for (auto it = node.MemberBegin(); it != node.MemberEnd(); ++it) {
    std::string name(it->name.GetString(), it->name.GetStringLength());
    if (result.count(name) != 0) continue;
    result.emplace(std::move(name), jsonToValue(it->value));
  }
  target = std::move(result);
  return true;
}

// ==== Texts ======================================================================================================

std::string DataCoder::getStringByTextID(const std::string& id) const {
  return m_textLookup ? m_textLookup(id) : std::string();
}

// ==== Compression ================================================================================================

std::size_t DataCoder::compressData(const void* bytes, std::size_t length, DataIO& out) const {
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
  if (got != size) {
    out.clear();
    return 0;
  }
  return got;
}

// ==== Save store: keys and register ===============================================================================

std::string DataCoder::registerPath() const { return m_userDataPath + encodeFileName(kRegisterKey); }

namespace {
bool hasOwnFile(const std::string& key) {
  if (key.empty()) return false;
  const std::string name = DataCoder::encodeFileName(key);
  bool refused = key.find('/') != std::string::npos || key.find("..") != std::string::npos ||
                 key.find('\0') != std::string::npos || name == DataCoder::encodeFileName(kRegisterKey) ||
                 endsWith(name, kTempSuffix) || endsWith(name, kReservedSuffix);
  for (const char* reserved : kReservedNames) refused = refused || name == reserved;
  return !refused;
}
}  // namespace

bool DataCoder::isUsableKey(const std::string& key) const {
  if (hasOwnFile(key)) return true;
  if (!key.empty()) brio::log(brio::LogLevel::Warn, kTag, "refused save key \"%s\"", key.c_str());
  return false;
}

std::string DataCoder::fileOfKey(const std::string& key) const { return m_userDataPath + encodeFileName(key); }

std::unordered_set<std::string> DataCoder::getAllKeys() const {
  std::lock_guard<std::mutex> lock(m_keysMutex);
  if (m_registerUnread) _mergeKeyRegisterLocked();
  return m_keys;
}

int DataCoder::checkUserFileDefaultKey(const std::string& key) const {
  if (!hasOwnFile(key)) return UserFileKeyStatus_NeverSaved;
  const bool exists = isRegularFile(fileOfKey(key));
  bool registered;
  {
    std::lock_guard<std::mutex> lock(m_keysMutex);
    if (m_registerUnread) _mergeKeyRegisterLocked();
    registered = m_keys.count(key) != 0;
  }
  if (exists) return registered ? UserFileKeyStatus_Saved : UserFileKeyStatus_Unregistered;
  return registered ? UserFileKeyStatus_Missing : UserFileKeyStatus_NeverSaved;
}

bool DataCoder::_writeKeyRegister(const std::string& add, const std::string& remove, bool clearAll) {
  std::lock_guard<std::mutex> lock(m_keysMutex);
  // A register that could not be read holds keys the set lacks: rewriting it from the set would unregister them.
  const bool complete = !m_registerUnread || _mergeKeyRegisterLocked();
  if (!add.empty()) m_keys.insert(add);
  if (!remove.empty()) m_keys.erase(remove);
  if (clearAll) m_keys.clear();
  if (!complete) {
    brio::log(brio::LogLevel::Error, kTag, "key register unreadable, not rewritten");
    return false;
  }
  const std::string path = registerPath();
  if (m_keys.empty()) {
    std::remove(path.c_str());
    syncFolderOf(path);
    return true;
  }
  std::string text = "/";
  for (const std::string& key : m_keys) text += key + "/";
  const std::string coded = deepEncodeString(text);
  if (writeFileReplacing(path, coded, true)) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (writeFileReplacing(path, coded, true)) return true;
  brio::log(brio::LogLevel::Error, kTag, "write key register failed!");
  return false;
}

void DataCoder::_reloadKeyRegister() {
  std::lock_guard<std::mutex> lock(m_keysMutex);
  m_keys.clear();
  m_registerUnread = false;
  if (_mergeKeyRegisterLocked()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  _mergeKeyRegisterLocked();
}

bool DataCoder::_mergeKeyRegisterLocked() const {
  const std::string path = registerPath();
  std::string raw;
  m_registerUnread = isRegularFile(path) && !readWholeFile(path, raw);
  if (m_registerUnread || raw.empty()) return !m_registerUnread;
  std::unordered_set<std::string> saved;
  cutStringByFlag(deepDecodeString(raw), saved, '/');
  m_keys.insert(saved.begin(), saved.end());
  return true;
}

void DataCoder::_removeStrayTempFiles() const {
  for (const std::string& entry : brio::FileUtils::getInstance().listFiles(m_userDataPath)) {
    if (endsWith(entry, kTempSuffix)) brio::FileUtils::getInstance().removeFile(entry);
  }
}

std::string DataCoder::getAndCreateUserFileNameByKey(const std::string& key) {
  if (!isUsableKey(key)) return "";
  const int status = checkUserFileDefaultKey(key);
  if (status == UserFileKeyStatus_NeverSaved || status == UserFileKeyStatus_Unregistered) {
    _writeKeyRegister(key, "", false);
  }
  return encodeFileName(key);
}

void DataCoder::saveKey(const std::string& key) {
  if (getAndCreateUserFileNameByKey(key).empty()) return;
  if (!isRegularFile(fileOfKey(key))) writeFileReplacing(fileOfKey(key), "", false);
}

void DataCoder::removeKey(const std::string& key) {
  const int status = checkUserFileDefaultKey(key);
  if (status == UserFileKeyStatus_NeverSaved) return;
  if (status != UserFileKeyStatus_Missing) std::remove(fileOfKey(key).c_str());
  if (status != UserFileKeyStatus_Unregistered) _writeKeyRegister("", key, false);
}

void DataCoder::removeAllKeys() {
  const auto keys = getAllKeys();
  if (keys.empty()) return;
  for (const std::string& key : keys) std::remove(fileOfKey(key).c_str());
  _writeKeyRegister("", "", true);
}

// ==== Save store: records =========================================================================================

bool DataCoder::_writeRecord(const std::string& key, const std::string& bytes, bool byteCoded) {
  const std::string name = getAndCreateUserFileNameByKey(key);
  if (name.empty()) return false;
  return writeFileReplacing(m_userDataPath + name, byteCoded ? codeBytes(bytes, true) : bytes, false);
}

bool DataCoder::_writeTextRecord(const std::string& key, const std::string& text) {
  const std::string name = getAndCreateUserFileNameByKey(key);
  if (name.empty()) return false;
  if (writeFileReplacing(m_userDataPath + name, deepEncodeString(text), false)) return true;
  brio::log(brio::LogLevel::Error, kTag, "set encode user file failed!");
  return false;
}

int DataCoder::_readBinaryRecord(const std::string& key, std::string& bytes) const {
  bytes.clear();
  const int status = checkUserFileDefaultKey(key);
  if (status != UserFileKeyStatus_Saved) return status;
  if (!readWholeFile(fileOfKey(key), bytes) || bytes.empty()) return UserFileKeyStatus_Missing;
  bytes = codeBytes(bytes, false);
  return UserFileKeyStatus_Saved;
}

int DataCoder::_readTextRecord(const std::string& key, std::string& text) const {
  text.clear();
  const int status = checkUserFileDefaultKey(key);
  if (status != UserFileKeyStatus_Saved) return status;
  std::string raw;
  if (!readWholeFile(fileOfKey(key), raw)) return UserFileKeyStatus_Missing;
  text = deepDecodeString(raw);
  return UserFileKeyStatus_Saved;
}

void DataCoder::saveValue(const std::string& key, const std::string& text) { _writeTextRecord(key, text); }

void DataCoder::setUserFileDefault(const std::string& key, const brio::Value& value) {
  _writeTextRecord(key, value.asString());
}

void DataCoder::saveValueMap(const std::string& key, const brio::ValueMap& map) {
  _writeTextRecord(key, writeValueMapToJsonString(map));
}

bool DataCoder::setUserFileDefault(const std::string& key, const DataIO& data) {
  return _writeRecord(key, std::string(reinterpret_cast<const char*>(data.getData()), data.getSize()), true);
}

void DataCoder::saveValue(const std::string& key, long long value) {
  std::string bytes;
  put64(bytes, std::uint64_t(value));
  _writeRecord(key, bytes, true);
}

void DataCoder::saveValue(const std::string& key, double value) {
  std::string bytes;
  put64(bytes, bits64(value));
  _writeRecord(key, bytes, true);
}

void DataCoder::saveValue(const std::string& key, int value) { EncodeNum(value).save(key); }
void DataCoder::saveValue(const std::string& key, bool value) { EncodeNum(value ? 1 : 0).save(key); }
void DataCoder::saveValue(const std::string& key, float value) { EncodeNum(value).save(key); }
void DataCoder::saveValue(const std::string& key, const EncodeNum& value) { value.save(key); }
void DataCoder::saveValue(const std::string& key, const LongEncodeNum& value) { value.save(key); }

void DataCoder::saveVector(const std::string& key, const std::vector<int>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, int v) { w.push_back(std::uint32_t(v)); })), true);
}

void DataCoder::saveVector(const std::string& key, const std::vector<float>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, float v) { w.push_back(bits32(v)); })), true);
}

void DataCoder::saveVector(const std::string& key, const std::vector<EncodeNum>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, const EncodeNum& v) { w.push_back(v.getBits()); })),
               true);
}

void DataCoder::saveSet(const std::string& key, const std::set<int>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, int v) { w.push_back(std::uint32_t(v)); })), true);
}

void DataCoder::saveMap(const std::string& key, const std::map<int, int>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, const auto& e) {
                 w.push_back(std::uint32_t(e.first));
                 w.push_back(std::uint32_t(e.second));
               })),
               true);
}

void DataCoder::saveMap(const std::string& key, const std::map<int, float>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, const auto& e) {
                 w.push_back(std::uint32_t(e.first));
                 w.push_back(bits32(e.second));
               })),
               true);
}

void DataCoder::saveMap(const std::string& key, const std::map<int, EncodeNum>& values) {
  _writeRecord(key, checksummedList(wordsOf(values, [](auto& w, const auto& e) {
                 w.push_back(std::uint32_t(e.first));
                 w.push_back(e.second.getBits());
               })),
               true);
}

void DataCoder::saveVector(const std::string& key, const std::vector<long long>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveVector(const std::string& key, const std::vector<double>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveVector(const std::string& key, const std::vector<std::string>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveVector(const std::string& key, const std::vector<LongEncodeNum>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveSet(const std::string& key, const std::set<std::string>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveSet(const std::string& key, const std::unordered_set<std::string>& v) { _writeRecord(key, elementsRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, int>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, int>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, float>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, float>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, EncodeNum>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, long long>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, long long>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, LongEncodeNum>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<int, std::string>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<std::string, std::string>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::unordered_map<std::string, std::string>& v) { _writeRecord(key, entriesRecord(v), true); }
void DataCoder::saveMap(const std::string& key, const std::map<int, LongEncodeNum>& v) { _writeRecord(key, entriesRecord(v), true); }

// ==== Save store: loading =========================================================================================

int DataCoder::loadValue(const std::string& key, std::string* text) const {
  std::string value;
  const int status = _readTextRecord(key, value);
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
    out = status == UserFileKeyStatus_NeverSaved ? neverSaved : otherwise;
  }
  return status;
}

int DataCoder::getUserFileDefaultAsInt(const std::string& key, int def) const {
  std::string text;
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

namespace {
// First 8 bytes of a record; 3 when shorter.
int first64(int status, const std::string& bytes, std::uint64_t& bits) {
  bits = 0;
  if (status != UserFileKeyStatus_Saved) return status;
  RecordReader reader(bytes);
  return reader.take64(bits) ? status : int(UserFileKeyStatus_Missing);
}
}  // namespace

int DataCoder::loadValue(const std::string& key, long long* value) const {
  std::string bytes;
  std::uint64_t bits;
  const int status = first64(_readBinaryRecord(key, bytes), bytes, bits);
  if (value) *value = status == UserFileKeyStatus_Saved ? (long long)(bits) : 0;
  return status;
}

int DataCoder::loadValue(const std::string& key, double* value) const {
  std::string bytes;
  std::uint64_t bits;
  const int status = first64(_readBinaryRecord(key, bytes), bytes, bits);
  if (value) *value = status == UserFileKeyStatus_Saved ? doubleOf(bits) : 0.0;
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
  if (value) *value = status == UserFileKeyStatus_Saved && holder.get() == 1;
  return status;
}

int DataCoder::loadValue(const std::string& key, float* value) const {
  EncodeNum holder(0.f);
  const int status = holder.load(key);
  if (value) *value = status == UserFileKeyStatus_Saved ? holder.getFloat() : 0.f;
  return status;
}

int DataCoder::loadValue(const std::string& key, EncodeNum* value) const { return value ? value->load(key) : 1; }
int DataCoder::loadValue(const std::string& key, LongEncodeNum* value) const { return value ? value->load(key) : 1; }

namespace {
int readWords(int status, const std::string& bytes, std::vector<std::uint32_t>& words) {
  words.clear();
  if (status != UserFileKeyStatus_Saved) return status;
  return parseChecksummedList(bytes, words) == ListRead::Ok ? status : int(UserFileKeyStatus_Missing);
}
}  // namespace

int DataCoder::loadVector(const std::string& key, std::vector<int>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  for (std::uint32_t w : words) out.push_back(int(w));
  return status;
}

int DataCoder::loadVector(const std::string& key, std::vector<float>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  for (std::uint32_t w : words) out.push_back(floatOf(w));
  return status;
}

int DataCoder::loadVector(const std::string& key, std::vector<EncodeNum>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  for (std::uint32_t w : words) {
    out.emplace_back();
    out.back().setBits(EncodeNum::Kind::Int, w);
  }
  return status;
}

int DataCoder::loadSet(const std::string& key, std::set<int>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  for (std::uint32_t w : words) out.insert(int(w));
  return status;
}

namespace {
// Pairs of words as key and value; an odd count is a damaged record.
template <typename Map, typename ToValue>
int pairsInto(int status, const std::vector<std::uint32_t>& words, Map& out, ToValue toValue) {
  if (status != UserFileKeyStatus_Saved) return status;
  if (words.size() % 2 != 0) return UserFileKeyStatus_Missing;
  for (std::size_t i = 0; i < words.size(); i += 2) out.emplace(int(words[i]), toValue(words[i + 1]));
  return status;
}
}  // namespace

int DataCoder::loadMap(const std::string& key, std::map<int, int>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  const int result = pairsInto(status, words, out, [](std::uint32_t w) { return int(w); });
  if (result != UserFileKeyStatus_Saved) out.clear();
  return result;
}

int DataCoder::loadMap(const std::string& key, std::map<int, float>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  const int result = pairsInto(status, words, out, floatOf);
  if (result != UserFileKeyStatus_Saved) out.clear();
  return result;
}

int DataCoder::loadMap(const std::string& key, std::map<int, EncodeNum>& out) {
  out.clear();
  std::string bytes;
  std::vector<std::uint32_t> words;
  const int status = readWords(_readBinaryRecord(key, bytes), bytes, words);
  const int result = pairsInto(status, words, out, [](std::uint32_t w) {
    EncodeNum n;
    n.setBits(EncodeNum::Kind::Int, w);
    return n;
  });
  if (result != UserFileKeyStatus_Saved) out.clear();
  return result;
}

namespace {
template <typename T, typename Container>
int elementsInto(int status, const std::string& bytes, Container& out) {
  if (status != UserFileKeyStatus_Saved) return status;
  const bool ok = readElements<T>(bytes, [&out](T&& v) { out.insert(out.end(), std::move(v)); });
  if (ok) return status;
  out.clear();
  return UserFileKeyStatus_Missing;
}

template <typename Map>
int entriesInto(int status, const std::string& bytes, Map& out) {
  if (status != UserFileKeyStatus_Saved) return status;
  if (readEntries(bytes, out)) return status;
  out.clear();
  return UserFileKeyStatus_Missing;
}
}  // namespace

int DataCoder::loadVector(const std::string& key, std::vector<long long>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<long long>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<double>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<double>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<LongEncodeNum>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<LongEncodeNum>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadVector(const std::string& key, std::vector<std::string>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<std::string>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadSet(const std::string& key, std::set<std::string>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<std::string>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadSet(const std::string& key, std::unordered_set<std::string>& out) const {
  std::string bytes;
  out.clear();
  return elementsInto<std::string>(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, int>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, int>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, float>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, float>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, EncodeNum>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, long long>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, long long>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, LongEncodeNum>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<int, std::string>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<std::string, std::string>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::unordered_map<std::string, std::string>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadMap(const std::string& key, std::map<int, LongEncodeNum>& out) const {
  std::string bytes;
  out.clear();
  return entriesInto(_readBinaryRecord(key, bytes), bytes, out);
}

int DataCoder::loadJsonDoc(const std::string& key, rapidjson::Document& doc) const {
  std::string text;
  const int status = _readTextRecord(key, text);
  if (status != UserFileKeyStatus_Saved) return status;
  rapidjson::Document parsed;
  if (text.empty() || !getJsonDocFromString(text, parsed)) return UserFileKeyStatus_Missing;
  doc.Swap(parsed);
  return status;
}

// ==== Conversions ================================================================================================

const char* DataCoder::fastConvertIntToString(int value) {
  std::snprintf(m_scratch, sizeof m_scratch, "%d", value);
  return m_scratch;
}

const char* DataCoder::fastConvertFloatToString(float value, int decimals) {
  decimals = std::clamp(decimals, 0, 20);
  if (decimals != m_floatDecimals) {
    m_floatDecimals = std::int8_t(decimals);
    std::snprintf(m_floatFormat, sizeof m_floatFormat, "%%.%df", decimals);
  }
  std::snprintf(m_scratch, sizeof m_scratch, m_floatFormat, double(value));
  return m_scratch;
}

const char* DataCoder::fastConvertColor4BToString(const brio::Color4B& c) {
  std::snprintf(m_scratch, sizeof m_scratch, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return m_scratch;
}

const char* DataCoder::fastConvertColor3BToString(const brio::Color3B& c) {
  std::snprintf(m_scratch, sizeof m_scratch, "%02x%02x%02x", c.r, c.g, c.b);
  return m_scratch;
}

int DataCoder::fastConvertStringToInt(const char* text) {
  if (text == nullptr) return 0;
  const long v = std::strtol(text, nullptr, 10);
  return int(std::clamp<long>(v, INT_MIN, INT_MAX));
}

float DataCoder::fastConvertStringToFloat(const char* text, int decimals) {
  if (text == nullptr) return 0.f;
  if (decimals <= 0) return float(std::strtod(text, nullptr));
  char copy[65];
  std::size_t n = 0;
  while (n < 64 && text[n] != '\0') {
    copy[n] = text[n];
    ++n;
  }
  copy[n] = '\0';
  if (const char* dot = std::strchr(copy, '.')) {
    const std::size_t cut = std::size_t(dot - copy) + std::size_t(decimals) + 1;
    if (cut <= 63) copy[cut] = '\0';
  }
  return float(std::strtod(copy, nullptr));
}

unsigned char DataCoder::_convertHexStringToChar(const char* two) {
  if (two == nullptr || two[0] == '\0') return 0;
  return static_cast<unsigned char>(hexDigit(two[0]) * 16 + hexDigit(two[1]));
}

brio::Color4B DataCoder::fastConvertStringToColor4B(const std::string& text) {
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
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return out;
}

std::string DataCoder::toLowerCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

namespace {
template <typename Sink>
void forEachPiece(const std::string& text, char separator, Sink sink) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) sink(text.substr(start, end - start));
    start = end + 1;
  }
}
}  // namespace

void DataCoder::cutStringByFlag(const std::string& text, std::vector<std::string>& out, char separator) {
  out.clear();
  forEachPiece(text, separator, [&out](std::string piece) { out.push_back(std::move(piece)); });
}

void DataCoder::cutStringByFlag(const std::string& text, std::unordered_set<std::string>& out, char separator) {
  out.clear();
  forEachPiece(text, separator, [&out](std::string piece) { out.insert(std::move(piece)); });
}

std::string DataCoder::replaceString(const std::string& text, const std::string& pattern,
                                     const std::string& replacement, int count, bool fromEnd) {
  if (pattern.empty() || count == 0) return text;
  if (!fromEnd) return forwardReplace(text, pattern, replacement, count);
  auto reversed = [](std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
  };
  return reversed(forwardReplace(reversed(text), reversed(pattern), reversed(replacement), count));
}

std::string DataCoder::_formatString(const char* format, std::initializer_list<FormatArg> args) {
  std::ostringstream out;
  if (format == nullptr) return "";
  auto next = args.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out << *p;
      continue;
    }
    const char kind = p[1];
    if (kind == '\0') break;
    ++p;
    if (kind != 'd' && kind != 's' && kind != 'f') {
      out << '%' << kind;
      continue;
    }
    if (next == args.end()) continue;
    const FormatArg& a = *next++;
    const double asDouble = a.kind == FormatArg::Kind::Double ? a.d : a.kind == FormatArg::Kind::Int ? double(a.i)
                                                                                                    : std::strtod(a.s.c_str(), nullptr);
    if (kind == 'd') {
      out << (a.kind == FormatArg::Kind::Int ? a.i : a.kind == FormatArg::Kind::Double ? (long long)(a.d)
                                                                                      : std::strtoll(a.s.c_str(), nullptr, 10));
    } else if (kind == 's') {
      if (a.kind == FormatArg::Kind::Text) {
        out << a.s;
      } else if (a.kind == FormatArg::Kind::Int) {
        out << a.i;
      } else {
        out << a.d;
      }
    } else {
      out << asDouble;
    }
  }
  return out.str();
}

std::string DataCoder::convertJavaStrToCStr(JNIEnv* env, jstring text) {
  if (env == nullptr || text == nullptr) return "";
  return brio::jni::toUtf8(env, text);
}

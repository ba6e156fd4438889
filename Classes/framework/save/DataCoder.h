// The data-coding and save-data service: substitution coders and deep text coding, coded text and binary files,
// checksummed integer lists, plain-file helpers, QuickLZ blocks, JSON reading, the per-key save store under
// "userdata/" with its key register, and the number, colour and text conversions.
//
// The work is done by the classes beside it (see save.h): RecordFiles, KeyRegister, CodedText, ChecksummedList,
// RecordFields, JsonText, TextConversions, CodedFileStream.
//
// Threads: the singleton is made on first use (any thread). Saves, loads, the streamed file operations, the
// checksum state, the text lookup and the scratch buffer of the conversions are engine-thread only. The key
// register (m_register and its file) keeps its own lock, so status checks and getAllKeys may come from any
// thread. The static coders, the plain conversions that do not return the scratch buffer, and the JSON helpers
// are safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/types.h"
#include "engine/core/value.h"
#include "engine/jni/jni_fwd.h"
#include "framework/save/ChecksummedList.h"
#include "framework/save/CodedFileStream.h"
#include "framework/save/DataIO.h"
#include "framework/save/EncodeNum.h"
#include "framework/save/KeyRegister.h"
#include "framework/save/LongEncodeNum.h"
#include "framework/save/UserFileKeyStatus.h"

class DataCoder {
 public:
  // The singleton: save folder = writable path + "userdata/" (created), float format "%.2f", register reloaded.
  static DataCoder* getInstance();

  // --- Substitution coders (pure) ----------------------------------------------------------------------------
  static char encodeChar(char c);  // one pass of the text coder (33..126)
  static char decodeChar(char c);
  static std::string encodeString(const std::string& s);
  static std::string decodeString(const std::string& s);
  // Deep coding: the text coder applied 1 to 6 times by position (i % 6 == 0: 1, % 5: 2, % 4: 3, % 3: 4, even:
  // 5, odd: 6); positions count from 0 at the first character.
  static char deepEncodeChar(char c, std::size_t position);
  static char deepDecodeChar(char c, std::size_t position);
  static std::string deepEncodeString(const std::string& s);
  static std::string deepDecodeString(const std::string& s);
  // The same with the HTTP text coder (39..126 without '+' and '=').
  static char encodeCharForHttp(char c);
  static char decodeCharForHttp(char c);
  static std::string deepEncodeStringForHttp(const std::string& s);
  static std::string deepDecodeStringForHttp(const std::string& s);
  // File-name coder ('0'..'z'), one pass per character.
  static std::string encodeFileName(const std::string& s);
  static std::string decodeFileName(const std::string& s);
  // Digit coder, one pass per character.
  static std::string encodeNumStr(const std::string& s);
  static std::string decodeNumStr(const std::string& s);
  // Number of text-coder passes at a position.
  static int deepPassCount(std::size_t position);

  // --- Coded text files --------------------------------------------------------------------------------------
  // Writes every character of text deep-coded by its position, counting every byte from 0, line feeds included,
  // so the plain-path reader (resource false) restores the text exactly. Replaces the file whole (temporary file,
  // then rename); false when it cannot be written (the old file then stays).
  bool writeStringToEncodeFile(const std::string& path, const std::string& text) const;
  // Resolves path through the search paths. resource true: the resource reader (true even for a missing file,
  // text ""). resource false: decodes a plain file counting every byte as a position; false when unreadable.
  bool readStringFromEncodeFile(const std::string& path, std::string& text, bool resource) const;
  // Reads the whole file through the file utilities and decodes it; line feeds stay and take no position.
  bool _readStringFromCodedZipFile(const std::string& fullPath, std::string& text) const;
  // Coded resource split at line feeds and carriage returns; the non-empty pieces in order.
  void readStringLinesFromEncodeFile(const std::string& path, std::vector<std::string>& lines) const;
  // The map text of _writeValueMapToString, written coded (writeStringToEncodeFile) or plain; false as above.
  bool writeValueMapToEncodeFile(const std::string& path, const brio::ValueMap& map, bool coded) const;
  // JSON text of an engine map: keys and texts escaped, nested maps as objects, vectors as arrays, other scalars
  // as their quoted engine text form, bools as "1" and "0" (which asBool reads back), int-keyed maps as objects.
  static void _writeValueMapToString(std::ostream& out, const brio::ValueMap& map);
  static std::string writeValueMapToJsonString(const brio::ValueMap& map);

  // --- Coded binary files ------------------------------------------------------------------------------------
  // Replaces path with the bytes (byte-coded when coded); false when it cannot be written.
  bool writeDataToEncodeBinFile(const std::string& path, const void* bytes, std::size_t length, bool coded) const;
  // Clears out; false when the file cannot be opened or is empty; else the bytes (decoded when coded).
  bool readDataFromEncodeBinFile(const std::string& path, DataIO& out, bool coded) const;
  // The one streamed write: the bytes go to a temporary file that endWrite... renames over path, so the old file
  // stays whole until the write is complete. start answers false (and keeps no stream) when it cannot open.
  bool startWriteDataToEncodeBinFile(const std::string& path, bool coded);
  void continueWriteDataToEncodeBinFile(const void* bytes, std::size_t length);
  // Flushes to disk and renames into place; false when any step of the write failed (the old file then stays).
  bool endWriteDataToEncodeBinFile();
  // The one streamed read: size in bytes, 0 (nothing open) when missing or empty.
  std::size_t startReadDataFromEncodeBinFile(const std::string& path, bool coded);
  // Reads the next n bytes (decoded when coded) into buffer; the bytes actually read.
  std::size_t continueReadDataFromEncodeBinFile(void* buffer, std::size_t n);
  std::size_t continueReadDataFromEncodeBinFile(DataIO& buffer, std::uint32_t n);
  bool endReadDataFromEncodeBinFile();

  // --- Integer lists with checksum (file = save folder + name): 4N value bytes then 3 check bytes ---------------
  bool startWriteIntWithChecksum(const std::string& name);
  void continueWriteIntWithChecksum(std::uint32_t value);
  bool endWriteIntWithChecksum();
  bool writeIntVecWithChecksum(const std::string& name, const std::vector<int>& values);
  bool writeFloatVecWithChecksum(const std::string& name, const std::vector<float>& values);
  bool writeIntSetWithChecksum(const std::string& name, const std::set<int>& values);
  // Element count; -1 (out empty) when the check bytes do not match; 0 (out empty) when missing or malformed.
  int readIntVecWithChecksum(const std::string& name, std::vector<int>& out);
  int readFloatVecWithChecksum(const std::string& name, std::vector<float>& out);
  int readIntSetWithChecksum(const std::string& name, std::set<int>& out);
  bool deleteIntVecWithChecksum(const std::string& name) const;
  void startGenIntChecksum();
  void continueGenIntChecksum(std::uint32_t value);
  // The three check bytes of the values given since startGenIntChecksum.
  DataIO endGenIntChecksum() const;

  // --- Plain files ---------------------------------------------------------------------------------------------
  bool writeStringToFile(const std::string& text, const std::string& path) const;
  // Whole plain file at an absolute path; "" when unreadable.
  std::string readStringFromNonGameResPackFile(const std::string& path) const;
  void readStringLinesFromDecodeFile(const std::string& path, std::vector<std::string>& lines) const;
  // Source read through the file utilities (search paths), written plain to target.
  void copyTextFile(const std::string& source, const std::string& target) const;

  // --- Resource coding tools -----------------------------------------------------------------------------------
  // For every pair of lines (source, target) of <first search path>tables/inputFilesList.txt: encode (the source's
  // whole text through the file utilities, written with writeStringToEncodeFile) or decode (the source read as a
  // coded resource, written plain). False when no search path is set or the list is missing or odd; each pair that
  // fails is logged and skipped. Return the number of files written via *written. The resource tool
  // (tools/rescoder) has its own writer of the resource form and does not use these.
  bool startEncode(int* written = nullptr) const;
  bool startDecode(int* written = nullptr) const;

  // --- JSON ----------------------------------------------------------------------------------------------------
  // coded: readStringFromEncodeFile(path, resource); else the whole file through the file utilities. Empty text:
  // false, doc untouched. Else parses into doc: true when it parsed (a failure leaves the parse error in doc).
  bool readJsonDocFromEncodeFile(const std::string& path, rapidjson::Document& doc, bool coded, bool resource) const;
  // The same, logging "DataCoder: parse json failed: <path>" on a parse failure when logFailure is true.
  bool readJsonDocFromEncodeFile(const std::string& path, rapidjson::Document& doc, bool logFailure, bool coded,
                                 bool resource) const;
  // Parses text into doc; false with a parse error in doc when it does not parse or nests deeper than
  // JsonText::kMaxDepth levels (logged).
  static bool getJsonDocFromString(const std::string& text, rapidjson::Document& doc);
  // Descends through the object members named by keys; out is the last one's value (null and false when a step
  // is not an object, lacks the key, or keys is empty).
  static bool getJsonMapFromJsonMapByKey(const rapidjson::Value& node, const rapidjson::Value*& out,
                                         std::initializer_list<const char*> keys);
  static bool getJsonMapFromStringByKey(const std::string& text, rapidjson::Document& doc, const rapidjson::Value*& out,
                                        std::initializer_list<const char*> keys);
  // A JSON object into an engine map (emptied first): objects nest, integers become ints, other numbers doubles,
  // texts texts, bools bools, arrays vectors; of repeated names the first wins. False, target untouched, when
  // node is not an object.
  static bool convertJsonMapToValueMap(const rapidjson::Value& node, brio::ValueMap& target);

  // --- Texts --------------------------------------------------------------------------------------------------
  // Answers the text of a text id in the game's language; LanguageManager installs it when it is made.
  using TextLookup = std::function<std::string(const std::string& id)>;
  void setTextLookup(TextLookup lookup) { m_textLookup = std::move(lookup); }
  // What the installed text lookup answers for id; "" while none is installed. Engine thread.
  std::string getStringByTextID(const std::string& id) const;

  // --- Compression (QuickLZ level 3) ---------------------------------------------------------------------------
  // Compressed size (out holds the block), 0 for empty input.
  std::size_t compressData(const void* bytes, std::size_t length, DataIO& out) const;
  // Decompressed size (out holds the bytes); 0 and out empty when the block is corrupt or states over 64 MiB.
  std::size_t decompressData(const void* bytes, std::size_t length, DataIO& out) const;

  // --- Save store: keys ----------------------------------------------------------------------------------------
  // Save folder, ending with "/".
  const std::string& getUserDataPath() const { return m_userDataPath; }
  // Copy of the registered keys.
  std::unordered_set<std::string> getAllKeys() const;
  int checkUserFileDefaultKey(const std::string& key) const;
  int checkKey(const std::string& key) const { return checkUserFileDefaultKey(key); }
  // Registers the key when its status is NeverSaved or Unregistered; its file name, or "" for a refused key (see
  // isUsableKey).
  std::string getAndCreateUserFileNameByKey(const std::string& key);
  // Registers the key and creates its file empty when missing.
  void saveKey(const std::string& key);
  void removeKey(const std::string& key);
  void deleteUserFileDefault(const std::string& key) { removeKey(key); }
  void removeAllKeys();
  // False (logged) for keys that have no file of their own: empty, holding "/", ".." or a zero byte, or coding to
  // the register, a temporary file, or one of the uncoded files sharing the folder ("wt.atm", "capturet",
  // "*.server", "graph", "resupdate").
  bool isUsableKey(const std::string& key) const;
  // Re-reads the writable path, creates the save folder, removes stray temporary files and reloads the register.
  void reloadUserData();

  // --- Save store: saving (each registers the key first) -------------------------------------------------------
  // Each answers whether the value was saved: true when its record was written and its key is in the register
  // file (for a new key: its register write succeeded); false for a refused key.
  bool saveValue(const std::string& key, const std::string& text);
  bool saveValue(const std::string& key, const char* text) { return saveValue(key, std::string(text ? text : "")); }
  bool setUserFileDefault(const std::string& key, const brio::Value& value);
  bool saveValueMap(const std::string& key, const brio::ValueMap& map);
  bool setUserFileDefault(const std::string& key, const DataIO& data);
  bool saveValue(const std::string& key, long long value);
  bool saveValue(const std::string& key, double value);
  bool saveValue(const std::string& key, int value);
  bool saveValue(const std::string& key, bool value);
  bool saveValue(const std::string& key, float value);
  bool saveValue(const std::string& key, const EncodeNum& value);
  bool saveValue(const std::string& key, const LongEncodeNum& value);
  bool saveVector(const std::string& key, const std::vector<int>& values);
  bool saveVector(const std::string& key, const std::vector<long long>& values);
  bool saveVector(const std::string& key, const std::vector<float>& values);
  bool saveVector(const std::string& key, const std::vector<double>& values);
  bool saveVector(const std::string& key, const std::vector<std::string>& values);
  bool saveVector(const std::string& key, const std::vector<EncodeNum>& values);
  bool saveVector(const std::string& key, const std::vector<LongEncodeNum>& values);
  bool saveSet(const std::string& key, const std::set<int>& values);
  bool saveSet(const std::string& key, const std::set<std::string>& values);
  bool saveSet(const std::string& key, const std::unordered_set<std::string>& values);
  bool saveMap(const std::string& key, const std::map<int, int>& values);
  bool saveMap(const std::string& key, const std::map<int, float>& values);
  bool saveMap(const std::string& key, const std::map<int, EncodeNum>& values);
  bool saveMap(const std::string& key, const std::map<std::string, int>& values);
  bool saveMap(const std::string& key, const std::unordered_map<std::string, int>& values);
  bool saveMap(const std::string& key, const std::map<std::string, float>& values);
  bool saveMap(const std::string& key, const std::unordered_map<std::string, float>& values);
  bool saveMap(const std::string& key, const std::map<std::string, EncodeNum>& values);
  bool saveMap(const std::string& key, const std::map<std::string, long long>& values);
  bool saveMap(const std::string& key, const std::unordered_map<std::string, long long>& values);
  bool saveMap(const std::string& key, const std::map<std::string, LongEncodeNum>& values);
  bool saveMap(const std::string& key, const std::map<int, std::string>& values);
  bool saveMap(const std::string& key, const std::map<std::string, std::string>& values);
  bool saveMap(const std::string& key, const std::unordered_map<std::string, std::string>& values);
  bool saveMap(const std::string& key, const std::map<int, LongEncodeNum>& values);

  // --- Save store: loading (each answers the status; outputs are empty or zero unless it is Saved) --------------
  int loadValue(const std::string& key, std::string* text) const;
  // Saved: the decoded text; NeverSaved: neverSaved; Unregistered or Missing: otherwise.
  int getUserFileDefault(const std::string& key, brio::Value& out, const brio::Value& neverSaved,
                         const brio::Value& otherwise) const;
  // The text record through the engine's int / text conversion, or def for any status but Saved.
  int getUserFileDefaultAsInt(const std::string& key, int def) const;
  std::string getUserFileDefaultAsString(const std::string& key, const std::string& def) const;
  // The record's bytes (owned by out); Missing when the file cannot be read or is empty.
  int getUserFileDefault(const std::string& key, DataIO& out) const;
  int loadValue(const std::string& key, long long* value) const;
  int loadValue(const std::string& key, double* value) const;
  int loadValue(const std::string& key, int* value) const;
  // True exactly when the stored value is 1.
  int loadValue(const std::string& key, bool* value) const;
  int loadValue(const std::string& key, float* value) const;
  int loadValue(const std::string& key, EncodeNum* value) const;
  int loadValue(const std::string& key, LongEncodeNum* value) const;
  // Checksummed lists: 3 (empty) when the check bytes do not match or the file is malformed.
  int loadVector(const std::string& key, std::vector<int>& out);
  int loadVector(const std::string& key, std::vector<float>& out);
  // EncodeNum values come back as int holders carrying the saved 32 bits.
  int loadVector(const std::string& key, std::vector<EncodeNum>& out);
  int loadSet(const std::string& key, std::set<int>& out);
  int loadMap(const std::string& key, std::map<int, int>& out);
  int loadMap(const std::string& key, std::map<int, float>& out);
  int loadMap(const std::string& key, std::map<int, EncodeNum>& out);
  // Binary records: 3 (empty) when the record is empty or ends inside an element.
  int loadVector(const std::string& key, std::vector<long long>& out) const;
  int loadVector(const std::string& key, std::vector<double>& out) const;
  int loadVector(const std::string& key, std::vector<LongEncodeNum>& out) const;
  int loadVector(const std::string& key, std::vector<std::string>& out) const;
  int loadSet(const std::string& key, std::set<std::string>& out) const;
  int loadSet(const std::string& key, std::unordered_set<std::string>& out) const;
  int loadMap(const std::string& key, std::map<std::string, int>& out) const;
  int loadMap(const std::string& key, std::unordered_map<std::string, int>& out) const;
  int loadMap(const std::string& key, std::map<std::string, float>& out) const;
  int loadMap(const std::string& key, std::unordered_map<std::string, float>& out) const;
  int loadMap(const std::string& key, std::map<std::string, EncodeNum>& out) const;
  int loadMap(const std::string& key, std::map<std::string, long long>& out) const;
  int loadMap(const std::string& key, std::unordered_map<std::string, long long>& out) const;
  int loadMap(const std::string& key, std::map<std::string, LongEncodeNum>& out) const;
  int loadMap(const std::string& key, std::map<int, std::string>& out) const;
  int loadMap(const std::string& key, std::map<std::string, std::string>& out) const;
  int loadMap(const std::string& key, std::unordered_map<std::string, std::string>& out) const;
  int loadMap(const std::string& key, std::map<int, LongEncodeNum>& out) const;
  // Saved with a record that does not parse as JSON answers Missing; doc is touched only when Saved.
  int loadJsonDoc(const std::string& key, rapidjson::Document& doc) const;

  // --- Conversions ---------------------------------------------------------------------------------------------
  // These four return the coder's scratch buffer: valid until the next of them (engine thread).
  const char* fastConvertIntToString(int value);
  const char* fastConvertFloatToString(float value, int decimals);
  const char* fastConvertColor4BToString(const brio::Color4B& colour);
  const char* fastConvertColor3BToString(const brio::Color3B& colour);
  // Leading blanks, optional sign, digits; 0 when none.
  static int fastConvertStringToInt(const char* text);
  // decimals > 0 cuts the text that many places after its first '.'; then the standard conversion (0 when no
  // number). Never writes outside its own 64-character copy.
  static float fastConvertStringToFloat(const char* text, int decimals);
  static brio::Color4B fastConvertStringToColor4B(const std::string& text);
  static brio::Color3B fastConvertStringToColor3B(const std::string& text);
  static unsigned char _convertHexStringToChar(const char* twoChars);
  static std::string toUpperCase(const std::string& text);
  static std::string toLowerCase(const std::string& text);
  static void cutStringByFlag(const std::string& text, std::vector<std::string>& out, char separator);
  static void cutStringByFlag(const std::string& text, std::unordered_set<std::string>& out, char separator);
  // count < 0: all; 0: none; n: at most n, counted from the end when fromEnd.
  static std::string replaceString(const std::string& text, const std::string& pattern, const std::string& replacement,
                                   int count, bool fromEnd);
  // The Java text's UTF-8 bytes; "" for null or empty. The calling thread must be attached to the VM.
  static std::string convertJavaStrToCStr(JNIEnv* env, jstring text);

  // One argument of formatString: an integer, a floating value or a text.
  struct FormatArg {
    enum class Kind { Int, Double, Text } kind;
    long long i = 0;
    double d = 0.0;
    std::string s;
    FormatArg(int v) : kind(Kind::Int), i(v) {}                      // NOLINT
    FormatArg(long v) : kind(Kind::Int), i(v) {}                     // NOLINT
    FormatArg(long long v) : kind(Kind::Int), i(v) {}                // NOLINT
    FormatArg(unsigned v) : kind(Kind::Int), i(v) {}                 // NOLINT
    FormatArg(double v) : kind(Kind::Double), d(v) {}                // NOLINT
    FormatArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}    // NOLINT
    FormatArg(std::string v) : kind(Kind::Text), s(std::move(v)) {}  // NOLINT
  };
  // Reduced printf: %d the next argument as an integer, %s as a text, %f as a double in the stream's default
  // notation; "%" and any other character stay as they are; a final '%' is dropped. Missing arguments write
  // nothing; an argument of another kind is converted.
  template <typename... Args>
  static std::string formatString(const char* format, const Args&... args) {
    return _formatString(format, {FormatArg(args)...});
  }
  static std::string _formatString(const char* format, std::initializer_list<FormatArg> args);

  DataCoder(const DataCoder&) = delete;
  DataCoder& operator=(const DataCoder&) = delete;

 private:
  DataCoder();
  ~DataCoder();

  std::string fileOfKey(const std::string& key) const;
  // Registers key (a usable one) when it is new (statuses 1 and 2); whether the register file then holds it.
  bool _registerForSave(const std::string& key);
  // Writes a whole record file through a temporary file; byteCoded passes every byte through the byte coder.
  bool _writeRecord(const std::string& key, const std::string& bytes, bool byteCoded);
  bool _writeTextRecord(const std::string& key, const std::string& text);
  // The key's bytes (decoded) when its status is Saved; otherwise the status (Missing for unreadable or empty).
  int _readBinaryRecord(const std::string& key, std::string& bytes) const;
  int _readTextRecord(const std::string& key, std::string& text) const;
  // The load forms of the binary records: each answers the status (RecordFields' load rules).
  int _loadFirst64(const std::string& key, std::uint64_t& bits) const;
  int _loadWords(const std::string& key, std::vector<std::uint32_t>& words) const;
  template <typename Map, typename ToValue>
  int _loadPairs(const std::string& key, Map& out, ToValue toValue) const;
  template <typename T, typename Container>
  int _loadElements(const std::string& key, Container& out) const;
  template <typename Map>
  int _loadEntries(const std::string& key, Map& out) const;

  // Engine thread only (set by reloadUserData; read by status checks from other threads only while no reload
  // runs).
  std::string m_userDataPath;
  // Any thread: takes its own lock.
  KeyRegister m_register;

  // Engine thread only, from here to the end.
  CodedFileStream m_stream;
  ListChecksum m_checksum;
  char m_scratch[64] = {};
  std::int8_t m_floatDecimals = 2;
  char m_floatFormat[8] = "%.2f";
  TextLookup m_textLookup;
};

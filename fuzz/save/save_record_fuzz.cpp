// Save records as the store loads them after a crash, a full disk or a hand edit: the input is the file of a
// registered key, read by every loader of the store; then it is the key register's file, read at start.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "../fuzz_support.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

// Names the one record shared by the whole harness: the input is written to this key's file, and
// each loader below is given the same key, so they all meet the same bytes.
constexpr const char* kKey = "r";

// Runs once, from the static in the entry point. The writable path is set before the reload, and
// so before getUserDataPath() is asked for a place to write.
DataCoder* setUp() {
  brio::FileUtils::getInstance().setWritablePath(kri_fuzz::scratchFolder());
  DataCoder* coder = DataCoder::getInstance();
  coder->reloadUserData();
  return coder;
}

// Bypasses the coder, so the bytes reach the file exactly as given. Truncating matters because the
// file names repeat from run to run: a short input must not keep the tail of a longer one. The
// stream closes on return, before a loader opens the file.
void writeRaw(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

template <typename Container>
void loadInto(DataCoder* coder) {
  Container out;
  // A map's value_type is a pair, so std::map<int, int> fails this test and goes to loadMap. The
  // branch not taken is discarded at compile time, so each loader is instantiated only for its own
  // kind of container.
  if constexpr (std::is_same_v<Container, std::vector<typename Container::value_type>>) {
    coder->loadVector(kKey, out);
  } else {
    coder->loadMap(kKey, out);
  }
}

// Sets need their own helper: in loadInto a std::set<int> is not a std::vector<int> and would be
// sent to loadMap.
template <typename Set>
void loadSetInto(DataCoder* coder) {
  Set out;
  coder->loadSet(kKey, out);
}

void loadEveryForm(DataCoder* coder) {
  std::string text;
  coder->loadValue(kKey, &text);
  brio::Value value;
  coder->getUserFileDefault(kKey, value, brio::Value(1), brio::Value(2));
  coder->getUserFileDefaultAsInt(kKey, 0);
  DataIO bytes;
  coder->getUserFileDefault(kKey, bytes);
  long long wide = 0;
  double real = 0;
  int number = 0;
  bool flag = false;
  float single = 0;
  EncodeNum holder;
  LongEncodeNum longHolder;
  coder->loadValue(kKey, &wide);
  coder->loadValue(kKey, &real);
  coder->loadValue(kKey, &number);
  coder->loadValue(kKey, &flag);
  coder->loadValue(kKey, &single);
  coder->loadValue(kKey, &holder);
  coder->loadValue(kKey, &longHolder);
  loadInto<std::vector<int>>(coder);
  loadInto<std::vector<float>>(coder);
  loadInto<std::vector<EncodeNum>>(coder);
  loadInto<std::vector<long long>>(coder);
  loadInto<std::vector<double>>(coder);
  loadInto<std::vector<LongEncodeNum>>(coder);
  loadInto<std::vector<std::string>>(coder);
  loadSetInto<std::set<int>>(coder);
  loadSetInto<std::set<std::string>>(coder);
  loadSetInto<std::unordered_set<std::string>>(coder);
  loadInto<std::map<int, int>>(coder);
  loadInto<std::map<int, float>>(coder);
  loadInto<std::map<int, EncodeNum>>(coder);
  loadInto<std::map<std::string, int>>(coder);
  loadInto<std::unordered_map<std::string, int>>(coder);
  loadInto<std::map<std::string, float>>(coder);
  loadInto<std::map<std::string, EncodeNum>>(coder);
  loadInto<std::map<std::string, long long>>(coder);
  loadInto<std::map<std::string, LongEncodeNum>>(coder);
  loadInto<std::map<int, std::string>>(coder);
  loadInto<std::map<std::string, std::string>>(coder);
  loadInto<std::unordered_map<std::string, std::string>>(coder);
  loadInto<std::map<int, LongEncodeNum>>(coder);
  rapidjson::Document doc;
  coder->loadJsonDoc(kKey, doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  static DataCoder* const coder = setUp();
  // Repeated on each run, because the previous one ended by deleting the register file and
  // reloading the user data.
  coder->saveKey(kKey);
  writeRaw(coder->getUserDataPath() + DataCoder::encodeFileName(kKey), data, size);
  loadEveryForm(coder);

  const std::string registerFile = coder->getUserDataPath() + DataCoder::encodeFileName(KeyRegister::kRegisterKey);
  writeRaw(registerFile, data, size);
  coder->reloadUserData();
  for (const std::string& key : coder->getAllKeys()) coder->checkKey(key);
  // Without the removal and the second reload, keys taken from this input could still be there for
  // the next one.
  std::remove(registerFile.c_str());
  coder->reloadUserData();
  return 0;
}

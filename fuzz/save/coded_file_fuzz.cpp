// Coded files as the data coder reads them: the input is a file read as a coded text (plain path and resource form,
// whole and in lines), as a coded and a plain binary file (whole and streamed), and as a checksummed integer list.
// A text written coded must read back exactly through the plain-path reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

DataCoder* setUp() {
  brio::FileUtils::getInstance().setWritablePath(kri_fuzz::scratchFolder());
  DataCoder* coder = DataCoder::getInstance();
  coder->reloadUserData();
  return coder;
}

void readStreamed(DataCoder* coder, const std::string& path, bool coded) {
  const std::size_t size = coder->startReadDataFromEncodeBinFile(path, coded);
  DataIO part;
  for (std::size_t done = 0; done < size;) {
    const std::size_t got = coder->continueReadDataFromEncodeBinFile(part, 7);
    if (got == 0) break;
    done += got;
  }
  coder->endReadDataFromEncodeBinFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  static DataCoder* const coder = setUp();
  const std::string text = kri_fuzz::textOf(data, size);
  const std::string name = "list";
  const std::string path = coder->getUserDataPath() + name;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  brio::FileUtils::getInstance().purgeCachedEntries();
  std::string read;
  coder->readStringFromEncodeFile(path, read, false);
  coder->readStringFromEncodeFile(path, read, true);
  std::vector<std::string> lines;
  coder->readStringLinesFromEncodeFile(path, lines);
  coder->readStringLinesFromDecodeFile(path, lines);
  DataIO bytes;
  coder->readDataFromEncodeBinFile(path, bytes, true);
  coder->readDataFromEncodeBinFile(path, bytes, false);
  readStreamed(coder, path, true);
  std::vector<int> ints;
  std::vector<float> floats;
  std::set<int> set;
  coder->readIntVecWithChecksum(name, ints);
  coder->readFloatVecWithChecksum(name, floats);
  coder->readIntSetWithChecksum(name, set);

  if (!coder->writeStringToEncodeFile(path, text)) return 0;
  if (!coder->readStringFromEncodeFile(path, read, false) || read != text) std::abort();
  return 0;
}

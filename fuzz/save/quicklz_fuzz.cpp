// QuickLZ blocks as the data coder decompresses them; the input is also compressed, and must come back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/save/DataCoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const DataCoder* coder = DataCoder::getInstance();
  DataIO out;
  coder->decompressData(data, size, out);
  DataIO block;
  DataIO back;
  if (coder->compressData(data, size, block) == 0) return 0;
  if (coder->decompressData(block.getData(), block.getSize(), back) != size) std::abort();
  if (std::memcmp(back.getData(), data, size) != 0) std::abort();
  return 0;
}

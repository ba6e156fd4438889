#include "support/pvr_ccz.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kri_test {
namespace {

constexpr std::size_t kPvrHeaderSize = 52;
constexpr std::uint32_t kPvrRgba8888 = 0x12;

void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::vector<unsigned char> pvr(int width, int height) {
  const auto dataSize = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 4;
  std::vector<unsigned char> bytes(kPvrHeaderSize, 0);
  putLittleEndian(bytes, 0, kPvrHeaderSize);
  putLittleEndian(bytes, 4, static_cast<std::uint32_t>(height));
  putLittleEndian(bytes, 8, static_cast<std::uint32_t>(width));
  putLittleEndian(bytes, 16, kPvrRgba8888);
  putLittleEndian(bytes, 20, dataSize);
  std::memcpy(&bytes[44], "PVR!", 4);
  bytes.resize(kPvrHeaderSize + dataSize, 255);
  return bytes;
}

}  // namespace

std::string opaqueWhitePvrCcz(int width, int height) {
  const std::vector<unsigned char> texture = pvr(width, height);
  uLongf packedSize = compressBound(texture.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress(packed.data(), &packedSize, texture.data(), texture.size()) != Z_OK) {
    throw std::runtime_error("zlib cannot pack the PVR texture");
  }
  std::string file = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
  for (int i = 3; i >= 0; --i) file += static_cast<char>(texture.size() >> (8 * i));
  file.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return file;
}

}  // namespace kri_test

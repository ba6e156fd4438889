/*
 * Builds texture files in memory. A bare texture is a 52-byte header of little-endian words
 * followed by the pixels. The packed form deflates that whole texture, header included, and puts
 * it behind a 16-byte header whose numbers are big-endian, so the two byte orders must not be
 * mixed up.
 */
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

}  // namespace

std::string pvrV2(int width, int height, std::uint32_t flags, const std::string& pixels) {
  std::vector<unsigned char> bytes(kPvrHeaderSize, 0);
  putLittleEndian(bytes, 0, kPvrHeaderSize);
  putLittleEndian(bytes, 4, static_cast<std::uint32_t>(height));
  putLittleEndian(bytes, 8, static_cast<std::uint32_t>(width));
  putLittleEndian(bytes, 16, flags);
  putLittleEndian(bytes, 20, static_cast<std::uint32_t>(pixels.size()));
  std::memcpy(&bytes[44], "PVR!", 4);
  return std::string(bytes.begin(), bytes.end()) + pixels;
}

std::string opaqueWhitePvrCcz(int width, int height) {
  // The width is widened to size_t first, so the byte count is not computed in int.
  const std::string bare = pvrV2(width, height, kPvrRgba8888, std::string(std::size_t(width) * height * 4, '\xff'));
  const std::vector<unsigned char> texture(bare.begin(), bare.end());
  uLongf packedSize = compressBound(texture.size());
  std::vector<unsigned char> packed(packedSize);
  // compress replaces packedSize, the worst case until here, with the real length; the append
  // below takes that many bytes.
  if (compress(packed.data(), &packedSize, texture.data(), texture.size()) != Z_OK) {
    throw std::runtime_error("zlib cannot pack the PVR texture");
  }
  std::string file = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
  // A 2 x 2 texture has 52 + 16 = 68 bytes, written as 0 0 0 68.
  for (int i = 3; i >= 0; --i) file += static_cast<char>(texture.size() >> (8 * i));
  file.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return file;
}

}  // namespace kri_test

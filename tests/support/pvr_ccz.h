// Texture files written by tests: PVR textures, bare or inside a CCZ container as a packing tool stores sprite
// sheets.
#pragma once

#include <cstdint>
#include <string>

namespace kri_test {

// The bytes of a bare width x height PVR (version 2) texture holding `pixels` as given; `flags` is the header's
// flags word: the pixel-format code in its low byte (0x12 RGBA8888, 0x16 I8, 0x1B A8, ...) and flag bits such as
// 0x10000 (rows stored bottom first).
std::string pvrV2(int width, int height, std::uint32_t flags, const std::string& pixels);

// The bytes of a width x height PVR (version 2) RGBA8888 texture of opaque white pixels, zlib-packed in a CCZ
// container ("CCZ!", type 0, version 2, big-endian unpacked length).
std::string opaqueWhitePvrCcz(int width, int height);

}  // namespace kri_test

// Texture files written by tests: a PVR texture inside a CCZ container, as a packing tool stores sprite sheets.
#pragma once

#include <string>

namespace kri_test {

// The bytes of a width x height PVR (version 2) RGBA8888 texture of opaque white pixels, zlib-packed in a CCZ
// container ("CCZ!", type 0, version 2, big-endian unpacked length).
std::string opaqueWhitePvrCcz(int width, int height);

}  // namespace kri_test

// The particle presets' built-in images; ParticleTextureData.cpp is written by tools/particletex.
#pragma once

#include <cstddef>

namespace ParticleTextureData {

// A 32 x 32 RGBA PNG file, kFirePngSize bytes.
extern const char kFirePng[];
extern const std::size_t kFirePngSize;
// Base64 text of a zlib stream of a 31 x 31 RGBA PNG file.
extern const char* const kFiveColorBase64;
// Base64 text of a gzip stream of a 64 x 64 TIFF file with four samples a pixel.
extern const char* const kBallFireBase64;
// Base64 text of a zlib stream of a 64 x 64 RGBA PNG file.
extern const char* const kBurstPipeBase64;

}  // namespace ParticleTextureData

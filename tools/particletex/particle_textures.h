// The particle presets' built-in images, drawn from a few shapes, in the forms the particle node stores them:
//   fire       a 32 x 32 RGBA PNG file, raw bytes
//   fiveColor  a 31 x 31 RGBA PNG file in a zlib stream, as base64 text
//   ballFire   a 64 x 64 TIFF file with four samples a pixel in a gzip stream, as base64 text
//   burstPipe  a 64 x 64 RGBA PNG file in a zlib stream, as base64 text
// Every call gives the same bytes.
#pragma once

#include <string>
#include <vector>

namespace particletex {

std::vector<unsigned char> firePng();
std::string fiveColorBase64();
std::string ballFireBase64();
std::string burstPipeBase64();

// The whole C++ source file holding the four (ParticleTextureData.cpp).
std::string sourceFile();

}  // namespace particletex

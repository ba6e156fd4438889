// kri_particletex: writes the particle presets' built-in images as C++ source.
//
//   kri_particletex Classes/framework/ui/ParticleTextureData.cpp
//
// Exit status: 0 written, 1 the file could not be written, 2 bad usage.
#include <cstdio>
#include <fstream>
#include <string>

#include "particle_textures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kri_particletex <output .cpp file>\n");
    return 2;
  }
  const std::string source = particletex::sourceFile();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "kri_particletex: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Short sine-wave WAV files written into a fresh temp folder, removed again with the folder.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace kri_test {

// 16-bit mono PCM at 22050 Hz.
inline std::string sineWav(int milliseconds, double hertz) {
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::string out;
  auto put32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&out](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  put32(36 + dataBytes);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double v = std::sin(2.0 * M_PI * hertz * i / rate) * 8000.0;
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

// music.wav (half a second), click.wav and boom.wav in a temporary folder of their own.
class SoundFolder {
 public:
  SoundFolder() {
    m_dir.write("music.wav", sineWav(500, 440.0));
    m_dir.write("click.wav", sineWav(30, 880.0));
    m_dir.write("boom.wav", sineWav(60, 220.0));
  }

  // Absolute, ends with "/".
  std::string root() const { return m_dir.folder(); }

 private:
  TempDir m_dir{"kri-sounds"};
};

}  // namespace kri_test

// kri_demopack_sounds: synthesises the demo pack's music and sound effects from a readable list of notes.
//
//   kri_demopack_sounds <list> <output folder>      e.g. tools/demopack/sounds/sounds.txt build/res/audio
//
// Each line of the list (see sounds/sounds.txt) names a file, the seconds of one note, a wave form and the notes
// of one or two voices. Each sound is written as <output folder>/<name>.mp3, the name the audio table's entries
// play; the bytes are 16-bit mono PCM in a RIFF WAVE container, which the mixer recognises by its header, not by
// the file name. Exit status: 0 written, 1 a line could not be read or a file written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAttack = 0.005;  // seconds of the rise of each note
constexpr double kPeak = 0.45;     // of full scale, shared by the voices

enum class Wave { Sine, Square, Triangle, Saw, Noise };

bool parseWave(const std::string& name, Wave& wave) {
  static const struct {
    const char* name;
    Wave wave;
  } kWaves[] = {{"sine", Wave::Sine},
                {"square", Wave::Square},
                {"triangle", Wave::Triangle},
                {"saw", Wave::Saw},
                {"noise", Wave::Noise}};
  for (const auto& w : kWaves) {
    if (name == w.name) {
      wave = w.wave;
      return true;
    }
  }
  return false;
}

// The note's frequency in Hz; 0 for a rest ("-"); below 0 for text that is no note.
double noteFrequency(const std::string& note) {
  if (note == "-") return 0.;
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1.;
  int semitone = kSemitone[note[0] - 'A'];
  std::size_t at = 1;
  if (note[at] == '#') {
    ++semitone;
    ++at;
  }
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return -1.;
  const int midi = 12 * (note[at] - '0' + 1) + semitone;
  return 440. * std::pow(2., double(midi - 69) / 12.);
}

// One sample of the wave at the phase (in turns).
double waveSample(Wave wave, double phase, std::uint32_t& noise) {
  const double t = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * t);
    case Wave::Square: return t < 0.5 ? 0.6 : -0.6;
    case Wave::Triangle: return t < 0.5 ? 4. * t - 1. : 3. - 4. * t;
    case Wave::Saw: return 0.7 * (2. * t - 1.);
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      return (double(noise >> 8) / double(1u << 24) * 2. - 1.) * 0.7;
  }
  return 0.;
}

// Adds one voice into the samples: each note rises over kAttack and falls away until the next.
bool addVoice(std::vector<double>& samples, const std::vector<std::string>& notes, double beat, Wave wave,
              double gain) {
  const auto perNote = std::size_t(beat * kRate);
  std::uint32_t noise = 12345u;
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const double hz = noteFrequency(notes[k]);
    if (hz < 0.) return false;
    if (hz == 0.) continue;
    for (std::size_t i = 0; i < perNote; ++i) {
      const double t = double(i) / kRate;
      const double envelope = std::min(1., t / kAttack) * std::exp(-3. * t / beat);
      samples[k * perNote + i] += gain * envelope * waveSample(wave, hz * t, noise);
    }
  }
  return true;
}

void putLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

std::string waveFile(const std::vector<double>& samples) {
  const auto dataBytes = std::uint32_t(samples.size() * 2);
  std::string out = "RIFF";
  putLittle(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLittle(out, 16, 4);
  putLittle(out, 1, 2);  // PCM
  putLittle(out, 1, 2);  // mono
  putLittle(out, kRate, 4);
  putLittle(out, kRate * 2, 4);
  putLittle(out, 2, 2);
  putLittle(out, 16, 2);
  out += "data";
  putLittle(out, dataBytes, 4);
  for (const double s : samples) {
    const double clipped = std::max(-1., std::min(1., s));
    putLittle(out, std::uint32_t(std::int16_t(std::lround(clipped * 32767.))) & 0xffffu, 2);
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One line of the list into its file; false with a message on a malformed line or a failed write.
bool writeSound(const std::string& line, const std::string& folder) {
  const std::size_t bar = line.find('|');
  std::vector<std::string> first = words(line.substr(0, bar));
  const std::vector<std::string> second = bar == std::string::npos ? std::vector<std::string>()
                                                                   : words(line.substr(bar + 1));
  Wave wave = Wave::Sine;
  if (first.size() < 4 || !parseWave(first[2], wave)) {
    std::fprintf(stderr, "kri_demopack_sounds: bad line: %s\n", line.c_str());
    return false;
  }
  const std::string name = first[0];
  const double beat = std::atof(first[1].c_str());
  first.erase(first.begin(), first.begin() + 3);
  const std::size_t count = std::max(first.size(), second.size());
  if (beat <= 0. || beat > 2.) {
    std::fprintf(stderr, "kri_demopack_sounds: bad note length in %s\n", name.c_str());
    return false;
  }
  std::vector<double> samples(count * std::size_t(beat * kRate), 0.);
  const double gain = second.empty() ? kPeak : kPeak * 0.6;
  if (!addVoice(samples, first, beat, wave, gain) ||
      !addVoice(samples, second, beat, wave == Wave::Noise ? Wave::Noise : Wave::Triangle, gain)) {
    std::fprintf(stderr, "kri_demopack_sounds: bad note in %s\n", name.c_str());
    return false;
  }
  const std::string path = folder + "/" + name + ".mp3";
  std::ofstream out(path, std::ios::binary);
  out << waveFile(samples);
  if (!out) {
    std::fprintf(stderr, "kri_demopack_sounds: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kri_demopack_sounds <list> <output folder>\n");
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::fprintf(stderr, "kri_demopack_sounds: cannot read %s\n", argv[1]);
    return 1;
  }
  for (std::string line; std::getline(list, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (!writeSound(line, argv[2])) return 1;
  }
  return 0;
}

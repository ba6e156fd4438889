// The particle value map of the layouts, read into a particle system and written back out: a flat map whose keys
// are the decimal texts "0" to "57". Numbers are read with the value view's conversions; colour components are
// integers 0 to 255 (divided by 255 into the system's 0-1 colours).
//
//   "5" "6" angle and its variance (degrees)     "8" "9" blend destination and source factor (GL values)
//   "10" duration (s, -1 for ever)               "11" emitter mode: 0 gravity, 1 radius
//   "12"-"15" end colour a, b, g, r              "16"-"19" its variance a, b, g, r
//   "20" "21" end size (-1: the start size) and variance
//   "22" "23" gravity x, y (gravity)             "24" total particle count
//   "25" "26" start radius and variance (radius) "27" "28" end radius and variance (radius)
//   "29" "30" life (s) and variance              "31" "32" radial acceleration variance, acceleration (gravity)
//   "33" "34" rotation per second and variance (radius, degrees)
//   "35" "36" end spin and variance              "37" "38" start spin and variance (degrees)
//   "39" "40" source position variance x, y      "41" "42" source position x, y
//   "43" "44" speed and variance (gravity)       "45"-"48" start colour a, b, g, r    "49"-"52" its variance
//   "53" "54" start size and variance            "55" "56" tangential acceleration variance, acceleration (gravity)
//   "57" emission rate (particles per second)
// The particle node itself reads and writes the texture keys "0" to "4" ("7" is never used). Engine thread only.
#pragma once

#include "engine/core/value.h"
#include "engine/render/particle_system.h"
#include "framework/tables/VerinValueMap.h"

class ParticleValueMap {
 public:
  // Reads every parameter but the count and the texture into system, mode by mode. The source position moves the
  // node instead while the system's source-position-compatible setting is on. False (system partly set) for an
  // emitter mode other than 0 or 1.
  bool read(const VerinValueMap& map, brio::ParticleSystem& system);
  // Adds system's parameters to map as texts: ints in decimal, floats with two decimals, colours as whole
  // 0-255 steps (truncated); zero values are left out, and so are the keys of the other emitter mode.
  void write(const brio::ParticleSystem& system, brio::ValueMap& map);

  // n in decimal, in this reader's scratch text (valid until the next call).
  const char* _tn(int n);

 private:
  void _readAppearance(const VerinValueMap& map, brio::ParticleSystem& system);
  void _readSourcePosition(const VerinValueMap& map, brio::ParticleSystem& system);
  bool _readMode(const VerinValueMap& map, brio::ParticleSystem& system);
  void _writeAppearance(const brio::ParticleSystem& system, brio::ValueMap& map);
  void _writeMode(const brio::ParticleSystem& system, brio::ValueMap& map);
  float _float(const VerinValueMap& map, int key);
  int _int(const VerinValueMap& map, int key);
  void _putFloat(brio::ValueMap& map, int key, float value);
  void _putInt(brio::ValueMap& map, int key, int value);

  char m_key[8] = {};
};

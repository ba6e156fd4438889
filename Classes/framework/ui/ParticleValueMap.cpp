/*
 * Each table row pairs a key number with the particle system's getter and setter, so the same rows
 * drive reading and writing and the two directions cannot drift apart. Reading applies the
 * appearance first and the emitter mode last, so an unsupported mode is reported only once the
 * appearance has been set. Writing goes in the same order and adds the total particle count. Keys
 * are turned to text in one member buffer, so an instance works on one key at a time.
 */
#include "framework/ui/ParticleValueMap.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "framework/save/DataCoder.h"

namespace {

using brio::ParticleSystem;

struct FloatKey {
  int key;
  float (ParticleSystem::*get)() const;
  void (ParticleSystem::*set)(float);
};

struct PointKey {
  int x, y;
  const brio::Vec2& (ParticleSystem::*get)() const;
  void (ParticleSystem::*set)(const brio::Vec2&);
};

// A colour's four keys in a row: alpha, blue, green, red.
struct ColourKey {
  // The lowest of the four keys: with 45, blue is 46, green 47 and red 48.
  int alpha;
  const brio::Color4F& (ParticleSystem::*get)() const;
  void (ParticleSystem::*set)(const brio::Color4F&);
};

// Parameters that apply in both emitter modes. The keys follow no order, so what matters is that
// the key, getter and setter in a row belong together.
const FloatKey kAppearanceFloats[] = {
    {5, &ParticleSystem::getAngle, &ParticleSystem::setAngle},
    {6, &ParticleSystem::getAngleVar, &ParticleSystem::setAngleVar},
    {10, &ParticleSystem::getDuration, &ParticleSystem::setDuration},
    {53, &ParticleSystem::getStartSize, &ParticleSystem::setStartSize},
    {54, &ParticleSystem::getStartSizeVar, &ParticleSystem::setStartSizeVar},
    {20, &ParticleSystem::getEndSize, &ParticleSystem::setEndSize},
    {21, &ParticleSystem::getEndSizeVar, &ParticleSystem::setEndSizeVar},
    {37, &ParticleSystem::getStartSpin, &ParticleSystem::setStartSpin},
    {38, &ParticleSystem::getStartSpinVar, &ParticleSystem::setStartSpinVar},
    {35, &ParticleSystem::getEndSpin, &ParticleSystem::setEndSpin},
    {36, &ParticleSystem::getEndSpinVar, &ParticleSystem::setEndSpinVar},
    {29, &ParticleSystem::getLife, &ParticleSystem::setLife},
    {30, &ParticleSystem::getLifeVar, &ParticleSystem::setLifeVar},
    {57, &ParticleSystem::getEmissionRate, &ParticleSystem::setEmissionRate},
};

const ColourKey kColours[] = {
    {45, &ParticleSystem::getStartColor, &ParticleSystem::setStartColor},
    {49, &ParticleSystem::getStartColorVar, &ParticleSystem::setStartColorVar},
    {12, &ParticleSystem::getEndColor, &ParticleSystem::setEndColor},
    {16, &ParticleSystem::getEndColorVar, &ParticleSystem::setEndColorVar},
};

constexpr PointKey kPositionVariance = {39, 40, &ParticleSystem::getPosVar, &ParticleSystem::setPosVar};
constexpr PointKey kSourcePosition = {41, 42, &ParticleSystem::getSourcePosition, &ParticleSystem::setSourcePosition};
constexpr PointKey kGravity = {22, 23, &ParticleSystem::getGravity, &ParticleSystem::setGravity};

// The acceleration rows run against the others: the variance has the lower key, so 32 is the
// radial value and 31 its variance, 56 the tangential value and 55 its variance.
const FloatKey kGravityFloats[] = {
    {43, &ParticleSystem::getSpeed, &ParticleSystem::setSpeed},
    {44, &ParticleSystem::getSpeedVar, &ParticleSystem::setSpeedVar},
    {32, &ParticleSystem::getRadialAccel, &ParticleSystem::setRadialAccel},
    {31, &ParticleSystem::getRadialAccelVar, &ParticleSystem::setRadialAccelVar},
    {56, &ParticleSystem::getTangentialAccel, &ParticleSystem::setTangentialAccel},
    {55, &ParticleSystem::getTangentialAccelVar, &ParticleSystem::setTangentialAccelVar},
};

const FloatKey kRadiusFloats[] = {
    {25, &ParticleSystem::getStartRadius, &ParticleSystem::setStartRadius},
    {26, &ParticleSystem::getStartRadiusVar, &ParticleSystem::setStartRadiusVar},
    {27, &ParticleSystem::getEndRadius, &ParticleSystem::setEndRadius},
    {28, &ParticleSystem::getEndRadiusVar, &ParticleSystem::setEndRadiusVar},
    {33, &ParticleSystem::getRotatePerSecond, &ParticleSystem::setRotatePerSecond},
    {34, &ParticleSystem::getRotatePerSecondVar, &ParticleSystem::setRotatePerSecondVar},
};

constexpr int kBlendDestination = 8;
constexpr int kBlendSource = 9;
constexpr int kMode = 11;
constexpr int kTotalParticles = 24;

// Whole 0-255 steps of a 0-1 component, truncated; a component far out of range saturates at the int limits.
int steps(float component) {
  // 0.5 gives 127.5 and so 127, which reads back as about 0.498; 1 gives exactly 255.
  const float value = component * 255.f;
  // Converting NaN or an out-of-range float to int is undefined in C++, so these cases are settled
  // before the cast.
  if (std::isnan(value)) return 0;
  // The bound is 2 to the power 31, which a float holds exactly; the largest int, one less, has no
  // exact float.
  if (value >= 2147483648.f) return std::numeric_limits<int>::max();
  return value <= -2147483648.f ? std::numeric_limits<int>::min() : int(value);
}

}  // namespace

// The buffer holds seven characters and the terminator, ample for the one- and two-digit keys used
// here.
const char* ParticleValueMap::_tn(int n) {
  std::snprintf(m_key, sizeof m_key, "%d", n);
  return m_key;
}

// The lookup and conversion finish before this returns, so two calls within one expression can
// share the key buffer.
float ParticleValueMap::_float(const VerinValueMap& map, int key) { return map[_tn(key)].asFloat(); }

int ParticleValueMap::_int(const VerinValueMap& map, int key) { return map[_tn(key)].asInt(); }

bool ParticleValueMap::read(const VerinValueMap& map, ParticleSystem& system) {
  _readAppearance(map, system);
  return _readMode(map, system);
}

void ParticleValueMap::_readAppearance(const VerinValueMap& map, ParticleSystem& system) {
  for (const FloatKey& entry : kAppearanceFloats) (system.*entry.set)(_float(map, entry.key));
  system.setBlendFunc(brio::BlendFunc{unsigned(_int(map, kBlendSource)), unsigned(_int(map, kBlendDestination))});
  for (const ColourKey& colour : kColours) {
    // Red has the highest key, so the constructor's r, g, b, a order takes the keys from a + 3
    // down to a. Components are not clamped: 510 becomes 2.
    const int a = colour.alpha;
    (system.*colour.set)(brio::Color4F(float(_int(map, a + 3)) / 255.f, float(_int(map, a + 2)) / 255.f,
                                       float(_int(map, a + 1)) / 255.f, float(_int(map, a)) / 255.f));
  }
  _readSourcePosition(map, system);
  system.setPosVar(brio::Vec2(_float(map, kPositionVariance.x), _float(map, kPositionVariance.y)));
}

void ParticleValueMap::_readSourcePosition(const VerinValueMap& map, ParticleSystem& system) {
  const brio::Vec2 source(_float(map, kSourcePosition.x), _float(map, kSourcePosition.y));
  if (system.isSourcePositionCompatible()) {
    system.setPosition(source);
  } else {
    system.setSourcePosition(source);
  }
}

bool ParticleValueMap::_readMode(const VerinValueMap& map, ParticleSystem& system) {
  const int mode = _int(map, kMode);
  if (mode == int(ParticleSystem::Mode::Gravity)) {
    system.setEmitterMode(ParticleSystem::Mode::Gravity);
    system.setGravity(brio::Vec2(_float(map, kGravity.x), _float(map, kGravity.y)));
    for (const FloatKey& entry : kGravityFloats) (system.*entry.set)(_float(map, entry.key));
    // The map has no key for this setting, so it is reset here rather than left as the system had
    // it.
    system.setRotationIsDir(false);
    return true;
  }
  if (mode == int(ParticleSystem::Mode::Radius)) {
    system.setEmitterMode(ParticleSystem::Mode::Radius);
    for (const FloatKey& entry : kRadiusFloats) (system.*entry.set)(_float(map, entry.key));
    return true;
  }
  // The emitter mode and its parameters are left untouched here.
  return false;
}

void ParticleValueMap::_putFloat(brio::ValueMap& map, int key, float value) {
  // The test is on the unrounded value, so 0.001 still gets an entry. A zero does not erase an
  // entry already in the map, so the map must start without these keys if a missing key is to mean
  // zero.
  if (value != 0.f) map[_tn(key)] = brio::Value(DataCoder::getInstance()->fastConvertFloatToString(value, 2));
}

void ParticleValueMap::_putInt(brio::ValueMap& map, int key, int value) {
  if (value != 0) map[_tn(key)] = brio::Value(std::to_string(value));
}

void ParticleValueMap::write(const ParticleSystem& system, brio::ValueMap& map) {
  _writeAppearance(system, map);
  _writeMode(system, map);
}

void ParticleValueMap::_writeAppearance(const ParticleSystem& system, brio::ValueMap& map) {
  for (const FloatKey& entry : kAppearanceFloats) _putFloat(map, entry.key, (system.*entry.get)());
  _putInt(map, kBlendDestination, int(system.getBlendFunc().dst));
  _putInt(map, kBlendSource, int(system.getBlendFunc().src));
  for (const ColourKey& colour : kColours) {
    const brio::Color4F& c = (system.*colour.get)();
    // Listed in key order, so that index i matches the key alpha + i: a start colour with red 0.7
    // puts 178 under 48.
    const int channels[] = {steps(c.a), steps(c.b), steps(c.g), steps(c.r)};
    for (int i = 0; i < 4; ++i) _putInt(map, colour.alpha + i, channels[i]);
  }
  _putInt(map, kTotalParticles, system.getTotalParticles());
  // Only the points shared by both modes; gravity is written with its mode.
  for (const PointKey& point : {kPositionVariance, kSourcePosition}) {
    _putFloat(map, point.x, (system.*point.get)().x);
    _putFloat(map, point.y, (system.*point.get)().y);
  }
}

void ParticleValueMap::_writeMode(const ParticleSystem& system, brio::ValueMap& map) {
  // Gravity is mode 0, so its key is left out and a map without "11" stands for gravity mode.
  _putInt(map, kMode, int(system.getEmitterMode()));
  if (system.getEmitterMode() == ParticleSystem::Mode::Radius) {
    for (const FloatKey& entry : kRadiusFloats) _putFloat(map, entry.key, (system.*entry.get)());
    return;
  }
  _putFloat(map, kGravity.x, system.getGravity().x);
  _putFloat(map, kGravity.y, system.getGravity().y);
  for (const FloatKey& entry : kGravityFloats) _putFloat(map, entry.key, (system.*entry.get)());
}

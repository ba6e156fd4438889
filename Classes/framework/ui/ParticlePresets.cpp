#include "framework/ui/ParticlePresets.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/core/director.h"

namespace {

using brio::Color4F;
using brio::Vec2;
using Example = ParticleNode::Example;

// Where a preset's emitter sits: x = w * xOfWidth, y = h * yOfHeight + yOffset for a window of w x h points.
struct Placement {
  float xOfWidth, yOfHeight, yOffset;
};

// Gravity-mode motion: degrees, points per second and per second squared.
struct Motion {
  float angle, angleVar, speed, speedVar;
  Vec2 gravity;
  float radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
};

struct Colours {
  Color4F start, startVar, end, endVar;
};

// A preset of parameters set directly. The emission rate is count / rateSeconds, or fixedRate when it is not 0.
// The position variance's x grows by posVarOfWidth times the window's width.
struct DirectPreset {
  int defaultCount;
  float duration, life, lifeVar, startSize, startSizeVar, endSize;
  float rateSeconds, fixedRate;
  Placement placement;
  Vec2 posVar;
  float posVarOfWidth;
  Motion motion;
  Colours colours;
  bool additive;
};

constexpr float kForEver = brio::ParticleSystem::kDurationInfinity;
constexpr float kKeepSize = brio::ParticleSystem::kStartSizeEqualToEndSize;
constexpr Placement kCentre = {0.5f, 0.5f, 0.f};
constexpr Color4F kClear = {0.f, 0.f, 0.f, 0.f};
constexpr Color4F kBlack = {0.f, 0.f, 0.f, 1.f};
constexpr Color4F kHalfGrey = {0.5f, 0.5f, 0.5f, 1.f};
constexpr Color4F kAnyColour = {0.5f, 0.5f, 0.5f, 0.f};

// Presets 1 to 11, in order.
// clang-format off
const DirectPreset kDirectPresets[] = {
    // Fire: flames rising from a wide base near the bottom.
    {250, kForEver, 3.f, 0.25f, 54.f, 10.f, kKeepSize, 3.f, 0.f, {0.5f, 0.f, 60.f}, {36.f, 16.f}, 0.f,
     {90.f, 12.f, 55.f, 18.f, {0.f, 0.f}, 0.f, 0.f, 0.f, 0.f},
     {{0.8f, 0.3f, 0.1f, 1.f}, {0.1f, 0.1f, 0.05f, 0.f}, {0.2f, 0.05f, 0.f, 0.f}, kClear}, true},
    // Fireworks: sparks thrown up that fall back.
    {1500, kForEver, 3.5f, 1.f, 8.f, 2.f, kKeepSize, 3.5f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 18.f, 170.f, 45.f, {0.f, -85.f}, 0.f, 0.f, 0.f, 0.f},
     {kHalfGrey, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}}, false},
    // Sun: a glowing disc.
    {350, kForEver, 1.f, 0.5f, 30.f, 10.f, kKeepSize, 1.f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 360.f, 20.f, 5.f, {0.f, 0.f}, 0.f, 0.f, 0.f, 0.f},
     {{0.75f, 0.25f, 0.1f, 1.f}, kClear, kBlack, kClear}, true},
    // Galaxy: blue particles drawn into a whirl.
    {200, kForEver, 4.f, 1.f, 37.f, 10.f, kKeepSize, 4.f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 360.f, 60.f, 10.f, {0.f, 0.f}, -80.f, 0.f, 80.f, 0.f},
     {{0.12f, 0.25f, 0.76f, 1.f}, kClear, kBlack, kClear}, true},
    // Flower: many-coloured petals curling back in.
    {250, kForEver, 4.f, 1.f, 30.f, 10.f, kKeepSize, 4.f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 360.f, 80.f, 10.f, {0.f, 0.f}, -60.f, 0.f, 15.f, 0.f},
     {kHalfGrey, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kClear}, true},
    // Meteor: a blue head with a tail blown up and to the left.
    {150, kForEver, 2.f, 1.f, 60.f, 10.f, kKeepSize, 2.f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 360.f, 15.f, 5.f, {-200.f, 200.f}, 0.f, 0.f, 0.f, 0.f},
     {{0.2f, 0.4f, 0.7f, 1.f}, {0.f, 0.f, 0.2f, 0.1f}, kBlack, kClear}, true},
    // Spiral: long-lived particles wound round the centre.
    {500, kForEver, 12.f, 0.f, 20.f, 0.f, 20.f, 12.f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 0.f, 150.f, 0.f, {0.f, 0.f}, -380.f, 0.f, 45.f, 0.f},
     {kHalfGrey, kAnyColour, kHalfGrey, kAnyColour}, false},
    // Explosion: one burst in every direction.
    {700, 0.1f, 5.f, 2.f, 15.f, 10.f, kKeepSize, 0.1f, 0.f, kCentre, {0.f, 0.f}, 0.f,
     {90.f, 360.f, 70.f, 40.f, {0.f, 0.f}, 0.f, 0.f, 0.f, 0.f},
     {{0.7f, 0.1f, 0.2f, 1.f}, kAnyColour, {0.5f, 0.5f, 0.5f, 0.f}, kAnyColour}, false},
    // Smoke: grey puffs rising from the bottom.
    {200, kForEver, 4.f, 1.f, 60.f, 10.f, kKeepSize, 4.f, 0.f, {0.5f, 0.f, 0.f}, {20.f, 0.f}, 0.f,
     {90.f, 5.f, 25.f, 10.f, {0.f, 0.f}, 0.f, 0.f, 0.f, 0.f},
     {{0.8f, 0.8f, 0.8f, 1.f}, {0.02f, 0.02f, 0.02f, 0.f}, kBlack, kClear}, false},
    // Snow: slow flakes over the whole width, from just above the top.
    {700, kForEver, 45.f, 15.f, 10.f, 5.f, kKeepSize, 0.f, 10.f, {0.5f, 1.f, 10.f}, {0.f, 0.f}, 0.5f,
     {-90.f, 5.f, 5.f, 1.f, {0.f, -1.f}, 0.f, 1.f, 0.f, 1.f},
     {{1.f, 1.f, 1.f, 1.f}, kClear, {1.f, 1.f, 1.f, 0.f}, kClear}, false},
    // Rain: fast thin drops over the whole width, slanting a little.
    {1000, kForEver, 4.5f, 0.f, 4.f, 2.f, kKeepSize, 0.f, 20.f, {0.5f, 1.f, 0.f}, {0.f, 0.f}, 0.5f,
     {-90.f, 5.f, 130.f, 30.f, {10.f, -10.f}, 0.f, 1.f, 0.f, 1.f},
     {{0.7f, 0.8f, 1.f, 1.f}, kClear, {0.7f, 0.8f, 1.f, 0.5f}, kClear}, false},
};
// clang-format on

// Presets 12 to 19: the property-list parameters of each.
struct MapPreset {
  int defaultCount;
  float duration;
  int emitterType;
  float life, lifeVar, startSize, startSizeVar, finishSize;
  int blendSource, blendDestination;
  float angle, angleVar, speed, speedVar;
  Vec2 gravity, posVar;
  float radialAccel, tangentialAccel;
  // Radius mode: the start radius, its variance, the end radius, turning (degrees per second) and its variance.
  float maxRadius, maxRadiusVar, minRadius, rotatePerSecond, rotatePerSecondVar;
  Colours colours;
};

// clang-format off
const MapPreset kMapPresets[] = {
    // FiveColor: a few large sparkles of every colour.
    {30, kForEver, 0, 0.4f, 0.1f, 9.f, 64.f, 0.f, GL_ONE, GL_ONE, 90.f, 360.f, 30.f, 10.f, {0.f, 0.f}, {20.f, 20.f},
     0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {kHalfGrey, kAnyColour, {0.5f, 0.5f, 0.5f, 0.f}, kAnyColour}},
    // BallFire: a rising ball of fire.
    {100, kForEver, 0, 1.8f, 0.f, 30.f, 5.f, 6.f, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, 90.f, 10.f, 40.f, 10.f, {0.f, 30.f},
     {4.f, 4.f}, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{1.f, 0.55f, 0.2f, 1.f}, kClear, {0.6f, 0.1f, 0.f, 0.f}, kClear}},
    // Upsidedown: blue drops falling from the emitter.
    {300, kForEver, 0, 3.f, 9.f, 0.f, 62.f, 20.f, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 270.f, 20.f, 60.f, 15.f,
     {0.f, -40.f}, {10.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{0.3f, 0.6f, 1.f, 1.f}, {0.2f, 0.2f, 0.2f, 0.f}, {0.f, 0.f, 0.5f, 0.f}, kClear}},
    // ExplodingRing: one ring thrown out at once.
    {809, 0.01f, 0, 0.f, 1.1184f, 34.11f, 38.32f, 5.f, GL_SRC_ALPHA, GL_ONE, 0.f, 360.f, 180.f, 10.f, {0.f, 0.f},
     {0.f, 0.f}, -60.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{0.95f, 0.6f, 0.2f, 1.f}, kClear, {0.9f, 0.1f, 0.f, 0.f}, kClear}},
    // BurstPipe: a jet of water shot up that falls back.
    {1000, kForEver, 0, 0.46f, 0.59f, 0.f, 18.95f, 4.f, GL_SRC_ALPHA, GL_ONE, 90.f, 8.f, 320.f, 60.f,
     {0.f, -600.f}, {6.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{0.45f, 0.7f, 1.f, 1.f}, {0.1f, 0.1f, 0.f, 0.f}, {0.9f, 0.95f, 1.f, 0.f}, kClear}},
    // Phoenix: flames circling in towards the centre.
    {285, kForEver, 1, 0.f, 2.f, 3.f, 24.f, 12.f, GL_SRC_ALPHA, GL_ONE, 90.f, 360.f, 0.f, 0.f, {0.f, 0.f},
     {0.f, 0.f}, 0.f, 0.f, 90.f, 10.f, 10.f, 120.f, 30.f,
     {{1.f, 0.45f, 0.1f, 1.f}, kClear, {1.f, 0.9f, 0.3f, 0.f}, kClear}},
    // Tetris: large blocks of many colours dropping down.
    {25, kForEver, 0, 4.566715f, 5.835128f, 44.f, 0.f, 44.f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 270.f, 0.f,
     60.f, 20.f, {0.f, -20.f}, {200.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{0.3f, 0.8f, 0.4f, 1.f}, kAnyColour, {0.3f, 0.8f, 0.4f, 1.f}, kAnyColour}},
    // LavaFlow: glowing lumps thrown up that fall back.
    {861, kForEver, 0, 0.4605f, 0.8553f, 45.05f, 29.05f, 10.f, GL_SRC_ALPHA, GL_ONE, 90.f, 25.f, 90.f, 30.f,
     {0.f, -160.f}, {40.f, 4.f}, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f,
     {{1.f, 0.35f, 0.05f, 1.f}, kClear, {0.4f, 0.05f, 0.f, 0.f}, kClear}},
};
// clang-format on

constexpr int kDirectCount = int(sizeof kDirectPresets / sizeof kDirectPresets[0]);
constexpr int kMapCount = int(sizeof kMapPresets / sizeof kMapPresets[0]);
constexpr int kNoneDefaultCount = 150;

void putColour(brio::ValueMap& map, const std::string& prefix, const Color4F& colour) {
  map[prefix + "Red"] = brio::Value(colour.r);
  map[prefix + "Green"] = brio::Value(colour.g);
  map[prefix + "Blue"] = brio::Value(colour.b);
  map[prefix + "Alpha"] = brio::Value(colour.a);
}

void putNumbers(brio::ValueMap& map, std::initializer_list<std::pair<const char*, float>> numbers) {
  for (const auto& number : numbers) map[number.first] = brio::Value(number.second);
}

brio::ValueMap propertyList(const MapPreset& p, int count, const brio::Size& window) {
  brio::ValueMap map;
  putNumbers(map, {{"maxParticles", float(count)},
                   {"duration", p.duration},
                   {"emitterType", float(p.emitterType)},
                   {"particleLifespan", p.life},
                   {"particleLifespanVariance", p.lifeVar},
                   {"startParticleSize", p.startSize},
                   {"startParticleSizeVariance", p.startSizeVar},
                   {"finishParticleSize", p.finishSize},
                   {"blendFuncSource", float(p.blendSource)},
                   {"blendFuncDestination", float(p.blendDestination)},
                   {"angle", p.angle},
                   {"angleVariance", p.angleVar},
                   {"speed", p.speed},
                   {"speedVariance", p.speedVar},
                   {"gravityx", p.gravity.x},
                   {"gravityy", p.gravity.y},
                   {"radialAcceleration", p.radialAccel},
                   {"tangentialAcceleration", p.tangentialAccel},
                   {"maxRadius", p.maxRadius},
                   {"maxRadiusVariance", p.maxRadiusVar},
                   {"minRadius", p.minRadius},
                   {"rotatePerSecond", p.rotatePerSecond},
                   {"rotatePerSecondVariance", p.rotatePerSecondVar},
                   {"sourcePositionx", window.width / 2.f},
                   {"sourcePositiony", window.height / 2.f},
                   {"sourcePositionVariancex", p.posVar.x},
                   {"sourcePositionVariancey", p.posVar.y}});
  putColour(map, "startColor", p.colours.start);
  putColour(map, "startColorVariance", p.colours.startVar);
  putColour(map, "finishColor", p.colours.end);
  putColour(map, "finishColorVariance", p.colours.endVar);
  return map;
}

void applyMotion(brio::ParticleSystem& system, const Motion& m) {
  system.setEmitterMode(brio::ParticleSystem::Mode::Gravity);
  system.setAngle(m.angle);
  system.setAngleVar(m.angleVar);
  system.setSpeed(m.speed);
  system.setSpeedVar(m.speedVar);
  system.setGravity(m.gravity);
  system.setRadialAccel(m.radialAccel);
  system.setRadialAccelVar(m.radialAccelVar);
  system.setTangentialAccel(m.tangentialAccel);
  system.setTangentialAccelVar(m.tangentialAccelVar);
}

void applyColours(brio::ParticleSystem& system, const Colours& c) {
  system.setStartColor(c.start);
  system.setStartColorVar(c.startVar);
  system.setEndColor(c.end);
  system.setEndColorVar(c.endVar);
}

void applyLifeAndSize(brio::ParticleSystem& system, const DirectPreset& p, int count) {
  system.setDuration(p.duration);
  system.setLife(p.life);
  system.setLifeVar(p.lifeVar);
  system.setStartSize(p.startSize);
  system.setStartSizeVar(p.startSizeVar);
  system.setEndSize(p.endSize);
  system.setEmissionRate(p.fixedRate != 0.f ? p.fixedRate : float(count) / p.rateSeconds);
}

void place(brio::ParticleSystem& system, const DirectPreset& p, const brio::Size& window) {
  system.setPosition(window.width * p.placement.xOfWidth, window.height * p.placement.yOfHeight + p.placement.yOffset);
  system.setPosVar(Vec2(p.posVar.x + window.width * p.posVarOfWidth, p.posVar.y));
}

void useBuiltInTexture(ParticleNode& node, Example example) {
  if (brio::Texture2D* texture = ParticleNode::getExampleTexture(example)) node.setTexture(texture);
}

// Index of a preset in its table: direct presets from 0, map presets from 0; -1 for None and non-presets.
int directIndex(Example example) { return int(example) >= 1 && int(example) <= kDirectCount ? int(example) - 1 : -1; }

int mapIndex(Example example) {
  const int index = int(example) - 1 - kDirectCount;
  return index >= 0 && index < kMapCount ? index : -1;
}

}  // namespace

int ParticlePresets::defaultCount(Example example) {
  if (example == Example::None) return kNoneDefaultCount;
  if (directIndex(example) >= 0) return kDirectPresets[directIndex(example)].defaultCount;
  return mapIndex(example) >= 0 ? kMapPresets[mapIndex(example)].defaultCount : 0;
}

bool ParticlePresets::setUp(ParticleNode& node, Example example, int count) {
  const int particles = count != 0 ? count : defaultCount(example);
  if (example == Example::None) return node.initWithTotalParticles(particles);
  if (directIndex(example) >= 0) return _setUpDirect(node, directIndex(example), particles);
  return mapIndex(example) >= 0 && _setUpFromMap(node, mapIndex(example), particles);
}

bool ParticlePresets::_setUpDirect(ParticleNode& node, int index, int count) {
  if (!node.initWithTotalParticles(count)) return false;
  const DirectPreset& preset = kDirectPresets[index];
  applyLifeAndSize(node, preset, count);
  applyMotion(node, preset.motion);
  applyColours(node, preset.colours);
  place(node, preset, brio::Director::getInstance().getWinSize());
  useBuiltInTexture(node, Example(index + 1));
  node.setBlendAdditive(preset.additive);
  return true;
}

bool ParticlePresets::_setUpFromMap(ParticleNode& node, int index, int count) {
  const Example example = Example(index + 1 + kDirectCount);
  // The map names no texture: the built-in one is set once the map is applied.
  const brio::ValueMap map = propertyList(kMapPresets[index], count, brio::Director::getInstance().getWinSize());
  if (!node.initWithDictionary(map)) return false;
  useBuiltInTexture(node, example);
  return true;
}

// The particle node: the presets, the value map read and written back, the texture choices of a value map, and
// particle files.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "EffectsFixture.h"
#include "engine/core/base64.h"
#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "framework/ui/ParticleNode.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"

namespace {

using Example = ParticleNode::Example;
using brio::ParticleSystem;

// Drives particle nodes from text to getters. Helpers turn JSON into a node, or write pictures and
// particle files under the fixture's directory m_dir, where the node code finds them by relative
// name. The tests then check three places against each other: the node's getters, the map the node
// exports, and the texture cache, which is looked up by the exact key each loading path uses.
// Textures are compared by pointer, so a match means the cached object itself is shared, not an
// equal copy.
class ParticleNodeTest : public effects_test::EffectsTest {
 protected:
  // A node from a value map given as the layouts give it: a JSON object of texts.
  ParticleNode* fromJson(const std::string& json) {
    // The document is stored in the fixture before it is parsed, so a value map that refers to it
    // stays valid for the rest of the test, however many maps the test builds.
    m_docs.emplace_back();
    rapidjson::Document& doc = m_docs.back();
    doc.Parse(json.c_str());
    // A typing error in a test's JSON shows up here with its text, instead of as a puzzling
    // parameter mismatch later.
    EXPECT_FALSE(doc.HasParseError()) << json;
    return ParticleNode::create(VerinValueMap(doc));
  }

  // The PNG file bytes of a size x size picture of one colour.
  std::string pngOf(int size, const kri_test::RGBA& colour) {
    const brio::Image image = brio::test::makeImage(size, size, [&colour](int, int) { return colour; });
    // Each call overwrites the same picture.png. That works because the bytes are read back before
    // returning, so no caller depends on the file afterwards.
    const std::string path = m_dir.file("picture.png");
    EXPECT_TRUE(image.saveToFile(path));
    return kri_test::readFile(path);
  }

  // Base64 of a zlib stream of bytes.
  static std::string zlibBase64(const std::string& bytes) {
    // compressBound gives the worst-case packed size, so compress2 cannot run out of room even
    // when the bytes, such as those of a PNG, hardly shrink.
    std::vector<unsigned char> packed(compressBound(uLong(bytes.size())));
    // In and out: compress2 reads the buffer's capacity from it and leaves the length of the
    // stream in it.
    uLongf size = packed.size();
    EXPECT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9),
              Z_OK);
    // Only the first size bytes are encoded; the buffer is usually longer than the stream, and its
    // tail would otherwise end up in the text.
    return brio::base64::encode(packed.data(), size);
  }

  // A particle property-list file under the resource root with an embedded texture named textureName.
  void writeParticleFile(const std::string& relative, const std::string& textureName, const std::string& imageData) {
    // The count of 12 is what the particle-file test expects back from the node, so the two must
    // change together.
    brio::ValueMap map;
    map["maxParticles"] = brio::Value(12);
    map["emitterType"] = brio::Value(0);
    map["particleLifespan"] = brio::Value(1.f);
    map["textureFileName"] = brio::Value(textureName);
    map["textureImageData"] = brio::Value(imageData);
    m_dir.write(relative, brio::plist::writeValueMap(map));
  }

  // A deque, because adding at the end leaves references to earlier documents valid; a vector
  // would move them when it grows.
  std::deque<rapidjson::Document> m_docs;
};

// A preset made with its own count (0), checked for its number, count and duration.
ParticleNode* presetOf(Example example, int count, float duration) {
  ParticleNode* node = ParticleNode::create(example, 0);
  EXPECT_NE(node, nullptr);
  // The expectation above records the failure but does not stop the test, so this return avoids a
  // null dereference and leaves it to the caller's ASSERT_NE to end the test.
  if (node == nullptr) return nullptr;
  EXPECT_EQ(node->getExample(), int(example));
  EXPECT_EQ(node->getTotalParticles(), count);
  EXPECT_FLOAT_EQ(node->getDuration(), duration);
  return node;
}

// --- Presets ------------------------------------------------------------------------------------------------------

TEST_F(ParticleNodeTest, DirectPresetsTakeTheirCountsTimesAndPlaces) {
  // The window size is read at run time, so the expected places follow the screen the fixture sets
  // up instead of fixed numbers.
  const float w = brio::Director::getInstance().getWinSize().width;
  const float h = brio::Director::getInstance().getWinSize().height;
  // The expected rate is count / life for all rows but three: Galaxy gives 200 / 4 = 50, for
  // example. Explosion divides by its duration instead, 700 / 0.1 = 7000, and Snow and Rain have
  // rates of their own, 10 and 20, far below what their counts and lives would give.
  const struct {
    Example example;
    int count;
    float duration, life, startSize, rate;
    brio::Vec2 position;
    bool additive;
  } cases[] = {
      {Example::Fire, 250, -1.f, 3.f, 54.f, 250 / 3.f, {w / 2, 60}, true},
      {Example::Fireworks, 1500, -1.f, 3.5f, 8.f, 1500 / 3.5f, {w / 2, h / 2}, false},
      {Example::Sun, 350, -1.f, 1.f, 30.f, 350.f, {w / 2, h / 2}, true},
      {Example::Galaxy, 200, -1.f, 4.f, 37.f, 50.f, {w / 2, h / 2}, true},
      {Example::Flower, 250, -1.f, 4.f, 30.f, 62.5f, {w / 2, h / 2}, true},
      {Example::Meteor, 150, -1.f, 2.f, 60.f, 75.f, {w / 2, h / 2}, true},
      {Example::Spiral, 500, -1.f, 12.f, 20.f, 500 / 12.f, {w / 2, h / 2}, false},
      {Example::Explosion, 700, 0.1f, 5.f, 15.f, 7000.f, {w / 2, h / 2}, false},
      {Example::Smoke, 200, -1.f, 4.f, 60.f, 50.f, {w / 2, 0}, false},
      {Example::Snow, 700, -1.f, 45.f, 10.f, 10.f, {w / 2, h + 10}, false},
      {Example::Rain, 1000, -1.f, 4.5f, 4.f, 20.f, {w / 2, h}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.example));
    const ParticleNode* node = presetOf(c.example, c.count, c.duration);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getLife(), c.life);
    EXPECT_FLOAT_EQ(node->getStartSize(), c.startSize);
    // An absolute tolerance, since rates such as 1500 / 3.5 are not exact in floating point and
    // may be rounded differently on each side.
    EXPECT_NEAR(node->getEmissionRate(), c.rate, 1e-3f);
    EXPECT_EQ(node->getPosition(), c.position);
    EXPECT_EQ(node->isBlendAdditive(), c.additive);
    EXPECT_EQ(node->getEmitterMode(), ParticleSystem::Mode::Gravity);
    // These presets all share the one fire texture, compared by pointer.
    EXPECT_EQ(node->getTexture(), ParticleNode::getFireTexture());
  }
}

TEST_F(ParticleNodeTest, MapPresetsTakeTheirCountsLivesSizesAndBlending) {
  constexpr ParticleSystem::Mode kGravity = ParticleSystem::Mode::Gravity;
  constexpr ParticleSystem::Mode kRadius = ParticleSystem::Mode::Radius;
  const struct {
    Example example;
    int count;
    float duration;
    ParticleSystem::Mode mode;
    float life, lifeVar, size, sizeVar;
    // Source factor first, then destination, as raw OpenGL numbers: 1 is GL_ONE, 770 GL_SRC_ALPHA
    // and 771 GL_ONE_MINUS_SRC_ALPHA. The order matters: BallFire's {771, 1} and Upsidedown's {1,
    // 771} are different blends.
    brio::BlendFunc blend;
    // The eight presets share three images, so several rows expect the same cached texture.
    const char* textureKey;
  } cases[] = {
      // clang-format off
      {Example::FiveColor,     30,   -1.f,  kGravity, 0.4f,      0.1f,      9.f,    64.f,   {1, 1},     "__fiveColor.png"},
      {Example::BallFire,      100,  -1.f,  kGravity, 1.8f,      0.f,       30.f,   5.f,    {771, 1},   "__ballFire.png"},
      {Example::Upsidedown,    300,  -1.f,  kGravity, 3.f,       9.f,       0.f,    62.f,   {1, 771},   "__fiveColor.png"},
      {Example::ExplodingRing, 809,  0.01f, kGravity, 0.f,       1.1184f,   34.11f, 38.32f, {770, 1},   "__ballFire.png"},
      {Example::BurstPipe,     1000, -1.f,  kGravity, 0.46f,     0.59f,     0.f,    18.95f, {770, 1},   "__burstPipe.png"},
      {Example::Phoenix,       285,  -1.f,  kRadius,  0.f,       2.f,       3.f,    24.f,   {770, 1},   "__ballFire.png"},
      {Example::Tetris,        25,   -1.f,  kGravity, 4.566715f, 5.835128f, 44.f,   0.f,    {770, 771}, "__fiveColor.png"},
      {Example::LavaFlow,      861,  -1.f,  kGravity, 0.4605f,   0.8553f,   45.05f, 29.05f, {770, 1},   "__ballFire.png"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.example));
    const ParticleNode* node = presetOf(c.example, c.count, c.duration);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getEmitterMode(), c.mode);
    EXPECT_FLOAT_EQ(node->getLife(), c.life);
    EXPECT_FLOAT_EQ(node->getLifeVar(), c.lifeVar);
    EXPECT_FLOAT_EQ(node->getStartSize(), c.size);
    EXPECT_FLOAT_EQ(node->getStartSizeVar(), c.sizeVar);
    EXPECT_EQ(node->getBlendFunc().src, c.blend.src);
    EXPECT_EQ(node->getBlendFunc().dst, c.blend.dst);
    // Checked before the comparison below, because the cache answers null for an unknown key and
    // two nulls would compare equal.
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture(), brio::TextureCache::getInstance().getTextureForKey(c.textureKey));
    // Zero asks for the preset's own count, as in presetOf; any other accepted count, here 7,
    // replaces the one in the table.
    EXPECT_EQ(ParticleNode::create(c.example, 7)->getTotalParticles(), 7) << "a count given wins";
  }
}

TEST_F(ParticleNodeTest, NoneAndEmptyNodesAndNumbersOutsideThePresets) {
  ParticleNode* none = ParticleNode::create(Example::None, 0);
  ASSERT_NE(none, nullptr);
  // None also has a count of its own, 150, used when 0 is given, but unlike the other presets it
  // has no texture.
  EXPECT_EQ(none->getTotalParticles(), 150);
  EXPECT_EQ(none->getTexture(), nullptr);
  EXPECT_EQ(ParticleNode::create(Example::None, 40)->getTotalParticles(), 40);
  // The overload that takes only a count. Its node reports example 0, as a node loaded from a
  // particle file does.
  ParticleNode* empty = ParticleNode::create(64);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getTotalParticles(), 64);
  EXPECT_EQ(empty->getExample(), 0);
  // 20 lies past the presets. The count of 0 is fine for every real preset, so the number alone
  // causes the refusal.
  EXPECT_EQ(ParticleNode::create(Example(20), 0), nullptr);
  // A preset whose particle system refuses its count is no node, rather than one that was never set up.
  const kri_test::LogCapture log;
  // One more than the limit is the smallest refused count. It is tried on a direct preset, a map
  // preset and an empty node, since each sets up its particle system by a different call and each
  // has to pass the refusal on as null.
  EXPECT_EQ(ParticleNode::create(Example::Fire, ParticleSystem::kMaxParticles + 1), nullptr);
  EXPECT_EQ(ParticleNode::create(Example::Tetris, ParticleSystem::kMaxParticles + 1), nullptr);
  EXPECT_EQ(ParticleNode::create(ParticleSystem::kMaxParticles + 1), nullptr);
  EXPECT_EQ(ParticleNode::create(Example(-1), 0), nullptr);
  // The texture lookup also answers null, rather than some default image, for a number without a
  // picture.
  EXPECT_EQ(ParticleNode::getExampleTexture(Example::None), nullptr);
  EXPECT_EQ(ParticleNode::getExampleTexture(Example(20)), nullptr);
}

// --- Value maps ---------------------------------------------------------------------------------------------------

// Every key of a gravity-mode map, with the values the layouts hold: texts.
const char* kGravityMap = R"({
  "1": "4", "2": "fx/spark.plist", "5": "80.5", "6": "12", "8": "771", "9": "770", "10": "2.5", "11": "0",
  "12": "10", "13": "20", "14": "30", "15": "40", "16": "1", "17": "2", "18": "3", "19": "4",
  "20": "6", "21": "1.5", "22": "3", "23": "-40", "24": "120", "29": "1.25", "30": "0.5", "31": "7", "32": "-8",
  "35": "90", "36": "9", "37": "45", "38": "4.5", "39": "11", "40": "12", "41": "100", "42": "60",
  "43": "150", "44": "15", "45": "255", "46": "128", "47": "64", "48": "32", "49": "5", "50": "6", "51": "7",
  "52": "8", "53": "24", "54": "2", "55": "13", "56": "-14", "57": "48",
  "25": "99", "26": "99", "27": "99", "28": "99", "33": "99", "34": "99"
})";

TEST_F(ParticleNodeTest, ValueMapSetsEveryParameterOfItsMode) {
  ParticleNode* node = fromJson(kGravityMap);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getExample(), 4);
  EXPECT_EQ(node->getPlistFileName(), "fx/spark.plist");
  EXPECT_EQ(node->getTotalParticles(), 120);
  EXPECT_FLOAT_EQ(node->getAngle(), 80.5f);
  EXPECT_FLOAT_EQ(node->getAngleVar(), 12.f);
  // The destination has the lower key: key 8 holds 771 and key 9 holds 770. Reading them in
  // source, destination order would swap the blend.
  EXPECT_EQ(node->getBlendFunc().src, unsigned(GL_SRC_ALPHA));
  EXPECT_EQ(node->getBlendFunc().dst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
  EXPECT_FLOAT_EQ(node->getDuration(), 2.5f);
  // Components by key: alpha, blue, green, red.
  const struct {
    // The keys of a colour run against the order of its fields. For the start colour, keys 45 to
    // 48 hold 255, 128, 64 and 32, which are alpha, blue, green and red, so the expected row reads
    // 32, 64, 128, 255.
    brio::Color4F actual;
    float r, g, b, a;
  } colours[] = {{node->getStartColor(), 32, 64, 128, 255},
                 {node->getStartColorVar(), 8, 7, 6, 5},
                 {node->getEndColor(), 40, 30, 20, 10},
                 {node->getEndColorVar(), 4, 3, 2, 1}};
  for (const auto& c : colours) {
    // The map holds components as 0 to 255 and the node as fractions, so 32 becomes 32 / 255. The
    // four components differ within each colour, so any two swapped keys would be caught.
    EXPECT_FLOAT_EQ(c.actual.r, c.r / 255.f);
    EXPECT_FLOAT_EQ(c.actual.g, c.g / 255.f);
    EXPECT_FLOAT_EQ(c.actual.b, c.b / 255.f);
    EXPECT_FLOAT_EQ(c.actual.a, c.a / 255.f);
  }
  EXPECT_FLOAT_EQ(node->getStartSize(), 24.f);
  EXPECT_FLOAT_EQ(node->getStartSizeVar(), 2.f);
  EXPECT_FLOAT_EQ(node->getEndSize(), 6.f);
  EXPECT_FLOAT_EQ(node->getEndSizeVar(), 1.5f);
  EXPECT_EQ(node->getPosition(), brio::Vec2(100, 60)) << "source-position-compatible: the node moves";
  EXPECT_EQ(node->getSourcePosition(), brio::Vec2(0, 0));
  EXPECT_EQ(node->getPosVar(), brio::Vec2(11, 12));
  // End spin has the lower keys: 35 and 36 give 90 and 9 for the end, 37 and 38 give 45 and 4.5
  // for the start.
  EXPECT_FLOAT_EQ(node->getStartSpin(), 45.f);
  EXPECT_FLOAT_EQ(node->getStartSpinVar(), 4.5f);
  EXPECT_FLOAT_EQ(node->getEndSpin(), 90.f);
  EXPECT_FLOAT_EQ(node->getEndSpinVar(), 9.f);
  EXPECT_EQ(node->getEmitterMode(), ParticleSystem::Mode::Gravity);
  EXPECT_EQ(node->getGravity(), brio::Vec2(3, -40));
  EXPECT_FLOAT_EQ(node->getSpeed(), 150.f);
  EXPECT_FLOAT_EQ(node->getSpeedVar(), 15.f);
  // For both accelerations the variance comes first: key 31 gives the radial variance 7 and key 32
  // the acceleration -8; keys 55 and 56 do the same for the tangential pair. Speed is the other
  // way round, with the value in 43 and the variance in 44.
  EXPECT_FLOAT_EQ(node->getRadialAccel(), -8.f);
  EXPECT_FLOAT_EQ(node->getRadialAccelVar(), 7.f);
  EXPECT_FLOAT_EQ(node->getTangentialAccel(), -14.f);
  EXPECT_FLOAT_EQ(node->getTangentialAccelVar(), 13.f);
  EXPECT_FALSE(node->getRotationIsDir());
  // All the radius keys hold 99 in this map, so a key read in the wrong mode would show up as 99
  // instead of 0.
  EXPECT_FLOAT_EQ(node->getStartRadius(), 0.f) << "radius keys are not read in gravity mode";
  EXPECT_FLOAT_EQ(node->getLife(), 1.25f);
  EXPECT_FLOAT_EQ(node->getLifeVar(), 0.5f);
  EXPECT_FLOAT_EQ(node->getEmissionRate(), 48.f);
  EXPECT_FALSE(node->isOpacityModifyRGB());
  EXPECT_EQ(node->getYCoordFlipped(), 1);
}

TEST_F(ParticleNodeTest, RadiusModeIgnoresGravityKeysAndExportsNone) {
  // The second line of the map fills the gravity-mode keys with non-zero values, so the zeros
  // expected below can only come from ignoring them.
  const ParticleNode* node = fromJson(
      R"({"11": "1", "24": "30", "25": "50", "26": "5", "27": "10", "28": "2", "33": "180", "34": "18",
          "22": "7", "23": "8", "43": "99", "44": "9", "31": "1", "32": "2", "55": "3", "56": "4"})");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getEmitterMode(), ParticleSystem::Mode::Radius);
  EXPECT_FLOAT_EQ(node->getStartRadius(), 50.f);
  EXPECT_FLOAT_EQ(node->getStartRadiusVar(), 5.f);
  EXPECT_FLOAT_EQ(node->getEndRadius(), 10.f);
  EXPECT_FLOAT_EQ(node->getEndRadiusVar(), 2.f);
  EXPECT_FLOAT_EQ(node->getRotatePerSecond(), 180.f);
  EXPECT_FLOAT_EQ(node->getRotatePerSecondVar(), 18.f);
  EXPECT_EQ(node->getGravity(), brio::Vec2(0, 0));
  EXPECT_FLOAT_EQ(node->getSpeed(), 0.f);
  brio::ValueMap exported;
  node->exportToValueMap(exported);
  // The input had all eight of these keys, so finding one in the export would mean it had been
  // carried over from the source map.
  for (const char* key : {"22", "23", "31", "32", "43", "44", "55", "56"}) EXPECT_EQ(exported.count(key), 0u) << key;
  EXPECT_EQ(exported.at("11").asString(), "1");
  // Measures are written with two decimals, so "50" comes back as "50.00", while whole-number
  // settings such as the mode stay plain, as "1" above.
  EXPECT_EQ(exported.at("25").asString(), "50.00");
}

TEST_F(ParticleNodeTest, AnEmitterModeOtherThanGravityOrRadiusMakesNoNode) {
  const kri_test::LogCapture log;
  // The count of 10 is valid, which leaves the mode as the only reason for the refusal.
  EXPECT_EQ(fromJson(R"({"11": "2", "24": "10"})"), nullptr);
  EXPECT_EQ(log.count({"ParticleNode", "emitter mode 2"}), 1);
}

TEST_F(ParticleNodeTest, ExportWritesTextsAndLeavesOutZerosAndTheTextureChoice) {
  // Keys 0, 3 and 4 choose the texture and must not come back. Key 0 points at a.plist, which this
  // test does not write; that costs the node its texture but not its creation. The remaining
  // values probe the formatting.
  ParticleNode* node = fromJson(
      R"({"0": "1", "3": "0", "4": "x.png", "24": "10", "57": "12.345", "5": "-0.004", "45": "255", "46": "128",
          "10": "-1", "20": "-1", "8": "1", "9": "770", "2": "a.plist", "1": "3"})");
  ASSERT_NE(node, nullptr);
  // The stale entry is missing from the expected map, so the export has to empty the target first
  // and not just add to it.
  brio::ValueMap exported{{"stale", brio::Value("gone")}};
  // Whether a value is left out is decided before rounding: -0.004 is not zero, so key 5 is
  // written although it prints as "-0.00". 12.345 is stored as a float slightly above that value
  // and therefore prints as "12.35".
  node->exportToValueMap(exported);
  // The whole map, as texts: a changed format would make saved layouts read differently.
  const std::map<std::string, std::string> expected = {
      {"1", "3"},      {"2", "a.plist"}, {"5", "-0.00"}, {"8", "1"},    {"9", "770"},    {"10", "-1.00"},
      {"20", "-1.00"}, {"24", "10"},     {"45", "255"},  {"46", "128"}, {"57", "12.35"},
  };
  std::map<std::string, std::string> actual;
  // Every entry is copied, unexpected ones included, so the comparison below checks the exact set
  // of keys as well as their texts.
  for (const auto& entry : exported) {
    EXPECT_EQ(entry.second.getType(), brio::Value::Type::String) << entry.first;
    actual[entry.first] = entry.second.asString();
  }
  EXPECT_EQ(actual, expected);
}

TEST_F(ParticleNodeTest, ColourFarOutOfRangeSaturatesOnExport) {
  // Red (key 48) and green (key 47) lie beyond the int range on either side. Converting such a
  // float straight to int is undefined in C++, so the export has to clamp to the largest and
  // smallest int.
  ParticleNode* node = fromJson(R"({"24": "1", "48": "99999999999", "47": "-99999999999"})");
  ASSERT_NE(node, nullptr);
  brio::ValueMap exported;
  node->exportToValueMap(exported);
  EXPECT_EQ(exported.at("48").asString(), "2147483647");
  EXPECT_EQ(exported.at("47").asString(), "-2147483648");
}

// Reads a map, exports it, reads the export and compares the two nodes' parameters.
void expectSameParameters(const ParticleNode& a, const ParticleNode& b) {
  // Half of the last exported digit, the most that rounding to two decimals can change: 50.126 is
  // written as "50.13", a difference of 0.004.
  const auto near = [](float x, float y) { return std::abs(x - y) <= 0.005f; };
  const auto nearColour = [](const brio::Color4F& x, const brio::Color4F& y) {
    // Colours go through whole steps of 1 / 255, so one step of difference is allowed, with a
    // little extra for float rounding.
    const float step = 1.f / 255.f + 1e-6f;
    return std::abs(x.r - y.r) <= step && std::abs(x.g - y.g) <= step && std::abs(x.b - y.b) <= step &&
           std::abs(x.a - y.a) <= step;
  };
  // Positions are left to the caller, because a source position does not come back as a source
  // position and the two nodes differ there by design.
  EXPECT_EQ(a.getTotalParticles(), b.getTotalParticles());
  EXPECT_EQ(a.getEmitterMode(), b.getEmitterMode());
  EXPECT_EQ(a.getBlendFunc().src, b.getBlendFunc().src);
  EXPECT_EQ(a.getBlendFunc().dst, b.getBlendFunc().dst);
  EXPECT_EQ(a.getExample(), b.getExample());
  EXPECT_EQ(a.getPlistFileName(), b.getPlistFileName());
  const float floats[][2] = {
      {a.getAngle(), b.getAngle()},
      {a.getAngleVar(), b.getAngleVar()},
      {a.getDuration(), b.getDuration()},
      {a.getStartSize(), b.getStartSize()},
      {a.getStartSizeVar(), b.getStartSizeVar()},
      {a.getEndSize(), b.getEndSize()},
      {a.getEndSizeVar(), b.getEndSizeVar()},
      {a.getStartSpin(), b.getStartSpin()},
      {a.getStartSpinVar(), b.getStartSpinVar()},
      {a.getEndSpin(), b.getEndSpin()},
      {a.getEndSpinVar(), b.getEndSpinVar()},
      {a.getLife(), b.getLife()},
      {a.getLifeVar(), b.getLifeVar()},
      {a.getEmissionRate(), b.getEmissionRate()},
      {a.getPosVar().x, b.getPosVar().x},
      {a.getPosVar().y, b.getPosVar().y},
      {a.getGravity().x, b.getGravity().x},
      {a.getGravity().y, b.getGravity().y},
      {a.getSpeed(), b.getSpeed()},
      {a.getSpeedVar(), b.getSpeedVar()},
      {a.getRadialAccel(), b.getRadialAccel()},
      {a.getRadialAccelVar(), b.getRadialAccelVar()},
      {a.getTangentialAccel(), b.getTangentialAccel()},
      {a.getTangentialAccelVar(), b.getTangentialAccelVar()},
      {a.getStartRadius(), b.getStartRadius()},
      {a.getStartRadiusVar(), b.getStartRadiusVar()},
      {a.getEndRadius(), b.getEndRadius()},
      {a.getEndRadiusVar(), b.getEndRadiusVar()},
      {a.getRotatePerSecond(), b.getRotatePerSecond()},
      {a.getRotatePerSecondVar(), b.getRotatePerSecondVar()},
  };
  // The index in the message counts the rows of the table from 0, so "parameter 11" is the life. A
  // new row in the middle shifts the numbers after it.
  for (std::size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i) {
    EXPECT_TRUE(near(floats[i][0], floats[i][1]))
        << "parameter " << i << ": " << floats[i][0] << " vs " << floats[i][1];
  }
  EXPECT_TRUE(nearColour(a.getStartColor(), b.getStartColor()));
  EXPECT_TRUE(nearColour(a.getStartColorVar(), b.getStartColorVar()));
  EXPECT_TRUE(nearColour(a.getEndColor(), b.getEndColor()));
  EXPECT_TRUE(nearColour(a.getEndColorVar(), b.getEndColorVar()));
}

TEST_F(ParticleNodeTest, ExportedMapsReadBackToTheSameNodeWithoutATexture) {
  // 50.126 and 2.333 have more decimals than the export keeps, so this map also tests the loss
  // from rounding. Key 3 gives the original a texture that the export leaves out.
  const char* radiusMap =
      R"({"11": "1", "24": "30", "25": "50.126", "26": "5", "27": "10", "28": "2", "33": "180", "34": "18",
          "45": "200", "46": "100", "47": "50", "48": "25", "29": "2.333", "57": "15", "10": "-1", "3": "13"})";
  for (const char* json : {kGravityMap, radiusMap}) {
    ParticleNode* original = fromJson(json);
    ASSERT_NE(original, nullptr);
    // Must come before the next call. While compatibility is on, setting a source position moves
    // the node itself, and the source position would stay at zero.
    original->setSourcePositionCompatible(false);
    // Both numbers survive two decimals unchanged, so the position can be compared exactly at the
    // end. They also differ from the (100, 60) of the gravity map, which shows that the export
    // writes the source position and not the node's old place.
    original->setSourcePosition(brio::Vec2(3.25f, -7.5f));
    // The export fills the map inside this Value, which is then wrapped directly; the copy is thus
    // read from a Value and not from a JSON document like the original.
    brio::Value exported{brio::ValueMap()};
    original->exportToValueMap(exported.asValueMap());
    ParticleNode* copy = ParticleNode::create(VerinValueMap(exported));
    ASSERT_NE(copy, nullptr) << "an exported map names no texture: no texture, not a failed create";
    EXPECT_EQ(copy->getTexture(), nullptr);
    expectSameParameters(*original, *copy);
    EXPECT_EQ(copy->getPosition(), brio::Vec2(3.25f, -7.5f)) << "the source position comes back as the position";
  }
}

// --- Textures of a value map --------------------------------------------------------------------------------------

TEST_F(ParticleNodeTest, BuiltInTextureByNumberOrNoneForAnUnknownNumber) {
  // All three texture choices are set at once and the built-in number in key 3 wins. Had
  // missing.png been tried, there would be no node at all.
  ParticleNode* ball = fromJson(R"({"24": "5", "3": "13", "0": "1", "4": "missing.png"})");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->getTexture(), brio::TextureCache::getInstance().getTextureForKey("__ballFire.png"));
  ParticleNode* unknown = fromJson(R"({"24": "5", "3": "42", "4": "missing.png"})");
  ASSERT_NE(unknown, nullptr) << "key 3 wins over the texture file";
  EXPECT_EQ(unknown->getTexture(), nullptr);
}

TEST_F(ParticleNodeTest, TextureFileMustLoad) {
  m_dir.write("img/spark.png", pngOf(4, kri_test::RGBA{0, 255, 0, 255}));
  ParticleNode* node = fromJson(R"({"24": "5", "4": "img/spark.png"})");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->getTexture(), nullptr);
  // The cache key is the path exactly as the map gives it, relative to the resource root.
  EXPECT_EQ(node->getTexture(), brio::TextureCache::getInstance().getTextureForKey("img/spark.png"));
  const kri_test::LogCapture log;
  // A named picture that cannot be loaded fails the whole node, unlike an embedded image that
  // cannot be read, which only leaves the node without a texture.
  EXPECT_EQ(fromJson(R"({"24": "5", "4": "img/missing.png"})"), nullptr);
  // The clearing also covers textures loaded from picture files, not just built-in and embedded
  // ones.
  ParticleNode::clearAllKeysTexture();
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("img/spark.png"), nullptr);
}

TEST_F(ParticleNodeTest, EmbeddedImageOfTheParticleFileIsSharedByNodesNamingIt) {
  writeParticleFile("fx/spark.plist", "spark.png", zlibBase64(pngOf(4, kri_test::RGBA{255, 0, 0, 255})));
  const std::string map = R"({"24": "5", "0": "1", "2": "fx/spark.plist"})";
  ParticleNode* first = fromJson(map);
  ParticleNode* second = fromJson(map);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The key is the full path of the particle file with the texture name appended and no separator,
  // so it ends in "fx/spark.plistspark.png". Names that are equal in two particle files therefore
  // do not collide.
  const std::string key = m_dir.file("fx/spark.plist") + "spark.png";
  ASSERT_NE(first->getTexture(), nullptr);
  EXPECT_EQ(first->getTexture(), brio::TextureCache::getInstance().getTextureForKey(key));
  EXPECT_EQ(second->getTexture(), first->getTexture());

  const kri_test::LogCapture log;
  writeParticleFile("fx/broken.plist", "broken.png", "not base64!");
  // One file exists but its image data cannot be decoded, the other does not exist; both are
  // treated alike, with one logged line each, hence the 2 below.
  for (const char* file : {"fx/broken.plist", "fx/missing.plist"}) {
    ParticleNode* node = fromJson(std::string(R"({"24": "5", "0": "1", "2": ")") + file + "\"}");
    ASSERT_NE(node, nullptr) << file << ": made without a texture";
    EXPECT_EQ(node->getTexture(), nullptr);
  }
  EXPECT_EQ(log.count({"ParticleNode", "no texture"}), 2);
}

TEST_F(ParticleNodeTest, TexturesFromTextAreCachedByKeyAndClearedTogether) {
  const std::string text = zlibBase64(pngOf(2, kri_test::RGBA{0, 0, 255, 255}));
  brio::Texture2D* made = ParticleNode::createTextureWithString("blue-key", text);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getPixelsWide(), 2);
  // Empty text alone would give null, as the next line shows, so this answer can only come from
  // the cache.
  EXPECT_EQ(ParticleNode::createTextureWithString("blue-key", ""), made) << "a cached key answers before the text";
  // The three failing calls share one key on purpose: had a failed call cached anything under it,
  // the next one would return that instead of null.
  EXPECT_EQ(ParticleNode::createTextureWithString("other", ""), nullptr);
  EXPECT_EQ(ParticleNode::createTextureWithString("other", "@@@@"), nullptr);
  // This text is valid base64, so the failure comes after decoding, when the bytes turn out to be
  // neither a zlib stream nor a picture.
  EXPECT_EQ(ParticleNode::createTextureWithString("other", brio::base64::encode("not compressed, not a picture")),
            nullptr);
  // Loads a built-in texture first, so that the clearing has both kinds to drop.
  ASSERT_NE(ParticleNode::getFireTexture(), nullptr);
  ParticleNode::clearAllKeysTexture();
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("blue-key"), nullptr);
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("/__firePngData"), nullptr);
}

// --- Built-in images ------------------------------------------------------------------------------------------------

TEST_F(ParticleNodeTest, BuiltInImagesHaveTheirSizes) {
  const struct {
    Example example;
    const char* key;
    int size;
  } cases[] = {{Example::Fire, "/__firePngData", 32},
               {Example::FiveColor, "__fiveColor.png", 31},
               {Example::BallFire, "__ballFire.png", 64},
               {Example::BurstPipe, "__burstPipe.png", 64}};
  for (const auto& c : cases) {
    // Called before the cache lookup below, because asking for the texture is what puts it under
    // its key.
    brio::Texture2D* texture = ParticleNode::getExampleTexture(c.example);
    ASSERT_NE(texture, nullptr) << c.key;
    EXPECT_EQ(texture, brio::TextureCache::getInstance().getTextureForKey(c.key));
    EXPECT_EQ(texture->getPixelsWide(), c.size) << c.key;
    EXPECT_EQ(texture->getPixelsHigh(), c.size) << c.key;
  }
}

// --- Particle files -----------------------------------------------------------------------------------------------

TEST_F(ParticleNodeTest, ParticleFileLoadsWithItsTextureUnderTheFilesFolder) {
  writeParticleFile("fx/ring.plist", "ring.png", zlibBase64(pngOf(4, kri_test::RGBA{255, 255, 0, 255})));
  ParticleNode* node = ParticleNode::create(std::string("fx/ring.plist"));
  ASSERT_NE(node, nullptr);
  // The node keeps two names: the one it was asked for and the full path that was found.
  EXPECT_EQ(node->getPlistFileName(), "fx/ring.plist");
  EXPECT_EQ(node->getPlistFile(), m_dir.file("fx/ring.plist"));
  EXPECT_EQ(node->getTotalParticles(), 12);
  EXPECT_EQ(node->getExample(), 0);
  ASSERT_NE(node->getTexture(), nullptr);
  // Here the key is the particle file's folder plus the texture name, "fx/" and "ring.png". The
  // value-map path uses the full file path instead, so the same file loaded both ways has two
  // cache entries.
  EXPECT_EQ(node->getTexture(), brio::TextureCache::getInstance().getTextureForKey("fx/ring.png"));
  ParticleNode::clearAllKeysTexture();
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey("fx/ring.png"), nullptr);
}

TEST_F(ParticleNodeTest, MissingOrMalformedParticleFileGivesNoNodeAndALine) {
  m_dir.write("fx/garbage.plist", "<plist><dict><key>maxParticles");
  // Well formed but with a count of 0, so parsing succeeds and the refusal comes from the particle
  // system's setup.
  m_dir.write("fx/zero.plist", brio::plist::writeValueMap({{"maxParticles", brio::Value(0)}}));
  const kri_test::LogCapture log;
  for (const char* file : {"fx/none.plist", "fx/garbage.plist", "fx/zero.plist"}) {
    EXPECT_EQ(ParticleNode::create(std::string(file)), nullptr) << file;
  }
  // Three files fail, yet only two lines speak of the particle file; the total below shows that
  // the third failure is logged too, in other words.
  EXPECT_EQ(log.count({"ParticleNode", "particle file"}), 2);
  EXPECT_GE(log.size(), 3u);
}

}  // namespace

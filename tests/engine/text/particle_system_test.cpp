// Particle systems: maps and files in the particle property-list format, embedded textures, emission and life,
// movement in both emitter modes, position types, and what reaches the frame buffer.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base64.h"
#include "engine/core/file_utils.h"
#include "engine/render/particle_system_quad.h"
#include "support/log_capture.h"
#include "text_fixture.h"

namespace brio::test {
namespace {

// Step for tests that call update() themselves instead of drawing frames. The loop counts below
// are read through it: 15 steps are 0.25 s, 30 are 0.5 s and 60 are one second.
constexpr float kFrame = 1.f / 60.f;

// A gravity-mode map: white squares of size 4 leaving straight up at 60 points a second, living one second.
ValueMap fountainMap(int maxParticles = 50) {
  // Working base map that tests copy and then override key by key. Capacity over life sets the
  // emission rate, so the default of 50 particles living 1 s emits 50 a second, and changing
  // either key changes the rate too.
  ValueMap map;
  map["maxParticles"] = Value(maxParticles);
  map["emitterType"] = Value(0);
  // -1 is read as kDurationInfinity: emission goes on until stopSystem(). Tests about finishing
  // set a real duration.
  map["duration"] = Value(-1.f);
  map["angle"] = Value(90.f);
  map["speed"] = Value(60.f);
  map["particleLifespan"] = Value(1.f);
  map["startParticleSize"] = Value(4.f);
  // A negative finish size is a marker, not a size: particles keep their start size of 4. The ink
  // bounds in the tests count on this.
  map["finishParticleSize"] = Value(-1.f);
  // Start and finish colours are both opaque white, so particles neither fade nor tint a texture,
  // and a red picture can be looked for as plain red.
  for (const char* c : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                        "finishColorGreen", "finishColorBlue", "finishColorAlpha"}) {
    map[c] = Value(1.f);
  }
  map["blendFuncSource"] = Value(int(GL_ONE));
  map["blendFuncDestination"] = Value(int(GL_ONE_MINUS_SRC_ALPHA));
  return map;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
  // The named local keeps the buffer alive while both pointers into it are read; calling
  // getBytes() on two separate temporaries would give a range across different buffers.
  const Data data = FileUtils::getInstance().getDataFromFile(path);
  return std::vector<unsigned char>(data.getBytes(), data.getBytes() + data.getSize());
}

// zlib (windowBits 15) or gzip (windowBits 31) stream of bytes.
std::vector<unsigned char> deflateBytes(const std::vector<unsigned char>& bytes, int windowBits) {
  // Zeroed members leave zlib's allocator callbacks null, which makes it use its own. This has to
  // be in place before deflateInit2.
  z_stream stream{};
  // 31 is 15 + 16: the same 32 KB window, with the added 16 asking zlib for a gzip wrapper instead
  // of the zlib one.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream and gives the worst-case size. With that much room a
  // single Z_FINISH call reaches Z_STREAM_END; with too little, deflate would stop early and want
  // another call.
  std::vector<unsigned char> out(deflateBound(&stream, uLong(bytes.size())) + 32);
  stream.next_in = const_cast<unsigned char*>(bytes.data());
  stream.avail_in = uInt(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Cuts the worst-case buffer to the bytes really written, so no trailing zeros end up in the
  // payload.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Adds a temporary directory and helpers for pictures and seeded systems to the text fixture.
// Tests either draw through frames(), when ink or scene changes matter, or step a system with
// update(), when particle counts are enough.
class ParticleSystemTest : public TextRenderTest {
 protected:
  void TearDown() override {
    // FileUtils is a shared instance that outlives the test, so entries it cached for this test's
    // temporary files are dropped before the next test runs.
    FileUtils::getInstance().purgeCachedEntries();
    TextRenderTest::TearDown();
  }

  // PNG bytes of a size x size picture in one colour.
  std::vector<unsigned char> pngBytes(int size, const RGBA& color) {
    // The picture takes a detour through a file to get encoded bytes. Calls in the same test
    // overwrite the same file, which is fine because the bytes are read back before returning.
    const Image image = makeImage(size, size, [&](int, int) { return color; });
    const std::string path = m_temp.file("picture.png");
    EXPECT_TRUE(image.saveToFile(path));
    return fileBytes(path);
  }

  // TIFF bytes (four 8-bit samples a pixel, straight alpha) of a size x size picture in one colour.
  std::vector<unsigned char> tiffBytes(int size, const RGBA& color) {
    const std::string path = m_temp.file("picture.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(tiff, nullptr);
    // EXPECT_NE records the failure but carries on, and ASSERT_NE cannot be used in a function
    // that returns a value, so the null handle needs its own exit.
    if (tiff == nullptr) return {};
    // TIFFSetField is variadic, so the compiler does not convert arguments to what the tag
    // expects. The casts spell out the widths: 32 bits for the dimensions, 16 bits for the sample
    // layout.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // RGB accounts for three of the four samples; this tag declares the fourth as alpha that has
    // not been multiplied into the colours. The tag takes a count and a pointer, hence the named
    // variable.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    // One row serves the whole picture, since all pixels are alike. For size 8 it holds 32 bytes.
    std::vector<unsigned char> row(std::size_t(size) * 4);
    for (int x = 0; x < size; ++x) {
      const unsigned char px[4] = {uint8_t(color.r), uint8_t(color.g), uint8_t(color.b), uint8_t(color.a)};
      std::copy(px, px + 4, &row[std::size_t(x) * 4]);
    }
    for (int y = 0; y < size; ++y) TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    // Closing flushes the pixels and writes the directory, so it must come before the file is read
    // back.
    TIFFClose(tiff);
    return fileBytes(path);
  }

  // Seeds the system before it joins the scene, so the first particle already comes from the fixed
  // sequence. The position given here replaces one read from the map. On failure it returns null
  // after recording it, so callers still have to check.
  ParticleSystemQuad* addSystem(const ValueMap& map, const Vec2& position, std::uint32_t seed = 7) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(map);
    EXPECT_NE(system, nullptr);
    if (system == nullptr) return nullptr;
    system->setRandomSeed(seed);
    system->setPosition(position);
    m_scene->addChild(system);
    return system;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  TempDir m_temp;
};

TEST_F(ParticleSystemTest, MapSetsUpEmitterAndRefusesBadOnes) {
  ValueMap map = fountainMap(40);
  // With the capacity of 40, a life of 2 s gives the 20 particles a second expected below.
  map["particleLifespan"] = Value(2.f);
  map["particleLifespanVariance"] = Value(0.5f);
  map["sourcePositionx"] = Value(30.f);
  map["sourcePositiony"] = Value(20.f);
  map["sourcePositionVariancex"] = Value(5.f);
  map["gravityx"] = Value(1.f);
  map["gravityy"] = Value(-9.f);
  map["tangentialAcceleration"] = Value(3.f);
  map["radialAccelVariance"] = Value(2.f);
  map["rotationStart"] = Value(10.f);
  map["rotationEndVariance"] = Value(4.f);
  map["startColorRed"] = Value(0.25f);
  map["finishColorVarianceAlpha"] = Value(0.5f);
  map["positionType"] = Value(2);
  ParticleSystemQuad* system = ParticleSystemQuad::create(map);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getTotalParticles(), 40);
  EXPECT_FLOAT_EQ(system->getEmissionRate(), 20.f) << "capacity over life";
  EXPECT_FLOAT_EQ(system->getDuration(), ParticleSystem::kDurationInfinity);
  EXPECT_EQ(system->getPosition(), Vec2(30.f, 20.f)) << "source position moves the node";
  // The map's position went to the node, so the offset inside the node must stay zero; otherwise
  // it would count twice and particles would start at (60, 40).
  EXPECT_EQ(system->getSourcePosition(), Vec2());
  EXPECT_EQ(system->getPosVar(), Vec2(5.f, 0.f));
  EXPECT_EQ(system->getGravity(), Vec2(1.f, -9.f));
  EXPECT_FLOAT_EQ(system->getTangentialAccel(), 3.f);
  EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 2.f);
  EXPECT_FLOAT_EQ(system->getStartSpin(), 10.f);
  EXPECT_FLOAT_EQ(system->getEndSpinVar(), 4.f);
  EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
  EXPECT_EQ(system->getStartColor(), Color4F(0.25f, 1.f, 1.f, 1.f));
  EXPECT_FLOAT_EQ(system->getEndColorVar().a, 0.5f);
  EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::Grouped);
  EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->getTexture(), nullptr);

  // The same map switched to radius mode. maxRadius becomes the start radius and minRadius the end
  // radius, so these particles would travel inwards from 30 to 5.
  map["emitterType"] = Value(1);
  map["maxRadius"] = Value(30.f);
  map["minRadius"] = Value(5.f);
  map["rotatePerSecond"] = Value(90.f);
  map["rotatePerSecondVariance"] = Value(9.f);
  ParticleSystemQuad* radius = ParticleSystemQuad::create(map);
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->getEmitterMode(), ParticleSystem::Mode::Radius);
  EXPECT_FLOAT_EQ(radius->getStartRadius(), 30.f);
  EXPECT_FLOAT_EQ(radius->getEndRadius(), 5.f);
  EXPECT_FLOAT_EQ(radius->getRotatePerSecondVar(), 9.f);

  // GL_ZERO is 0, so reading absent keys as zero would give two valid but useless factors that
  // blank whatever the particles cover. Absent keys must lead to the default instead.
  ValueMap noBlend = fountainMap();
  noBlend.erase("blendFuncSource");
  noBlend.erase("blendFuncDestination");
  ParticleSystemQuad* defaults = ParticleSystemQuad::create(noBlend);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->getBlendFunc(), BlendFunc::kAlphaPremultiplied) << "absent factors are not read as zero";

  map["emitterType"] = Value(2);
  EXPECT_EQ(ParticleSystemQuad::create(map), nullptr);
  EXPECT_EQ(ParticleSystemQuad::create(ValueMap()), nullptr);
  // Capacity over life would divide by zero here. The system is still created, with a huge finite
  // or infinite rate, and update() has to cope with that rate in a single step.
  ValueMap noLife = fountainMap(10);
  noLife["particleLifespan"] = Value(0.f);
  ParticleSystemQuad* burst = ParticleSystemQuad::create(noLife);
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->getEmissionRate(), 1e30f) << "no life: emit as fast as capacity allows";
  burst->update(kFrame);
  EXPECT_EQ(burst->getParticleCount(), 0) << "particles without life die at once";
}

TEST_F(ParticleSystemTest, HugeCapacitiesAndWordsWhereNumbersBelongAreRefusedWithALogLine) {
  // Each case changes one key of a map that otherwise loads, so a refusal can only come from that
  // key. The logged text doubles as the expected outcome: null means the system must be created.
  struct Case {
    const char* name;
    const char* key;
    Value value;
    const char* logged;  // null: accepted
  };
  // Two billion still fits a 32-bit int, ten billion does not and is passed as a double. The limit
  // has to be checked before narrowing: wrapped to 32 bits, 10000000000 would turn into
  // 1410065408, and the log line would show the wrong number.
  const Case cases[] = {
      {"two billion particles", "maxParticles", Value(2000000000), "\"maxParticles\" 2000000000 is above the limit"},
      {"twenty million particles", "maxParticles", Value(20000000), "\"maxParticles\" 20000000 is above the limit"},
      {"ten billion, past int", "maxParticles", Value(1e10), "\"maxParticles\" 10000000000 is above the limit"},
      {"life in words", "particleLifespan", Value("forever"), "\"particleLifespan\" is not a number (\"forever\")"},
      {"angle in words", "angle", Value("up"), "\"angle\" is not a number (\"up\")"},
      {"emitter type in words", "emitterType", Value("gravity"), "\"emitterType\" is not a number"},
      {"capacity in words", "maxParticles", Value("many"), "\"maxParticles\" is not a number"},
      {"the presets' largest capacity", "maxParticles", Value(1500), nullptr},
      {"the limit", "maxParticles", Value(ParticleSystem::kMaxParticles), nullptr},
      {"life as decimal text", "particleLifespan", Value("2.5"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueMap map = fountainMap();
    map[c.key] = c.value;
    // Made anew for each case and before create(), so the count of 1 covers this case's lines
    // alone.
    const kri_test::LogCapture log;
    ParticleSystemQuad* system = ParticleSystemQuad::create(map);
    EXPECT_EQ(system == nullptr, c.logged != nullptr);
    if (c.logged) {
      EXPECT_EQ(log.count({c.logged}), 1) << (log.lines().empty() ? "no log line" : log.lines()[0]);
    }
  }
  // The loop shows that decimal text is accepted; this shows that it is also parsed, rather than
  // replaced by a default life.
  ValueMap decimalLife = fountainMap(10);
  decimalLife["particleLifespan"] = Value("2.5");
  EXPECT_FLOAT_EQ(ParticleSystemQuad::create(decimalLife)->getLife(), 2.5f);

  const kri_test::LogCapture log;
  // The two entry points treat excess differently: creation refuses one particle above the limit,
  // while setTotalParticles() on an existing system lowers the request to the limit.
  EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(ParticleSystem::kMaxParticles + 1), nullptr);
  EXPECT_EQ(log.count({"at most 100000 are allowed"}), 1);
  ParticleSystemQuad* small = ParticleSystemQuad::createWithTotalParticles(4);
  ASSERT_NE(small, nullptr);
  small->setTotalParticles(2000000000);
  EXPECT_EQ(small->getTotalParticles(), ParticleSystem::kMaxParticles) << "brought into range, not allocated";
}

TEST_F(ParticleSystemTest, FixedSeedDrawsParticlesInTheExpectedArea) {
  ValueMap map = fountainMap(50);
  map["sourcePositionVariancex"] = Value(10.f);
  ParticleSystemQuad* system = addSystem(map, Vec2(64.f, 20.f));
  ASSERT_NE(system, nullptr);
  frames(30);  // half a second: the oldest particles have risen about 30 points
  EXPECT_NEAR(system->getParticleCount(), 25, 2) << "50 a second for half a second";
  const Ink ink = inkEverywhere();
  ASSERT_FALSE(ink.empty());
  // The margin of 3 is half the particle size of 4 plus a pixel for rounding. Sideways, the spread
  // of 10 gives 51 to 77; upwards, 60 points a second for half a second gives 20 + 30 + 3 = 53.
  EXPECT_GE(ink.minX, 64 - 10 - 3);
  EXPECT_LE(ink.maxX, 64 + 10 + 3);
  EXPECT_GE(ink.minY, 20 - 3);
  EXPECT_LE(ink.maxY, 20 + 30 + 3);
  EXPECT_GE(ink.maxY, 20 + 25) << "the oldest particles have risen";
  EXPECT_EQ(m_renderer->drawCallCount(), 1);
  EXPECT_EQ(m_renderer->quadCount(), system->getParticleCount());

  // The same seed gives the same particles.
  ParticleSystemQuad* twin = ParticleSystemQuad::create(map);
  ASSERT_NE(twin, nullptr);
  // The twin is seeded before its first step and never joins the scene. It is stepped until its
  // clock matches, with a small tolerance so that float error does not add a step. Its node sits
  // elsewhere, yet positions agree because they are measured from the emitter.
  twin->setRandomSeed(7);
  while (twin->getElapsed() < system->getElapsed() - 1e-4f) twin->update(kFrame);
  ASSERT_EQ(twin->getParticleCount(), system->getParticleCount());
  for (int i = 0; i < twin->getParticleCount(); ++i) {
    EXPECT_NEAR(twin->getParticle(i).pos.x, system->getParticle(i).pos.x, 1e-3f);
    EXPECT_NEAR(twin->getParticle(i).pos.y, system->getParticle(i).pos.y, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, EmissionFillsCapacityAndLivesEndParticles) {
  ValueMap map = fountainMap(10);
  map["particleLifespan"] = Value(0.5f);  // 20 a second
  ParticleSystemQuad* system = ParticleSystemQuad::create(map);
  ASSERT_NE(system, nullptr);
  system->setRandomSeed(1);
  // 15 steps are 0.25 s, and at 20 a second that makes 5 particles, none old enough to die.
  for (int i = 0; i < 15; ++i) system->update(kFrame);
  EXPECT_NEAR(system->getParticleCount(), 5, 1);
  // Now 1.25 s in, more than two lives. Births and deaths balance at 20 x 0.5 = 10; 9 is allowed
  // because a death and its replacement can fall in different steps.
  for (int i = 0; i < 60; ++i) system->update(kFrame);
  EXPECT_LE(system->getParticleCount(), 10);
  EXPECT_GE(system->getParticleCount(), 9) << "steady state: rate times life";
  system->update(5.f);  // one long frame: every particle dies, the capacity is not exceeded
  EXPECT_LE(system->getParticleCount(), 10);

  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  // 40 steps are about 0.67 s, longer than the 0.5 s life, so whatever was alive at the stop has
  // died.
  for (int i = 0; i < 40; ++i) system->update(kFrame);
  EXPECT_EQ(system->getParticleCount(), 0);
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  system->update(0.2f);
  EXPECT_GT(system->getParticleCount(), 0);
  // Changing the capacity drops the live particles, so the count starts again from zero and then
  // stops at the three slots.
  system->setTotalParticles(3);
  EXPECT_EQ(system->getParticleCount(), 0);
  for (int i = 0; i < 30; ++i) system->update(kFrame);
  EXPECT_EQ(system->getParticleCount(), 3);
  EXPECT_TRUE(system->isFull());
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndAutoRemoveRemovesTheNode) {
  ValueMap map = fountainMap(100);
  map["duration"] = Value(0.25f);
  map["particleLifespan"] = Value(0.25f);
  ParticleSystemQuad* system = addSystem(map, Vec2(64.f, 20.f));
  ASSERT_NE(system, nullptr);
  system->setAutoRemoveOnFinish(true);
  // The system takes itself out of the scene during frames(). Without this extra reference it
  // could be destroyed there, and the checks that follow would use a dangling pointer.
  RefPtr<ParticleSystemQuad> keep(system);
  // 10 frames are about 0.17 s, still within the duration. The next 8 reach 0.3 s: emission is
  // over, but particles born near the end live until about 0.5 s. The last 20 go past that.
  frames(10);
  EXPECT_TRUE(system->isActive());
  frames(8);  // past 0.25 s
  EXPECT_FALSE(system->isActive());
  EXPECT_EQ(system->getParent(), m_scene) << "live particles still finish";
  frames(20);
  EXPECT_EQ(system->getParticleCount(), 0);
  EXPECT_EQ(system->getParent(), nullptr) << "removed itself once the last particle died";
  EXPECT_TRUE(inkEverywhere().empty());

  // Without auto-remove a finished system stays.
  ParticleSystemQuad* stays = addSystem(map, Vec2(64.f, 20.f));
  ASSERT_NE(stays, nullptr);
  frames(40);
  EXPECT_FALSE(stays->isActive());
  EXPECT_EQ(stays->getParent(), m_scene);
}

TEST_F(ParticleSystemTest, RadiusModeKeepsParticlesOnTheirCircle) {
  ValueMap map = fountainMap(30);
  map["emitterType"] = Value(1);
  map["maxRadius"] = Value(25.f);
  map["minRadius"] = Value(-1.f);  // keeps the start radius
  map["rotatePerSecond"] = Value(180.f);
  // A spread of 180 degrees either way places particles all round the circle, while the rotation
  // moves them along it.
  map["angleVariance"] = Value(180.f);
  ParticleSystemQuad* system = addSystem(map, Vec2(64.f, 48.f));
  ASSERT_NE(system, nullptr);
  frames(20);
  // Guards the loop below, which would pass without checking anything if no particle were alive.
  // 30 a second for 20 frames gives about 10.
  ASSERT_GT(system->getParticleCount(), 5);
  for (int i = 0; i < system->getParticleCount(); ++i) {
    const Vec2 pos = system->getParticle(i).pos;
    EXPECT_NEAR(std::hypot(pos.x, pos.y), 25.f, 0.01f);
  }
  const Ink ink = inkEverywhere();
  EXPECT_GE(ink.minX, 64 - 25 - 3);
  EXPECT_LE(ink.maxX, 64 + 25 + 3);
  // Particles are centred 25 points out and reach less than 3 points inwards, so a square of 6
  // points either side of the centre must stay empty.
  EXPECT_TRUE(inkIn(58, 42, 70, 54).empty()) << "nothing at the centre";
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhoParticlesFollow) {
  struct Case {
    ParticleSystem::PositionType type;
    int expectedX;  // parent moved by +40, emitter by +20, from an emitter at x = 20
  };
  const Case cases[] = {{ParticleSystem::PositionType::Free, 20},
                        {ParticleSystem::PositionType::Relative, 60},
                        {ParticleSystem::PositionType::Grouped, 80}};
  for (const Case& c : cases) {
    ValueMap map = fountainMap(20);
    // Without speed, particles rest where they were born, so any shift of the ink comes from the
    // nodes. The 10 s life outlasts the whole case.
    map["speed"] = Value(0.f);
    map["particleLifespan"] = Value(10.f);
    Node* parent = Node::create();
    m_scene->addChild(parent);
    ParticleSystemQuad* system = ParticleSystemQuad::create(map);
    ASSERT_NE(system, nullptr);
    system->setPositionType(c.type);
    // Capacity over life would be 20 / 10 = 2 a second, too slow to rely on within five frames. At
    // 600 a second the 20 slots fill in about two frames.
    system->setEmissionRate(600.f);
    system->setPosition(Vec2(20.f, 48.f));
    parent->addChild(system);
    frames(5);
    // Emission stops before the nodes move, so no particle is born at the new place and the ink
    // shows those from x = 20 alone.
    system->stopSystem();
    // Free particles ignore both moves and stay at 20. Relative ones follow the parent: 20 + 40 =
    // 60. Grouped ones follow the emitter as well: 20 + 40 + 20 = 80.
    parent->setPosition(Vec2(40.f, 0.f));
    system->setPosition(Vec2(40.f, 48.f));
    frames(2);
    const Ink ink = inkEverywhere();
    EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectedX, 2) << int(c.type);
    parent->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, EmbeddedTextureLoadsFromCompressedBase64) {
  const std::vector<unsigned char> png = pngBytes(8, RGBA{255, 0, 0, 255});
  struct Case {
    const char* name;
    std::vector<unsigned char> payload;
    bool loads;
  };
  // Half a gzip stream: the header is intact, but the data ends before the picture does.
  std::vector<unsigned char> corrupt = deflateBytes(png, 31);
  corrupt.resize(corrupt.size() / 2);
  // The name is also the cache key, so every case needs its own; a repeated name would pick up the
  // earlier texture and leave its payload untested. The plain case shows that compression is
  // optional.
  const Case cases[] = {
      {"gzip.png", deflateBytes(png, 31), true},
      {"zlib.png", deflateBytes(png, 15), true},
      {"plain.png", png, true},
      {"gzip.tiff", deflateBytes(tiffBytes(8, RGBA{255, 0, 0, 255}), 31), true},
      {"truncated.png", corrupt, false},
      {"not_an_image.png", deflateBytes(std::vector<unsigned char>(64, 'x'), 31), false},
  };
  for (const Case& c : cases) {
    ValueMap map = fountainMap(20);
    map["textureFileName"] = Value(c.name);
    map["textureImageData"] = Value(base64::encode(c.payload.data(), c.payload.size()));
    map["startParticleSize"] = Value(8.f);
    ParticleSystemQuad* system = addSystem(map, Vec2(64.f, 20.f));
    ASSERT_NE(system, nullptr) << c.name << ": a texture that cannot be made leaves the system untextured";
    EXPECT_EQ(system->getTexture() != nullptr, c.loads) << c.name;
    if (!c.loads) {
      system->removeFromParent();
      continue;
    }
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(c.name), system->getTexture()) << "cached by its name";
    // At 20 a second, 10 frames give about three particles, up to 10 points above the source.
    // Being 8 wide they overlap, and the younger ones cover the sampled pixel 2 points above it.
    frames(10);
    EXPECT_TRUE(near(pixel(64, 22), RGBA{255, 0, 0, 255}, 8)) << c.name << " " << pixel(64, 22);
    system->removeFromParent();
  }

  // A second system naming the same texture shares the cached one, without decoding its data.
  ValueMap again = fountainMap(20);
  again["textureFileName"] = Value("gzip.png");
  // Deliberately undecodable: the system can only get a texture if the name is looked up before
  // the data is touched. The cache still holds the picture although the system that loaded it has
  // left the scene.
  again["textureImageData"] = Value("not base64 at all!");
  ParticleSystemQuad* shared = ParticleSystemQuad::create(again);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->getTexture(), TextureCache::getInstance().getTextureForKey("gzip.png"));
}

TEST_F(ParticleSystemTest, FileLoadsWithItsTextureBesideIt) {
  const std::vector<unsigned char> png = pngBytes(4, RGBA{0, 255, 0, 255});
  // The map names the picture without a directory, so it is found only if the name is resolved
  // against the property list's own directory.
  ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(png.data(), png.size(), m_temp.file("spark.png")));
  ValueMap map = fountainMap(20);
  map["textureFileName"] = Value("spark.png");
  ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(map, m_temp.file("fountain.plist")));

  ParticleSystemQuad* system = ParticleSystemQuad::create(m_temp.file("fountain.plist"));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getPlistFile(), m_temp.file("fountain.plist"));
  ASSERT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
  EXPECT_EQ(system->getTotalParticles(), 20);

  EXPECT_EQ(ParticleSystemQuad::create(m_temp.file("missing.plist")), nullptr);
  ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("<plist><dict><key>x", m_temp.file("broken.plist")));
  EXPECT_EQ(ParticleSystemQuad::create(m_temp.file("broken.plist")), nullptr);

  struct KeyCase {
    const char* name;
    const char* dirname;
    const char* key;
  };
  // A non-empty directory replaces whatever directory the name carries: "other/fire.png" in
  // "particles/" becomes "particles/fire.png". Without one, the name stays whole. An empty name
  // stays empty, so the bare directory never becomes a key.
  const KeyCase keys[] = {
      {"fire.png", "", "fire.png"},
      {"fire.png", "particles/", "particles/fire.png"},
      {"particles/fire.png", "particles/", "particles/fire.png"},
      {"other/fire.png", "particles/", "particles/fire.png"},
      {"other/fire.png", "", "other/fire.png"},
      {"", "particles/", ""},
  };
  for (const KeyCase& k : keys) {
    EXPECT_EQ(ParticleSystem::textureKeyFor(k.name, k.dirname), k.key) << k.name << " in " << k.dirname;
  }
}

TEST_F(ParticleSystemTest, PremultipliedTexturesBlendAsTheFactorsIntend) {
  ParticleSystemQuad* system = ParticleSystemQuad::create(fountainMap());
  ASSERT_NE(system, nullptr);
  system->setBlendAdditive(true);
  EXPECT_TRUE(system->isBlendAdditive());
  // Starts as true so that the check for false proves the call wrote to it.
  bool premultiply = true;
  EXPECT_EQ(system->drawnBlendFunc(&premultiply), (BlendFunc{GL_SRC_ALPHA, GL_ONE})) << "untextured: as given";
  EXPECT_FALSE(premultiply);

  for (bool premultipliedTexture : {false, true}) {
    // Four half-transparent grey pixels, the same bytes in both rounds; only the premultiplied
    // flag given to the image differs.
    const unsigned char pixels[16] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 2, PixelFormat::RGBA8888, premultipliedTexture));
    RefPtr<Texture2D> texture(Texture2D::createWithImage(image));
    ASSERT_TRUE(texture);
    system->setTexture(texture.get());
    const BlendFunc drawn = system->drawnBlendFunc(&premultiply);
    // Premultiplied colours already contain their alpha. Multiplying by GL_SRC_ALPHA again would
    // darken 128 to about 64, so the source factor becomes GL_ONE, and the flag asks for the
    // particle colour to be multiplied to match.
    EXPECT_EQ(drawn.src, premultipliedTexture ? unsigned(GL_ONE) : unsigned(GL_SRC_ALPHA));
    EXPECT_EQ(drawn.dst, unsigned(GL_ONE));
    EXPECT_EQ(premultiply, premultipliedTexture);
  }
  system->setBlendAdditive(false);
  // The texture set last is premultiplied, yet the stored factors are the straight-alpha pair: the
  // adjustment is made in drawnBlendFunc() and does not show in getBlendFunc().
  EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

}  // namespace
}  // namespace brio::test

/*
 * Builds an emitter from a particle map and simulates its particles. Setup runs from file to map
 * to capacity, then appearance, mode, lifespan and finally the texture, with one ParticleMapReader
 * noting the first bad value along the way so that a single check can refuse the map. Each update
 * emits, then ages and moves, then tests whether the system is finished. Live particles fill the
 * front of m_particles up to m_particleCount: births append there, and a death moves the last live
 * one into the gap. Subclasses get the places to draw from computeDrawnPositions.
 */
#include "engine/render/particle_system.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "engine/core/base64.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/core/zip_utils.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {

constexpr const char* kTag = "ParticleSystem";
constexpr float kPi = 3.14159265358979323846f;
// Particles of a system are updated after ordinary node updates of the same frame.
constexpr int kUpdatePriority = 1;

// Maps and setters speak degrees, the trigonometric functions radians: 90 becomes about 1.571.
float radians(float degrees) { return degrees * kPi / 180.f; }
float degrees(float radians) { return radians * 180.f / kPi; }
float clamp01(float value) { return std::min(1.f, std::max(0.f, value)); }

// A GL blend factor read from a map; values no factor has keep the fallback.
unsigned blendFactor(double value, unsigned fallback) {
  // The range is tested before the cast because converting a negative or far too large double to
  // unsigned is undefined. NaN fails the comparison and takes the fallback too.
  return value >= 0.0 && value <= 0xFFFF ? unsigned(value) : fallback;
}

// A missing key and an empty text give the same result, which callers treat as "not named".
std::string text(const ValueMap& map, const char* key) {
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

// A zlib stream starts with a deflate method byte and a header checksum divisible by 31.
bool looksLikeZlib(const unsigned char* bytes, std::size_t size) {
  // For example 0x78 0x9C passes: the low nibble is 8 and 0x789C is 30876, or 31 * 996. Plain PNG
  // (0x89) and TIFF ('I' or 'M') fail on the first byte, so they are not taken for compressed
  // data.
  return size >= 2 && (bytes[0] & 0x0F) == 8 && ((unsigned(bytes[0]) << 8) | bytes[1]) % 31 == 0;
}

// The last four arguments are random factors in [-1, 1], one per channel, so channels vary
// independently. Base 0.9 with variance 0.3 and factor 0.5 gives 1.05, clamped to 1.
Color4F variedColor(const Color4F& base, const Color4F& variance, float r, float g, float b, float a) {
  return Color4F(clamp01(base.r + variance.r * r), clamp01(base.g + variance.g * g), clamp01(base.b + variance.b * b),
                 clamp01(base.a + variance.a * a));
}

}  // namespace

// The values of a particle map: numbers where numbers belong. The first present value that is not a number is kept,
// for the one log line that refuses the map.
class ParticleMapReader {
 public:
  explicit ParticleMapReader(const ValueMap& map) : m_map(map) {}

  // The number under key, or fallback when the map has none (also when the value is not a number).
  double wide(const char* key, double fallback = 0.0) {
    const auto found = m_map.find(key);
    if (found == m_map.end()) return fallback;
    double value = 0.0;
    if (plist::readNumber(found->second, &value)) return value;
    // Reading goes on with the fallback after a bad value, so a caller can read a whole group of
    // keys and ask allNumbers once at the end.
    if (m_badKey.empty()) m_badKey = key;
    return fallback;
  }
  float number(const char* key, float fallback = 0.f) {
    const double value = wide(key, fallback);
    // A double outside float's range, or NaN, becomes the fallback instead of an undefined
    // conversion. It was still a number, so allNumbers does not object to it.
    return std::fabs(value) <= FLT_MAX ? float(value) : fallback;
  }
  // "<prefix>Red", "<prefix>Green", ... as a 0-1 colour.
  Color4F color(const std::string& prefix) {
    // An absent channel reads as 0, so a map without a start colour gives transparent black, not
    // the member's white default.
    return Color4F(number((prefix + "Red").c_str()), number((prefix + "Green").c_str()),
                   number((prefix + "Blue").c_str()), number((prefix + "Alpha").c_str()));
  }
  // True when every value read was a number; otherwise logs the first one that was not.
  bool allNumbers() const {
    if (m_badKey.empty()) return true;
    // The lookup with at() cannot throw, because m_badKey is only set for a key found in this same
    // map.
    log(LogLevel::Error, kTag, "particle map refused: \"%s\" is not a number (\"%s\")", m_badKey.c_str(),
        m_map.at(m_badKey).asString().c_str());
    return false;
  }

 private:
  // Held by reference: the map must outlive the reader.
  const ValueMap& m_map;
  std::string m_badKey;
};

ParticleSystem::~ParticleSystem() {
  if (m_texture != nullptr) m_texture->release();
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
  // Too large a request is refused here, whereas setTotalParticles would quietly clamp it. Zero
  // and negative requests pass and become a capacity of 1.
  if (totalParticles > kMaxParticles) {
    log(LogLevel::Error, kTag, "%d particles asked for; at most %d are allowed", totalParticles, kMaxParticles);
    return false;
  }
  if (!Node::init()) return false;
  // setTotalParticles is virtual, so this also catches a failed allocation in a subclass's
  // override.
  try {
    setTotalParticles(totalParticles);
  } catch (const std::bad_alloc&) {
    log(LogLevel::Error, kTag, "no memory for %d particles", totalParticles);
    return false;
  }
  m_active = true;
  m_elapsed = 0.f;
  m_emitCounter = 0.f;
  scheduleUpdateWithPriority(kUpdatePriority);
  return true;
}

void ParticleSystem::setTotalParticles(int totalParticles) {
  m_totalParticles = std::clamp(totalParticles, 1, kMaxParticles);
  // Every slot is replaced by a blank particle, so the live count has to drop to 0 with it. The
  // emission rate is left as it was, even if it was derived from the earlier capacity.
  m_particles.assign(std::size_t(m_totalParticles), Particle());
  m_particleCount = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // Back on the scheduler after a cleanup took it off (a finished system that is added again).
  scheduleUpdateWithPriority(kUpdatePriority);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plistFile);
  if (fullPath.empty() || !FileUtils::getInstance().isFileExist(fullPath)) {
    log(LogLevel::Error, kTag, "particle file \"%s\" not found", plistFile.c_str());
    return false;
  }
  const ValueMap dictionary = FileUtils::getInstance().getValueMapFromFile(fullPath);
  if (dictionary.empty()) {
    log(LogLevel::Error, kTag, "particle file \"%s\" holds no particle map", plistFile.c_str());
    return false;
  }
  // The folder keeps its trailing slash because textureKeyFor joins by plain concatenation:
  // "fx/fire.plist" gives "fx/", and "fire.plist" gives an empty folder.
  const std::size_t slash = plistFile.rfind('/');
  const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
  if (!initWithDictionary(dictionary, dirname)) return false;
  m_plistFile = fullPath;
  return true;
}

int ParticleSystem::capacityOf(ParticleMapReader& map) {
  const double total = map.wide("maxParticles");
  // Checked first so that a text value is reported as not a number instead of as a missing
  // capacity.
  if (!map.allNumbers()) return 0;
  // Written as a negation so that NaN is refused as well; 0.5 is refused too.
  if (!(total >= 1.0)) {
    log(LogLevel::Error, kTag, "particle map without a positive \"maxParticles\"");
    return 0;
  }
  // Compared as a double, before the cast, since a huge value would not fit an int. Fractions are
  // cut off afterwards: 2.9 gives 2.
  if (total > kMaxParticles) {
    log(LogLevel::Error, kTag, "particle map refused: \"maxParticles\" %.0f is above the limit of %d", total,
        kMaxParticles);
    return 0;
  }
  return int(total);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
  ParticleMapReader map(dictionary);
  const int total = capacityOf(map);
  // The capacity comes first because the rate below is computed from m_totalParticles, which
  // initWithTotalParticles sets.
  if (total == 0 || !initWithTotalParticles(total)) return false;
  m_configName = text(dictionary, "configName");
  readAppearance(map);
  const bool modeKnown = readMode(map);
  m_life = map.number("particleLifespan");
  m_lifeVar = map.number("particleLifespanVariance");
  // Placed after the last numeric read so that one check covers them all. By now the members have
  // been overwritten, so false leaves a partly configured system.
  if (!map.allNumbers() || !modeKnown) return false;
  // A life of 0 would mean an infinite rate: emit as fast as the capacity allows.
  m_emissionRate = m_life > 0.f ? float(m_totalParticles) / m_life : FLT_MAX;
  // Done last, so a refused map loads no image. For the rate above, a capacity of 100 and a life
  // of 2 seconds give 50 particles per second.
  readTexture(dictionary, dirname);
  return true;
}

// Keys the map leaves out overwrite their members with 0, except the duration, the blend factors
// and "yCoordFlipped", which have fallbacks of their own.
void ParticleSystem::readAppearance(ParticleMapReader& d) {
  m_angle = d.number("angle");
  m_angleVar = d.number("angleVariance");
  m_duration = d.number("duration", kDurationInfinity);
  // A map that names no blend factors keeps the default rather than reading them as GL_ZERO.
  m_blend.src = blendFactor(d.wide("blendFuncSource", m_blend.src), m_blend.src);
  m_blend.dst = blendFactor(d.wide("blendFuncDestination", m_blend.dst), m_blend.dst);
  m_startColor = d.color("startColor");
  m_startColorVar = d.color("startColorVariance");
  m_endColor = d.color("finishColor");
  m_endColorVar = d.color("finishColorVariance");
  m_startSize = d.number("startParticleSize");
  m_startSizeVar = d.number("startParticleSizeVariance");
  m_endSize = d.number("finishParticleSize");
  m_endSizeVar = d.number("finishParticleSizeVariance");
  const Vec2 source(d.number("sourcePositionx"), d.number("sourcePositiony"));
  // In compatible mode the node itself moves and m_sourcePosition keeps its value, so particles
  // are still born around that point in node space.
  if (m_sourcePositionCompatible) {
    setPosition(source);
  } else {
    m_sourcePosition = source;
  }
  m_posVar = Vec2(d.number("sourcePositionVariancex"), d.number("sourcePositionVariancey"));
  m_startSpin = d.number("rotationStart");
  m_startSpinVar = d.number("rotationStartVariance");
  m_endSpin = d.number("rotationEnd");
  m_endSpinVar = d.number("rotationEndVariance");
  const double positionType = d.wide("positionType");
  // An absent key reads as 0 and selects Free. Other numbers, such as 3 or 1.5, leave the current
  // type in place and do not refuse the map.
  if (positionType == 0.0 || positionType == 1.0 || positionType == 2.0)
    m_positionType = PositionType(int(positionType));
  setYCoordFlipped(d.wide("yCoordFlipped", 1.0) < 0.0 ? -1 : 1);
}

bool ParticleSystem::readMode(ParticleMapReader& d) {
  // An absent type means gravity. A type that is not a number also takes the gravity branch, and
  // the later allNumbers check then refuses the map.
  const double type = d.wide("emitterType");  // 0 gravity, 1 radius
  if (type == 0.0) {
    m_mode = Mode::Gravity;
    m_gravity = Vec2(d.number("gravityx"), d.number("gravityy"));
    m_speed = d.number("speed");
    m_speedVar = d.number("speedVariance");
    m_radialAccel = d.number("radialAcceleration");
    m_radialAccelVar = d.number("radialAccelVariance");
    m_tangentialAccel = d.number("tangentialAcceleration");
    m_tangentialAccelVar = d.number("tangentialAccelVariance");
    m_rotationIsDir = d.number("rotationIsDir") != 0.f;
    return true;
  }
  if (type == 1.0) {
    m_mode = Mode::Radius;
    // The map's maximum is the radius at birth and its minimum the radius at death, so particles
    // normally spiral inwards. A "minRadius" of -1 equals kStartRadiusEqualToEndRadius and keeps
    // the radius constant.
    m_startRadius = d.number("maxRadius");
    m_startRadiusVar = d.number("maxRadiusVariance");
    m_endRadius = d.number("minRadius");
    m_endRadiusVar = d.number("minRadiusVariance");
    m_rotatePerSecond = d.number("rotatePerSecond");
    m_rotatePerSecondVar = d.number("rotatePerSecondVariance");
    return true;
  }
  log(LogLevel::Error, kTag, "unknown emitter type %g", type);
  return false;
}

void ParticleSystem::readTexture(const ValueMap& d, const std::string& dirname) {
  Texture2D* texture = textureFromDictionary(d, dirname);
  if (texture != nullptr) {
    // A map that names no texture and embeds none is a valid untextured system and logs nothing;
    // the warning is for a texture that was asked for but could not be made.
    setTexture(texture);
  } else if (!text(d, "textureFileName").empty() || !text(d, "textureImageData").empty()) {
    log(LogLevel::Warn, kTag, "texture \"%s\" of the particle map cannot be made; drawn untextured",
        text(d, "textureFileName").c_str());
  }
}

// With dirname "fx/", "fire.png" becomes "fx/fire.png", "fx/fire.png" stays as it is, and
// "old/fire.png" becomes "fx/fire.png". An empty dirname leaves the name untouched.
std::string ParticleSystem::textureKeyFor(const std::string& textureName, const std::string& dirname) {
  if (textureName.empty() || dirname.empty()) return textureName;
  const std::size_t slash = textureName.rfind('/');
  if (slash == std::string::npos) return dirname + textureName;
  if (textureName.substr(0, slash + 1) == dirname) return textureName;
  return dirname + textureName.substr(slash + 1);
}

bool ParticleSystem::decodeEmbeddedImage(const std::string& base64Text, Image* out) {
  Data decoded;
  if (!base64::decode(base64Text, decoded) || decoded.isNull()) return false;
  const unsigned char* bytes = decoded.getBytes();
  const std::size_t size = decoded.getSize();
  // The format is told from the bytes, since the map does not say whether the data is compressed.
  // Anything that is neither gzip nor zlib goes to the image decoder directly.
  if (zip_utils::isGzip(bytes, size) || looksLikeZlib(bytes, size)) {
    const Data inflated = zip_utils::inflateMemory(bytes, size);
    return !inflated.isNull() && out->initWithImageData(inflated.getBytes(), inflated.getSize());
  }
  return out->initWithImageData(bytes, size);
}

Texture2D* ParticleSystem::textureFromDictionary(const ValueMap& d, const std::string& dirname) {
  const std::string key = textureKeyFor(text(d, "textureFileName"), dirname);
  TextureCache& cache = TextureCache::getInstance();
  if (!key.empty()) {
    // The cache is asked first, then the file, then the embedded data. A file that exists but does
    // not load still falls through to the embedded image.
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
    if (FileUtils::getInstance().isFileExist(key)) {
      if (Texture2D* loaded = cache.addImage(key)) return loaded;
    }
  }
  const std::string embedded = text(d, "textureImageData");
  if (embedded.empty()) return nullptr;
  Image image;
  if (!decodeEmbeddedImage(embedded, &image)) return nullptr;
  // With a key the decoded image is cached, so the next system with the same name is served by the
  // first lookup. Without one there is nothing to cache it under, and each call makes a new
  // texture.
  return key.empty() ? Texture2D::createWithImage(image) : cache.addImage(image, key);
}

void ParticleSystem::setTexture(Texture2D* texture) {
  if (texture == m_texture) return;
  // The new texture is retained before the old one is released, so it survives even if the old one
  // held the last other reference to it.
  if (texture != nullptr) texture->retain();
  if (m_texture != nullptr) m_texture->release();
  m_texture = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
  m_blend = additive ? BlendFunc{GL_SRC_ALPHA, GL_ONE} : BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Compares the factors themselves, so it is also true when a map or setBlendFunc chose this pair.
bool ParticleSystem::isBlendAdditive() const { return m_blend.src == GL_SRC_ALPHA && m_blend.dst == GL_ONE; }

void ParticleSystem::stopSystem() {
  m_active = false;
  // A finite emitter is moved to the end of its duration, so getElapsed reports it as complete. An
  // endless one has a negative duration and keeps its elapsed time.
  if (m_duration >= 0.f) m_elapsed = m_duration;
  m_emitCounter = 0.f;
}

void ParticleSystem::resetSystem() {
  m_active = true;
  m_elapsed = 0.f;
  m_emitCounter = 0.f;
  // Only the count is cleared; stale slots are overwritten by initParticle when they are used
  // again.
  m_particleCount = 0;
}

// Each call advances m_random, so with a fixed seed the number and order of calls decide every
// later particle. Adding, removing or moving a call changes the sequence.
float ParticleSystem::random11() { return std::uniform_real_distribution<float>(-1.f, 1.f)(m_random); }

// Particles born in this step are aged by the same dt, so one whose life is shorter than the frame
// dies before it is drawn. The finish test comes last so that it sees this frame's deaths.
void ParticleSystem::update(float dt) {
  emitParticles(dt);
  ageParticles(dt);
  finishIfDone();
}

void ParticleSystem::emitParticles(float dt) {
  if (!m_active) return;
  if (m_emissionRate > 0.f) {
    const float interval = 1.f / m_emissionRate;
    // Time is not saved up while the system is full; otherwise the first free slots would be met
    // by a burst of overdue births.
    if (m_particleCount < m_totalParticles) m_emitCounter += dt;
    // The remainder carries over to the next frame: at 50 per second the interval is 0.02, so a dt
    // of 0.05 emits two particles and leaves 0.01. At a rate of FLT_MAX the interval is
    // practically 0 and the capacity ends the loop.
    while (m_particleCount < m_totalParticles && m_emitCounter > interval) {
      addParticle();
      m_emitCounter -= interval;
    }
  }
  m_elapsed += dt;
  // Tested after emitting, so a duration of 0 still gets one step of emission. Negative durations
  // never expire.
  if (m_duration >= 0.f && m_elapsed > m_duration) stopSystem();
}

void ParticleSystem::addParticle() {
  // Requires a free slot; emitParticles checks for one before each call.
  initParticle(&m_particles[std::size_t(m_particleCount)]);
  ++m_particleCount;
}

void ParticleSystem::initParticle(Particle* p) {
  // Set before anything else because the per-second changes below are divided by it. A life of 1
  // with variance 0.5 gives 0.5 to 1.5 seconds.
  p->timeToLive = std::max(0.f, m_life + m_lifeVar * random11());
  p->pos = Vec2(m_sourcePosition.x + m_posVar.x * random11(), m_sourcePosition.y + m_posVar.y * random11());
  initAppearance(p);
  // Grouped particles need no birth place, so their startPos keeps whatever the slot held and
  // computeDrawnPositions ignores it.
  if (m_positionType == PositionType::Free) p->startPos = convertToWorldSpace(Vec2());
  if (m_positionType == PositionType::Relative) p->startPos = getPosition();
  const float angle = radians(m_angle + m_angleVar * random11());
  if (m_mode == Mode::Gravity) {
    initGravityParticle(p, angle);
  } else {
    initRadiusParticle(p, angle);
  }
}

// Colour, size and spin at birth, and how fast each runs towards its end value over the particle's life.
void ParticleSystem::initAppearance(Particle* p) {
  // Avoids dividing by 0 for a particle born with no life; it is removed at the next ageing
  // anyway.
  const float life = p->timeToLive > 0.f ? p->timeToLive : 1.f;
  const float r1 = random11(), g1 = random11(), b1 = random11(), a1 = random11();
  const float r2 = random11(), g2 = random11(), b2 = random11(), a2 = random11();
  const Color4F start = variedColor(m_startColor, m_startColorVar, r1, g1, b1, a1);
  const Color4F end = variedColor(m_endColor, m_endColorVar, r2, g2, b2, a2);
  p->color = start;
  // Change per second: a channel going from 1 to 0 over 2 seconds gets -0.5.
  p->deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                          (end.a - start.a) / life);

  const float startSize = std::max(0.f, m_startSize + m_startSizeVar * random11());
  p->size = startSize;
  // Tests the configured end size, not the varied one, so exactly -1 means "keep the start size"
  // and the end variance is then ignored. Other negative sizes are clamped to 0.
  if (m_endSize == kStartSizeEqualToEndSize) {
    p->deltaSize = 0.f;
  } else {
    p->deltaSize = (std::max(0.f, m_endSize + m_endSizeVar * random11()) - startSize) / life;
  }
  const float startSpin = m_startSpin + m_startSpinVar * random11();
  const float endSpin = m_endSpin + m_endSpinVar * random11();
  p->rotation = startSpin;
  p->deltaRotation = (endSpin - startSpin) / life;
}

void ParticleSystem::initGravityParticle(Particle* p, float angle) {
  const float speed = m_speed + m_speedVar * random11();
  p->dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
  p->radialAccel = m_radialAccel + m_radialAccelVar * random11();
  p->tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
  // atan2 measures counter-clockwise and rotation is clockwise, hence the minus: a particle
  // heading straight up gets -90. This replaces the start spin set by initAppearance, so it must
  // run after it.
  if (m_rotationIsDir) p->rotation = -degrees(std::atan2(p->dir.y, p->dir.x));
}

void ParticleSystem::initRadiusParticle(Particle* p, float angle) {
  const float life = p->timeToLive > 0.f ? p->timeToLive : 1.f;
  const float startRadius = m_startRadius + m_startRadiusVar * random11();
  const float endRadius = m_endRadius + m_endRadiusVar * random11();
  p->radius = startRadius;
  p->deltaRadius = m_endRadius == kStartRadiusEqualToEndRadius ? 0.f : (endRadius - startRadius) / life;
  p->angle = angle;
  // Converted here because ageParticles adds it directly to the angle, which is in radians.
  p->degreesPerSecond = radians(m_rotatePerSecond + m_rotatePerSecondVar * random11());
  // The circle's centre is the birth point; the particle starts on the circle.
  p->dir = p->pos;
  // Uses the centre saved in dir, since pos is overwritten: centre (100, 50), angle 0 and radius
  // 20 start the particle at (120, 50).
  p->pos = Vec2(p->dir.x + std::cos(angle) * p->radius, p->dir.y + std::sin(angle) * p->radius);
}

void ParticleSystem::ageParticles(float dt) {
  int i = 0;
  while (i < m_particleCount) {
    Particle& p = m_particles[std::size_t(i)];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.f) {
      // The last live particle takes the dead one's slot.
      p = m_particles[std::size_t(m_particleCount - 1)];
      // The index does not advance, so the particle moved in is aged in this same pass. With A, B,
      // C alive and A dying, the array becomes C, B and C is handled next. An index therefore does
      // not identify a particle across updates.
      --m_particleCount;
      continue;
    }
    if (m_mode == Mode::Gravity) {
      moveGravityParticle(&p, dt);
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // Recomputed from the fixed centre each time, so rounding errors do not pull the particle
      // off its circle.
      p.pos = Vec2(p.dir.x + std::cos(p.angle) * p.radius, p.dir.y + std::sin(p.angle) * p.radius);
    }
    // Expired particles were dropped above, so the time added up here stays below the life and
    // colours stop short of their end values, apart from rounding.
    p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                      p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

// Radial acceleration pushes away from the emitter's origin, tangential acceleration turns counter-clockwise
// around it, gravity is constant.
void ParticleSystem::moveGravityParticle(Particle* p, float dt) const {
  Vec2 radial;
  // The distance is measured from the node's origin, not from the source position.
  const float length = std::sqrt(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
  // Exactly at the origin there is no direction, so both accelerations vanish and only gravity
  // acts.
  if (length > 0.f) radial = Vec2(p->pos.x / length, p->pos.y / length);
  const Vec2 tangential(-radial.y, radial.x);
  const Vec2 accel(radial.x * p->radialAccel + tangential.x * p->tangentialAccel + m_gravity.x,
                   radial.y * p->radialAccel + tangential.y * p->tangentialAccel + m_gravity.y);
  // The velocity is advanced first and the position then uses the new velocity; swapping the two
  // would change every trajectory.
  p->dir = Vec2(p->dir.x + accel.x * dt, p->dir.y + accel.y * dt);
  p->pos = Vec2(p->pos.x + p->dir.x * dt, p->pos.y + p->dir.y * dt);
}

void ParticleSystem::finishIfDone() {
  if (m_active || m_particleCount > 0 || !m_autoRemoveOnFinish) return;
  // Also stops updates for a system without a parent. onEnter schedules it again if it is added
  // back.
  unscheduleUpdate();
  // The scheduler keeps this system alive until its update returns.
  if (getParent() != nullptr) removeFromParent();
}

void ParticleSystem::computeDrawnPositions(std::vector<Vec2>* out) const {
  out->resize(std::size_t(m_particleCount));
  // The inverse transform is only needed for Free, where birth points are in world space.
  const Mat4 worldToNode = m_positionType == PositionType::Free ? getWorldToNodeTransform() : Mat4();
  const Vec2& now = getPosition();
  for (int i = 0; i < m_particleCount; ++i) {
    const Particle& p = m_particles[std::size_t(i)];
    Vec2 origin;  // where the emitter's origin was at the particle's birth, in today's node space
    if (m_positionType == PositionType::Free) origin = worldToNode.transformPoint(p.startPos);
    // A particle born with the node at (100, 0) and now at (130, 0) gets origin (-30, 0), which
    // cancels the node's movement. Grouped leaves the origin at zero, so the particle travels with
    // the node.
    if (m_positionType == PositionType::Relative) origin = Vec2(p.startPos.x - now.x, p.startPos.y - now.y);
    (*out)[std::size_t(i)] = Vec2(p.pos.x + origin.x, p.pos.y + origin.y);
  }
}

}  // namespace brio

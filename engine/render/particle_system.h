// A particle emitter: particles are born at an emission rate around the source position, live for a randomised
// life, and move either under gravity (speed, direction, radial and tangential acceleration) or on circles around
// the emitter (radius mode); size, colour and spin run from start to end values over the life. Set up in code or
// from a ValueMap in the common particle property-list format ("maxParticles", "emitterType", ...). Drawing is left
// to subclasses (ParticleSystemQuad).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/value.h"
#include "engine/render/render_command.h"
#include "engine/render/texture2d.h"

namespace brio {

class ParticleMapReader;

// One live particle, in the emitter's node space.
struct Particle {
  Vec2 pos;       // in the emitter's node space as it was at the particle's birth
  Vec2 startPos;  // where the emitter was at birth: world point (Free) or parent-space position (Relative)
  Color4F color;  // straight alpha
  Color4F deltaColor;
  float size = 0.f;
  float deltaSize = 0.f;
  float rotation = 0.f;  // degrees, clockwise
  float deltaRotation = 0.f;
  float timeToLive = 0.f;
  // Gravity mode: velocity in points per second. Radius mode: the centre of the particle's circle.
  Vec2 dir;
  float radialAccel = 0.f;
  float tangentialAccel = 0.f;
  // Radius mode.
  float angle = 0.f;             // radians
  float degreesPerSecond = 0.f;  // radians per second, despite the name
  float radius = 0.f;
  float deltaRadius = 0.f;
};

// Engine thread only. The system schedules its own update when created; it runs while the node is in a running
// scene. The texture is retained.
class ParticleSystem : public Node {
 public:
  enum class Mode { Gravity = 0, Radius = 1 };
  // Free: particles stay where they were born in the world when the emitter moves. Relative: they stay relative to
  // the emitter's parent. Grouped: they move with the emitter.
  enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

  static constexpr float kDurationInfinity = -1.f;
  static constexpr float kStartSizeEqualToEndSize = -1.f;
  static constexpr float kStartRadiusEqualToEndRadius = -1.f;
  // Most particles a system holds (the built-in presets use up to 1,500).
  static constexpr int kMaxParticles = 100000;

  ~ParticleSystem() override;

  // Room for totalParticles (at least 1); parameters at neutral values, emitting, gravity mode, Free positions.
  // False (logged) above kMaxParticles or when the memory cannot be had.
  virtual bool initWithTotalParticles(int totalParticles);
  // Applies a particle map. dirname (may be empty) places a texture file name (see textureKeyFor); the
  // texture is the file's or, when it does not load, the map's "textureImageData" (base64 of gzip- or
  // zlib-compressed PNG or TIFF), cached under the texture name. False (logged) for an unknown emitter type, a
  // map without a positive "maxParticles" or with one above kMaxParticles, and a map with a value that does not
  // read as a number where a number belongs (plist::readNumber: texts of decimal numbers are numbers). A life of
  // 0 emits as fast as the capacity allows. A texture that cannot be made leaves the system untextured.
  bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
  // Reads a particle property list through FileUtils and applies it with the file's folder as dirname.
  bool initWithFile(const std::string& plistFile);

  // Per-frame step (seconds): emission, then ageing and moving every particle. Called by the scheduler.
  void update(float dt) override;

  // --- Life of the emitter ----------------------------------------------------------------------------------
  // Stops emitting; live particles finish their lives.
  void stopSystem();
  // Emits again from the start: elapsed time 0, every live particle removed.
  void resetSystem();
  bool isActive() const { return m_active; }
  // After the system stopped and its last particle died, it removes itself from its parent.
  void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
  bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
  bool isFull() const { return m_particleCount == m_totalParticles; }
  int getParticleCount() const { return m_particleCount; }
  const Particle& getParticle(int index) const { return m_particles[std::size_t(index)]; }
  // Capacity, 1 to kMaxParticles (other values are brought into that range); changing it drops every live particle.
  int getTotalParticles() const { return m_totalParticles; }
  virtual void setTotalParticles(int totalParticles);
  // Seconds of emission; kDurationInfinity emits for ever.
  void setDuration(float seconds) { m_duration = seconds; }
  float getDuration() const { return m_duration; }
  float getElapsed() const { return m_elapsed; }
  // The random sequence of every later emission (tests use a fixed seed).
  void setRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

  // --- Emission -----------------------------------------------------------------------------------------------
  void setEmissionRate(float particlesPerSecond) { m_emissionRate = particlesPerSecond; }
  float getEmissionRate() const { return m_emissionRate; }
  void setEmitterMode(Mode mode) { m_mode = mode; }
  Mode getEmitterMode() const { return m_mode; }
  void setPositionType(PositionType type) { m_positionType = type; }
  PositionType getPositionType() const { return m_positionType; }
  // Birth point in node space, and its variance on each axis.
  void setSourcePosition(const Vec2& position) { m_sourcePosition = position; }
  const Vec2& getSourcePosition() const { return m_sourcePosition; }
  void setPosVar(const Vec2& variance) { m_posVar = variance; }
  const Vec2& getPosVar() const { return m_posVar; }
  // When on (the default), a map's "sourcePositionx/y" moves the node instead of setting the source position.
  void setSourcePositionCompatible(bool compatible) { m_sourcePositionCompatible = compatible; }
  bool isSourcePositionCompatible() const { return m_sourcePositionCompatible; }
  // Degrees, counter-clockwise from +x.
  void setAngle(float degrees) { m_angle = degrees; }
  float getAngle() const { return m_angle; }
  void setAngleVar(float degrees) { m_angleVar = degrees; }
  float getAngleVar() const { return m_angleVar; }
  // Seconds.
  void setLife(float seconds) { m_life = seconds; }
  float getLife() const { return m_life; }
  void setLifeVar(float seconds) { m_lifeVar = seconds; }
  float getLifeVar() const { return m_lifeVar; }

  // --- Appearance over the life (sizes in points, spins in degrees, colours 0-1) ------------------------------
  void setStartSize(float size) { m_startSize = size; }
  float getStartSize() const { return m_startSize; }
  void setStartSizeVar(float size) { m_startSizeVar = size; }
  float getStartSizeVar() const { return m_startSizeVar; }
  // kStartSizeEqualToEndSize keeps the start size.
  void setEndSize(float size) { m_endSize = size; }
  float getEndSize() const { return m_endSize; }
  void setEndSizeVar(float size) { m_endSizeVar = size; }
  float getEndSizeVar() const { return m_endSizeVar; }
  void setStartColor(const Color4F& color) { m_startColor = color; }
  const Color4F& getStartColor() const { return m_startColor; }
  void setStartColorVar(const Color4F& color) { m_startColorVar = color; }
  const Color4F& getStartColorVar() const { return m_startColorVar; }
  void setEndColor(const Color4F& color) { m_endColor = color; }
  const Color4F& getEndColor() const { return m_endColor; }
  void setEndColorVar(const Color4F& color) { m_endColorVar = color; }
  const Color4F& getEndColorVar() const { return m_endColorVar; }
  void setStartSpin(float degrees) { m_startSpin = degrees; }
  float getStartSpin() const { return m_startSpin; }
  void setStartSpinVar(float degrees) { m_startSpinVar = degrees; }
  float getStartSpinVar() const { return m_startSpinVar; }
  void setEndSpin(float degrees) { m_endSpin = degrees; }
  float getEndSpin() const { return m_endSpin; }
  void setEndSpinVar(float degrees) { m_endSpinVar = degrees; }
  float getEndSpinVar() const { return m_endSpinVar; }

  // --- Gravity mode (points per second, per second squared) ---------------------------------------------------
  void setGravity(const Vec2& gravity) { m_gravity = gravity; }
  const Vec2& getGravity() const { return m_gravity; }
  void setSpeed(float speed) { m_speed = speed; }
  float getSpeed() const { return m_speed; }
  void setSpeedVar(float speed) { m_speedVar = speed; }
  float getSpeedVar() const { return m_speedVar; }
  void setRadialAccel(float accel) { m_radialAccel = accel; }
  float getRadialAccel() const { return m_radialAccel; }
  void setRadialAccelVar(float accel) { m_radialAccelVar = accel; }
  float getRadialAccelVar() const { return m_radialAccelVar; }
  void setTangentialAccel(float accel) { m_tangentialAccel = accel; }
  float getTangentialAccel() const { return m_tangentialAccel; }
  void setTangentialAccelVar(float accel) { m_tangentialAccelVar = accel; }
  float getTangentialAccelVar() const { return m_tangentialAccelVar; }
  // Particles turn to face their direction of travel.
  void setRotationIsDir(bool rotationIsDir) { m_rotationIsDir = rotationIsDir; }
  bool getRotationIsDir() const { return m_rotationIsDir; }

  // --- Radius mode (points, degrees per second) ---------------------------------------------------------------
  void setStartRadius(float radius) { m_startRadius = radius; }
  float getStartRadius() const { return m_startRadius; }
  void setStartRadiusVar(float radius) { m_startRadiusVar = radius; }
  float getStartRadiusVar() const { return m_startRadiusVar; }
  // kStartRadiusEqualToEndRadius keeps the start radius.
  void setEndRadius(float radius) { m_endRadius = radius; }
  float getEndRadius() const { return m_endRadius; }
  void setEndRadiusVar(float radius) { m_endRadiusVar = radius; }
  float getEndRadiusVar() const { return m_endRadiusVar; }
  void setRotatePerSecond(float degrees) { m_rotatePerSecond = degrees; }
  float getRotatePerSecond() const { return m_rotatePerSecond; }
  void setRotatePerSecondVar(float degrees) { m_rotatePerSecondVar = degrees; }
  float getRotatePerSecondVar() const { return m_rotatePerSecondVar; }

  // --- Texture and blending -----------------------------------------------------------------------------------
  // Retained; null draws plain squares.
  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture; }
  // GL factors as given (a map's "blendFuncSource"/"blendFuncDestination"); see ParticleSystemQuad for how a
  // premultiplied texture is drawn with them.
  void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
  const BlendFunc& getBlendFunc() const { return m_blend; }
  // Additive: (SRC_ALPHA, ONE); switching it off goes back to (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const;
  // Colours multiplied by their alpha before drawing.
  void setOpacityModifyRGB(bool modify) { m_opacityModifyRGB = modify; }
  bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }
  // 1 draws the texture as stored, -1 upside down (a map's "yCoordFlipped").
  void setYCoordFlipped(int flipped) { m_yCoordFlipped = flipped < 0 ? -1 : 1; }
  int getYCoordFlipped() const { return m_yCoordFlipped; }

  // --- Where it came from ---------------------------------------------------------------------------------------
  // Full path of the particle file given to initWithFile ("" otherwise).
  const std::string& getPlistFile() const { return m_plistFile; }
  void setPlistFile(const std::string& path) { m_plistFile = path; }
  // A map's "configName" ("" when none).
  const std::string& getConfigName() const { return m_configName; }
  void setConfigName(const std::string& name) { m_configName = name; }

  // The texture of a map: the file named by "textureFileName" (placed by textureKeyFor), else the map's
  // embedded "textureImageData" decoded and cached under that name. Null when neither gives an image.
  static Texture2D* textureFromDictionary(const ValueMap& dictionary, const std::string& dirname);
  // Texture-cache key of a map's texture name: a name in another folder than dirname is taken from dirname by its
  // last component; a bare name gets dirname in front.
  static std::string textureKeyFor(const std::string& textureName, const std::string& dirname);
  // Base64 text of zlib- or gzip-compressed (or plain) PNG or TIFF bytes to an image. False when any step fails.
  static bool decodeEmbeddedImage(const std::string& base64Text, Image* out);

  void onEnter() override;

 protected:
  ParticleSystem() = default;
  // Where each live particle is drawn now, in node space, after the position type's correction (index order of
  // getParticle).
  void computeDrawnPositions(std::vector<Vec2>* out) const;

 private:
  void emitParticles(float dt);
  void addParticle();
  void initParticle(Particle* particle);
  void initAppearance(Particle* particle);
  void initGravityParticle(Particle* particle, float angleRadians);
  void initRadiusParticle(Particle* particle, float angleRadians);
  void ageParticles(float dt);
  void moveGravityParticle(Particle* particle, float dt) const;
  void finishIfDone();
  // The capacity a map asks for; 0 (logged) when it is refused.
  static int capacityOf(ParticleMapReader& map);
  void readAppearance(ParticleMapReader& map);
  bool readMode(ParticleMapReader& map);
  void readTexture(const ValueMap& dictionary, const std::string& dirname);
  // Uniform in [-1, 1].
  float random11();

  std::vector<Particle> m_particles;  // the first m_particleCount are alive
  int m_particleCount = 0;
  int m_totalParticles = 0;
  float m_emitCounter = 0.f;
  float m_elapsed = 0.f;
  bool m_active = true;
  bool m_autoRemoveOnFinish = false;
  std::mt19937 m_random{std::random_device{}()};

  float m_duration = kDurationInfinity;
  float m_emissionRate = 0.f;
  Mode m_mode = Mode::Gravity;
  PositionType m_positionType = PositionType::Free;
  Vec2 m_sourcePosition;
  Vec2 m_posVar;
  bool m_sourcePositionCompatible = true;
  float m_angle = 0.f;
  float m_angleVar = 0.f;
  float m_life = 0.f;
  float m_lifeVar = 0.f;

  float m_startSize = 0.f;
  float m_startSizeVar = 0.f;
  float m_endSize = 0.f;
  float m_endSizeVar = 0.f;
  Color4F m_startColor{1.f, 1.f, 1.f, 1.f};
  Color4F m_startColorVar{0.f, 0.f, 0.f, 0.f};
  Color4F m_endColor{1.f, 1.f, 1.f, 1.f};
  Color4F m_endColorVar{0.f, 0.f, 0.f, 0.f};
  float m_startSpin = 0.f;
  float m_startSpinVar = 0.f;
  float m_endSpin = 0.f;
  float m_endSpinVar = 0.f;

  Vec2 m_gravity;
  float m_speed = 0.f;
  float m_speedVar = 0.f;
  float m_radialAccel = 0.f;
  float m_radialAccelVar = 0.f;
  float m_tangentialAccel = 0.f;
  float m_tangentialAccelVar = 0.f;
  bool m_rotationIsDir = false;

  float m_startRadius = 0.f;
  float m_startRadiusVar = 0.f;
  float m_endRadius = 0.f;
  float m_endRadiusVar = 0.f;
  float m_rotatePerSecond = 0.f;
  float m_rotatePerSecondVar = 0.f;

  Texture2D* m_texture = nullptr;  // retained
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  bool m_opacityModifyRGB = false;
  int m_yCoordFlipped = 1;
  std::string m_plistFile;
  std::string m_configName;
};

}  // namespace brio

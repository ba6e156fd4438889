// The program's particle effect: the engine's quad particle system, set up from a particle value map (the layouts'
// form: keys "0" to "57", see ParticleValueMap.h), a particle property-list file, one of nineteen built-in presets,
// or empty, and written back out as a value map. The presets' textures are built in (ParticleTextureData.h).
//
// Textures that particle nodes put into the engine's texture cache stay there, shared by later nodes under the same
// key, until clearAllKeysTexture(). Engine thread only.
#pragma once

#include <set>
#include <string>

#include "engine/core/value.h"
#include "engine/render/particle_system_quad.h"
#include "engine/render/texture2d.h"
#include "framework/tables/VerinValueMap.h"

class ParticleNode : public brio::ParticleSystemQuad {
 public:
  // The presets, by number.
  enum class Example {
    None = 0,
    Fire,
    Fireworks,
    Sun,
    Galaxy,
    Flower,
    Meteor,
    Spiral,
    Explosion,
    Smoke,
    Snow,
    Rain,
    FiveColor,
    BallFire,
    Upsidedown,
    ExplodingRing,
    BurstPipe,
    Phoenix,
    Tetris,
    LavaFlow,
  };
  static constexpr int kExampleCount = 20;

  // Each is autoreleased, or null when its init fails.
  static ParticleNode* create(const VerinValueMap& map);
  // A missing or malformed file gives null and a log line.
  static ParticleNode* create(const std::string& path);
  // totalParticles 0: the preset's own count.
  static ParticleNode* create(Example example, int totalParticles);
  static ParticleNode* create(int totalParticles);

  virtual bool initWithFile(const std::string& path);
  virtual bool initWithExample(Example example, int totalParticles);
  // False for an emitter mode other than 0 or 1, a texture file ("4") that cannot be loaded, or a failing
  // particle-system init. A texture that cannot be made from embedded data leaves the node without one.
  virtual bool initWithDataMap(const VerinValueMap& map);
  // Empties map, then writes the current parameters under the value map's keys, as texts; zero values and the
  // texture choice are left out.
  virtual void exportToValueMap(brio::ValueMap& map) const;
  bool initWithTotalParticles(int totalParticles) override;

  // The preset the node was made from (0 when none), and the particle file named by its file or value map.
  int getExample() const { return m_example; }
  const std::string& getPlistFileName() const { return m_plistFileName; }

  // Loads the image file into the texture cache and uses it; false when it cannot be loaded.
  bool setTextureWithFile(const std::string& file);

  // --- Class-wide: the textures particle nodes added to the engine's texture cache --------------------------------
  // Removes every one of them from the cache.
  static void clearAllKeysTexture();
  // The cached texture of key, else one made from base64 text of zlib- or gzip-compressed PNG or TIFF bytes and
  // cached under key. Null for empty text or when a step fails.
  static brio::Texture2D* createTextureWithString(const std::string& key, const std::string& text);
  // The 32 x 32 spot of presets 1 to 11, cached under "/__firePngData".
  static brio::Texture2D* getFireTexture();
  // The built-in texture of a preset; null for None and numbers outside the presets.
  static brio::Texture2D* getExampleTexture(Example example);

 protected:
  virtual void _init();

 private:
  // The texture a value map chooses: a built-in one ("3"), the particle file's embedded image ("0"), or a file
  // ("4"); false only when that file cannot be loaded.
  bool _setTextureFromDataMap(const VerinValueMap& map);
  // The embedded image named inside the value map's particle file.
  void _setTextureFromPlistFile();
  void _recordFileTextureKeys(const brio::ValueMap& file, const std::string& prefix);
  static void _useKey(const std::string& key) { m_alreadyUseKey.insert(key); }

  int m_example = 0;
  std::string m_plistFileName;

  static std::set<std::string> m_alreadyUseKey;
};

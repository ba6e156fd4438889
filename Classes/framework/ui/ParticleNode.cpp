/*
 * Builds particle nodes from a plist file, a numbered example, a value map or a bare particle
 * count, and looks after the textures they use. The create overloads share one helper that returns
 * an autoreleased node, or null when its init fails. Embedded and built-in images are decoded on
 * first need and put in the engine's texture cache under a key. The keys recorded here gather in
 * one set shared by all nodes, which clearAllKeysTexture uses to drop those textures again.
 * exportToValueMap writes the example label and plist name that initWithDataMap reads back.
 */
#include "framework/ui/ParticleNode.h"

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/ParticlePresets.h"
#include "framework/ui/ParticleTextureData.h"
#include "framework/ui/ParticleValueMap.h"

std::set<std::string> ParticleNode::m_alreadyUseKey;

namespace {

constexpr const char* kTag = "ParticleNode";
// Cache keys for the built-in images; the code here looks them up in the cache and never loads
// them as files.
constexpr const char* kFireKey = "/__firePngData";
constexpr const char* kFiveColorKey = "__fiveColor.png";
constexpr const char* kBallFireKey = "__ballFire.png";
constexpr const char* kBurstPipeKey = "__burstPipe.png";

// The value map's texture keys (the rest are ParticleValueMap's).
constexpr const char* kEmbeddedTexture = "0";
// Only a label kept in m_example and exported again; the texture is chosen by "3".
constexpr const char* kExampleLabel = "1";
constexpr const char* kPlistFile = "2";
constexpr const char* kExampleTexture = "3";
constexpr const char* kTextureFile = "4";
constexpr const char* kEmitterMode = "11";
constexpr const char* kTotalParticles = "24";

// init is any callable that takes the node and returns whether it succeeded. A failed node is
// deleted directly, which is right only because autorelease has not been called on it yet.
template <class Init>
ParticleNode* made(Init init) {
  auto* node = new ParticleNode();
  if (!init(*node)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

std::string textOf(const brio::ValueMap& map, const char* key) {
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

// The folder part of a path, with its last "/"; empty when there is none.
std::string folderOf(const std::string& path) {
  // "fx/fire/a.plist" gives "fx/fire/"; "a.plist" gives an empty string.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleNode* ParticleNode::create(const VerinValueMap& map) {
  return made([&map](ParticleNode& node) { return node.initWithDataMap(map); });
}

ParticleNode* ParticleNode::create(const std::string& path) {
  return made([&path](ParticleNode& node) { return node.initWithFile(path); });
}

ParticleNode* ParticleNode::create(Example example, int totalParticles) {
  return made([=](ParticleNode& node) { return node.initWithExample(example, totalParticles); });
}

ParticleNode* ParticleNode::create(int totalParticles) {
  return made([=](ParticleNode& node) { return node.initWithTotalParticles(totalParticles); });
}

bool ParticleNode::initWithTotalParticles(int totalParticles) {
  if (!ParticleSystemQuad::initWithTotalParticles(totalParticles)) return false;
  _init();
  return true;
}

// Clears the example label, so a node made from a file or a count is not exported as an example.
// Code that sets the label has to do so after this has run.
void ParticleNode::_init() { m_example = 0; }

bool ParticleNode::initWithFile(const std::string& path) {
  m_plistFileName = path;
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string fullPath = files.fullPathForFilename(path);
  // Set before the texture keys are recorded, since one of them is built from it.
  setPlistFile(fullPath);
  // An unresolved path becomes an empty map, so a missing file and an unreadable one end in the
  // same error.
  const brio::ValueMap file = fullPath.empty() ? brio::ValueMap() : files.getValueMapFromFile(fullPath);
  if (file.empty()) {
    brio::log(brio::LogLevel::Error, kTag, "particle file \"%s\" is missing or holds no particle map", path.c_str());
    return false;
  }
  const std::string prefix = folderOf(path);
  if (!initWithDictionary(file, prefix)) return false;
  // The texture was loaded by the engine's initWithDictionary, not through this class, so its keys
  // must be added by hand for clearAllKeysTexture to find them.
  _recordFileTextureKeys(file, prefix);
  _init();
  return true;
}

void ParticleNode::_recordFileTextureKeys(const brio::ValueMap& file, const std::string& prefix) {
  const std::string name = textureKeyFor(textOf(file, "textureFileName"), prefix);
  // Both candidate keys are recorded, the texture name and the plist's full path followed by that
  // name, as nothing here tells which one the engine used.
  _useKey(name);
  _useKey(getPlistFile() + name);
}

bool ParticleNode::initWithExample(Example example, int totalParticles) {
  setPlistFile("");
  // Rejects integers cast to Example that lie outside 0 to kExampleCount - 1 before the presets
  // see them.
  if (int(example) < 0 || int(example) >= kExampleCount) return false;
  if (!ParticlePresets::setUp(*this, example, totalParticles)) return false;
  m_example = int(example);
  return true;
}

bool ParticleNode::initWithDataMap(const VerinValueMap& map) {
  // The system is set up for its particle count before the map's values are read into it. This
  // also clears m_example, which is why the label is assigned further down.
  if (!initWithTotalParticles(map[kTotalParticles].asInt())) return false;
  setConfigName("");
  if (!ParticleValueMap().read(map, *this)) {
    brio::log(brio::LogLevel::Error, kTag, "unknown emitter mode %d", map[kEmitterMode].asInt());
    return false;
  }
  // Set after the read, so these two hold whatever the map says.
  setOpacityModifyRGB(false);
  setYCoordFlipped(1);
  m_example = map[kExampleLabel].asInt();
  m_plistFileName = map[kPlistFile].asString();
  // Comes last because an embedded texture is found through m_plistFileName.
  return _setTextureFromDataMap(map);
}

bool ParticleNode::_setTextureFromDataMap(const VerinValueMap& map) {
  // The sources are tried in order: example texture, image embedded in the plist, texture file.
  // The first two count as success even when they yield no texture; only a named file that cannot
  // be loaded makes the init fail.
  const int example = map[kExampleTexture].asInt();
  if (example != 0) {
    if (brio::Texture2D* texture = getExampleTexture(Example(example))) setTexture(texture);
    return true;
  }
  if (map[kEmbeddedTexture].asBool()) {
    _setTextureFromPlistFile();
    return true;
  }
  // An exported map names no texture: the node is made without one.
  const std::string textureFile = map[kTextureFile].asString();
  return textureFile.empty() || setTextureWithFile(textureFile);
}

void ParticleNode::_setTextureFromPlistFile() {
  const std::string fullPath = brio::FileUtils::getInstance().fullPathForFilename(m_plistFileName);
  const brio::ValueMap file = fullPath.empty() ? brio::ValueMap()
                                               : brio::FileUtils::getInstance().getValueMapFromFile(fullPath);
  // With the full path in the key, two plists that use the same texture name keep separate images:
  // "/res/a.plist" and "fire.png" give "/res/a.plistfire.png".
  brio::Texture2D* texture = createTextureWithString(fullPath + textOf(file, "textureFileName"),
                                                     textOf(file, "textureImageData"));
  if (texture == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "no texture from the image data of \"%s\"", m_plistFileName.c_str());
    return;
  }
  setTexture(texture);
}

void ParticleNode::exportToValueMap(brio::ValueMap& map) const {
  map.clear();
  ParticleValueMap().write(*this, map);
  // Left out when 0, which stands for no example. The number is written as text, and
  // initWithDataMap turns it back with asInt.
  if (m_example != 0) map[kExampleLabel] = brio::Value(std::to_string(m_example));
  if (!m_plistFileName.empty()) map[kPlistFile] = brio::Value(m_plistFileName);
}

bool ParticleNode::setTextureWithFile(const std::string& file) {
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(file);
  if (texture == nullptr) return false;
  // Recorded only after a successful load, so failed names do not gather in the set.
  _useKey(file);
  setTexture(texture);
  return true;
}

void ParticleNode::clearAllKeysTexture() {
  // Removes the cache entries for every recorded key, including files that other code loaded under
  // the same name. The set is emptied afterwards, and later loads record their keys anew.
  for (const std::string& key : m_alreadyUseKey) brio::TextureCache::getInstance().removeTextureForKey(key);
  m_alreadyUseKey.clear();
}

brio::Texture2D* ParticleNode::createTextureWithString(const std::string& key, const std::string& text) {
  brio::TextureCache& cache = brio::TextureCache::getInstance();
  // A cached texture is returned without looking at text, so one key must stand for one image: a
  // second image under the same key would give the first one's texture. This also spares decoding
  // again for each node.
  if (brio::Texture2D* cached = cache.getTextureForKey(key)) return cached;
  brio::Image image;
  // Empty or undecodable text gives null and leaves the cache and the key set untouched.
  if (text.empty() || !decodeEmbeddedImage(text, &image)) return nullptr;
  brio::Texture2D* texture = cache.addImage(image, key);
  if (texture != nullptr) _useKey(key);
  return texture;
}

brio::Texture2D* ParticleNode::getFireTexture() {
  brio::TextureCache& cache = brio::TextureCache::getInstance();
  if (brio::Texture2D* cached = cache.getTextureForKey(kFireKey)) return cached;
  brio::Image image;
  // This image is stored as raw file bytes rather than as text, so it cannot go through
  // createTextureWithString; the caching steps are the same.
  const auto* bytes = reinterpret_cast<const unsigned char*>(ParticleTextureData::kFirePng);
  if (!image.initWithImageData(bytes, ParticleTextureData::kFirePngSize)) return nullptr;
  brio::Texture2D* texture = cache.addImage(image, kFireKey);
  if (texture != nullptr) _useKey(kFireKey);
  return texture;
}

brio::Texture2D* ParticleNode::getExampleTexture(Example example) {
  switch (example) {
    case Example::Fire:
    case Example::Fireworks:
    case Example::Sun:
    case Example::Galaxy:
    case Example::Flower:
    case Example::Meteor:
    case Example::Spiral:
    case Example::Explosion:
    case Example::Smoke:
    case Example::Snow:
    case Example::Rain: return getFireTexture();
    case Example::FiveColor:
    case Example::Upsidedown:
    case Example::Tetris: return createTextureWithString(kFiveColorKey, ParticleTextureData::kFiveColorBase64);
    case Example::BallFire:
    case Example::ExplodingRing:
    case Example::Phoenix:
    case Example::LavaFlow: return createTextureWithString(kBallFireKey, ParticleTextureData::kBallFireBase64);
    case Example::BurstPipe: return createTextureWithString(kBurstPipeKey, ParticleTextureData::kBurstPipeBase64);
    // Reachable, since _setTextureFromDataMap casts the map's integer without a range check; the
    // node then keeps the texture it has.
    default: return nullptr;
  }
}

/*
 * Loads sprite sheets into named frames and hands those frames out without giving up its own
 * reference. The loading overloads settle the sheet's full path and texture, then meet in
 * addSpriteFramesWithDictionary, which parses the sheet and passes each frame to storeFrame. Names
 * map to frames, aliases to names, and two further maps link sheets and frame names in both
 * directions; storeFrame and forgetOwner keep those two in step. The cache holds one reference per
 * stored name, released on replacement or removal.
 */
#include "engine/render/sprite_frame_cache.h"

#include <algorithm>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {

constexpr const char* kTag = "SpriteFrameCache";
SpriteFrameCache* g_instance = nullptr;

const Value& member(const ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() ? it->second : Value::kNull;
}

std::string folderOf(const std::string& path) {
  // Keeps the trailing slash so a file name can be appended: "res/ui.plist" gives "res/", and a
  // bare name gives an empty string.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's dictionary, its full path into fullPath; empty (and logged) when the sheet cannot be read.
ValueMap readSheet(const std::string& plist, std::string* fullPath) {
  *fullPath = FileUtils::getInstance().fullPathForFilename(plist);
  ValueMap sheet = fullPath->empty() ? ValueMap() : FileUtils::getInstance().getValueMapFromFile(*fullPath);
  if (sheet.empty()) log(LogLevel::Error, kTag, "cannot read sprite sheet \"%s\"", plist.c_str());
  return sheet;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  if (g_instance == nullptr) g_instance = new SpriteFrameCache();
  return *g_instance;
}

void SpriteFrameCache::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Resolves a sheet name to the same full path the file-loading functions store, so short and full
// names find one entry. When it cannot be resolved the name itself is the key, which still matches
// keys given directly to addSpriteFramesWithDictionary.
std::string SpriteFrameCache::plistKey(const std::string& plist) const {
  const std::string full = FileUtils::getInstance().fullPathForFilename(plist);
  return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  std::string full;
  const ValueMap sheet = readSheet(plist, &full);
  if (sheet.empty()) return false;
  std::string textureFile = member(member(sheet, "metadata").asValueMap(), "textureFileName").asString();
  if (textureFile.empty()) {
    // Without a name in the metadata the texture is expected beside the sheet: "res/ui.plist"
    // leads to "res/ui.png".
    const auto dot = full.find_last_of('.');
    textureFile = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
  } else if (!FileUtils::isAbsolutePath(textureFile)) {
    textureFile = folderOf(full) + textureFile;
  }
  Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
  if (texture == nullptr) return false;
  return addSpriteFramesWithDictionary(sheet, texture, full);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
  return texture != nullptr && addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  std::string full;
  const ValueMap sheet = readSheet(plist, &full);
  if (sheet.empty()) return false;
  return addSpriteFramesWithDictionary(sheet, texture, full);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& plistKey) {
  if (texture == nullptr) return false;
  std::vector<SheetFrame> frames;
  std::string error;
  // The whole sheet is parsed before anything is stored, so a refused sheet leaves the cache as it
  // was.
  if (!readSpriteSheet(sheet, &frames, &error)) {
    log(LogLevel::Error, kTag, "sprite sheet \"%s\" refused: %s", plistKey.c_str(), error.c_str());
    return false;
  }
  for (const SheetFrame& f : frames) {
    for (const std::string& alias : f.aliases) m_aliases[alias] = f.name;
    storeFrame(SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize), f.name, plistKey);
  }
  m_framesOfFile[plistKey];  // a sheet without frames still counts as loaded
  return true;
}

void SpriteFrameCache::storeFrame(SpriteFrame* frame, const std::string& name, const std::string& key) {
  if (frame == nullptr) return;
  // Retained before the old entry is released, in case the same frame is stored again under its
  // name. Sprites showing a replaced frame hold their own reference and keep it.
  frame->retain();
  auto it = m_frames.find(name);
  if (it != m_frames.end()) {
    it->second->release();
    it->second = frame;
  } else {
    m_frames.emplace(name, frame);
  }
  forgetOwner(name);  // a name belongs to the last sheet that added it
  if (!key.empty()) {
    m_framesOfFile[key].push_back(name);
    m_fileOfFrame[name] = key;
  }
}

void SpriteFrameCache::forgetOwner(const std::string& name) {
  auto owner = m_fileOfFrame.find(name);
  if (owner == m_fileOfFrame.end()) return;
  auto group = m_framesOfFile.find(owner->second);
  // The list is already gone when removeSpriteFramesFromFile is running. A list that becomes empty
  // stays in the map, so its sheet still counts as loaded.
  if (group != m_framesOfFile.end()) {
    auto& names = group->second;
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
  }
  m_fileOfFrame.erase(owner);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return m_framesOfFile.count(plistKey(plist)) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) { storeFrame(frame, name, ""); }

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  if (it != m_frames.end()) return it->second;
  // Real names win over aliases. An alias is followed one step and may name a frame removed since,
  // which gives null.
  auto alias = m_aliases.find(name);
  if (alias == m_aliases.end()) return nullptr;
  it = m_frames.find(alias->second);
  return it != m_frames.end() ? it->second : nullptr;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
  std::vector<std::string> names;
  names.reserve(m_frames.size());
  for (const auto& entry : m_frames) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = m_frames.find(name);
  if (it == m_frames.end()) {
    auto alias = m_aliases.find(name);
    if (alias == m_aliases.end()) return;
    it = m_frames.find(alias->second);
    if (it == m_frames.end()) return;
  }
  // The entry's own key is used because name may be an alias; it must be read before erase
  // destroys it.
  forgetOwner(it->first);
  it->second->release();
  m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto group = m_framesOfFile.find(plistKey(plist));
  if (group == m_framesOfFile.end()) return;
  // Moved out before the removals: each one calls forgetOwner, which would otherwise erase from
  // the list being walked.
  const std::vector<std::string> names = std::move(group->second);
  m_framesOfFile.erase(group);
  for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeFramesIf(const std::function<bool(const SpriteFrame& frame)>& drop) {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    if (drop(*it->second)) {
      forgetOwner(it->first);
      it->second->release();
      it = m_frames.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
  removeFramesIf([texture](const SpriteFrame& frame) { return frame.getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // A count of 1 is the cache's own reference: no sprite or other holder retains the frame.
  removeFramesIf([](const SpriteFrame& frame) { return frame.getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() {
  auto frames = std::move(m_frames);
  // A moved-from map has no guaranteed content, hence the clear. All the maps are empty before the
  // first release can run a frame's destructor.
  m_frames.clear();
  m_aliases.clear();
  m_framesOfFile.clear();
  m_fileOfFrame.clear();
  for (auto& entry : frames) entry.second->release();
}

}  // namespace brio

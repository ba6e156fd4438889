/*
 * Keeps one retained texture per key, so that repeated requests for a file share a single upload.
 * File loads resolve the path first and use the full path as the key, then go through the same
 * addImage that serves images made in memory. The remove methods give back the cache's own
 * reference; a texture that others retain lives on outside the cache.
 */
#include "engine/render/texture_cache.h"

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace brio {

namespace {
TextureCache* g_instance = nullptr;
}

TextureCache& TextureCache::getInstance() {
  // Created on first use, and again on the first use after destroyInstance, so a reference must
  // not be kept across that call.
  if (g_instance == nullptr) g_instance = new TextureCache();
  return *g_instance;
}

void TextureCache::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::storedKeyFor(const std::string& key) const {
  // The key as given wins over its resolved path, which lets keys that are not file names be
  // found. An empty result means absent.
  if (m_textures.count(key) != 0) return key;
  const std::string full = FileUtils::getInstance().fullPathForFilename(key);
  return m_textures.count(full) != 0 ? full : std::string();
}

Texture2D* TextureCache::addImage(const std::string& path) { return loadImage(path, false); }

Texture2D* TextureCache::addPremultipliedImage(const std::string& path) { return loadImage(path, true); }

Texture2D* TextureCache::loadImage(const std::string& path, bool premultipliedInFile) {
  const std::string full = FileUtils::getInstance().fullPathForFilename(path);
  if (full.empty()) {
    log(LogLevel::Error, "TextureCache", "image file \"%s\" not found", path.c_str());
    return nullptr;
  }
  // The lookup comes before decoding, so a cached file is not read again. Different spellings that
  // resolve to one full path meet here.
  auto it = m_textures.find(full);
  if (it != m_textures.end()) return it->second;
  Image image;
  if (!image.initWithImageFile(full, premultipliedInFile)) return nullptr;
  return addImage(image, full);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
  auto it = m_textures.find(key);
  if (it != m_textures.end()) return it->second;
  Texture2D* texture = Texture2D::createWithImage(image);
  if (texture == nullptr) return nullptr;
  // createWithImage returns an autoreleased texture; without this reference the map would be left
  // with a dangling pointer once the pool drains.
  texture->retain();
  m_textures.emplace(key, texture);
  return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
  const std::string stored = storedKeyFor(key);
  return stored.empty() ? nullptr : m_textures.at(stored);
}

std::vector<std::string> TextureCache::getAllKeys() const {
  std::vector<std::string> keys;
  keys.reserve(m_textures.size());
  for (const auto& entry : m_textures) keys.push_back(entry.first);
  return keys;
}

void TextureCache::removeTexture(Texture2D* texture) {
  // The map is ordered by key, so finding a texture by pointer means walking it all. A texture
  // that is not cached changes nothing.
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second == texture) {
      it->second->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key) {
  const std::string stored = storedKeyFor(key);
  if (stored.empty()) return;
  auto it = m_textures.find(stored);
  it->second->release();
  m_textures.erase(it);
}

void TextureCache::removeAllTextures() {
  // The map is emptied before the first release, so code run by a texture's destruction cannot
  // meet half-released entries. The clear is there because a moved-from map has no guaranteed
  // contents.
  auto textures = std::move(m_textures);
  m_textures.clear();
  for (auto& entry : textures) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    // A count of 1 is the cache's own reference.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace brio

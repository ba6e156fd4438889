/*
 * Shares atlases through a map from a text key to a retained pointer. Because the map holds
 * exactly one reference per entry, a reference count of 1 tells releaseUnusedAtlases() that nobody
 * else holds the atlas.
 */
#include "engine/render/font_atlas_cache.h"

#include <cstdio>

#include "engine/core/file_utils.h"

namespace brio {

namespace {

std::map<std::string, FontAtlas*>& atlases() {
  static std::map<std::string, FontAtlas*> cache;  // each retained
  return cache;
}

// Sizes equal to three decimals share an atlas, and negative outline widths count as 0: "a.ttf" at
// 24 with -1 gives "a.ttf|24.000|0".
std::string keyOf(const std::string& fullPath, float sizePixels, int outlineWidth) {
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "|%.3f|%d", double(sizePixels), outlineWidth > 0 ? outlineWidth : 0);
  return fullPath + suffix;
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlas(const std::string& fontPath, float sizePixels, int outlineWidth) {
  const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fontPath);
  const std::string key = keyOf(fullPath.empty() ? fontPath : fullPath, sizePixels, outlineWidth);
  auto found = atlases().find(key);
  if (found != atlases().end()) return found->second;
  FontAtlas* atlas = FontAtlas::create(fullPath.empty() ? fontPath : fullPath, sizePixels, outlineWidth);
  // A failure is not cached, so the next request tries to open the font again.
  if (atlas == nullptr) return nullptr;
  atlas->retain();
  atlases().emplace(key, atlas);
  return atlas;
}

void FontAtlasCache::releaseUnusedAtlases() {
  auto& cache = atlases();
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      // erase() returns the next entry, since the erased iterator can no longer be advanced.
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

void FontAtlasCache::purge() {
  auto& cache = atlases();
  for (auto& entry : cache) entry.second->release();
  cache.clear();
}

int FontAtlasCache::getAtlasCount() { return int(atlases().size()); }

}  // namespace brio

// The process-wide cache of font atlases, one per font file, pixel size and outline width, shared by every label
// that shows that font.
#pragma once

#include <map>
#include <string>

#include "engine/render/font_atlas.h"

namespace brio {

// Engine (GL) thread only. The cache holds one reference to each atlas; labels retain the atlas they draw with.
class FontAtlasCache {
 public:
  // The atlas of a font file (resolved through the search paths), made on the first call. Null (logged) when the
  // font does not open.
  static FontAtlas* getFontAtlas(const std::string& fontPath, float sizePixels, int outlineWidth);
  // Drops atlases no label holds any more.
  static void releaseUnusedAtlases();
  // Drops the cache's reference to every atlas (call before the GL context goes away, and between tests).
  static void purge();
  static int getAtlasCount();

  FontAtlasCache() = delete;
};

}  // namespace brio

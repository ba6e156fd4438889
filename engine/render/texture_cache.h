// The process-wide cache of textures by key (a file's full path, or any key given with an Image).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine (GL) thread only. The cache holds one reference to every texture it keeps; callers that keep a texture
// past a removal retain it themselves.
class TextureCache {
 public:
  static TextureCache& getInstance();
  // Releases every texture (call before the GL context goes away, and between tests).
  static void destroyInstance();

  // The texture of a file (found through the search paths), loaded now on the first call and cached under the
  // file's full path. Null (logged) when the file is missing or does not decode.
  Texture2D* addImage(const std::string& path);
  // The same for a file whose colours are already multiplied by alpha (an atlas page marked so; see
  // Image::initWithImageData). A texture already cached for the file is returned unchanged.
  Texture2D* addPremultipliedImage(const std::string& path);
  // A texture of image cached under key; an existing texture of that key is returned unchanged.
  Texture2D* addImage(const Image& image, const std::string& key);

  // Lookup by the key as stored, or by a file name that resolves to a stored full path. Null when absent.
  Texture2D* getTextureForKey(const std::string& key) const;
  // Every key, sorted.
  std::vector<std::string> getAllKeys() const;

  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  // Drops textures nobody but the cache holds.
  void removeUnusedTextures();

  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

 private:
  TextureCache() = default;
  ~TextureCache();
  std::string storedKeyFor(const std::string& key) const;
  Texture2D* loadImage(const std::string& path, bool premultipliedInFile);

  std::map<std::string, Texture2D*> m_textures;  // each retained
};

}  // namespace brio

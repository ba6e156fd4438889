// A GL texture made from an Image, with its size, pixel format, filter and premultiplied-alpha flag.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "engine/render/image.h"

namespace brio {

// Engine (GL) thread only. Without a current GL context the texture keeps its size and flags with name 0, so
// logic tests can build sprites on the null renderer.
class Texture2D : public Ref {
 public:
  // Uploads the image's pixels as they are (no conversion). Null (logged) for an empty image. Autoreleased.
  static Texture2D* createWithImage(const Image& image);

  ~Texture2D() override;

  // The GL texture name; 0 without a GL context.
  unsigned getName() const { return m_name; }
  int getPixelsWide() const { return m_width; }
  int getPixelsHigh() const { return m_height; }
  // Size in points (one point a pixel).
  Size getContentSize() const { return Size(float(m_width), float(m_height)); }
  PixelFormat getPixelFormat() const { return m_format; }
  // Whether colour channels are already multiplied by alpha (decides the default blend function of sprites).
  bool hasPremultipliedAlpha() const { return m_premultiplied; }

  // Linear filtering (the default) or nearest-pixel filtering, for minification and magnification.
  void setAntiAliasTexParameters();
  void setAliasTexParameters();
  bool isAntiAlias() const { return m_antiAlias; }

  bool init(const Image& image);

 private:
  void applyFilter() const;

  unsigned m_name = 0;
  int m_width = 0;
  int m_height = 0;
  PixelFormat m_format = PixelFormat::RGBA8888;
  bool m_premultiplied = false;
  bool m_antiAlias = true;
};

}  // namespace brio

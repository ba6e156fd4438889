// An off-screen target: a texture with its own frame buffer that nodes are drawn into between begin() and end(),
// shown by its sprite, read back, or saved as a PNG file.
#pragma once

#include <functional>
#include <string>

#include "engine/core/mat4.h"
#include "engine/core/node.h"
#include "engine/render/image.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine (GL) thread only. Inside the target, world point (x, y) lands on texture pixel (x, y), origin bottom-left:
// draw a node into it with node->visit(renderer, transform, flags) between begin() and end(). The target has an
// 8-bit stencil buffer, so clipping nodes clip inside it too. Pixels are stored with premultiplied alpha.
//
// Drawing is queued on the director's renderer. Within a frame (during the scene's visit) it runs in draw order
// when the frame is drawn; outside a frame (updates, scheduled functions) end() and saveToFile() draw at once.
class RenderTexture : public Node {
 public:
  // ok false when the file could not be written; path is the full path either way.
  using SaveCallback = std::function<void(bool ok, const std::string& path)>;

  // width x height pixels (content size in points, anchor (0, 0)), RGBA8888 or RGBA4444, cleared to transparent.
  // Null (logged) for another format, an empty or too large size, or a frame buffer the driver refuses.
  // Without a GL context the target is a placeholder that draws nothing. Autoreleased.
  static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

  ~RenderTexture() override;

  // Starts drawing into the target: keeps what it holds, or clears it to the colour (and the stencil to 0) first.
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  // Back to the previous target, viewport and projection. An end() without begin() is logged and ignored.
  void end();
  // beginWithClear() and end().
  void clear(float r, float g, float b, float a);

  // Shows the texture, a child of this node at (0, 0) with anchor (0, 0), flipped so that it appears upright.
  Sprite* getSprite() const { return m_sprite; }
  Texture2D* getTexture() const { return m_sprite->getTexture(); }
  int getPixelsWide() const { return m_width; }
  int getPixelsHigh() const { return m_height; }
  PixelFormat getPixelFormat() const { return m_format; }

  // The pixels drawn so far, read back now: RGBA8888, top row first, premultiplied alpha. Empty without GL.
  Image newImage() const;
  // Queues a PNG save of the target after the drawing queued before it (at once outside a frame); a relative
  // filename goes under FileUtils' writable path. isRGBA false drops the alpha channel. callback (may be empty)
  // runs on the engine thread when the file is written or failed. False, without a callback, when the save
  // cannot be queued (empty filename, no GL target).
  bool saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback);

  bool initWithSize(int width, int height, PixelFormat format);

 private:
  // What begin() changed, put back by end(); written and read on the GL thread while the commands run.
  struct SavedTarget {
    int framebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    Mat4 projection;
    bool scissor = false;
    bool stencil = false;
    int stencilWriteMask = 0;
    int stencilLevels = 0;
  };

  bool makeFramebuffer(unsigned textureName);
  void queueBegin(bool clear, const Color4F& color);
  void bindTarget(GLRenderer& renderer, bool clear, const Color4F& color);
  void restoreTarget(GLRenderer& renderer);
  void drawAtOnceOutsideFrame();
  void save(const std::string& path, bool isRGBA, const SaveCallback& callback) const;

  int m_width = 0;
  int m_height = 0;
  PixelFormat m_format = PixelFormat::RGBA8888;
  unsigned m_framebuffer = 0;
  unsigned m_stencilBuffer = 0;
  Sprite* m_sprite = nullptr;  // child
  bool m_began = false;
  SavedTarget m_saved;
  CustomCommand m_beginCommand;
  CustomCommand m_endCommand;
  CustomCommand m_saveCommand;
};

}  // namespace brio

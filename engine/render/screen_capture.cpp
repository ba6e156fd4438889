/*
 * Reads the frame buffer back into an image and, for a screenshot, queues that read until the
 * frame is drawn. captureScreen resolves the target path at once but leaves the viewport and the
 * pixels to the queued function, which saves the file and reports through the callback.
 */
#include "engine/render/screen_capture.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/render/gl_renderer.h"

namespace brio {

Image readFramebufferPixels(int x, int y, int width, int height) {
  Image image;
  if (width <= 0 || height <= 0 || eglGetCurrentContext() == EGL_NO_CONTEXT) return image;
  // Widened to size_t before multiplying, so large sizes do not overflow int.
  const std::size_t row = std::size_t(width) * 4;
  std::vector<unsigned char> bottomUp(row * std::size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> topDown(bottomUp.size());
  for (int r = 0; r < height; ++r) {
    // glReadPixels delivers the bottom row first, so the rows are mirrored: with height 3, output
    // row 0 comes from input row 2.
    std::copy_n(&bottomUp[row * std::size_t(height - 1 - r)], row, &topDown[row * std::size_t(r)]);
  }
  image.initWithRawData(topDown.data(), topDown.size(), width, height, PixelFormat::RGBA8888, false);
  return image;
}

void captureScreen(const std::function<void(bool ok, const std::string& path)>& callback, const std::string& filename) {
  auto* renderer = dynamic_cast<GLRenderer*>(Director::getInstance().getRenderer());
  if (renderer == nullptr || filename.empty()) {
    if (callback) callback(false, filename);
    return;
  }
  const std::string path = FileUtils::isAbsolutePath(filename) ? filename
                                                               : FileUtils::getInstance().getWritablePath() + filename;
  // Captured by value, since the arguments may be gone when this runs.
  renderer->runAfterFrame([renderer, callback, path, filename]() {
    const Image image = readFramebufferPixels(renderer->getViewportX(), renderer->getViewportY(),
                                              renderer->getViewportWidth(), renderer->getViewportHeight());
    const bool ok = image.isValid() && image.saveToFile(path, false);
    if (callback) callback(ok, ok ? path : filename);
  });
}

}  // namespace brio

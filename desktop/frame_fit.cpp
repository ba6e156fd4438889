/*
 * Computes one rectangle in FrameFit::of that both the touch mapping and the bar test read, so a
 * press is judged against the same place the frame is shown.
 */
#include "frame_fit.h"

#include <algorithm>
#include <cmath>

namespace kri {

FrameFit FrameFit::of(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
  FrameFit fit;
  fit.frameWidth = fit.width = frameWidth;
  fit.frameHeight = fit.height = frameHeight;
  fit.windowWidth = frameWidth;
  fit.windowHeight = frameHeight;
  if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return fit;
  fit.windowWidth = windowWidth;
  fit.windowHeight = windowHeight;
  // The tighter side decides: 1280x640 in a 1000x1000 window takes min(0.78, 1.56), giving
  // 1000x500 at left 0, top 250.
  const double scale = std::min(double(windowWidth) / frameWidth, double(windowHeight) / frameHeight);
  // Without the lower bound a very thin frame could round to 0 pixels, and toFrame divides by this
  // size.
  fit.width = std::clamp(int(std::lround(frameWidth * scale)), 1, windowWidth);
  fit.height = std::clamp(int(std::lround(frameHeight * scale)), 1, windowHeight);
  fit.left = (windowWidth - fit.width) / 2;
  fit.top = (windowHeight - fit.height) / 2;
  return fit;
}

brio::Vec2 FrameFit::toFrame(const brio::Vec2& windowPixel) const {
  if (width <= 0 || height <= 0) return windowPixel;
  return brio::Vec2((windowPixel.x - float(left)) * float(frameWidth) / float(width),
                    (windowPixel.y - float(top)) * float(frameHeight) / float(height));
}

bool FrameFit::shows(const brio::Vec2& windowPixel) const {
  return windowPixel.x >= float(left) && windowPixel.x < float(left + width) && windowPixel.y >= float(top) &&
         windowPixel.y < float(top + height);
}

}  // namespace kri

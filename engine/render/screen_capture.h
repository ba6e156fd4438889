// Reading the frame buffer back: pixels for tests, and screenshots saved as PNG files.
#pragma once

#include <functional>
#include <string>

#include "engine/render/image.h"

namespace brio {

// The current frame buffer's pixels in a rectangle (pixels, origin bottom-left) as an RGBA8888 image, top row first.
// GL thread; an empty image when there is no GL context or the rectangle is empty.
Image readFramebufferPixels(int x, int y, int width, int height);

// After the next frame has been drawn by the director's GLRenderer, saves the whole viewport as a PNG file and calls
// callback(true, full path); callback(false, filename) when it cannot be saved or the director does not draw with
// GL. A relative filename goes under FileUtils' writable path; the folder must exist. The callback may be empty and
// runs on the engine thread.
void captureScreen(const std::function<void(bool ok, const std::string& path)>& callback, const std::string& filename);

}  // namespace brio

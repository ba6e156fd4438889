// kri_demopack_sheet: draws the demo pack's loading-screen sprite sheet and writes it as <name>.png, <name>.pvr.ccz
// and <name>.plist (sheet_canvas.h).
//
//   kri_demopack_sheet <output path without extension>      e.g. build/res/img/kri_loading
//
// The pictures are drawn from a few shapes so that the pack needs no art files. Exit status: 0 written, 1 a file
// could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sheet_canvas.h"

namespace {

using demopack::Canvas;
using demopack::circle;
using demopack::edge;
using demopack::rgb;
using demopack::Rgba;
using demopack::solid;
using demopack::vertical;

auto roundedRect(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    return edge(std::hypot(x - cx, y - cy) - radius);
  };
}

// The splash picture: an evening sky over a hill with a watch tower, a moon and a few stars.
Canvas drawSplash() {
  Canvas c(560, 280);
  const float w = float(c.width());
  const float h = float(c.height());
  c.paint(roundedRect(0, 0, w, h, 28), vertical(rgb(34, 52, 110), rgb(240, 140, 80), 0, h));
  const float stars[][3] = {{60, 40, 2.5f}, {120, 70, 1.8f}, {210, 30, 2.2f}, {300, 60, 1.6f}, {470, 120, 2.f}};
  for (const auto& s : stars) c.paint(circle(s[0], s[1], s[2]), solid(rgb(255, 250, 220)));
  c.paint(circle(440, 70, 34), solid(rgb(255, 236, 170)));
  // The hill: a wide circle cut by the picture's rounded frame.
  const auto frame = roundedRect(0, 0, w, h, 28);
  const auto hill = circle(280, 640, 420);
  c.paint([&](float x, float y) { return std::min(frame(x, y), hill(x, y)); },
          vertical(rgb(70, 150, 80), rgb(30, 90, 50), 220, h));
  // The tower: body, battlements and a lit window.
  const Rgba stone = rgb(52, 44, 64);
  c.paint(roundedRect(250, 110, 310, 232, 3), solid(stone));
  for (int i = 0; i < 4; ++i) {
    const float left = 244.f + i * 20.f;
    c.paint(roundedRect(left, 96, left + 12, 114, 2), solid(stone));
  }
  c.paint(roundedRect(240, 108, 320, 122, 3), solid(stone));
  c.paint(roundedRect(272, 140, 288, 166, 7), solid(rgb(255, 210, 90)));
  // The flag.
  c.paint(roundedRect(279, 54, 283, 100, 1), solid(stone));
  const auto pennant = [](float x, float y) {
    return (x >= 283 && y >= 56 && y <= 76 && std::fabs(y - 66) <= (318 - x) * 10 / 35) ? 1.f : 0.f;
  };
  c.paint(pennant, solid(rgb(220, 60, 60)));
  return c;
}

// The small logo of the bottom-right corner: an orange badge with a white diamond.
Canvas drawMiniLogo() {
  Canvas c(160, 64);
  c.paint(roundedRect(0, 0, 160, 64, 14), vertical(rgb(255, 170, 60), rgb(220, 100, 30), 0, 64));
  c.paint([](float x, float y) { return edge((std::fabs(x - 80.f) + std::fabs(y - 32.f) - 20.f) * 0.7071f); },
          solid(rgb(255, 255, 255)));
  return c;
}

// The bar's fill: a green gradient with a light band along its top.
Canvas drawBar() {
  Canvas c(600, 24);
  c.paint(roundedRect(0, 0, 600, 24, 12), vertical(rgb(150, 230, 110), rgb(40, 150, 60), 0, 24));
  c.paint(roundedRect(10, 3, 590, 9, 3), solid(rgb(255, 255, 255, 0.35f)));
  return c;
}

// The bar's frame behind the fill: a dark trough with a light rim.
Canvas drawBarBack() {
  Canvas c(620, 40);
  c.paint(roundedRect(0, 0, 620, 40, 20), solid(rgb(230, 220, 200)));
  c.paint(roundedRect(4, 4, 616, 36, 16), vertical(rgb(20, 24, 40), rgb(50, 56, 80), 4, 36));
  return c;
}

bool writeLoadingSheet(const std::string& base) {
  return demopack::writeSheet(base,
                              {
                                  {"loading.png", drawSplash(), 2, 2},
                                  {"loading_mini_logo.png", drawMiniLogo(), 566, 2},
                                  {"loading_ui_back.png", drawBarBack(), 2, 286},
                                  {"loading_ui_bar.png", drawBar(), 2, 330},
                              },
                              1024, 512);
}

}  // namespace

int main(int argc, char** argv) { return demopack::sheetToolMain(argc, argv, "kri_demopack_sheet", writeLoadingSheet); }

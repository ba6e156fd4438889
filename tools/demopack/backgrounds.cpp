// kri_demopack_backgrounds: draws the demo pack's stage backgrounds (1280 x 640, the design size) into a folder:
//   bg_forest_1.png, bg_forest_2.png   the forest's back picture and its front strip (a two-part background)
//   bg_desert.png                      the desert, one picture
//   g_scene_4.png, g_scene_6.png, g_scene_8.png   the three snow fields of the night stages, each with its own tint
//
//   kri_demopack_backgrounds <output folder>      e.g. build/res/background
//
// The pictures are drawn from a few shapes so that the pack needs no art files. Exit status: 0 written, 1 a file
// could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sheet_canvas.h"

namespace {

using demopack::Canvas;
using demopack::circle;
using demopack::edge;
using demopack::rgb;
using demopack::Rgba;
using demopack::solid;
using demopack::vertical;

constexpr int kWidth = 1280;
constexpr int kHeight = 640;

auto everywhere() {
  return [](float, float) { return 1.f; };
}

// Below a wave of the given mean height (rows top first), amplitude and wave length.
auto below(float top, float amplitude, float length, float phase) {
  return [=](float x, float y) { return edge(top + amplitude * std::sin(x / length * 6.2831853f + phase) - y); };
}

// A sky, two rolling bands of ground and a row of round trees on trunks.
Canvas drawLand(const Rgba& skyTop, const Rgba& skyBottom, const Rgba& far, const Rgba& near, const Rgba& tree) {
  Canvas c(kWidth, kHeight);
  c.paint(everywhere(), vertical(skyTop, skyBottom, 0.f, float(kHeight)));
  c.paint(below(360.f, 30.f, 700.f, 0.f), solid(far));
  c.paint(below(460.f, 20.f, 420.f, 1.f), solid(near));
  for (int k = 0; k < 7; ++k) {
    const float x = 90.f + 190.f * float(k);
    c.paint([=](float px, float py) { return float(std::fabs(px - x) < 9.f && py > 400.f && py < 470.f); },
            solid(rgb(110, 80, 50)));
    c.paint(circle(x, 390.f, 46.f), solid(tree));
  }
  return c;
}

Canvas drawForestFront() {
  Canvas c(kWidth, 120);
  c.paint(below(40.f, 12.f, 160.f, 0.f), solid(rgb(52, 120, 40)));
  for (int k = 0; k < 9; ++k) c.paint(circle(70.f + 150.f * float(k), 50.f, 26.f), solid(rgb(40, 100, 34)));
  return c;
}

Canvas drawDesert() {
  Canvas c(kWidth, kHeight);
  c.paint(everywhere(), vertical(rgb(250, 200, 120), rgb(255, 236, 190), 0.f, float(kHeight)));
  c.paint(circle(1050.f, 130.f, 70.f), solid(rgb(255, 250, 220)));
  c.paint(below(380.f, 40.f, 900.f, 0.5f), solid(rgb(226, 180, 110)));
  c.paint(below(470.f, 25.f, 500.f, 2.f), solid(rgb(236, 196, 128)));
  return c;
}

bool write(const std::string& folder, const std::string& name, const Canvas& c) {
  return demopack::writePicture(folder + "/" + name + ".png", c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: kri_demopack_backgrounds <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!demopack::makeFolderOf(folder + "/bg")) {
    std::fprintf(stderr, "kri_demopack_backgrounds: cannot create %s\n", folder.c_str());
    return 1;
  }
  const Rgba snow = rgb(240, 244, 250);
  const bool written =
      write(folder, "bg_forest_1",
            drawLand(rgb(120, 180, 240), rgb(210, 235, 250), rgb(100, 170, 80), rgb(80, 150, 60), rgb(50, 120, 50))) &&
      write(folder, "bg_forest_2", drawForestFront()) && write(folder, "bg_desert", drawDesert()) &&
      write(folder, "g_scene_4",
            drawLand(rgb(90, 110, 170), rgb(200, 210, 235), snow, rgb(225, 232, 242), rgb(60, 100, 80))) &&
      write(folder, "g_scene_6",
            drawLand(rgb(70, 90, 150), rgb(180, 195, 230), rgb(230, 236, 246), snow, rgb(50, 90, 90))) &&
      write(folder, "g_scene_8",
            drawLand(rgb(50, 60, 120), rgb(160, 170, 220), snow, rgb(220, 228, 240), rgb(40, 80, 100)));
  if (!written) {
    std::fprintf(stderr, "kri_demopack_backgrounds: cannot write the pictures into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}

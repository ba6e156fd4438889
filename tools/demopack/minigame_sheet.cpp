// kri_demopack_minigame: draws the demo pack's sheet of the battle's small pictures: the fighting roles' hit-point
// bar (its back "hp_bar_back.png" and its fill "hp_bar_progress.png"), and the tap-for-gold mini game's coin of its
// counter, its tapping hand and the ring of a tap; and writes it as <name>.png, <name>.pvr.ccz and <name>.plist
// (sheet_canvas.h).
//
//   kri_demopack_minigame <output path without extension>      e.g. build/res/img/kri_battle_minigame
//
// Exit status: 0 written, 1 a file could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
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

// The coverage of a box with round corners, its corners' centres from (left, top) to (right, bottom).
auto pill(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) {
    const float dx = std::max({left - x, x - right, 0.f});
    const float dy = std::max({top - y, y - bottom, 0.f});
    return edge(std::hypot(dx, dy) - radius);
  };
}

// The bar's back: a dark trough with a black rim, 68 x 12.
Canvas drawBarBack() {
  Canvas c(68, 12);
  c.paint(pill(6, 6, 62, 6, 5.5f), solid(rgb(10, 10, 14)));
  c.paint(pill(6, 6, 62, 6, 4.f), vertical(rgb(60, 20, 24), rgb(90, 36, 40), 2, 10));
  return c;
}

// The bar's fill: a green strip lit along its top, 64 x 8; the bar cuts it from the left.
Canvas drawBarFill() {
  Canvas c(64, 8);
  c.paint(pill(4, 4, 60, 4, 3.5f), vertical(rgb(170, 255, 120), rgb(40, 170, 40), 1, 7));
  c.paint(pill(5, 2.5f, 59, 2.5f, 0.8f), solid(rgb(230, 255, 210, 0.8f)));
  return c;
}

// The counter's coin: a gold disc with a darker rim and a raised middle, 40 x 40.
Canvas drawCoin() {
  Canvas c(40, 40);
  c.paint(circle(20, 20, 19), solid(rgb(170, 100, 10)));
  c.paint(circle(20, 20, 16), vertical(rgb(255, 236, 120), rgb(236, 160, 20), 4, 36));
  c.paint(circle(20, 20, 10), solid(rgb(250, 200, 60)));
  c.paint(circle(16, 15, 3), solid(rgb(255, 250, 220, 0.9f)));
  return c;
}

// The tapping hand: the index finger up over a fist with three curled fingers and the thumb, pale with a brown
// outline, 48 x 60.
Canvas drawHand() {
  Canvas c(48, 60);
  const Rgba outline = rgb(110, 60, 30);
  const Rgba skin = rgb(255, 222, 190);
  const auto parts = [&c](float grow, const Rgba& colour) {
    c.paint(pill(16, 8, 16, 32, 5.f + grow), solid(colour));
    for (int i = 0; i < 3; ++i) c.paint(pill(24.f + i * 6.f, 30, 24.f + i * 6.f, 36, 3.5f + grow), solid(colour));
    c.paint(pill(18, 40, 30, 46, 10.f + grow), solid(colour));
    c.paint(pill(7, 38, 10, 44, 3.5f + grow), solid(colour));
  };
  parts(2.f, outline);
  parts(0.f, skin);
  return c;
}

// The ring a tap leaves: a white circle line, 48 x 48.
Canvas drawRing() {
  Canvas c(48, 48);
  c.paint([](float x, float y) { return edge(std::fabs(std::hypot(x - 24.f, y - 24.f) - 20.f) - 2.f); },
          solid(rgb(255, 255, 255, 0.9f)));
  return c;
}

bool writeMiniGameSheet(const std::string& base) {
  const std::vector<demopack::SheetFrame> frames = {
      {"hp_bar_back.png", drawBarBack(), 2, 2},       {"hp_bar_progress.png", drawBarFill(), 2, 16},
      {"mini_game_gold.png", drawCoin(), 72, 2},      {"touch_to_gold_hand.png", drawHand(), 2, 44},
      {"touch_to_gold_ring.png", drawRing(), 52, 44},
  };
  return demopack::writeSheet(base, frames, 128, 128);
}

}  // namespace

int main(int argc, char** argv) {
  return demopack::sheetToolMain(argc, argv, "kri_demopack_minigame", writeMiniGameSheet);
}

// kri_demopack_signs: draws the demo pack's battle sign sheet, the status signs that float over the fighting roles
// (one 32 x 32 icon per status the skill table names), the stretched background of their row and the miss and
// kill signs of the damage numbers, and the frames of the skills' public effect animations (named by
// table/table_anim_list.json), and writes it as <name>.png, <name>.pvr.ccz and <name>.plist (sheet_canvas.h).
//
//   kri_demopack_signs <output path without extension>      e.g. build/res/img/kri_battle_signs
//
// Exit status: 0 written, 1 a file could not be written, 2 bad usage.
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

// The coverage of an axis-aligned box around (cx, cy).
auto box(float cx, float cy, float halfWidth, float halfHeight) {
  return
      [=](float x, float y) { return edge(std::max(std::fabs(x - cx) - halfWidth, std::fabs(y - cy) - halfHeight)); };
}

// The coverage of a triangle pointing up, its apex at (cx, top).
auto arrowHead(float cx, float top, float bottom) {
  return [=](float x, float y) {
    const float half = (y - top) * 0.6f;
    return (y >= top && y <= bottom && std::fabs(x - cx) <= half) ? 1.f : 0.f;
  };
}

// A round badge in the colour, with a darker rim.
Canvas badge(const Rgba& light, const Rgba& dark) {
  Canvas c(32, 32);
  c.paint(circle(16, 16, 15), solid(dark));
  c.paint(circle(16, 16, 13), vertical(light, dark, 3, 29));
  return c;
}

Canvas drawDoubleGold() {
  Canvas c = badge(rgb(255, 226, 90), rgb(190, 120, 20));
  c.paint(circle(12, 17, 6), solid(rgb(255, 246, 190)));
  c.paint(circle(20, 15, 6), solid(rgb(255, 250, 210)));
  return c;
}

Canvas drawHaste() {
  Canvas c = badge(rgb(140, 220, 255), rgb(30, 110, 190));
  c.paint(arrowHead(16, 6, 16), solid(rgb(255, 255, 255)));
  c.paint(arrowHead(16, 15, 25), solid(rgb(255, 255, 255)));
  return c;
}

Canvas drawInvincible() {
  Canvas c = badge(rgb(255, 250, 220), rgb(200, 170, 60));
  c.paint([](float x,
             float y) { return (y >= 8 && y <= 24 && std::fabs(x - 16) <= 9 - std::max(0.f, y - 16)) ? 1.f : 0.f; },
          solid(rgb(120, 130, 200)));
  return c;
}

Canvas drawPoison() {
  Canvas c = badge(rgb(180, 240, 120), rgb(60, 130, 40));
  c.paint(circle(16, 19, 6), solid(rgb(110, 40, 140)));
  c.paint(arrowHead(16, 7, 16), solid(rgb(110, 40, 140)));
  return c;
}

Canvas drawSpeed() {
  Canvas c = badge(rgb(255, 180, 120), rgb(200, 80, 30));
  for (int i = 0; i < 3; ++i) c.paint(box(11.f + i * 5.f, 16, 1.5f, 7), solid(rgb(255, 255, 255)));
  return c;
}

// The row's background: a dark, half-transparent plate that stretches from its middle.
Canvas drawRowBackground() {
  Canvas c(24, 24);
  c.paint(box(12, 12, 11, 11), solid(rgb(20, 24, 40, 0.6f)));
  c.paint(box(12, 12, 9, 9), solid(rgb(40, 48, 70, 0.6f)));
  return c;
}

// The miss sign: a grey dash pair; the kill sign: a red disc with a white cross.
Canvas drawMiss() {
  Canvas c(40, 16);
  c.paint(box(12, 8, 9, 3), solid(rgb(220, 220, 230)));
  c.paint(box(28, 8, 9, 3), solid(rgb(220, 220, 230)));
  return c;
}

Canvas drawKill() {
  Canvas c(32, 32);
  c.paint(circle(16, 16, 15), solid(rgb(200, 20, 30)));
  c.paint([](float x, float y) { return edge(std::fabs((x - 16) - (y - 16)) * 0.7071f - 2.f); },
          [](float x, float y) { return std::hypot(x - 16, y - 16) < 10 ? rgb(255, 255, 255) : rgb(200, 20, 30); });
  c.paint([](float x, float y) { return edge(std::fabs((x - 16) + (y - 16)) * 0.7071f - 2.f); },
          [](float x, float y) { return std::hypot(x - 16, y - 16) < 10 ? rgb(255, 255, 255) : rgb(200, 20, 30); });
  return c;
}

// The public effect animations the skills play, four frames each: a ring that grows and fades, in the effect's
// colour, around a core that shrinks.
struct EffectStyle {
  const char* name;  // frames "<name>_1.png" to "<name>_4.png"
  Rgba ring;
  Rgba core;
};

const EffectStyle kEffects[] = {
    {"fx_skill_catch", rgb(255, 220, 80), rgb(255, 255, 255)},
    {"fx_role_rankup", rgb(255, 200, 40), rgb(255, 250, 200)},
    {"fx_skill_heal", rgb(90, 230, 110), rgb(220, 255, 220)},
    {"fx_em_switch", rgb(170, 110, 255), rgb(240, 230, 255)},
    {"fx_skill_summon", rgb(150, 40, 60), rgb(255, 120, 120)},
    {"fx_skill_sky_strike", rgb(120, 200, 255), rgb(255, 255, 255)},
};
constexpr int kEffectSize = 48;

Canvas drawEffectFrame(const EffectStyle& style, int frame) {
  Canvas c(kEffectSize, kEffectSize);
  const float t = float(frame) / 3.f;
  const float radius = 8.f + 14.f * t;
  Rgba ring = style.ring;
  ring.a = 1.f - 0.6f * t;
  c.paint([radius](float x, float y) { return edge(std::fabs(std::hypot(x - 24.f, y - 24.f) - radius) - 2.5f); },
          solid(ring));
  c.paint(circle(24, 24, 7.f * (1.f - 0.7f * t)), solid(style.core));
  return c;
}

bool writeSignsSheet(const std::string& base) {
  std::vector<demopack::SheetFrame> frames = {
      {"state_double_gold.png", drawDoubleGold(), 2, 2},
      {"state_haste.png", drawHaste(), 36, 2},
      {"state_invincible.png", drawInvincible(), 70, 2},
      {"state_poison.png", drawPoison(), 104, 2},
      {"state_speed.png", drawSpeed(), 138, 2},
      {"game_bg_buff_3.png", drawRowBackground(), 172, 2},
      {"num_miss.png", drawMiss(), 2, 36},
      {"num_dead.png", drawKill(), 44, 36},
  };
  int top = 72;
  for (const EffectStyle& style : kEffects) {
    for (int i = 0; i < 4; ++i) {
      frames.push_back({std::string(style.name) + "_" + std::to_string(i + 1) + ".png", drawEffectFrame(style, i),
                        2 + i * (kEffectSize + 2), top});
    }
    top += kEffectSize + 2;
  }
  return demopack::writeSheet(base, frames, 256, 512);
}

}  // namespace

int main(int argc, char** argv) { return demopack::sheetToolMain(argc, argv, "kri_demopack_signs", writeSignsSheet); }

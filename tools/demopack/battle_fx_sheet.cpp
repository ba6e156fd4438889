// kri_demopack_battle_fx: draws the demo pack's battle field sheet: the bullets' images (named by the bullet
// templates of layer set_1), the four frames of each bullet's hit and end animations and of the wall's push flash
// (public animations of table/table_anim_list.json), and the field objects of layer verin_5: the defence wall and
// its bottom line, the tornado, and the ice block with its broken pieces. Writes <name>.png, <name>.pvr.ccz and
// <name>.plist (sheet_canvas.h); the frames are packed in rows, in the order drawn.
//
//   kri_demopack_battle_fx <output path without extension>      e.g. build/res/img/kri_battle_fx
//
// Exit status: 0 written, 1 a file could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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

constexpr float kPi = 3.14159265f;
constexpr int kSheetWidth = 512;
constexpr int kSheetHeight = 1024;
constexpr int kGap = 2;

// The coverage of an ellipse around (cx, cy) with half axes rx and ry.
auto ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return edge((d - 1.f) * std::min(rx, ry));
  };
}

// The coverage of a bar from (x0, y0) to (x1, y1), halfWidth to each side, with square ends.
auto bar(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float x, float y) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::hypot(dx, dy);
    const float along = ((x - x0) * dx + (y - y0) * dy) / length;
    const float across = std::fabs((x - x0) * dy - (y - y0) * dx) / length;
    return edge(std::max(across - halfWidth, std::fabs(along - length / 2.f) - length / 2.f));
  };
}

// The coverage of a triangle with the three corners (counter-clockwise or clockwise).
auto triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  return [=](float x, float y) {
    const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return negative && positive ? 0.f : 1.f;
  };
}

Rgba faded(Rgba colour, float alpha) {
  colour.a *= alpha;
  return colour;
}

// --- Bullets (each faces right, the way it flies) --------------------------------------------------------------------

Canvas drawFairyWood() {
  Canvas c(28, 28);
  c.paint(circle(14, 14, 13), solid(rgb(120, 230, 90, 0.35f)));
  c.paint(ellipse(14, 14, 10, 7), vertical(rgb(200, 255, 150), rgb(40, 150, 40), 7, 21));
  c.paint(bar(6, 14, 22, 14, 0.8f), solid(rgb(30, 110, 30)));
  return c;
}

Canvas drawHeroArrow() {
  Canvas c(48, 12);
  c.paint(bar(8, 6, 38, 6, 1.5f), solid(rgb(150, 95, 45)));
  c.paint(triangle(36, 1, 47, 6, 36, 11), solid(rgb(210, 215, 225)));
  c.paint(triangle(1, 1, 10, 6, 4, 6), solid(rgb(230, 60, 50)));
  c.paint(triangle(1, 11, 10, 6, 4, 6), solid(rgb(230, 60, 50)));
  return c;
}

Canvas drawSlimeSpit() {
  Canvas c(20, 20);
  c.paint(ellipse(11, 10, 8, 7), vertical(rgb(150, 230, 255), rgb(30, 120, 210), 3, 17));
  c.paint(circle(4, 10, 3), solid(rgb(60, 150, 230, 0.8f)));
  c.paint(circle(13, 7, 2.5f), solid(rgb(235, 250, 255)));
  return c;
}

Canvas drawBossRock() {
  Canvas c(36, 36);
  c.paint(triangle(18, 1, 35, 14, 4, 10), solid(rgb(150, 140, 130)));
  c.paint(triangle(35, 14, 28, 35, 4, 10), solid(rgb(110, 100, 92)));
  c.paint(triangle(28, 35, 2, 28, 4, 10), solid(rgb(85, 78, 72)));
  c.paint(circle(15, 13, 3), solid(rgb(190, 180, 170)));
  return c;
}

Canvas drawExplosion() {
  Canvas c(112, 112);
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * kPi / 5.f;
    c.paint(triangle(56 + 18 * std::cos(a - 0.3f), 56 + 18 * std::sin(a - 0.3f), 56 + 54 * std::cos(a),
                     56 + 54 * std::sin(a), 56 + 18 * std::cos(a + 0.3f), 56 + 18 * std::sin(a + 0.3f)),
            solid(rgb(255, 150, 40, 0.9f)));
  }
  c.paint(circle(56, 56, 30), solid(rgb(255, 200, 60)));
  c.paint(circle(56, 56, 17), solid(rgb(255, 250, 210)));
  return c;
}

Canvas drawPeachSeed() {
  Canvas c(22, 16);
  c.paint(ellipse(11, 8, 10, 7), vertical(rgb(255, 190, 170), rgb(200, 90, 80), 1, 15));
  c.paint(ellipse(12, 8, 6, 4), solid(rgb(140, 70, 40)));
  c.paint(bar(7, 8, 17, 8, 0.7f), solid(rgb(90, 40, 20)));
  return c;
}

// --- Hit and end animations: four frames of a burst of rays that spreads and fades -----------------------------------

struct BurstStyle {
  const char* name;  // frames "<name>_1.png" to "<name>_4.png"
  int size;
  int rays;
  Rgba ray;
  Rgba flash;
};

const BurstStyle kBursts[] = {
    {"fx_hit_wood", 48, 6, rgb(130, 230, 80), rgb(230, 255, 200)},
    {"fx_hit_water", 48, 8, rgb(90, 180, 255), rgb(225, 245, 255)},
    {"fx_hit_slime", 48, 5, rgb(60, 200, 190), rgb(200, 255, 245)},
    {"fx_hit_boss", 56, 7, rgb(170, 150, 130), rgb(245, 235, 220)},
    {"fx_boom", 96, 12, rgb(255, 130, 30), rgb(255, 240, 170)},
    {"bullet_nor_2_phit", 48, 8, rgb(255, 235, 90), rgb(255, 255, 255)},
};

Canvas drawBurstFrame(const BurstStyle& style, int frame) {
  Canvas c(style.size, style.size);
  const float centre = float(style.size) / 2.f;
  const float t = float(frame) / 3.f;
  const float inner = centre * (0.15f + 0.45f * t);
  const float outer = centre * (0.45f + 0.5f * t);
  for (int i = 0; i < style.rays; ++i) {
    const float a = 2.f * kPi * float(i) / float(style.rays) + 0.3f * t;
    c.paint(bar(centre + inner * std::cos(a), centre + inner * std::sin(a), centre + outer * std::cos(a),
                centre + outer * std::sin(a), 2.2f * (1.f - 0.5f * t)),
            solid(faded(style.ray, 1.f - 0.7f * t)));
  }
  c.paint(circle(centre, centre, centre * 0.35f * (1.f - 0.8f * t) + 1.f), solid(faded(style.flash, 1.f - 0.6f * t)));
  return c;
}

// --- Field objects ---------------------------------------------------------------------------------------------------

// The defence wall: a column of stone blocks, lighter on its left (the side the light comes from).
Canvas drawWall() {
  Canvas c(56, 360);
  c.paint([](float, float) { return 1.f; }, solid(rgb(70, 66, 72)));
  for (int row = 0; row < 12; ++row) {
    const float top = float(row) * 30.f;
    const float shift = (row % 2 == 0) ? 0.f : 14.f;
    for (float left = -28.f + shift; left < 56.f; left += 28.f) {
      const float x0 = std::max(left + 2.f, 2.f);
      const float x1 = std::min(left + 26.f, 54.f);
      if (x1 <= x0) continue;
      c.paint(bar(x0, top + 15.f, x1, top + 15.f, 12.f),
              vertical(rgb(175, 170, 165), rgb(120, 115, 112), top, top + 30));
    }
  }
  c.paint(bar(0, 0, 0, 360, 2.f), solid(rgb(215, 210, 200)));
  return c;
}

// The wall's bottom line: a soft shadow on the ground, wider than the wall.
Canvas drawWallBottomLine() {
  Canvas c(96, 40);
  c.paint(ellipse(48, 20, 46, 18), solid(rgb(20, 16, 24, 0.45f)));
  c.paint(ellipse(48, 20, 34, 11), solid(rgb(20, 16, 24, 0.35f)));
  return c;
}

// The tornado: a funnel of pale swirls, narrow at the ground.
Canvas drawTornado() {
  Canvas c(140, 320);
  for (int i = 0; i < 9; ++i) {
    const float y = 300.f - float(i) * 34.f;
    const float half = 16.f + float(i) * 6.5f;
    const float sway = 8.f * std::sin(float(i) * 1.3f);
    c.paint(ellipse(70 + sway, y, half, 13), solid(rgb(200, 210, 225, 0.75f)));
    c.paint(ellipse(70 + sway - half * 0.2f, y - 3, half * 0.7f, 6), solid(rgb(245, 250, 255, 0.8f)));
  }
  return c;
}

// The ice block and its broken pieces.
Canvas drawIceBlock() {
  Canvas c(52, 72);
  c.paint(triangle(26, 1, 51, 20, 1, 20), solid(rgb(200, 245, 255)));
  c.paint(bar(1, 46, 51, 46, 26.f), vertical(rgb(150, 225, 250), rgb(60, 150, 210), 20, 72));
  c.paint(triangle(8, 24, 20, 24, 12, 64), solid(rgb(235, 252, 255, 0.8f)));
  c.paint(bar(38, 26, 38, 66, 1.5f), solid(rgb(220, 248, 255, 0.7f)));
  return c;
}

Canvas drawIceBroken() {
  Canvas c(72, 88);
  const Rgba light = rgb(190, 240, 255);
  const Rgba dark = rgb(80, 165, 220);
  c.paint(triangle(4, 40, 22, 30, 14, 62), solid(light));
  c.paint(triangle(30, 6, 46, 16, 34, 34), solid(dark));
  c.paint(triangle(50, 44, 70, 52, 56, 74), solid(light));
  c.paint(triangle(24, 64, 44, 60, 36, 86), solid(dark));
  c.paint(triangle(28, 40, 44, 38, 38, 52), solid(light));
  return c;
}

// Places the frames in rows, left to right, a gap between them; false when they do not fit the sheet.
bool packFrames(std::vector<std::pair<std::string, Canvas>> pictures, std::vector<demopack::SheetFrame>& frames) {
  int left = kGap;
  int top = kGap;
  int rowHeight = 0;
  for (auto& [name, picture] : pictures) {
    if (left + picture.width() + kGap > kSheetWidth) {
      left = kGap;
      top += rowHeight + kGap;
      rowHeight = 0;
    }
    if (top + picture.height() + kGap > kSheetHeight) return false;
    const int width = picture.width();
    rowHeight = std::max(rowHeight, picture.height());
    frames.push_back({name, std::move(picture), left, top});
    left += width + kGap;
  }
  return true;
}

bool writeBattleFxSheet(const std::string& base) {
  std::vector<std::pair<std::string, Canvas>> pictures;
  pictures.emplace_back("battle_wall.png", drawWall());
  pictures.emplace_back("battle_tornado.png", drawTornado());
  pictures.emplace_back("b_explosion.png", drawExplosion());
  pictures.emplace_back("battle_ice_block.png", drawIceBlock());
  pictures.emplace_back("battle_ice_broken.png", drawIceBroken());
  pictures.emplace_back("battle_wall_bottom.png", drawWallBottomLine());
  pictures.emplace_back("b_hero_arrow.png", drawHeroArrow());
  pictures.emplace_back("b_fairy_wood.png", drawFairyWood());
  pictures.emplace_back("b_slime_spit.png", drawSlimeSpit());
  pictures.emplace_back("b_boss_rock.png", drawBossRock());
  pictures.emplace_back("b_peach_seed.png", drawPeachSeed());
  for (const BurstStyle& style : kBursts) {
    for (int i = 0; i < 4; ++i) {
      pictures.emplace_back(std::string(style.name) + "_" + std::to_string(i + 1) + ".png", drawBurstFrame(style, i));
    }
  }
  std::vector<demopack::SheetFrame> frames;
  return packFrames(std::move(pictures), frames) && demopack::writeSheet(base, frames, kSheetWidth, kSheetHeight);
}

}  // namespace

int main(int argc, char** argv) {
  return demopack::sheetToolMain(argc, argv, "kri_demopack_battle_fx", writeBattleFxSheet);
}

// kri_demopack_roles: draws the demo pack's role skeletons, one per role template of the layout layer "set_1" (the
// heroes, the fairies, the slimes, the tank slimes, the boss and the treasure chest), each written as a skeleton
// file (JSON 3.x), its text atlas and the atlas' page:
//   <base>_<name>.json, <base>_<name>.atlas, <base>_<name>.png
// Every skeleton has the animations the battle plays: "stand" and "move" (loops), "attack" then "trans" back to the
// stand, and the fairy's heavy attack "attack_1", "attack_2" (looping) and "attack_3".
//
//   kri_demopack_roles <output path without the name>      e.g. build/res/spine/role
//
// Exit status: 0 written, 1 a file could not be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_canvas.h"

namespace {

using demopack::Canvas;
using demopack::circle;
using demopack::edge;
using demopack::mix;
using demopack::rgb;
using demopack::Rgba;
using demopack::solid;
using demopack::vertical;

// The kind picks the body's drawing in drawBody; a fairy also hovers (skeletonJson) and a chest
// gets no pupils or whites (drawEyes). The switch in drawBody has no default, so a new kind
// without a case there leaves the body picture unpainted.
enum class Kind { Fruit, Fairy, Slime, Tank, Chest };

// The one description from which a role's pictures, bones and key values are derived. Width and
// height are the body picture's size in pixels and also the skeleton's units, so changing them
// rescales the motion too.
struct Role {
  // Becomes part of the three file names written by writeRole, so it must be unique in the list.
  const char* name;
  Kind kind;
  int width;
  int height;
  Rgba colour;
};

// Sizes follow the templates' collision shapes.
const std::vector<Role>& roles() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<Role> kRoles = {
      {"apple", Kind::Fruit, 60, 70, rgb(220, 40, 40)},
      {"banana", Kind::Fruit, 50, 80, rgb(250, 215, 60)},
      {"cherry", Kind::Fruit, 56, 64, rgb(175, 20, 55)},
      {"peach", Kind::Fruit, 60, 72, rgb(255, 160, 130)},
      {"pear", Kind::Fruit, 58, 76, rgb(180, 215, 80)},
      {"fairy_fire", Kind::Fairy, 50, 50, rgb(255, 120, 40)},
      {"fairy_thunder", Kind::Fairy, 50, 50, rgb(245, 235, 80)},
      {"fairy_water", Kind::Fairy, 50, 50, rgb(70, 150, 255)},
      {"fairy_wood", Kind::Fairy, 50, 50, rgb(80, 200, 90)},
      {"slime_blue", Kind::Slime, 48, 44, rgb(70, 130, 240)},
      {"slime_green", Kind::Slime, 48, 44, rgb(90, 200, 80)},
      {"slime_red", Kind::Slime, 48, 44, rgb(230, 70, 60)},
      {"slime_king", Kind::Slime, 80, 74, rgb(160, 80, 220)},
      {"slime_boss", Kind::Slime, 120, 112, rgb(110, 40, 150)},
      {"tank_slime_blue", Kind::Tank, 70, 50, rgb(50, 100, 200)},
      {"tank_slime_green", Kind::Tank, 70, 50, rgb(60, 160, 60)},
      {"tank_slime_red", Kind::Tank, 70, 50, rgb(190, 50, 40)},
      {"tank_slime_king", Kind::Tank, 80, 58, rgb(130, 60, 190)},
      {"treasure_chest", Kind::Chest, 56, 46, rgb(150, 90, 40)},
  };
  return kRoles;
}

// The coverage of an ellipse around (cx, cy).
auto ellipse(float cx, float cy, float rx, float ry) {
  // The scaled distance is 1 on the outline; subtracting 1 and multiplying by the smaller half
  // axis turns it into roughly pixels for edge. It is exact along the short axis and too small
  // along the long one: with rx 10 and ry 5, a point 20 to the right gives (2 - 1) * 5 = 5, not
  // 10. The outline itself stays in place.
  return [=](float x, float y) { return edge((std::hypot((x - cx) / rx, (y - cy) / ry) - 1.f) * std::min(rx, ry)); };
}

// The coverage of a box with rounded corners of radius r.
auto roundBox(float cx, float cy, float halfWidth, float halfHeight, float r) {
  // halfWidth and halfHeight reach to the outer sides, corners included. With halfWidth 10 and r
  // 2, the point 10 right of the centre has dx = 2 and gives 2 - 2 + 0 = 0, just on the outline.
  // Keep r at or below the smaller half extent, or the ends are cut in.
  return [=](float x, float y) {
    const float dx = std::max(std::fabs(x - cx) - halfWidth + r, 0.f);
    const float dy = std::max(std::fabs(y - cy) - halfHeight + r, 0.f);
    const float inside = std::min(std::max(std::fabs(x - cx) - halfWidth, std::fabs(y - cy) - halfHeight), 0.f);
    return edge(std::hypot(dx, dy) - r + inside);
  };
}

Rgba darker(const Rgba& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Rgba lighter(const Rgba& c, float t) { return mix(c, rgb(255, 255, 255), t); }

// Paints back to front, each shape over the ones before it. Positions are fractions of the role's
// size with y pointing down, so one recipe serves every size of a kind.
Canvas drawBody(const Role& role) {
  const float w = float(role.width);
  const float h = float(role.height);
  Canvas c(role.width, role.height);
  const Rgba& base = role.colour;
  switch (role.kind) {
    case Kind::Fruit:
      // The bottom lies one pixel above the picture's lower side (0.58 + 0.42 = 1, less 1 pixel);
      // the top starts near 0.16 h, which leaves room for the leaf.
      c.paint(ellipse(w / 2, h * 0.58f, w / 2 - 1, h * 0.42f - 1),
              vertical(lighter(base, 0.25f), darker(base, 0.7f), 0, h));
      c.paint(ellipse(w * 0.6f, h * 0.12f, w * 0.16f, h * 0.08f), solid(rgb(60, 160, 50)));  // the leaf
      c.paint(ellipse(w * 0.35f, h * 0.42f, w * 0.1f, h * 0.08f), solid(lighter(base, 0.6f)));
      break;
    case Kind::Fairy:
      // The wings come first so that the round body covers their inner ends.
      c.paint(ellipse(w * 0.2f, h * 0.35f, w * 0.2f, h * 0.3f), solid(rgb(230, 245, 255, 0.7f)));  // the wings
      c.paint(ellipse(w * 0.8f, h * 0.35f, w * 0.2f, h * 0.3f), solid(rgb(230, 245, 255, 0.7f)));
      c.paint(circle(w / 2, h * 0.55f, w * 0.3f), vertical(lighter(base, 0.35f), darker(base, 0.75f), h * 0.2f, h));
      c.paint(circle(w * 0.42f, h * 0.45f, w * 0.07f), solid(lighter(base, 0.7f)));
      break;
    case Kind::Slime:
      // A wide, low ellipse makes the foot; the narrower, taller one painted next makes the dome
      // above it.
      c.paint(ellipse(w / 2, h * 0.62f, w / 2 - 1, h * 0.38f),
              vertical(lighter(base, 0.3f), darker(base, 0.65f), 0, h));
      c.paint(ellipse(w / 2, h * 0.5f, w * 0.36f, h * 0.45f), vertical(lighter(base, 0.3f), base, 0, h));
      c.paint(ellipse(w * 0.33f, h * 0.35f, w * 0.08f, h * 0.07f), solid(rgb(255, 255, 255, 0.8f)));
      // Width is the only test: slime_king (80) and slime_boss (120) pass, the 48 wide slimes do
      // not. Another slime of 80 or more would be crowned as well.
      if (role.width >= 80) {  // the crown of the king and the boss
        c.paint(roundBox(w / 2, h * 0.08f, w * 0.16f, h * 0.06f, 2), solid(rgb(250, 200, 40)));
      }
      break;
    case Kind::Tank:
      c.paint(roundBox(w / 2, h * 0.55f, w / 2 - 1, h * 0.43f, h * 0.3f),
              vertical(lighter(base, 0.25f), darker(base, 0.6f), 0, h));
      c.paint(roundBox(w / 2, h * 0.82f, w * 0.44f, h * 0.1f, 3), solid(rgb(70, 70, 80)));  // the tracks
      c.paint(ellipse(w * 0.3f, h * 0.3f, w * 0.08f, h * 0.08f), solid(rgb(255, 255, 255, 0.7f)));
      break;
    case Kind::Chest:
      c.paint(roundBox(w / 2, h * 0.55f, w / 2 - 1, h * 0.44f, 4),
              vertical(lighter(base, 0.2f), darker(base, 0.7f), 0, h));
      c.paint(roundBox(w / 2, h * 0.42f, w / 2 - 1, h * 0.05f, 1), solid(rgb(240, 190, 40)));
      c.paint(roundBox(w / 2, h * 0.5f, w * 0.08f, h * 0.12f, 2), solid(rgb(250, 215, 70)));
      break;
  }
  return c;
}

// Both eyes share one picture, which hangs on its own bone. The radius follows the height but the
// centres follow the width, so 0.45 h must stay within a quarter of w: the banana (50 x 80) gets
// 25 x 13, radius 5.85 against 6.25. A much slimmer role would have its eyes cut off and
// overlapping.
Canvas drawEyes(const Role& role) {
  const int w = std::max(12, role.width / 2);
  const int h = std::max(8, role.height / 6);
  Canvas c(w, h);
  // The blank picture is still returned, because the skeleton's slot and skin name an "eyes"
  // region for every role.
  if (role.kind == Kind::Chest) return c;  // a chest looks at nobody
  const float r = h * 0.45f;
  for (const float cx : {w * 0.25f, w * 0.75f}) {
    c.paint(circle(cx, h / 2.f, r), solid(rgb(255, 255, 255)));
    // Moved to the right, the way the role faces; 0.3 r + 0.55 r = 0.85 r keeps the pupil within
    // the white.
    c.paint(circle(cx + r * 0.3f, h / 2.f, r * 0.55f), solid(rgb(20, 20, 30)));
  }
  return c;
}

Canvas drawShadow(const Role& role) {
  Canvas c(role.width, 10);
  c.paint(ellipse(role.width / 2.f, 5, role.width / 2.f - 1, 4), solid(rgb(0, 0, 0, 0.35f)));
  return c;
}

Canvas drawArm(const Role& role) {
  Canvas c(14, 14);
  c.paint(circle(7, 7, 6), solid(darker(role.colour, 0.8f)));
  c.paint(circle(6, 6, 3), solid(lighter(role.colour, 0.4f)));
  return c;
}

// One picture of a role's page. The name ties together the slot's attachment, the skin entry and
// the atlas region, so it must be the same in all three.
struct Region {
  std::string name;
  Canvas picture;
  // The x position in the page, set by writeRole before the atlas text is made; y is 0 for every
  // region.
  int left = 0;
};

// One bone key list: [{"time": t, <field>: v}, ...].
std::string keys(const std::vector<std::pair<float, std::string>>& list) {
  // The second part of a pair is ready JSON text without braces, from angle() or xy(): {0.5f,
  // angle(6)} becomes {"time": 0.5, "angle": 6.000000}. Empty text gives a key with its time
  // alone. Times must be listed in rising order.
  std::ostringstream out;
  out << "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out << (i ? ", " : "") << "{\"time\": " << list[i].first << (list[i].second.empty() ? "" : ", ") << list[i].second
        << "}";
  }
  out << "]";
  return out.str();
}

std::string angle(float a) { return "\"angle\": " + std::to_string(a); }
std::string xy(float x, float y) { return "\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y); }

// Keys are relative to the bones' rest pose: translations are added, angles are degrees
// counter-clockwise, scales multiply, and y points up. For the apple (60 x 70) lift is 8.4 and
// reach is 15.
std::string animations(const Role& role) {
  const float lift = role.height * 0.12f;
  const float reach = role.width * 0.25f;
  std::ostringstream out;
  out << "\"animations\": {\n";
  // The loops "stand", "move" and "attack_2" end on the values they start with, so that repeating
  // them shows no jump.
  out << "  \"stand\": {\"bones\": {\"body\": {\"scale\": "
      << keys({{0.f, xy(1, 1)}, {0.5f, xy(1.04f, 0.96f)}, {1.f, xy(1, 1)}}) << "}}},\n";
  out << "  \"move\": {\"bones\": {\"body\": {\"translate\": "
      << keys({{0.f, xy(0, 0)}, {0.3f, xy(0, lift)}, {0.6f, xy(0, 0)}}) << ", \"rotate\": "
      << keys({{0.f, angle(0)}, {0.15f, angle(-6)}, {0.3f, angle(0)}, {0.45f, angle(6)}, {0.6f, angle(0)}}) << "}}},\n";
  out << "  \"attack\": {\"bones\": {\"body\": {\"rotate\": "
      << keys({{0.f, angle(0)}, {0.1f, angle(12)}, {0.2f, angle(-10)}, {0.3f, angle(0)}})
      << "}, \"arm\": {\"translate\": " << keys({{0.f, xy(0, 0)}, {0.15f, xy(reach, 0)}, {0.3f, xy(0, 0)}}) << "}}},\n";
  out << "  \"trans\": {\"bones\": {\"body\": {\"scale\": " << keys({{0.f, xy(1.06f, 0.94f)}, {0.15f, xy(1, 1)}})
      << "}}},\n";
  // The three heavy attack parts share the height lift * 2: the first ends there, the second holds
  // it with a single key and the third starts from it. Change it in all three together.
  out << "  \"attack_1\": {\"bones\": {\"body\": {\"translate\": " << keys({{0.f, xy(0, 0)}, {0.25f, xy(0, lift * 2)}})
      << "}}},\n";
  out << "  \"attack_2\": {\"bones\": {\"body\": {\"translate\": " << keys({{0.f, xy(0, lift * 2)}})
      << ", \"rotate\": " << keys({{0.f, angle(-8)}, {0.2f, angle(8)}, {0.4f, angle(-8)}})
      << "}, \"arm\": {\"translate\": " << keys({{0.f, xy(0, 0)}, {0.2f, xy(reach, lift)}, {0.4f, xy(0, 0)}})
      << "}}},\n";
  // The last entry, so no comma follows; an animation added after it needs one here.
  out << "  \"attack_3\": {\"bones\": {\"body\": {\"translate\": " << keys({{0.f, xy(0, lift * 2)}, {0.3f, xy(0, 0)}})
      << "}}}\n";
  out << "}";
  return out.str();
}

std::string skeletonJson(const Role& role, const std::vector<Region>& regions) {
  const float w = float(role.width);
  const float h = float(role.height);
  // Lifts the fairy's body 24 units: its bone lies at 25 + 24 = 49, so the 50 high picture starts
  // 24 above the ground. The shadow hangs on the root and stays down.
  const float hover = role.kind == Kind::Fairy ? 24.f : 0.f;
  std::ostringstream out;
  out << "{\n\"skeleton\": {\"spine\": \"3.8.99\", \"width\": " << w << ", \"height\": " << h + hover << "},\n";
  // A parent must be listed before its children. Eyes and arm hang on the body and so follow its
  // every move.
  out << "\"bones\": [\n  {\"name\": \"root\"},\n  {\"name\": \"body\", \"parent\": \"root\", \"y\": " << h / 2 + hover
      << "},\n  {\"name\": \"eyes\", \"parent\": \"body\", \"x\": " << w * 0.2f << ", \"y\": " << h * 0.06f
      << "},\n  {\"name\": \"arm\", \"parent\": \"body\", \"x\": " << w * 0.42f << ", \"y\": " << -h * 0.08f
      << "}\n],\n";
  // Slots are drawn in this order, the shadow at the back and the arm in front.
  out << "\"slots\": [\n  {\"name\": \"shadow\", \"bone\": \"root\", \"attachment\": \"shadow\"},\n"
      << "  {\"name\": \"body\", \"bone\": \"body\", \"attachment\": \"body\"},\n"
      << "  {\"name\": \"eyes\", \"bone\": \"eyes\", \"attachment\": \"eyes\"},\n"
      << "  {\"name\": \"arm\", \"bone\": \"arm\", \"attachment\": \"arm\"}\n],\n";
  out << "\"skins\": {\"default\": {\n";
  // Slot name, then attachment name. Without an offset each picture is centred on its bone, which
  // is why the body's bone sits at half its height.
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const Region& r = regions[i];
    out << "  \"" << r.name << "\": {\"" << r.name << "\": {\"width\": " << r.picture.width()
        << ", \"height\": " << r.picture.height() << "}}" << (i + 1 < regions.size() ? ",\n" : "\n");
  }
  out << "}},\n" << animations(role) << "\n}\n";
  return out.str();
}

std::string atlasText(const std::string& page, int width, int height, const std::vector<Region>& regions) {
  std::ostringstream out;
  // The page is named without a folder, since it lies beside the atlas. Size and orig are equal
  // and the offset is 0 because nothing is trimmed from the pictures.
  out << "\n"
      << page << "\nsize: " << width << "," << height << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const Region& r : regions) {
    out << r.name << "\n  rotate: false\n  xy: " << r.left << ", 0\n  size: " << r.picture.width() << ", "
        << r.picture.height() << "\n  orig: " << r.picture.width() << ", " << r.picture.height()
        << "\n  offset: 0, 0\n  index: -1\n";
  }
  return out.str();
}

bool writeText(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends as written on every platform. If the file does not open, the
  // stream is already failed and the result is false.
  std::ofstream file(path, std::ios::binary);
  file << text;
  return bool(file);
}

bool writeRole(const std::string& base, const Role& role) {
  std::vector<Region> regions;
  regions.push_back({"shadow", drawShadow(role)});
  regions.push_back({"body", drawBody(role)});
  regions.push_back({"eyes", drawEyes(role)});
  regions.push_back({"arm", drawArm(role)});
  // Lays the pictures in one row. The apple's are 60, 60, 30 and 14 wide, so they start at 0, 62,
  // 124 and 156 in a page of 172 x 70, the height being that of the tallest.
  int width = 0;
  int height = 0;
  for (Region& r : regions) {
    r.left = width;
    width += r.picture.width() + 2;  // a gap, so that linear filtering takes nothing from the neighbour
    height = std::max(height, r.picture.height());
  }
  Canvas page(width, height);
  for (const Region& r : regions) r.picture.copyInto(page, r.left, 0);
  const std::string path = base + "_" + role.name;
  // With no slash in the path, npos + 1 wraps to 0 and the whole path is the name.
  const std::string pageName = path.substr(path.find_last_of('/') + 1) + ".png";
  return demopack::writePicture(path + ".png", page) && writeText(path + ".json", skeletonJson(role, regions)) &&
         writeText(path + ".atlas", atlasText(pageName, width, height, regions));
}

bool writeAll(const std::string& base) {
  // Stops at the first role that fails; files of the roles before it stay on disk.
  for (const Role& role : roles()) {
    if (!writeRole(base, role)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) { return demopack::sheetToolMain(argc, argv, "kri_demopack_roles", &writeAll); }

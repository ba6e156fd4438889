// kri_demopack_guide: draws the demo pack's tutorial sheet, the pictures of the tutorial's tips and speech bubbles:
// the pointing arrow "guide_arrow.png" (pointing right), the hand "guide_hand.png" (finger up), the two speech
// bubbles "guide_bubble.png" and "guide_bubble2.png" (tail at the lower left) and the tap ring "guide_ring.png",
// and writes it as <name>.png, <name>.pvr.ccz and <name>.plist (sheet_canvas.h).
//
//   kri_demopack_guide <output path without extension>      e.g. build/res/img/kri_guide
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

struct Point {
  float x, y;
};

// Signed distance (negative inside) of a box with round corners, grown by grow.
float boxDistance(float x, float y, float left, float top, float right, float bottom, float radius, float grow) {
  const float qx = std::fabs(x - (left + right) / 2.f) - ((right - left) / 2.f - radius);
  const float qy = std::fabs(y - (top + bottom) / 2.f) - ((bottom - top) / 2.f - radius);
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - radius - grow;
}

// Signed distance of a triangle given clockwise (on screen, y down), grown by grow: the largest distance past one
// of its edges, exact inside and close enough outside for a one-pixel edge.
float triangleDistance(float x, float y, const Point (&p)[3], float grow) {
  float distance = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % 3];
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float length = std::hypot(ex, ey);
    distance = std::max(distance, ((x - a.x) * ey - (y - a.y) * ex) / length);
  }
  return distance - grow;
}

const Rgba kInk = rgb(60, 40, 24);

// The arrow: a shaft and a head, pointing right, its tip at the right edge's middle.
Canvas drawArrow() {
  Canvas c(72, 44);
  const Point head[3] = {{40, 2}, {70, 22}, {40, 42}};
  const auto shape = [&head](float grow) {
    return [&head, grow](float x, float y) {
      return edge(std::min(boxDistance(x, y, 4, 14, 46, 30, 3, grow), triangleDistance(x, y, head, grow)));
    };
  };
  c.paint(shape(0.f), solid(kInk));
  c.paint(shape(-3.f), vertical(rgb(255, 236, 120), rgb(250, 160, 30), 4, 40));
  return c;
}

// The hand: a fist with the index finger up; the finger's tip is at (26, 4).
Canvas drawHand() {
  Canvas c(56, 72);
  const auto hand = [](float grow) {
    return [grow](float x, float y) {
      float d = boxDistance(x, y, 19, 4, 33, 46, 7, grow);           // the index finger
      d = std::min(d, boxDistance(x, y, 12, 34, 48, 64, 10, grow));  // the palm
      d = std::min(d, boxDistance(x, y, 4, 42, 20, 56, 7, grow));    // the thumb
      d = std::min(d, std::hypot(x - 38.f, y - 38.f) - 7.f - grow);  // two folded fingers
      d = std::min(d, std::hypot(x - 45.f, y - 42.f) - 6.f - grow);
      return edge(d);
    };
  };
  c.paint(hand(0.f), solid(kInk));
  c.paint(hand(-2.5f), vertical(rgb(255, 250, 240), rgb(250, 222, 190), 4, 64));
  c.paint([](float x, float y) { return edge(boxDistance(x, y, 14, 62, 46, 71, 3, 0.f)); }, solid(rgb(60, 110, 200)));
  return c;
}

// A speech bubble: a body with its tail's tip at (34, 117).
Canvas drawBubble(float radius, const Rgba& top, const Rgba& bottom, bool roundTail) {
  Canvas c(300, 120);
  const Point tail[3] = {{44, 90}, {90, 90}, {34, 117}};
  const auto body = [&](float grow) {
    return [&, grow](float x, float y) {
      float d = boxDistance(x, y, 3, 3, 297, 96, radius, grow);
      if (roundTail) {
        d = std::min(d, std::hypot(x - 50.f, y - 101.f) - 8.f - grow);
        d = std::min(d, std::hypot(x - 36.f, y - 113.f) - 4.f - grow);
      } else {
        d = std::min(d, triangleDistance(x, y, tail, grow));
      }
      return edge(d);
    };
  };
  c.paint(body(0.f), solid(kInk));
  c.paint(body(-3.f), vertical(top, bottom, 3, 96));
  return c;
}

// The tap ring: a light ring around a faint disc.
Canvas drawRing() {
  Canvas c(96, 96);
  c.paint(circle(48, 48, 30), solid(rgb(255, 250, 200, 0.25f)));
  c.paint([](float x, float y) { return edge(std::fabs(std::hypot(x - 48.f, y - 48.f) - 38.f) - 4.f); },
          solid(rgb(255, 230, 90)));
  c.paint([](float x, float y) { return edge(std::fabs(std::hypot(x - 48.f, y - 48.f) - 38.f) - 1.5f); },
          solid(rgb(255, 255, 230)));
  return c;
}

bool writeGuideSheet(const std::string& base) {
  Canvas bubble = drawBubble(18.f, rgb(255, 255, 255), rgb(235, 240, 250), false);
  Canvas thought = drawBubble(40.f, rgb(255, 250, 215), rgb(250, 232, 170), true);
  return demopack::writeSheet(base,
                              {
                                  {"guide_bubble.png", std::move(bubble), 2, 2},
                                  {"guide_bubble2.png", std::move(thought), 2, 126},
                                  {"guide_arrow.png", drawArrow(), 306, 2},
                                  {"guide_hand.png", drawHand(), 382, 2},
                                  {"guide_ring.png", drawRing(), 306, 80},
                              },
                              512, 256);
}

}  // namespace

int main(int argc, char** argv) { return demopack::sheetToolMain(argc, argv, "kri_demopack_guide", writeGuideSheet); }

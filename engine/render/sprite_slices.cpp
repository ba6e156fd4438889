#include "engine/render/sprite_slices.h"

#include <algorithm>

namespace brio {

namespace {

// The cuts of one axis: where the parts start and end in the picture and in the node (from the left or bottom).
struct AxisCuts {
  float picture[4];
  float node[4];
};

AxisCuts axisCuts(float picture, float extent, float startCap, float endCap) {
  const float caps = startCap + endCap;
  const float shrink = caps > extent && caps > 0.f ? extent / caps : 1.f;
  return AxisCuts{{0.f, startCap, picture - endCap, picture},
                  {0.f, startCap * shrink, extent - endCap * shrink, extent}};
}

// A picture coordinate inside part `part` taken to the node.
float toNode(const AxisCuts& cuts, int part, float p) {
  const float span = cuts.picture[part + 1] - cuts.picture[part];
  const float scale = (cuts.node[part + 1] - cuts.node[part]) / span;
  return cuts.node[part] + (p - cuts.picture[part]) * scale;
}

// The span [low, high) of a part that the drawn rect covers, in picture coordinates; false when empty.
bool coveredSpan(const AxisCuts& cuts, int part, float drawnStart, float drawnEnd, float& low, float& high) {
  if (cuts.picture[part + 1] <= cuts.picture[part] || cuts.node[part + 1] <= cuts.node[part]) return false;
  low = std::max(drawnStart, cuts.picture[part]);
  high = std::min(drawnEnd, cuts.picture[part + 1]);
  return high > low;
}

class Slicer {
 public:
  explicit Slicer(const SpriteSlicing& s)
      : m_s(s),
        m_x(axisCuts(s.original.width, s.content.width, s.center.origin.x * s.original.width,
                     (1.f - s.center.origin.x - s.center.size.width) * s.original.width)),
        m_y(axisCuts(s.original.height, s.content.height,
                     (1.f - s.center.origin.y - s.center.size.height) * s.original.height,
                     s.center.origin.y * s.original.height)),
        m_drawnX(s.trimOffset.x + (s.original.width - s.rect.size.width) / 2.f),
        m_drawnY(s.trimOffset.y + (s.original.height - s.rect.size.height) / 2.f) {}

  void addParts(std::vector<Quad>& quads) const {
    for (int row = 0; row < 3; ++row) {
      float y0 = 0.f;
      float y1 = 0.f;
      if (!coveredSpan(m_y, row, m_drawnY, m_drawnY + m_s.rect.size.height, y0, y1)) continue;
      for (int column = 0; column < 3; ++column) {
        float x0 = 0.f;
        float x1 = 0.f;
        if (!coveredSpan(m_x, column, m_drawnX, m_drawnX + m_s.rect.size.width, x0, x1)) continue;
        quads.push_back(Quad{vertex(column, row, x0, y0), vertex(column, row, x1, y0), vertex(column, row, x0, y1),
                             vertex(column, row, x1, y1)});
      }
    }
  }

 private:
  // The corner at picture point (px, py) of a part: its node position (mirrored when flipped) and texture point.
  QuadVertex vertex(int column, int row, float px, float py) const {
    QuadVertex v;
    v.x = toNode(m_x, column, px);
    v.y = toNode(m_y, row, py);
    if (m_s.flippedX) v.x = m_s.content.width - v.x;
    if (m_s.flippedY) v.y = m_s.content.height - v.y;
    setTexturePoint(v, px - m_drawnX, py - m_drawnY);
    return v;
  }

  // (lx, ly): the point in the drawn rect, from its bottom-left corner, y up.
  void setTexturePoint(QuadVertex& v, float lx, float ly) const {
    const Size& pixels = m_s.texturePixels;
    if (pixels.width <= 0.f || pixels.height <= 0.f) {
      v.u = v.v = 0.5f;
      return;
    }
    const Rect& r = m_s.rect;
    // A rotated rect holds the picture turned clockwise: its left edge runs along the stored rect's top.
    v.u = (r.origin.x + (m_s.rotated ? ly : lx)) / pixels.width;
    v.v = (r.origin.y + (m_s.rotated ? lx : r.size.height - ly)) / pixels.height;
  }

  const SpriteSlicing& m_s;
  AxisCuts m_x;
  AxisCuts m_y;
  float m_drawnX;  // the drawn rect's left and bottom edges in the picture
  float m_drawnY;
};

}  // namespace

void sliceSprite(const SpriteSlicing& slicing, std::vector<Quad>& quads) {
  quads.clear();
  if (slicing.rect.size.width <= 0.f || slicing.rect.size.height <= 0.f) return;
  Slicer(slicing).addParts(quads);
}

}  // namespace brio

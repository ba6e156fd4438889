/*
 * Limits drawn triangles to a polygon by working on convex pieces. begin() turns the outline
 * counter-clockwise and triangulate() splits it into triangles; clipTriangle() then cuts a drawn
 * triangle by the three edges of each piece through cutByEdge() and fans what remains into the
 * output. The ear search and the cuts both read the sign of cross(), so they depend on that
 * winding.
 */
#include "engine/skeleton/clipper.h"

#include <algorithm>

namespace brio {

namespace {

// Twice the signed area of (a, b, c): positive when c lies left of the line from a to b. For (0,
// 0), (1, 0), (0, 1) it is 1; with b and c swapped it is -1.
template <class A, class B, class C>
float cross(const A& a, const B& b, const C& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

bool Clipper::begin(const float* polygon, int count) {
  m_active = false;
  if (count < 3) return false;
  m_polygon.resize(count);
  float area = 0.f;
  for (int i = 0; i < count; ++i) {
    m_polygon[i] = Point{polygon[2 * i], polygon[2 * i + 1]};
    const int j = (i + 1) % count;
    area += polygon[2 * i] * polygon[2 * j + 1] - polygon[2 * j] * polygon[2 * i + 1];
  }
  // The shoelace sum is negative for a clockwise outline.
  if (area < 0.f) std::reverse(m_polygon.begin(), m_polygon.end());
  triangulate();
  m_active = true;
  return true;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other corner.
void Clipper::triangulate() {
  m_triangles.clear();
  std::vector<int> left(m_polygon.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int>(i);
  while (left.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < left.size() && !cut; ++i) {
      const int prev = left[(i + left.size() - 1) % left.size()], cur = left[i], next = left[(i + 1) % left.size()];
      const Point &a = m_polygon[prev], &b = m_polygon[cur], &c = m_polygon[next];
      if (cross(a, b, c) <= 0.f) continue;
      bool empty = true;
      for (const int other : left) {
        if (other == prev || other == cur || other == next) continue;
        const Point& p = m_polygon[other];
        // A corner exactly on the triangle's border also blocks the ear.
        if (cross(a, b, p) >= 0.f && cross(b, c, p) >= 0.f && cross(c, a, p) >= 0.f) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      m_triangles.insert(m_triangles.end(), {prev, cur, next});
      left.erase(left.begin() + i);
      cut = true;
    }
    if (!cut) break;  // crossing or degenerate outline: fan out the rest
  }
  // With three corners left, this adds the final triangle.
  for (size_t i = 1; i + 1 < left.size(); ++i) m_triangles.insert(m_triangles.end(), {left[0], left[i], left[i + 1]});
}

void Clipper::cutByEdge(const std::vector<ClipVertex>& in, const Point& p, const Point& q,
                        std::vector<ClipVertex>* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const ClipVertex& s = in[i];
    const ClipVertex& e = in[(i + 1) % in.size()];
    const float ds = cross(p, q, s), de = cross(p, q, e);
    if (ds >= 0.f) out->push_back(s);
    if ((ds >= 0.f) != (de >= 0.f)) {
      // The ends lie on different sides, so ds - de cannot be 0; ds = 3 and de = -1 give t = 0.75.
      const float t = ds / (ds - de);
      out->push_back(
          ClipVertex{s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.u + (e.u - s.u) * t, s.v + (e.v - s.v) * t});
    }
  }
}

void Clipper::clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                           std::vector<ClipVertex>* out) {
  for (size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
    m_work.assign({a, b, c});
    // Cutting keeps the winding, so the pieces come out counter-clockwise whichever way the input
    // was wound.
    if (cross(a, b, c) < 0.f) std::swap(m_work[1], m_work[2]);
    for (int edge = 0; edge < 3 && m_work.size() >= 3; ++edge) {
      const Point& p = m_polygon[m_triangles[t + edge]];
      const Point& q = m_polygon[m_triangles[t + (edge + 1) % 3]];
      cutByEdge(m_work, p, q, &m_next);
      m_work.swap(m_next);
    }
    // A triangle cut by straight lines stays convex, so a fan from its first vertex covers it.
    for (size_t i = 1; i + 1 < m_work.size(); ++i) out->insert(out->end(), {m_work[0], m_work[i], m_work[i + 1]});
  }
}

}  // namespace brio

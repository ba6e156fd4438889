// Cuts triangles to a clipping polygon, for the clipping attachment: everything drawn from the clipping slot to its
// end slot shows only inside the polygon. The polygon may be concave (it is split into triangles); a polygon that
// crosses itself clips to a fan of its points.
#pragma once

#include <vector>

namespace brio {

// A point of drawn geometry: position and texture coordinate, interpolated together when cut.
struct ClipVertex {
  float x = 0.f, y = 0.f, u = 0.f, v = 0.f;
};

class Clipper {
 public:
  // Starts clipping to the polygon of `count` points (x, y pairs); false (and no clipping) below 3 points.
  bool begin(const float* polygon, int count);
  void end() { m_active = false; }
  bool isActive() const { return m_active; }

  // Appends the parts of triangle (a, b, c) inside the polygon to `out`, three vertices per triangle.
  void clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, std::vector<ClipVertex>* out);

 private:
  struct Point {
    float x, y;
  };
  void triangulate();
  // Cuts polygon `in` to the half plane left of the edge from p to q (counter-clockwise inside).
  static void cutByEdge(const std::vector<ClipVertex>& in, const Point& p, const Point& q,
                        std::vector<ClipVertex>* out);

  bool m_active = false;
  std::vector<Point> m_polygon;            // counter-clockwise
  std::vector<int> m_triangles;            // three polygon indices each, counter-clockwise
  std::vector<ClipVertex> m_work, m_next;  // scratch, kept to avoid allocations per triangle
};

}  // namespace brio

// Overlap tests on plain 2D shapes (circles, axis-aligned rectangles, convex polygons by separating axes) and on
// scene nodes as rotated rectangles. Pure functions; any thread.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace brio {
class Node;
}

class CollisionTheory {
 public:
  struct Circle {
    float x;
    float y;
    float r;
  };

  // Edges in this order; top is the larger y.
  struct Rectangle {
    float left;
    float right;
    float top;
    float bottom;
  };

  // Vertices of a convex polygon in cyclic order (either direction); the last connects to the first. One vertex is a
  // point and two a segment; an empty polygon collides with nothing.
  using Polygon = std::vector<brio::Vec2>;

  // Touching circles collide.
  static bool circleCollision(const Circle& a, const Circle& b);
  static bool rectangleCircleCollision(const Rectangle& rect, const Circle& circle);
  // Separating axes over both polygons' edge normals; touching polygons collide.
  static bool polygonCollision(const Polygon& a, const Polygon& b);
  // Separating axes over the polygon's edge normals and the axes from each vertex to the centre.
  static bool polygonCircleCollision(const Polygon& polygon, const Circle& circle);

  // Min and max of axis . vertex over the vertices (the axis is not normalised).
  static void projectPolygon(const brio::Vec2& axis, const Polygon& polygon, float* min, float* max);
  // With L = |axis| and c = axis . centre: min = c - L r, max = c + L r; returns L.
  static float projectCircle(const brio::Vec2& axis, const Circle& circle, float* min, float* max);

  // True when the world point lies in the node's content rectangle (edges included).
  static bool nodeContainsPoint(const brio::Node* node, const brio::Vec2& worldPoint);
  // Both nodes as rotated rectangles in their (shared) parent space.
  static bool nodeCollision(const brio::Node* a, const brio::Node* b);

  // The rectangle's four corners rotated clockwise by `degrees` around the pivot at `anchor` (fractions of the size).
  static Polygon getPolygon(const brio::Rect& rect, const brio::Vec2& anchor, float degrees);
};

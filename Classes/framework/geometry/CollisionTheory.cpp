/*
 * Decides whether 2D shapes overlap, in the polygon tests by looking for an axis on which the two
 * projected intervals leave a gap. The local helpers project the first shape themselves and the
 * second through a callable, so the same loops serve polygon against polygon and polygon against
 * circle. One separating axis ends the search with no collision. The node test compares bounding
 * boxes first and builds rotated corners only when that is not enough. Nothing is stored between
 * calls.
 */
#include "framework/geometry/CollisionTheory.h"

#include <cmath>

#include "engine/core/node.h"

namespace {

using brio::Vec2;
using Polygon = CollisionTheory::Polygon;

// Gap between two projected intervals; above 0 means they are apart.
inline float intervalGap(float minA, float maxA, float minB, float maxB) {
  // The interval that starts lower is taken as the left one: [0, 2] and [3, 5] give 1, [0, 2] and
  // [2, 4] give 0, and an overlap gives a negative value.
  return minA < minB ? minB - maxA : minA - maxB;
}

// Edge k runs from vertex k - 1 to vertex k (vertex -1 being the last).
inline Vec2 edgeOf(const Polygon& p, size_t k) {
  const Vec2& from = p[k == 0 ? p.size() - 1 : k - 1];
  return p[k] - from;
}

// Left at the edge's own length: only the sign of the gap matters, and scaling the axis does not
// change it.
inline Vec2 edgeNormal(const Vec2& edge) { return Vec2(-edge.y, edge.x); }

// A polygon with no area (a point, a segment, collinear vertices) has no edge normal along its own length; such a
// shape also needs its edge directions as axes, or two collinear segments would always be found touching.
bool isFlat(const Polygon& p) {
  if (p.size() < 3) return true;
  float twiceArea = 0.f;
  for (size_t k = 0; k < p.size(); ++k) twiceArea += p[k == 0 ? p.size() - 1 : k - 1].cross(p[k]);
  return twiceArea == 0.f;
}

template <typename Projector>
bool separatedAlong(const Vec2& axis, const Polygon& a, Projector&& projectOther) {
  if (axis.x == 0.f && axis.y == 0.f) return false;  // a repeated vertex gives no axis
  float minA, maxA, minB, maxB;
  CollisionTheory::projectPolygon(axis, a, &minA, &maxA);
  projectOther(axis, &minB, &maxB);
  return intervalGap(minA, maxA, minB, maxB) > 0.f;
}

// True when an edge normal of `owner` separates `a` from the other shape.
template <typename Projector>
bool normalsSeparate(const Polygon& owner, const Polygon& a, Projector&& projectOther) {
  for (size_t k = 0; k < owner.size(); ++k) {
    if (separatedAlong(edgeNormal(edgeOf(owner, k)), a, projectOther)) return true;
  }
  return false;
}

// True when `owner` is flat and one of its edge directions separates `a` from the other shape.
template <typename Projector>
bool flatDirectionsSeparate(const Polygon& owner, const Polygon& a, Projector&& projectOther) {
  if (!isFlat(owner)) return false;
  for (size_t k = 0; k < owner.size(); ++k) {
    if (separatedAlong(edgeOf(owner, k), a, projectOther)) return true;
  }
  return false;
}

Vec2 rotateClockwise(const Vec2& point, const Vec2& pivot, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vec2 d = point - pivot;
  return Vec2(pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c);
}

// The position is where the anchor sits, so the corners are laid out around it and then turned
// about it. The scaled size loses its fraction first, so a width of 10.9 counts as 10.
Polygon nodeRectangle(const brio::Node* node) {
  const brio::Size size = node->getContentSize();
  const float w = std::trunc(size.width * node->getScaleX());
  const float h = std::trunc(size.height * node->getScaleY());
  const Vec2 p = node->getPosition();
  const Vec2 anchor = node->getAnchorPoint();
  const float radians = static_cast<float>(node->getRotation() * 3.141592653589793 / 180.0);
  Polygon corners = {p + Vec2(-w * anchor.x, -h * anchor.y), p + Vec2(w * (1 - anchor.x), -h * anchor.y),
                     p + Vec2(w * (1 - anchor.x), h * (1 - anchor.y)), p + Vec2(-w * anchor.x, h * (1 - anchor.y))};
  for (Vec2& corner : corners) corner = rotateClockwise(corner, p, radians);
  return corners;
}

}  // namespace

bool CollisionTheory::circleCollision(const Circle& a, const Circle& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float r = a.r + b.r;
  return dx * dx + dy * dy <= r * r;
}

bool CollisionTheory::rectangleCircleCollision(const Rectangle& rect, const Circle& circle) {
  const float x = circle.x, y = circle.y, r = circle.r;
  // The centre must lie strictly inside the rectangle grown by r, so with left 0 and r 2 a centre
  // at x -2 is already out.
  if (!(x > rect.left - r && x < rect.right + r && y > rect.bottom - r && y < rect.top + r)) return false;
  const auto cornerWithin = [&](float cx, float cy) {
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  };
  // Past a corner the grown box is too generous: with r 5, a centre 4 left of and 4 above the
  // corner passes it, but 16 + 16 exceeds 25.
  if (x < rect.left && y > rect.top) return cornerWithin(rect.left, rect.top);
  if (x > rect.right && y > rect.top) return cornerWithin(rect.right, rect.top);
  if (x < rect.left && y < rect.bottom) return cornerWithin(rect.left, rect.bottom);
  if (x > rect.right && y < rect.bottom) return cornerWithin(rect.right, rect.bottom);
  return true;
}

void CollisionTheory::projectPolygon(const Vec2& axis, const Polygon& polygon, float* min, float* max) {
  float lo = 0.f, hi = 0.f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const float d = axis.dot(polygon[i]);
    // The first vertex seeds both ends; starting from 0 would stretch the interval to the origin.
    // An empty polygon gives 0 and 0.
    if (i == 0 || d < lo) lo = d;
    if (i == 0 || d > hi) hi = d;
  }
  *min = lo;
  *max = hi;
}

// Dot products grow with the axis length, so the radius is scaled by it too: axis (0, 2), centre
// (0, 3) and r 1 give 4 to 8.
float CollisionTheory::projectCircle(const Vec2& axis, const Circle& circle, float* min, float* max) {
  const float length = axis.length();
  const float c = axis.dot(Vec2(circle.x, circle.y));
  *min = c - length * circle.r;
  *max = c + length * circle.r;
  return length;
}

bool CollisionTheory::polygonCollision(const Polygon& a, const Polygon& b) {
  if (a.empty() || b.empty()) return false;
  // Two points have only zero-length edges, so no axis could ever part them.
  if (a.size() == 1 && b.size() == 1) return a[0] == b[0];
  const auto projectB = [&b](const Vec2& axis, float* min, float* max) { projectPolygon(axis, b, min, max); };
  if (normalsSeparate(a, a, projectB) || normalsSeparate(b, a, projectB)) return false;
  // Segments (0, 0)-(1, 0) and (5, 0)-(6, 0) both project to 0 on their normals; only the edge
  // direction shows 0 to 1 against 5 to 6.
  return !flatDirectionsSeparate(a, a, projectB) && !flatDirectionsSeparate(b, a, projectB);
}

bool CollisionTheory::polygonCircleCollision(const Polygon& polygon, const Circle& circle) {
  if (polygon.empty()) return false;
  const auto projectC = [&circle](const Vec2& axis, float* min, float* max) { projectCircle(axis, circle, min, max); };
  if (normalsSeparate(polygon, polygon, projectC)) return false;
  const Vec2 centre(circle.x, circle.y);
  // Near a corner or beyond a segment's end the edge normals may show no gap; the line from the
  // nearest vertex to the centre does.
  for (const Vec2& vertex : polygon) {
    const Vec2 axis = centre - vertex;
    if (axis.x == 0.f && axis.y == 0.f) return true;  // the centre is on a vertex
    if (separatedAlong(axis, polygon, projectC)) return false;
  }
  return true;
}

bool CollisionTheory::nodeContainsPoint(const brio::Node* node, const Vec2& worldPoint) {
  if (node == nullptr) return false;
  const Vec2 local = node->convertToNodeSpace(worldPoint);
  const brio::Size size = node->getContentSize();
  return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

bool CollisionTheory::nodeCollision(const brio::Node* a, const brio::Node* b) {
  if (a == nullptr || b == nullptr) return false;
  const bool boxesMeet = a->getBoundingBox().intersectsRect(b->getBoundingBox());
  // Boxes that miss settle it for rotated nodes too, and when neither node is rotated the box
  // answer is final.
  if ((a->getRotation() == 0.f && b->getRotation() == 0.f) || !boxesMeet) return boxesMeet;
  return polygonCollision(nodeRectangle(a), nodeRectangle(b));
}

// Unlike nodeRectangle, this keeps the fraction of the size. A 10 by 4 rectangle at the origin
// with anchor (0.5, 0.5) pivots on (5, 2), and 90 degrees take its corner (0, 0) to about (3, 7).
CollisionTheory::Polygon CollisionTheory::getPolygon(const brio::Rect& rect, const Vec2& anchor, float degrees) {
  const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  const Vec2 pivot(x + w * anchor.x, y + h * anchor.y);
  const float radians = degrees * 0.017453292f;
  Polygon corners = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
  for (Vec2& corner : corners) corner = rotateClockwise(corner, pivot, radians);
  return corners;
}

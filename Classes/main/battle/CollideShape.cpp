/*
 * Keeps a battle shape as local geometry plus its owner's position and angle, and derives the
 * world geometry from them on demand. Changes of position, angle or local form raise m_dirty;
 * checkToRefreshShape() recomputes and lowers it, so many moves between two tests cost one
 * refresh. A collision test refreshes both shapes, then picks a formula by kind: the polygon
 * version hands mixed pairs to the circle, which has a formula for either case. The getters do not
 * refresh by themselves.
 */
#include "main/battle/CollideShape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kQuarterTurn = 1.5708f;

// p turned by a radians (counter-clockwise for a positive a) about centre.
brio::Vec2 turned(const brio::Vec2& p, float a, const brio::Vec2& centre) {
  const float c = std::cos(a), s = std::sin(a);
  const float dx = p.x - centre.x, dy = p.y - centre.y;
  return brio::Vec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

brio::Vec2 meanOf(const std::vector<brio::Vec2>& points) {
  brio::Vec2 sum;
  for (const brio::Vec2& p : points) sum = sum + p;
  return points.empty() ? sum : sum * (1.f / float(points.size()));
}

}  // namespace

std::shared_ptr<CollideShape> CollideShape::create() {
  auto shape = std::make_shared<CollideShape>();
  shape->init();
  return shape;
}

void CollideShape::init() {
  m_radius = 0.f;
  m_dirty = true;
  m_kind = 0;
}

void CollideShape::setTransform(const brio::Vec2& position, float angle) {
  // An unchanged transform does not raise the flag, so an object at rest is not recomputed.
  if (position == m_position && angle == m_angle) return;
  m_position = position;
  m_angle = angle;
  m_dirty = true;
}

void CollideShape::checkToRefreshShape() {
  if (!m_dirty) return;
  // The angle turns clockwise but turned() goes counter-clockwise, hence the minus. With angle 90,
  // position (100, 50) and local vertex (10, 0), the world vertex is (100, 40).
  const float a = -(m_angle * kRadiansPerDegree);
  m_worldVertices.resize(m_localVertices.size());
  for (std::size_t k = 0; k < m_localVertices.size(); ++k) {
    m_worldVertices[k] = turned(m_position + m_localVertices[k], a, m_position);
  }
  // Turned about the origin, not the position, because getCenterPos() adds the position itself.
  m_centreOffset = turned(m_localCentre, a, brio::Vec2());
  m_dirty = false;
}

bool CollideShape::checkCollide(CollideShape& other) {
  // Only the circle has the mixed formula. Its version does not hand the pair back, so this cannot
  // loop.
  if (other.getKind() == 1) return other.checkCollide(*this);
  checkToRefreshShape();
  other.checkToRefreshShape();
  return CollisionTheory::polygonCollision(m_worldVertices, other.m_worldVertices);
}

void CollideShape::flipInX() {
  for (brio::Vec2& v : m_localVertices) v.x = -v.x;
  m_localCentre.x = -m_localCentre.x;
  m_centreOffset.x = -m_centreOffset.x;
  m_dirty = true;
}

CollisionTheory::Rectangle CollideShape::getBounds() const {
  if (m_worldVertices.empty())
    return CollisionTheory::Rectangle{m_position.x, m_position.x, m_position.y, m_position.y};
  CollisionTheory::Rectangle box{m_worldVertices[0].x, m_worldVertices[0].x, m_worldVertices[0].y,
                                 m_worldVertices[0].y};
  for (const brio::Vec2& v : m_worldVertices) {
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.bottom = std::min(box.bottom, v.y);
    box.top = std::max(box.top, v.y);
  }
  return box;
}

brio::Vec2 CollideShape::getCenterPos() const { return m_position + m_centreOffset; }

std::shared_ptr<CollideShape> CollideShape::clone() const { return std::make_shared<CollideShape>(*this); }

void CollideShape::setScaleBy(float factor) {
  for (brio::Vec2& v : m_localVertices) v *= factor;
  m_centreOffset *= factor;
  m_localCentre *= factor;
  m_radius *= factor;
  m_dirty = true;
  // A virtual call: for a circle it runs the circle's own refresh, which moves m_circle to the
  // scaled centre.
  checkToRefreshShape();
}

void CollideShape::assign(const CollideShape& other) { *this = other; }

float CollideShape::takePendingScale() {
  const float factor = m_pendingScale;
  // Zero stands for no request, so a second call returns 0, which is not a factor to scale by.
  m_pendingScale = 0.f;
  return factor;
}

void CollideShape::loadFromDataMap(const VerinValueMap& map) {
  m_localVertices.clear();
  m_worldVertices.clear();
  BRIO_CHECK(map.isMap());
  if (!map.isMap()) return;
  const std::string form = map["FN"].asString();
  const brio::Vec2 origin(map["X"].asFloat(), map["Y"].asFloat());
  const float width = map["SW"].asFloat(), height = map["SH"].asFloat();
  const float a = -(map["AG"].asFloat() * kRadiansPerDegree);
  m_localVertices.push_back(origin);
  m_radius = 0.f;
  const bool point = !form.empty() && form[0] == 'p';
  // The vertex count follows from the sizes: a point or two zero sizes give 1, a single non-zero
  // size gives 2, both give 4.
  if (!point && width != 0.f) {
    m_localVertices.push_back(turned(brio::Vec2(origin.x + width, origin.y), a, origin));
    if (height != 0.f) {
      m_localVertices.push_back(turned(brio::Vec2(origin.x + width, origin.y + height), a, origin));
      m_localVertices.push_back(turned(brio::Vec2(origin.x, origin.y + height), a, origin));
    }
    m_radius = width * 0.5f;
  } else if (!point && height != 0.f) {
    // With no width the segment runs along the height: it is laid out to the right and turned a
    // further 90 degrees, so origin (0, 0), height 20 and no turn end near (0, 20).
    m_localVertices.push_back(turned(brio::Vec2(origin.x + height, origin.y), a + kQuarterTurn, origin));
    m_radius = height * 0.5f;
  }
  m_worldVertices = m_localVertices;
  m_localCentre = meanOf(m_localVertices);
  m_centreOffset = m_localCentre;
}

std::shared_ptr<CollideShapeCircle> CollideShapeCircle::create() {
  auto shape = std::make_shared<CollideShapeCircle>();
  shape->init();
  return shape;
}

void CollideShapeCircle::init() {
  CollideShape::init();
  m_circle.r = 0.f;
  m_kind = 1;
}

void CollideShapeCircle::checkToRefreshShape() {
  if (!m_dirty) return;
  m_centreOffset = turned(m_localCentre, -(m_angle * kRadiansPerDegree), brio::Vec2());
  const brio::Vec2 centre = m_position + m_centreOffset;
  m_circle.x = centre.x;
  m_circle.y = centre.y;
  m_dirty = false;
}

bool CollideShapeCircle::checkCollide(CollideShape& other) {
  // Both refreshes come first, because m_circle and getCenterPos() are only up to date after them.
  checkToRefreshShape();
  other.checkToRefreshShape();
  if (other.getKind() != 1) return CollisionTheory::polygonCircleCollision(other.getWorldVertices(), m_circle);
  const auto& circle = static_cast<const CollideShapeCircle&>(other);
  const brio::Vec2 d = other.getCenterPos() - getCenterPos();
  const float reach = m_circle.r + circle.m_circle.r;
  // Squares are compared to spare a root: centres (3, 4) apart with radii 2 and 3 give 25 <= 25,
  // so touching counts.
  return d.x * d.x + d.y * d.y <= reach * reach;
}

std::shared_ptr<CollideShape> CollideShapeCircle::clone() const { return std::make_shared<CollideShapeCircle>(*this); }

CollisionTheory::Rectangle CollideShapeCircle::getBounds() const {
  const float r = std::fabs(m_circle.r);
  return CollisionTheory::Rectangle{m_circle.x - r, m_circle.x + r, m_circle.y + r, m_circle.y - r};
}

void CollideShapeCircle::setScaleBy(float factor) {
  m_circle.r *= factor;
  CollideShape::setScaleBy(factor);
}

// The cast is not checked at run time, so other must really be a circle.
void CollideShapeCircle::assign(const CollideShape& other) { *this = static_cast<const CollideShapeCircle&>(other); }

void CollideShapeCircle::loadFromDataMap(const VerinValueMap& map) {
  BRIO_CHECK(map.isMap());
  if (!map.isMap()) return;
  const brio::Vec2 centre(map["X"].asFloat(), map["Y"].asFloat());
  m_circle.r = map["SW"].asFloat() * 0.5f;
  m_radius = m_circle.r;
  m_localCentre = centre;
  m_centreOffset = centre;
}

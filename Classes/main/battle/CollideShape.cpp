#include "main/battle/CollideShape.h"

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
  if (!point && width != 0.f) {
    m_localVertices.push_back(turned(brio::Vec2(origin.x + width, origin.y), a, origin));
    if (height != 0.f) {
      m_localVertices.push_back(turned(brio::Vec2(origin.x + width, origin.y + height), a, origin));
      m_localVertices.push_back(turned(brio::Vec2(origin.x, origin.y + height), a, origin));
    }
    m_radius = width * 0.5f;
  } else if (!point && height != 0.f) {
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

void CollideShapeCircle::loadFromDataMap(const VerinValueMap& map) {
  BRIO_CHECK(map.isMap());
  if (!map.isMap()) return;
  const brio::Vec2 centre(map["X"].asFloat(), map["Y"].asFloat());
  m_circle.r = map["SW"].asFloat() * 0.5f;
  m_radius = m_circle.r;
  m_localCentre = centre;
  m_centreOffset = centre;
}

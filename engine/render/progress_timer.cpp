/*
 * Cuts the part of a sprite's quad that a percentage uncovers and draws it as quads of its own.
 * The cutting works in normalised picture coordinates, which are turned into node-space vertices
 * by interpolating the sprite's corners. The list is rebuilt on each request, and draw then takes
 * it through the node's transform before submitting it. A sprite must have been set by a
 * successful initialisation before quads are requested.
 */
#include "engine/render/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/renderer.h"

namespace brio {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Blends position and texture coordinate; z and colour are taken from a unchanged.
QuadVertex lerp(const QuadVertex& a, const QuadVertex& b, float t) {
  QuadVertex out = a;
  out.x = a.x + (b.x - a.x) * t;
  out.y = a.y + (b.y - a.y) * t;
  out.u = a.u + (b.u - a.u) * t;
  out.v = a.v + (b.v - a.v) * t;
  return out;
}

Vec2 clamped01(const Vec2& v) { return Vec2(std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  if (timer->initWithSprite(sprite)) {
    timer->autorelease();
    return timer;
  }
  delete timer;
  return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (sprite == nullptr || !Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

ProgressTimer::~ProgressTimer() {
  // The sprite is still null when initWithSprite failed and create deletes the timer.
  if (m_sprite != nullptr) m_sprite->release();
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite == nullptr || sprite == m_sprite) return;
  // Retained before the old sprite is released, in case the old one held the last reference to it.
  sprite->retain();
  if (m_sprite != nullptr) m_sprite->release();
  m_sprite = sprite;
  setContentSize(sprite->getContentSize());
}

void ProgressTimer::setType(Type type) { m_type = type; }
void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.f, 100.f); }
void ProgressTimer::setReverseDirection(bool reverse) { m_reverse = reverse; }
void ProgressTimer::setMidpoint(const Vec2& midpoint) { m_midpoint = clamped01(midpoint); }
void ProgressTimer::setBarChangeRate(const Vec2& rate) { m_barChangeRate = clamped01(rate); }

const std::vector<Quad>& ProgressTimer::getQuads() const {
  updateQuads();
  return m_quads;
}

QuadVertex ProgressTimer::vertexAt(const Vec2& alpha) const {
  const Quad& q = m_sprite->getQuad();
  // Bilinear: along the bottom and top edges by x, then between them by y. Following the sprite's
  // own corners keeps its flips and atlas rect, and the colour comes from the bottom-left corner.
  QuadVertex v = lerp(lerp(q.bl, q.br, alpha.x), lerp(q.tl, q.tr, alpha.x), alpha.y);
  const Color3B tint = getDisplayedColor();
  const unsigned opacity = getDisplayedOpacity();
  const Texture2D* texture = m_sprite->getTexture();
  const bool premultiplied = texture == nullptr || texture->hasPremultipliedAlpha();
  // Opacity scales the colour channels too when the texture is premultiplied, and a missing
  // texture counts as such. With channel 255, tint 128 and opacity 128 the result is 64; without
  // premultiplication it is 128.
  const unsigned rgbScale = premultiplied ? opacity : 255u;
  v.color.r = uint8_t(v.color.r * tint.r * rgbScale / (255u * 255u));
  v.color.g = uint8_t(v.color.g * tint.g * rgbScale / (255u * 255u));
  v.color.b = uint8_t(v.color.b * tint.b * rgbScale / (255u * 255u));
  v.color.a = uint8_t(v.color.a * opacity / 255u);
  return v;
}

void ProgressTimer::updateQuads() const {
  m_quads.clear();
  if (m_percentage <= 0.f) return;
  // A full picture needs no cutting, so one quad serves both types whatever the midpoint,
  // direction or change rate.
  if (m_percentage >= 100.f) {
    m_quads.push_back(Quad{vertexAt(Vec2(0, 0)), vertexAt(Vec2(1, 0)), vertexAt(Vec2(0, 1)), vertexAt(Vec2(1, 1))});
    return;
  }
  if (m_type == Type::Bar) {
    updateBar();
  } else {
    updateRadial();
  }
}

// Per axis the shown share s = 1 - rate + rate * p, placed so that the midpoint keeps its relative place.
void ProgressTimer::updateBar() const {
  const float p = m_percentage / 100.f;
  const Vec2 start = m_reverse ? Vec2(1.f - m_midpoint.x, 1.f - m_midpoint.y) : m_midpoint;
  const Vec2 share(1.f - m_barChangeRate.x + m_barChangeRate.x * p, 1.f - m_barChangeRate.y + m_barChangeRate.y * p);
  // Each side of the start shrinks in proportion to its distance from the edge. At 25 % with rate
  // 1, a start of 0.5 shows 0.375 to 0.625, a start of 0 shows 0 to 0.25, and its reverse shows
  // 0.75 to 1.
  const Vec2 low(start.x - share.x * start.x, start.y - share.y * start.y);
  const Vec2 high(start.x + share.x * (1.f - start.x), start.y + share.y * (1.f - start.y));
  // At tiny percentages rounding can make both ends equal, leaving nothing to draw.
  if (high.x - low.x <= 0.f || high.y - low.y <= 0.f) return;
  m_quads.push_back(Quad{vertexAt(low), vertexAt(Vec2(high.x, low.y)), vertexAt(Vec2(low.x, high.y)), vertexAt(high)});
}

// A fan around the midpoint: from the edge point straight above it, through the picture's corners the sweep has
// passed, to the edge point at the sweep's angle.
void ProgressTimer::updateRadial() const {
  const Vec2 centre = m_midpoint;
  const float sweep = kTwoPi * m_percentage / 100.f;
  const float side = m_reverse ? -1.f : 1.f;
  // Angle 0 points up and grows clockwise; side mirrors x for the reverse. Angles are measured in
  // normalised space, so with a centred midpoint 12.5 % ends exactly in a corner even on a
  // non-square picture.
  auto direction = [side](float angle) { return Vec2(side * std::sin(angle), std::cos(angle)); };
  auto edgePoint = [&centre](const Vec2& d) {
    // The smallest t is the first side the ray meets. Components near zero are skipped, since a
    // ray parallel to a side gives no usable division.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1.f - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return Vec2(centre.x + d.x * t, centre.y + d.y * t);
  };
  struct Corner {
    float angle;
    Vec2 point;
  };
  std::vector<Corner> corners;
  for (const Vec2& corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
    const Vec2 d(corner.x - centre.x, corner.y - centre.y);
    // A midpoint lying on a corner has no direction to it, and the fan's centre already covers
    // that point.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
    float angle = std::atan2(side * d.x, d.y);
    if (angle < 0.f) angle += kTwoPi;
    // Strict bounds leave out corners at the very start or end, which the edge points supply. With
    // a centred midpoint, 30 % sweeps 108 degrees and passes just the corner at 45, giving two
    // triangles.
    if (angle > 0.f && angle < sweep) corners.push_back(Corner{angle, corner});
  }
  // The corners are listed clockwise from the top right, which is not the sweep's order when
  // reversed; unsorted, the triangles would overlap.
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
  std::vector<Vec2> rim{edgePoint(direction(0.f))};
  for (const Corner& corner : corners) rim.push_back(corner.point);
  rim.push_back(edgePoint(direction(sweep)));
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) addTriangle(centre, rim[i], rim[i + 1]);
}

void ProgressTimer::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c) const {
  const QuadVertex last = vertexAt(c);
  // The repeated corner collapses the quad's second triangle to zero area, so the fan fits the
  // same quad command as the bar.
  m_quads.push_back(Quad{vertexAt(a), vertexAt(b), last, last});
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const std::vector<Quad>& local = getQuads();
  if (local.empty()) return;
  // World positions go to a separate buffer, leaving the node-space list as getQuads returned it.
  transformQuads(transform, local, m_worldQuads);
  const Texture2D* texture = m_sprite->getTexture();
  m_command.init(getGlobalZOrder(), texture != nullptr ? texture->getName() : 0, m_sprite->getGLProgramState(),
                 m_sprite->getBlendFunc(), m_worldQuads.data(), int(m_worldQuads.size()));
  renderer->addCommand(&m_command);
}

}  // namespace brio

/*
 * Draws a fading ribbon along the path the node has travelled. update ages the recorded positions,
 * drops expired ones and records the node's position once it has moved far enough. visit stores
 * the parent transform, which draw needs to turn the points into a strip of quads. Points are
 * queued oldest first, and both expiry and the texture coordinates along the strip depend on that
 * order.
 */
#include "engine/render/motion_streak.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/texture_cache.h"

namespace brio {

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
  auto* streak = new MotionStreak();
  if (streak->initWithFade(fadeSeconds, minSegment, stroke, color, texture)) {
    streak->autorelease();
    return streak;
  }
  delete streak;
  return nullptr;
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                                   const std::string& texturePath) {
  Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
  // A failed load ends here, whereas the overload taking a texture accepts null and gives an
  // untextured streak.
  if (texture == nullptr) return nullptr;
  return create(fadeSeconds, minSegment, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture) {
  if (!Node::init()) return false;
  m_fadeSeconds = fadeSeconds;
  m_minSegment = minSegment;
  m_stroke = stroke;
  setColor(color);
  setTexture(texture);
  scheduleUpdate();
  return true;
}

MotionStreak::~MotionStreak() {
  if (m_texture != nullptr) m_texture->release();
}

void MotionStreak::setTexture(Texture2D* texture) {
  if (texture != m_texture) {
    if (texture != nullptr) texture->retain();
    if (m_texture != nullptr) m_texture->release();
    m_texture = texture;
  }
  // The blend follows the texture's alpha format only until setBlendFunc is called; after that,
  // changing the texture leaves it alone.
  if (!m_blendSetByUser) {
    m_blend = (m_texture == nullptr || m_texture->hasPremultipliedAlpha()) ? BlendFunc::kAlphaPremultiplied
                                                                           : BlendFunc::kAlphaNonPremultiplied;
  }
}

void MotionStreak::setBlendFunc(const BlendFunc& blend) {
  m_blend = blend;
  m_blendSetByUser = true;
}

void MotionStreak::reset() { m_points.clear(); }

void MotionStreak::update(float dt) {
  // Points join at the back with age 0 and age equally, so the oldest is at the front and expiry
  // can stop at the first live point.
  for (Point& point : m_points) point.age += dt;
  while (!m_points.empty() && m_points.front().age >= m_fadeSeconds) m_points.pop_front();
  const Vec2 head = getPosition();
  if (m_points.empty()) {
    m_points.push_back(Point{head, 0.f});
    return;
  }
  const Vec2 last = m_points.back().position;
  // With a minimum segment of 3, a move of (2, 2) is about 2.83 long and adds nothing; (3, 0)
  // does.
  if (std::hypot(head.x - last.x, head.y - last.y) >= m_minSegment) m_points.push_back(Point{head, 0.f});
}

void MotionStreak::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Points come from getPosition and so are in the parent's space; applying the node's own
  // transform would add its position twice.
  m_parentTransform = parentTransform;
  Node::visit(renderer, parentTransform, parentFlags);
}

Color4B MotionStreak::colorForAge(float age) const {
  // A fade time of 0 skips the division and gives life 0. With a 2 s fade, age 0.5 and opacity
  // 200, life is 0.75 and alpha 150.
  const float life = m_fadeSeconds > 0.f ? std::fmax(0.f, 1.f - age / m_fadeSeconds) : 0.f;
  const unsigned a = unsigned(getDisplayedOpacity() * life + 0.5f);
  const Color3B c = getDisplayedColor();
  if (m_texture != nullptr && !m_texture->hasPremultipliedAlpha()) return Color4B(c, uint8_t(a));
  return Color4B(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a));
}

// Each point gets two vertices half the stroke to either side, across the direction between its neighbours.
void MotionStreak::buildStrip(const std::vector<Point>& points) {
  m_quads.clear();
  const std::size_t n = points.size();
  const float half = m_stroke / 2.f;
  m_left.resize(n);
  m_right.resize(n);
  const float* m = m_parentTransform.m;
  for (std::size_t i = 0; i < n; ++i) {
    // The end points have one neighbour, so they stand in for the missing one.
    const Vec2& before = points[i == 0 ? 0 : i - 1].position;
    const Vec2& after = points[i + 1 < n ? i + 1 : n - 1].position;
    float dx = after.x - before.x;
    float dy = after.y - before.y;
    const float length = std::hypot(dx, dy);
    // Coinciding neighbours leave the direction at zero, which puts both vertices on the point
    // itself.
    if (length > 0.f) {
      dx /= length;
      dy /= length;
    }
    const Vec2& p = points[i].position;
    const Color4B color = colorForAge(points[i].age);
    // Needs at least two points, which draw ensures; v runs from 0 at the oldest to 1 at the
    // newest.
    const float v = float(i) / float(n - 1);
    auto vertex = [&](float x, float y, float u) {
      QuadVertex out;
      out.x = m[0] * x + m[4] * y + m[12];
      out.y = m[1] * x + m[5] * y + m[13];
      out.color = color;
      out.u = u;
      out.v = v;
      return out;
    };
    // For direction (1, 0) and a stroke of 8, left is p + (0, 4) and right is p - (0, 4).
    m_left[i] = vertex(p.x - dy * half, p.y + dx * half, 0.f);
    m_right[i] = vertex(p.x + dy * half, p.y - dx * half, 1.f);
  }
  // Neighbouring quads share two vertices, so n points give n - 1 quads without gaps.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    m_quads.push_back(Quad{m_left[i], m_right[i], m_left[i + 1], m_right[i + 1]});
  }
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  m_strip.assign(m_points.begin(), m_points.end());
  const Vec2 head = getPosition();
  // The last recorded point can lag behind the node, so the current position closes the strip, in
  // the copy only.
  if (!m_strip.empty() && !(m_strip.back().position == head)) m_strip.push_back(Point{head, 0.f});
  if (m_strip.size() < 2 || m_stroke <= 0.f) return;
  buildStrip(m_strip);
  m_command.init(getGlobalZOrder(), m_texture != nullptr ? m_texture->getName() : 0, nullptr, m_blend, m_quads.data(),
                 int(m_quads.size()));
  renderer->addCommand(&m_command);
}

}  // namespace brio

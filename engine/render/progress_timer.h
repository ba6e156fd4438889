// Shows part of a sprite's picture by a percentage: a radial sweep around a midpoint, or a bar that grows from a
// midpoint along the axes its change rate names.
#pragma once

#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite.h"

namespace brio {

// Engine thread only. Anchor (0.5, 0.5); the content size is the sprite's. The sprite (retained, not a child) gives
// the picture, its rect, flips and colour; its position, scale and rotation are not used. The drawn colour and
// opacity are the sprite's times this node's displayed ones.
class ProgressTimer : public Node {
 public:
  enum class Type {
    Radial,  // clockwise from 12 o'clock around the midpoint (counter-clockwise when reversed)
    Bar,     // grows from the midpoint along the axes whose change rate is 1
  };

  // Null when sprite is null. Radial, 0 %, midpoint (0.5, 0.5), bar change rate (1, 1).
  static ProgressTimer* create(Sprite* sprite);
  ~ProgressTimer() override;

  // Takes the sprite's content size; null is ignored.
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return m_sprite; }
  void setType(Type type);
  Type getType() const { return m_type; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return m_percentage; }
  // Radial: counter-clockwise. Bar: grows from the mirrored midpoint (a left-to-right bar fills from the right).
  void setReverseDirection(bool reverse);
  bool isReverseDirection() const { return m_reverse; }
  // Normalised point of the picture (each component clamped to 0..1): the sweep's centre, or where the bar starts.
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return m_midpoint; }
  // Per axis, how much of the bar grows with the percentage (0: shown whole, 1: grows from 0 to all); clamped
  // to 0..1. (1, 0) is a horizontal bar.
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return m_barChangeRate; }

  // Node-space quads of the shown part, computed now: the radial sweep as triangles, each a quad with its last
  // corner repeated.
  const std::vector<Quad>& getQuads() const;

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  bool initWithSprite(Sprite* sprite);

 private:
  // A vertex at normalised picture coordinates (0..1 each, origin bottom-left) of the sprite's quad.
  QuadVertex vertexAt(const Vec2& alpha) const;
  void updateQuads() const;
  void updateBar() const;
  void updateRadial() const;
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c) const;

  Sprite* m_sprite = nullptr;  // retained
  Type m_type = Type::Radial;
  float m_percentage = 0.f;
  bool m_reverse = false;
  Vec2 m_midpoint{0.5f, 0.5f};
  Vec2 m_barChangeRate{1.f, 1.f};

  // Rebuilt on every use: the sprite may change between frames without telling this node.
  mutable std::vector<Quad> m_quads;
  std::vector<Quad> m_worldQuads;
  QuadCommand m_command;
};

}  // namespace brio

// A fading ribbon that follows the node's position: every update records the position (once it has moved at least
// the minimum segment), each recorded point fades out over the fade time, and a strip of the stroke width is drawn
// through the points, textured across its width and along its length.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_command.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. The points are kept in the parent's space: moving the node draws the ribbon, while the node's
// own scale and rotation are not applied to it. It records points while running (its update is scheduled).
class MotionStreak : public Node {
 public:
  // fadeSeconds: life of a point; minSegment: points between recorded positions; stroke: width in points. texture
  // (retained) may be null: a plain ribbon in the node's colour. Autoreleased.
  static MotionStreak* create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                              Texture2D* texture);
  // The texture through the TextureCache; null (logged) when it does not load.
  static MotionStreak* create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                              const std::string& texturePath);
  ~MotionStreak() override;

  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture; }
  // Default: premultiplied-alpha blending for premultiplied and plain ribbons, straight alpha otherwise.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }
  // The same as setColor.
  void tintWithColor(const Color3B& color) { setColor(color); }
  // Forgets every recorded point: the ribbon starts again from the current position.
  void reset();

  float getFadeTime() const { return m_fadeSeconds; }
  float getMinSegment() const { return m_minSegment; }
  float getStroke() const { return m_stroke; }
  void setStroke(float stroke) { m_stroke = stroke; }
  // Points recorded and not yet faded (tests).
  std::size_t getPointCount() const { return m_points.size(); }

  void update(float dt) override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  bool initWithFade(float fadeSeconds, float minSegment, float stroke, const Color3B& color, Texture2D* texture);

 private:
  struct Point {
    Vec2 position;  // parent space
    float age;      // seconds since recorded
  };

  void buildStrip(const std::vector<Point>& points);
  Color4B colorForAge(float age) const;

  float m_fadeSeconds = 0.f;
  float m_minSegment = 0.f;
  float m_stroke = 0.f;
  Texture2D* m_texture = nullptr;  // retained
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  bool m_blendSetByUser = false;
  std::deque<Point> m_points;  // oldest first
  Mat4 m_parentTransform;      // of the last visit
  // Drawing scratch, kept to avoid allocations every frame.
  std::vector<Point> m_strip;
  std::vector<QuadVertex> m_left;
  std::vector<QuadVertex> m_right;
  std::vector<Quad> m_quads;
  QuadCommand m_command;
};

}  // namespace brio

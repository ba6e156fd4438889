// A layer filled with one colour (the node's colour and opacity).
#pragma once

#include "engine/render/layer.h"
#include "engine/render/render_command.h"

namespace brio {

class LayerColor : public Layer {
 public:
  // Transparent black, visible size.
  static LayerColor* create();
  // The colour's alpha becomes the node's opacity. Default size: the visible size.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

  // Default: premultiplied alpha (the quad's colour is premultiplied).
  void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
  const BlendFunc& getBlendFunc() const { return m_blend; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);

 private:
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  Quad m_quad;
  QuadCommand m_command;
};

}  // namespace brio

/*
 * Fills a rectangle of the node's content size with one flat colour. The colour isn't kept
 * separately: initWithColor splits it into node colour and opacity, and draw reads back the
 * displayed values. Each draw rebuilds the quad from the current size, so a resize needs no
 * further step.
 */
#include "engine/render/layer_color.h"

#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace brio {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  const Size size = Director::getInstance().getVisibleSize();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (layer->initWithColor(color, width, height)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool LayerColor::init() {
  const Size size = Director::getInstance().getVisibleSize();
  return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // The qualified call matters: init() is virtual and overridden here to call this method, so an
  // unqualified call would recurse.
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const Size size = getContentSize();
  if (size.width <= 0.f || size.height <= 0.f) return;
  const Color3B c = getDisplayedColor();
  const unsigned a = getDisplayedOpacity();
  // Integer division truncates: a channel of 200 at opacity 128 gives 25600 / 255 = 100.
  const Color4B color(uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), uint8_t(a));
  auto corner = [&](QuadVertex& v, float x, float y) {
    // Corners are transformed here on the CPU, so the quad already holds transformed positions.
    const Vec2 p = transform.transformPoint(Vec2(x, y));
    v.x = p.x;
    v.y = p.y;
    v.z = 0.f;
    v.color = color;
    v.u = v.v = 0.5f;
  };
  corner(m_quad.bl, 0.f, 0.f);
  corner(m_quad.br, size.width, 0.f);
  corner(m_quad.tl, 0.f, size.height);
  corner(m_quad.tr, size.width, size.height);
  m_command.init(getGlobalZOrder(), 0, nullptr, m_blend, &m_quad, 1);
  renderer->addCommand(&m_command);
}

}  // namespace brio

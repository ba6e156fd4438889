// A container widget: an optional solid background, an optional flow that stacks its widget children top to bottom
// or left to right by their LinearLayoutParameter, and optional clipping of its children to its content rectangle.
#pragma once

#include <cstdint>

#include "engine/render/render_command.h"
#include "engine/render/scissor_clip.h"
#include "engine/ui/widget.h"

namespace brio {

// Engine thread only. Anchor point (0, 0); the content size is what is set (no adaptation). Touches are off until
// setTouchEnabled(true).
//
// Flow: Vertical puts the first child (in child order: local z, then arrival) at the top and each later one below
// the one before; Horizontal puts the first at the left and each later one to its right. Only Widget children take
// part (others keep their positions); each takes its content size times its scale and its margins; its anchor point
// is respected. The flow runs before the next draw after a child is added or removed, the content size, the flow
// type or a child's layout parameter changes, or requestDoLayout(); forceDoLayout() runs it at once. Call
// requestDoLayout() after changing a child's size.
//
// Clipping: children and background are drawn only inside the content rectangle, and children take touches only
// there. Both clipping types use the GL scissor test over the upright box around the rectangle in world space (a
// rotated layout clips to that box); nested clipping layouts clip to the intersection.
class Layout : public Widget {
 public:
  enum class Type { Absolute, Vertical, Horizontal };
  enum class BackGroundColorType { None, Solid };
  enum class ClippingType { Stencil, Scissor };

  static Layout* create();
  bool init() override;

  void setLayoutType(Type type);
  Type getLayoutType() const { return m_type; }
  void requestDoLayout() { m_layoutDirty = true; }
  void forceDoLayout();

  // Solid: the content rectangle filled with the background colour; its alpha is the background opacity times the
  // layout's displayed opacity (so a fading layout fades its background). Default None, white, opacity 255.
  void setBackGroundColorType(BackGroundColorType type) { m_backGroundType = type; }
  BackGroundColorType getBackGroundColorType() const { return m_backGroundType; }
  void setBackGroundColor(const Color3B& color) { m_backGroundColor = color; }
  const Color3B& getBackGroundColor() const { return m_backGroundColor; }
  void setBackGroundColorOpacity(uint8_t opacity) { m_backGroundOpacity = opacity; }
  uint8_t getBackGroundColorOpacity() const { return m_backGroundOpacity; }

  // Default off, Stencil.
  void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
  bool isClippingEnabled() const { return m_clippingEnabled; }
  void setClippingType(ClippingType type) { m_clippingType = type; }
  ClippingType getClippingType() const { return m_clippingType; }

  using Widget::addChild;
  void addChild(Node* child, int localZOrder) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void onChildLayoutChanged() override { m_layoutDirty = true; }
  void onSizeChanged() override { m_layoutDirty = true; }
  bool isClippingChildren() const override { return m_clippingEnabled; }

 private:
  void layOutVertically();
  void layOutHorizontally();
  void visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);

  Type m_type = Type::Absolute;
  bool m_layoutDirty = true;
  BackGroundColorType m_backGroundType = BackGroundColorType::None;
  Color3B m_backGroundColor;
  uint8_t m_backGroundOpacity = 255;
  bool m_clippingEnabled = false;
  ClippingType m_clippingType = ClippingType::Stencil;

  Quad m_backGroundQuad;
  QuadCommand m_backGroundCommand;
  ScissorClip m_clipScissor;
};

}  // namespace brio

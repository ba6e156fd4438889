// A node whose children are drawn only inside an axis-aligned rectangle of its own space (GL scissor test).
#pragma once

#include "engine/core/node.h"
#include "engine/render/scissor_clip.h"

namespace brio {

// Engine thread only. Clipping is on from creation. The region's corners are taken through the node's world
// transform at every visit; a rotated node clips to the upright box around its turned region. Nested rectangles
// clip to their intersection, also with a stencil clipping node.
class ClippingRectangleNode : public Node {
 public:
  // Region (0, 0, 0, 0): nothing is drawn until a region is set.
  static ClippingRectangleNode* create();
  // region in points of the node's space (origin at the bottom-left of its content).
  static ClippingRectangleNode* create(const Rect& region);

  void setClippingRegion(const Rect& region) { m_region = region; }
  const Rect& getClippingRegion() const { return m_region; }
  // Off: the children are drawn as by a plain node.
  void setClippingEnabled(bool enabled) { m_enabled = enabled; }
  bool isClippingEnabled() const { return m_enabled; }

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  Rect m_region;
  bool m_enabled = true;
  ScissorClip m_scissor;
};

}  // namespace brio

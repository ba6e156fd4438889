/*
 * Clips a subtree by handing the plain Node::visit to ScissorClip as a callback, together with the
 * region's box in world space.
 */
#include "engine/render/clipping_rectangle_node.h"

namespace brio {

ClippingRectangleNode* ClippingRectangleNode::create() { return createAutoreleased<ClippingRectangleNode>(); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
  ClippingRectangleNode* node = create();
  if (node != nullptr) node->setClippingRegion(region);
  return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!m_enabled) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The region is in the node's own space, so the node's transform has to be applied before the
  // parent's.
  const Rect world = (parentTransform * getNodeToParentTransform()).transformRect(m_region);
  m_scissor.addCommands(renderer, getGlobalZOrder(), world,
                        [&] { Node::visit(renderer, parentTransform, parentFlags); });
}

}  // namespace brio

/*
 * Shrinks a node to a fixed width, always computing from the asked-for scale and the node's
 * unscaled content width.
 */
#include "framework/ui/FixedWidthFit.h"

#include <algorithm>

void FixedWidthFit::refit(brio::Node* node, float baseScale, float fixedWidth) {
  if (fixedWidth <= 0.f) return;
  const float width = node->getContentSize().width;
  if (baseScale * width > fixedWidth) {
    // Content 200 wide at scale 1 with 100 allowed gets 0.5.
    node->setScale(std::min(baseScale, fixedWidth / width));
  } else if (node->getScaleX() != baseScale) {
    node->setScale(baseScale);
  }
}

void FixedWidthFit::change(brio::Node* node, float baseScale, float oldWidth, float newWidth) {
  if (oldWidth > 0.f && newWidth <= 0.f) node->setScale(baseScale);
  refit(node, baseScale, newWidth);
}

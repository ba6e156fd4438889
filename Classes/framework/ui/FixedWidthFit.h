// The fixed width of the labels (text and number atlas): a node whose content is wider than the width at its
// asked-for scale is drawn at the smaller scale that fits, never above the asked-for one.
#pragma once

#include "engine/core/node.h"

// Engine thread only.
class FixedWidthFit {
 public:
  // With a fixed width above 0: the scale that fits, or the asked-for one again when the content fits. The node's
  // scale is set on both axes.
  static void refit(brio::Node* node, float baseScale, float fixedWidth);
  // A new fixed width: switching it off (0 or less) gives the asked-for scale back; then refit.
  static void change(brio::Node* node, float baseScale, float oldWidth, float newWidth);
};

// A full-screen container node (content size = the visible size, positioned by its bottom-left corner).
#pragma once

#include "engine/core/node.h"

namespace brio {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace brio

// The root of what the director shows.
#pragma once

#include "engine/core/node.h"

namespace brio {

// Content size = the director's visible size; anchor (0.5, 0.5) with the node's origin at its position. The
// full-screen set-up of scenes and layers.
void setFullScreen(Node& node);

// Content size = the director's visible size; anchor (0.5, 0.5) with its origin at its position (0, 0).
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // A transition scene hands the outgoing scene's exit to itself; the director then leaves that scene alone.
  virtual bool isTransition() const { return false; }
};

}  // namespace brio

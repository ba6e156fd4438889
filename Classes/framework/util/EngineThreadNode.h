// The engine's notification node while the framework runs: its visit, once per frame after the running scene,
// empties GameUtils' engine-thread queue and runs the per-frame functions. It draws nothing and visits no children.
// Actions run on it too (it is entered when it becomes the notification node), so it hosts actions that belong to
// no window. Engine thread only.
#pragma once

#include "engine/core/node.h"

class GameUtils;

class EngineThreadNode : public brio::Node {
 public:
  static constexpr int kTag = 647236854;

  // A new autoreleased node, or nullptr when initialisation failed.
  static EngineThreadNode* create();

  // The node's own initialisation; on success the tag is kTag and utils the GameUtils singleton.
  bool init() override;
  void visit(brio::Renderer* renderer, const brio::Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  GameUtils* utils = nullptr;
};

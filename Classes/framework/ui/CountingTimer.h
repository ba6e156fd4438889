// The per-frame timer of a counting label (text and number atlas), under a key of its own on the node.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"

// Engine thread only.
class CountingTimer {
 public:
  // Counting: step runs once a frame from the next frame (paused while the node is out of the running scene);
  // already scheduled, nothing changes. Not counting: the timer goes. A cleanup of the node (its removal from the
  // scene) drops the timer too, so starting asks the scheduler, never a flag of the caller's.
  static void set(brio::Node* node, const std::string& key, bool counting, std::function<void()> step);
};

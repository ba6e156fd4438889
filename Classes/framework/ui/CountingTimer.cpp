/*
 * Starts or stops a node's per-frame timer by key, leaving a running one alone.
 */
#include "framework/ui/CountingTimer.h"

void CountingTimer::set(brio::Node* node, const std::string& key, bool counting, std::function<void()> step) {
  if (!counting) {
    node->unschedule(key);
  } else if (!node->isScheduled(key)) {
    node->schedule([step = std::move(step)](float) { step(); }, 0.f, key);
  }
}

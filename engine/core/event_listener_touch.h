// Touch listener that receives touches one by one and may claim and swallow them.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/touch.h"

namespace brio {

// onTouchBegan answers whether the listener claims the touch; only a claimed touch brings Moved, Ended and
// Cancelled to this listener. With swallowing on, a claimed touch reaches no listener after this one.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static constexpr const char* kListenerId = "__touch_one_by_one";

  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Event::Type::Touch, kListenerId) {}

  void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
  bool isSwallowTouches() const { return m_swallowTouches; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
  void handle(Event* event) override;

  // Touch ids this listener claimed and has not yet seen end. Maintained by the dispatcher.
  bool hasClaimed(int touchId) const;
  void claim(int touchId);
  void unclaim(int touchId);

 private:
  bool m_swallowTouches = false;
  std::vector<int> m_claimedTouches;
};

}  // namespace brio

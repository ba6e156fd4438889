// The global touch and key blockers behind GameUtils: each a listener at the lowest fixed priority that swallows
// every touch (or stops every key event), enabled while its switch does not have every source allowing input.
// The listeners are made on first use; they are retained here and by the event dispatcher. Engine thread only.
#pragma once

#include <cstdint>

#include "framework/util/Series.h"

namespace brio {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace brio

class InputBlockers {
 public:
  // Every source allows input; no listener yet.
  InputBlockers();
  // The listeners leave the dispatcher and are released.
  ~InputBlockers();
  InputBlockers(const InputBlockers&) = delete;
  InputBlockers& operator=(const InputBlockers&) = delete;

  // One source of the switch; the blocker follows when the switch changes.
  void setTouch(std::uint8_t source, bool enabled);
  void setKeyboard(std::uint8_t source, bool enabled);
  bool isTouchEnabled() const { return m_touchSwitch.isAllOn(); }
  bool isKeyboardEnabled() const { return m_keyboardSwitch.isAllOn(); }

  // The blockers, made (disabled) on the first call and registered again when the dispatcher was emptied since.
  brio::EventListenerTouchOneByOne* touchListener();
  brio::EventListenerKeyboard* keyboardListener();
  bool hasTouchListener() const { return m_touchListener != nullptr; }
  bool hasKeyboardListener() const { return m_keyboardListener != nullptr; }

 private:
  Series m_touchSwitch;
  Series m_keyboardSwitch;
  brio::EventListenerTouchOneByOne* m_touchListener = nullptr;
  brio::EventListenerKeyboard* m_keyboardListener = nullptr;
};

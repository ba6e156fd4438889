// One key press or release as the payload of the custom event "CustomKeyboard": an engine node whose tag is the key
// code, kept alive by its dispatcher for two frames after it was sent.
#pragma once

#include <cstdint>

#include "engine/core/key_code.h"
#include "engine/core/node.h"

class CustomKeyEventDispatcher;

// Engine thread only.
class CustomKeyEvent : public brio::Node {
 public:
  static constexpr const char* kEventName = "CustomKeyboard";

  // Autoreleased; dispatcher may be null (a key sent from code).
  static CustomKeyEvent* create(brio::KeyCode keyCode, bool pressed, CustomKeyEventDispatcher* dispatcher);
  bool init(brio::KeyCode keyCode, bool pressed, CustomKeyEventDispatcher* dispatcher);

  brio::KeyCode getKeyCode() const { return m_keyCode; }
  bool isPressed() const { return m_pressed; }
  CustomKeyEventDispatcher* getDispatcher() const { return m_dispatcher; }
  // The dispatcher's updates left before it lets the event go.
  std::uint8_t getFramesToLive() const { return m_framesToLive; }
  // One update less; true when none is left.
  bool _countDownFrame() { return m_framesToLive == 0 || --m_framesToLive == 0; }

 private:
  std::uint8_t m_framesToLive = 2;
  brio::KeyCode m_keyCode = brio::KeyCode::KEY_NONE;
  bool m_pressed = false;
  CustomKeyEventDispatcher* m_dispatcher = nullptr;  // not retained
};

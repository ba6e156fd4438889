/*
 * Builds a node that carries one key press or release. When the base init fails, the fields keep
 * their defaults and init returns false.
 */
#include "framework/ui/CustomKeyEvent.h"

CustomKeyEvent* CustomKeyEvent::create(brio::KeyCode keyCode, bool pressed, CustomKeyEventDispatcher* dispatcher) {
  return brio::createAutoreleased<CustomKeyEvent>(keyCode, pressed, dispatcher);
}

bool CustomKeyEvent::init(brio::KeyCode keyCode, bool pressed, CustomKeyEventDispatcher* dispatcher) {
  if (!Node::init()) return false;
  m_keyCode = keyCode;
  m_pressed = pressed;
  m_dispatcher = dispatcher;
  setTag(static_cast<int>(keyCode));
  return true;
}

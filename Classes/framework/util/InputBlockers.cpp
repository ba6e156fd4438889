#include "framework/util/InputBlockers.h"

#include <climits>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"

namespace {

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

// Registers the listener at the lowest fixed priority unless the dispatcher holds it.
void keepRegistered(brio::EventListener* listener) {
  if (!dispatcher()->hasEventListener(listener)) dispatcher()->addEventListenerWithFixedPriority(listener, INT_MIN);
}

void unregisterAndRelease(brio::EventListener* listener) {
  if (listener == nullptr) return;
  if (dispatcher()->hasEventListener(listener)) dispatcher()->removeEventListener(listener);
  listener->release();
}

}  // namespace

InputBlockers::InputBlockers() {
  m_touchSwitch.set({SeriesSet::kAllSources, true});
  m_keyboardSwitch.set({SeriesSet::kAllSources, true});
}

InputBlockers::~InputBlockers() {
  unregisterAndRelease(m_touchListener);
  unregisterAndRelease(m_keyboardListener);
}

void InputBlockers::setTouch(std::uint8_t source, bool enabled) {
  if (m_touchSwitch.set({source, enabled})) touchListener()->setEnabled(!m_touchSwitch.isAllOn());
}

void InputBlockers::setKeyboard(std::uint8_t source, bool enabled) {
  if (m_keyboardSwitch.set({source, enabled})) keyboardListener()->setEnabled(!m_keyboardSwitch.isAllOn());
}

brio::EventListenerTouchOneByOne* InputBlockers::touchListener() {
  if (m_touchListener == nullptr) {
    m_touchListener = brio::EventListenerTouchOneByOne::create();
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [](brio::Touch*, brio::Event*) { return true; };
    m_touchListener->setEnabled(false);
  }
  keepRegistered(m_touchListener);
  return m_touchListener;
}

brio::EventListenerKeyboard* InputBlockers::keyboardListener() {
  if (m_keyboardListener == nullptr) {
    m_keyboardListener = brio::EventListenerKeyboard::create();
    m_keyboardListener->retain();
    m_keyboardListener->onKeyPressed = [](brio::KeyCode, brio::Event* event) { event->stopPropagation(); };
    m_keyboardListener->onKeyReleased = [](brio::KeyCode, brio::Event* event) { event->stopPropagation(); };
    m_keyboardListener->setEnabled(false);
  }
  keepRegistered(m_keyboardListener);
  return m_keyboardListener;
}

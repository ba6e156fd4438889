/*
 * Routes typed text to the one attached delegate and tells the host's keyboard handler when the
 * keyboard opens or closes. Moving from one delegate to another leaves the keyboard open. The
 * attached pointer is updated before any callback runs, so a callback that asks who is attached
 * gets the new answer.
 */
#include "engine/ui/ime_dispatcher.h"

namespace brio {

ImeDispatcher& ImeDispatcher::getInstance() {
  // Never destroyed: widgets that outlive static destruction still detach from it safely.
  static ImeDispatcher* const dispatcher = new ImeDispatcher();
  return *dispatcher;
}

void ImeDispatcher::attach(ImeDelegate* delegate) {
  if (delegate == nullptr || delegate == m_attached) return;
  ImeDelegate* previous = m_attached;
  m_attached = delegate;
  if (previous != nullptr) {
    previous->onImeDetached();
  } else {
    setKeyboardOpen(true);
  }
}

void ImeDispatcher::detach(ImeDelegate* delegate) {
  // A delegate that is not the attached one cannot close another's keyboard.
  if (delegate == nullptr || delegate != m_attached) return;
  m_attached = nullptr;
  setKeyboardOpen(false);
}

void ImeDispatcher::detachAll() {
  ImeDelegate* previous = m_attached;
  if (previous == nullptr) return;
  m_attached = nullptr;
  setKeyboardOpen(false);
  previous->onImeDetached();
}

void ImeDispatcher::insertText(const char* text) {
  if (m_attached == nullptr || text == nullptr || *text == '\0') return;
  m_attached->onImeInsertText(text);
}

void ImeDispatcher::deleteBackward() {
  if (m_attached != nullptr) m_attached->onImeDeleteBackward();
}

void ImeDispatcher::setKeyboardOpen(bool open) const {
  if (m_keyboardHandler) {
    // The copy keeps the running function alive if the handler installs another one.
    const auto handler = m_keyboardHandler;
    handler(open);
  }
}

}  // namespace brio

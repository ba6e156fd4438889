// The one route of typed text into the widgets: at most one text widget (an ImeDelegate) is attached at a time, and
// the host hands it what the player types.
#pragma once

#include <functional>
#include <string>

namespace brio {

// A widget that takes typed text while attached. Implemented by TextField and EditBox.
class ImeDelegate {
 public:
  // UTF-8 text typed or pasted; "\n" alone is the return key.
  virtual void onImeInsertText(const std::string& text) = 0;
  // The key that deletes the character before the caret.
  virtual void onImeDeleteBackward() = 0;
  // The keyboard was taken away (another delegate attached, or the dispatcher detached this one).
  virtual void onImeDetached() = 0;

 protected:
  ~ImeDelegate() = default;
};

// Engine thread only (the host posts its text input to the engine thread before calling in).
class ImeDispatcher {
 public:
  static ImeDispatcher& getInstance();

  // Makes delegate the attached one; the one attached before gets onImeDetached(). Opens the keyboard when none
  // was attached.
  void attach(ImeDelegate* delegate);
  // When delegate is attached: forgets it and closes the keyboard, without calling onImeDetached(). Delegates call
  // this before they go away.
  void detach(ImeDelegate* delegate);
  // Detaches the attached delegate, with onImeDetached() (the host's keyboard was closed by the player).
  void detachAll();
  ImeDelegate* getAttached() const { return m_attached; }
  bool isAttached(const ImeDelegate* delegate) const { return delegate != nullptr && m_attached == delegate; }

  // Host entry points: what the player typed, as UTF-8 ("\n" for the return key), and the delete-backward key.
  // Ignored while nothing is attached; a null or empty text is ignored.
  void insertText(const char* text);
  void deleteBackward();

  // Called with true when a delegate attaches while none was, and with false when the last one detaches: the host
  // shows or hides its keyboard (on the desktop it starts or stops text input). Empty by default.
  void setKeyboardHandler(std::function<void(bool open)> handler) { m_keyboardHandler = std::move(handler); }

 private:
  ImeDispatcher() = default;
  void setKeyboardOpen(bool open) const;

  ImeDelegate* m_attached = nullptr;  // not owned
  std::function<void(bool)> m_keyboardHandler;
};

}  // namespace brio

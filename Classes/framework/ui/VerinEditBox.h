// The typed edit box: the engine's text field with an input mode that decides which characters may be typed and
// how the text is written when input ends (integers, decimals with two places, colours in hexadecimal,
// identifiers, booleans, bytes), its own blinking caret, the last committed text and whether input changed it, and
// on a keyboard the enter and escape keys and optional shortcut keys (step the number, clear, copy and paste
// through a clipboard shared by every edit box).
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_listener_keyboard.h"
#include "engine/core/ref.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_field.h"
#include "framework/ui/EditBoxInputRules.h"
#include "framework/ui/VerinEditBoxCursor.h"

// Engine thread only. Typed text is kept as whole UTF-8 characters: a character the mode refuses is dropped whole,
// and the text field's maximum length (in characters) never cuts one in two. Input runs from the keyboard's attach
// (a tap, or setIMEActive(true)) to its detach (the return key, an enter key, escape, setIMEActive(false), another
// field taking the keyboard); each input starts clean (not dirty) and ends by normalising the text, committing it
// and, when it changed, calling the input-finished callback.
class VerinEditBox : public brio::TextField {
 public:
  using InputMode = EditBoxInputMode;
  using EventType = brio::TextField::EventType;
  using OnEventCallback = std::function<void(EventType type)>;
  using InputFinishedCallback = std::function<void(const std::string& text)>;

  // Autoreleased, or null when initialisation fails.
  static VerinEditBox* create();
  ~VerinEditBox() override;
  // The text field, the caret as a child, font size 20, the box's own event handler, the keyboard listener, no
  // word wrapping.
  bool init() override;
  // The widget's, then the keyboard listener follows (when there is one).
  void setEnabled(bool enabled) override;

  // --- Virtual operations of the box ---------------------------------------------------------------------------
  // The text field's font size and the caret's.
  virtual void setFontAndCursorSize(int size);
  // A text set by code is committed: nothing when it equals the committed text, else it becomes the committed
  // text and is shown (_setString), so the next input compares against it.
  virtual void setString(const std::string& text);
  // The text written as the input mode says (not committed, the caret not moved); nothing for an empty text while
  // empty texts are allowed.
  virtual void formatWithInputMode();
  // Whether the mode takes one typed byte of a one-byte character; a longer character is taken by mode Any only.
  virtual bool isAvailableForInputMode(char c) const;
  // Replaces the text field's event handler, so the box's own handling stops: use setOnEventCallback instead.
  virtual void addEventListener(EventCallback callback) { brio::TextField::addEventListener(std::move(callback)); }
  // Shows the text (not committed) and places the caret after it.
  virtual void _setString(const std::string& text);

  // --- Settings ----------------------------------------------------------------------------------------------
  void setInputMode(InputMode mode) { m_inputMode = mode; }
  InputMode getInputMode() const { return m_inputMode; }
  // On: an empty text stays empty when input ends instead of becoming the mode's zero.
  void setAllowEmptyInInputMode(bool allow) { m_allowEmptyInInputMode = allow; }
  bool isAllowEmptyInInputMode() const { return m_allowEmptyInInputMode; }
  // The escape and enter keys (on by default).
  void setEnterKeyEnabled(bool enabled) { m_enterKeyEnabled = enabled; }
  bool isEnterKeyEnabled() const { return m_enterKeyEnabled; }
  // Every shortcut key, not only the arrows (off by default); installs or removes the key-release handler.
  void setArrowKeyEnabled(bool enabled);
  bool isArrowKeyEnabled() const { return m_arrowKeyEnabled; }
  void setDirty(bool dirty) { m_dirty = dirty; }
  // True when the last input changed the committed text.
  bool isDirty() const { return m_dirty; }
  bool isIMEActive() const { return m_imeActive; }
  const std::string& getLastString() const { return m_lastString; }
  void setCursorVisible(bool visible);
  // Word wrapping of the text at the box's width.
  void setAutoWrapEnabled(bool enabled);
  bool isAutoWrapEnabled() const { return m_autoWrap; }
  VerinEditBoxCursor* getCursor() const { return m_cursor; }

  // Starts (asking for the focus first, when focus is enabled) or ends input; nothing when unchanged.
  void setIMEActive(bool active);
  // On: the keyboard listener, at the box's scene-graph priority; off: it is removed.
  void setKeyEventListenerEnabled(bool enabled);
  bool isKeyEventListenerEnabled() const { return static_cast<bool>(m_keyboardListener); }

  // Called with each text-field event type, after the box's own handling.
  void setOnEventCallback(OnEventCallback callback) { m_onEventCallback = std::move(callback); }
  // Called with the text when an input ended that changed the committed text.
  void setOnInputFinishedExtraCallback(InputFinishedCallback callback) {
    m_inputFinishedExtraCallback = std::move(callback);
  }
  void callInputFinishedExtraCallback();

  // A nine-slice image view made on the first call: anchor (0.5, 0.5) at the box's middle, z-order -1.
  brio::ImageView* getBackgroundImage();

  // The one clipboard of every edit box (the copy and paste shortcut keys).
  static const std::string& getClipboard() { return m_clipboard; }
  static void setClipboard(const std::string& text) { m_clipboard = text; }

  // Registers the keyboard listener again when a cleanup dropped it.
  void onEnter() override;

  // Typed text: characters the mode refuses are dropped whole before the text field takes the rest.
  void onImeInsertText(const std::string& text) override;

 protected:
  void onSizeChanged() override;

 private:
  void _onEvent(EventType type);
  void _onInputBegan();
  void _onInputEnded();
  void _onCharacterInserted();
  void _placeCursor();
  void _onKeyEvent(brio::KeyCode key);
  void _onKeyReleased(brio::KeyCode key);
  bool _onEnterOrEscapeKey(brio::KeyCode key);
  bool _onShortcutKey(brio::KeyCode key);
  bool _isCharacterAvailable(const std::string& character) const;
  void _applyAutoWrap();
  void _installKeyHandlers();

  brio::ImageView* m_backgroundImage = nullptr;  // child; null until first asked for
  VerinEditBoxCursor* m_cursor = nullptr;        // child
  bool m_enterKeyEnabled = true;
  bool m_arrowKeyEnabled = false;
  bool m_imeActive = false;
  brio::RefPtr<brio::EventListenerKeyboard> m_keyboardListener;  // registered while set
  OnEventCallback m_onEventCallback;
  InputFinishedCallback m_inputFinishedExtraCallback;
  bool m_dirty = false;
  std::string m_lastString;
  InputMode m_inputMode = InputMode::Any;
  bool m_ctrlPressed = false;
  bool m_allowEmptyInInputMode = false;
  bool m_autoWrap = false;

  static std::string m_clipboard;
};

#include "framework/ui/VerinEditBox.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

std::string VerinEditBox::m_clipboard;

VerinEditBox* VerinEditBox::create() { return brio::createAutoreleased<VerinEditBox>(); }

VerinEditBox::~VerinEditBox() { setKeyEventListenerEnabled(false); }

bool VerinEditBox::init() {
  if (!brio::TextField::init()) return false;
  m_cursor = VerinEditBoxCursor::create();
  if (m_cursor == nullptr) return false;
  addChild(m_cursor);
  setFontAndCursorSize(20);
  addEventListener([this](brio::Ref* /*sender*/, EventType type) { _onEvent(type); });
  setKeyEventListenerEnabled(true);
  setAutoWrapEnabled(false);
  return true;
}

void VerinEditBox::setEnabled(bool enabled) {
  brio::TextField::setEnabled(enabled);
  if (m_keyboardListener) m_keyboardListener->setEnabled(enabled);
}

// ---- text ----

void VerinEditBox::setFontAndCursorSize(int size) {
  setFontSize(float(size));
  m_cursor->setSystemFontSize(float(size));
}

void VerinEditBox::setString(const std::string& text) {
  if (text == m_lastString) return;
  m_lastString = text;
  _setString(text);
}

void VerinEditBox::_setString(const std::string& text) {
  brio::TextField::setString(text);
  _placeCursor();
}

void VerinEditBox::formatWithInputMode() {
  const std::string& text = getString();
  if (m_allowEmptyInInputMode && text.empty()) return;
  brio::TextField::setString(EditBoxInputRules::normalise(m_inputMode, text));
}

bool VerinEditBox::isAvailableForInputMode(char c) const { return EditBoxInputRules::accepts(m_inputMode, c); }

bool VerinEditBox::_isCharacterAvailable(const std::string& character) const {
  if (character.size() == 1) return isAvailableForInputMode(character[0]);
  return m_inputMode == InputMode::Any;
}

void VerinEditBox::onImeInsertText(const std::string& text) {
  if (text == "\n") {
    brio::TextField::onImeInsertText(text);
    return;
  }
  std::string accepted;
  for (const std::string& character : EditBoxInputRules::characters(text)) {
    if (_isCharacterAvailable(character)) accepted += character;
  }
  if (!accepted.empty()) brio::TextField::onImeInsertText(accepted);
}

// ---- settings ----

void VerinEditBox::setArrowKeyEnabled(bool enabled) {
  m_arrowKeyEnabled = enabled;
  if (m_keyboardListener) _installKeyHandlers();
}

void VerinEditBox::setCursorVisible(bool visible) { m_cursor->setOpacity(visible ? 255 : 0); }

void VerinEditBox::setAutoWrapEnabled(bool enabled) {
  m_autoWrap = enabled;
  _applyAutoWrap();
}

void VerinEditBox::_applyAutoWrap() {
  brio::Label* label = getVirtualRenderer();
  if (label != nullptr) label->setMaxLineWidth(m_autoWrap ? getContentSize().width : 0.f);
}

void VerinEditBox::onSizeChanged() {
  brio::TextField::onSizeChanged();
  if (m_autoWrap) _applyAutoWrap();
}

void VerinEditBox::callInputFinishedExtraCallback() {
  if (!m_inputFinishedExtraCallback) return;
  const InputFinishedCallback callback = m_inputFinishedExtraCallback;
  callback(getString());
}

brio::ImageView* VerinEditBox::getBackgroundImage() {
  if (m_backgroundImage != nullptr) return m_backgroundImage;
  m_backgroundImage = brio::ImageView::create();
  m_backgroundImage->setScale9Enabled(true);
  m_backgroundImage->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  m_backgroundImage->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
  addChild(m_backgroundImage, -1);
  return m_backgroundImage;
}

// ---- input ----

void VerinEditBox::setIMEActive(bool active) {
  if (active == m_imeActive) return;
  m_imeActive = active;
  if (active) {
    if (isFocusEnabled()) requestFocus();
    attachWithIME();
  } else {
    detachWithIME();
  }
}

void VerinEditBox::_onEvent(EventType type) {
  brio::RefPtr<VerinEditBox> keepAlive(this);
  switch (type) {
    case EventType::AttachWithIme: _onInputBegan(); break;
    case EventType::DetachWithIme: _onInputEnded(); break;
    case EventType::InsertText: _onCharacterInserted(); break;
    case EventType::DeleteBackward: break;
  }
  _placeCursor();
  if (m_onEventCallback) {
    const OnEventCallback callback = m_onEventCallback;
    callback(type);
  }
}

void VerinEditBox::_onInputBegan() {
  m_dirty = false;
  m_cursor->start();
  m_imeActive = true;
  m_cursor->setPositionY(getContentSize().height / 2.f);
}

void VerinEditBox::_onInputEnded() {
  m_cursor->stop();
  m_imeActive = false;
  formatWithInputMode();
  if (getString() != m_lastString) {
    m_dirty = true;
    m_lastString = getString();
  }
  m_ctrlPressed = false;
  if (m_dirty) callInputFinishedExtraCallback();
}

// Typed text is filtered before it arrives; this still takes back a last character the mode refuses.
void VerinEditBox::_onCharacterInserted() {
  const std::string& text = getString();
  const std::size_t last = EditBoxInputRules::lastCharacterStart(text);
  if (!_isCharacterAvailable(text.substr(last))) brio::TextField::setString(text.substr(0, last));
}

void VerinEditBox::_placeCursor() {
  const float w = getContentSize().width;
  const bool empty = getString().empty();
  const float textWidth = empty ? 0.f : getVirtualRenderer()->getContentSize().width;
  float x = textWidth;
  switch (getTextHorizontalAlignment()) {
    case brio::TextHAlignment::Left: x = textWidth; break;
    case brio::TextHAlignment::Center: x = empty ? w / 2.f : w / 2.f + textWidth / 2.f; break;
    case brio::TextHAlignment::Right: x = w; break;
  }
  m_cursor->setPosition(x, getContentSize().height / 2.f);  // the height follows the text while it adapts
}

// ---- keys ----

void VerinEditBox::setKeyEventListenerEnabled(bool enabled) {
  brio::EventDispatcher* dispatcher = brio::Director::getInstance().getEventDispatcher();
  if (!enabled) {
    if (m_keyboardListener && dispatcher != nullptr) dispatcher->removeEventListener(m_keyboardListener.get());
    m_keyboardListener.reset();
    return;
  }
  if (m_keyboardListener) return;
  m_keyboardListener = brio::EventListenerKeyboard::create();
  _installKeyHandlers();
  m_keyboardListener->setEnabled(isEnabled());
  dispatcher->addEventListenerWithSceneGraphPriority(m_keyboardListener.get(), this);
}

void VerinEditBox::onEnter() {
  brio::TextField::onEnter();
  brio::EventDispatcher* dispatcher = brio::Director::getInstance().getEventDispatcher();
  if (m_keyboardListener && !dispatcher->hasEventListener(m_keyboardListener.get())) {
    dispatcher->addEventListenerWithSceneGraphPriority(m_keyboardListener.get(), this);
  }
}

void VerinEditBox::_installKeyHandlers() {
  m_keyboardListener->onKeyPressed = [this](brio::KeyCode key, brio::Event* /*event*/) { _onKeyEvent(key); };
  m_keyboardListener->onKeyReleased = nullptr;
  if (m_arrowKeyEnabled) {
    m_keyboardListener->onKeyReleased = [this](brio::KeyCode key, brio::Event* /*event*/) { _onKeyReleased(key); };
  }
}

void VerinEditBox::_onKeyEvent(brio::KeyCode key) {
  if (!m_imeActive) return;
  brio::RefPtr<VerinEditBox> keepAlive(this);
  if (m_enterKeyEnabled && _onEnterOrEscapeKey(key)) return;
  if (m_arrowKeyEnabled) _onShortcutKey(key);
}

bool VerinEditBox::_onEnterOrEscapeKey(brio::KeyCode key) {
  switch (key) {
    case brio::KeyCode::KEY_ESCAPE:
      _setString(m_lastString);
      setIMEActive(false);
      return true;
    case brio::KeyCode::KEY_KP_ENTER:
    case brio::KeyCode::KEY_DPAD_CENTER:
    case brio::KeyCode::KEY_ENTER: setIMEActive(false); return true;
    default: return false;
  }
}

bool VerinEditBox::_onShortcutKey(brio::KeyCode key) {
  if (const std::optional<std::string> stepped = EditBoxInputRules::step(key, getString())) {
    _setString(*stepped);
    return true;
  }
  switch (key) {
    case brio::KeyCode::KEY_CTRL: m_ctrlPressed = true; return true;
    case brio::KeyCode::KEY_HOME: _setString(""); return true;
    case brio::KeyCode::KEY_1:
      if (m_ctrlPressed) m_clipboard = getString();
      return m_ctrlPressed;
    case brio::KeyCode::KEY_2:
      if (m_ctrlPressed) _setString(m_clipboard);
      return m_ctrlPressed;
    case brio::KeyCode::KEY_X:
      if (m_ctrlPressed) _setString("");
      return m_ctrlPressed;
    default: return false;
  }
}

void VerinEditBox::_onKeyReleased(brio::KeyCode key) {
  if (key == brio::KeyCode::KEY_CTRL && m_imeActive && m_arrowKeyEnabled) m_ctrlPressed = false;
}

/*
 * Keeps the edited string in m_text and mirrors it into two labels, one for the text and one for
 * the placeholder. Setters store their value and run updateLabels(), which is the one place that
 * pushes state to the labels. Keystrokes arrive through the onIme* methods, pass acceptedText(),
 * change m_text, refresh the labels and reach the delegate last. Whether an edit is running is not
 * stored here: isEditing() asks the ImeDispatcher. Since a delegate may release the box, the
 * methods that call it hold a reference meanwhile.
 */
#include "engine/ui/edit_box.h"

#include <algorithm>
#include <cctype>

#include "engine/render/scale9_sprite.h"
#include "engine/ui/ui_resources.h"

namespace brio {

namespace {

constexpr const char* kTag = "EditBox";

// Judges one byte at a time. "12a.5" leaves "125" in Numeric and "12.5" in Decimal; in the other
// modes each byte passes, so multi-byte UTF-8 characters stay whole.
bool acceptedByMode(EditBox::InputMode mode, unsigned char c) {
  switch (mode) {
    case EditBox::InputMode::Numeric: return std::isdigit(c) != 0;
    case EditBox::InputMode::Decimal: return std::isdigit(c) != 0 || c == '.' || c == '-';
    default: return true;
  }
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
  if (normal == nullptr) return nullptr;
  auto* box = new EditBox();
  if (box->initWithSizeAndBackgroundSprites(size, normal, pressed, disabled)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

// When no frame loads, normal stays null and the init accepts that, unlike the overload above,
// which refuses a null background.
EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType type) {
  SpriteFrame* frame = loadUiFrame(normalImage, type, kTag);
  Scale9Sprite* normal = frame != nullptr ? Scale9Sprite::createWithSpriteFrame(frame) : nullptr;
  auto* box = new EditBox();
  if (box->initWithSizeAndBackgroundSprites(size, normal, nullptr, nullptr)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

// Detaches directly instead of calling closeKeyboard(), which would hand the delegate a box
// already being destroyed.
EditBox::~EditBox() { ImeDispatcher::getInstance().detach(this); }

bool EditBox::init() { return initWithSizeAndBackgroundSprites(Size(), nullptr, nullptr, nullptr); }

bool EditBox::initWithSizeAndBackgroundSprites(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                               Scale9Sprite* disabled) {
  if (!Widget::init()) return false;
  ignoreContentAdaptWithSize(false);
  m_normal = normal;
  m_pressed = pressed;
  m_disabled = disabled;
  // Order -1 keeps the backgrounds beneath the labels.
  for (Scale9Sprite* background : {normal, pressed, disabled}) {
    if (background != nullptr) addChild(background, -1);
  }
  m_textLabel = Label::create();
  m_placeholderLabel = Label::create();
  if (m_textLabel == nullptr || m_placeholderLabel == nullptr) return false;
  applyUiFont(m_textLabel, m_fontName, m_fontSize);
  applyUiFont(m_placeholderLabel, m_placeholderFontName, m_placeholderFontSize);
  addChild(m_textLabel);
  addChild(m_placeholderLabel);
  setTouchEnabled(true);
  // Set once the sprites and labels exist, so that onSizeChanged() has something to lay out.
  setContentSize(size);
  updateLabels();
  onPressStateChanged();
  return true;
}

// ---- properties ----

void EditBox::setText(const std::string& text) {
  // The test for a positive limit comes before the cast, as a negative int would turn into a huge
  // size_t.
  m_text = m_maxLength > 0 ? utf8Prefix(text, std::size_t(m_maxLength)) : text;
  updateLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
  // The font is applied first and stored only on success, so the getters, and setFontSize()
  // reusing the name, keep describing the font in use.
  if (!applyUiFont(m_textLabel, fontName, fontSize)) return;
  m_fontName = fontName;
  m_fontSize = fontSize;
  updateLabels();
}

void EditBox::setFontColor(const Color4B& color) {
  m_fontColor = color;
  updateLabels();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
  m_placeholder = placeholder;
  updateLabels();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
  if (!applyUiFont(m_placeholderLabel, fontName, fontSize)) return;
  m_placeholderFontName = fontName;
  m_placeholderFontSize = fontSize;
  updateLabels();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
  m_placeholderColor = color;
  updateLabels();
}

void EditBox::setMaxLength(int maxLength) {
  m_maxLength = maxLength;
  // Passes the present text through setText() so a lower limit cuts it at once: with a limit of 3,
  // "hello" becomes "hel".
  setText(m_text);
}

void EditBox::setInputFlag(InputFlag flag) {
  m_inputFlag = flag;
  updateLabels();
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
  m_hAlignment = alignment;
  updateLabels();
}

void EditBox::updateLabels() {
  if (m_textLabel == nullptr) return;  // not initialised yet
  const bool password = m_inputFlag == InputFlag::Password;
  // Only the label gets the mask; m_text keeps the real characters for getText() and the length
  // limit.
  m_textLabel->setString(password ? utf8Mask(m_text, "*") : m_text);
  m_textLabel->setTextColor(m_fontColor);
  m_textLabel->setVisible(!m_text.empty());
  m_placeholderLabel->setString(m_placeholder);
  m_placeholderLabel->setTextColor(m_placeholderColor);
  m_placeholderLabel->setVisible(m_text.empty());
  placeLabel(m_textLabel);
  placeLabel(m_placeholderLabel);
}

// Uses one fraction x for both anchor and position, so the label's matching edge or centre lands
// on the spot. At width 200 the inner width is 190: left gives 5, centre 100, right 195. Below
// width 10 the inner width is held at 0.
void EditBox::placeLabel(Label* label) const {
  const Size& size = getContentSize();
  const float x = m_hAlignment == TextHAlignment::Left ? 0.f : (m_hAlignment == TextHAlignment::Center ? 0.5f : 1.f);
  label->setAlignment(m_hAlignment, TextVAlignment::Center);
  label->setAnchorPoint(Vec2(x, 0.5f));
  const float inner = std::max(0.f, size.width - 2.f * kTextPadding);
  label->setPosition(kTextPadding + inner * x, size.height * 0.5f);
}

void EditBox::onSizeChanged() {
  const Size& size = getContentSize();
  for (Scale9Sprite* background : {m_normal, m_pressed, m_disabled}) {
    if (background == nullptr) continue;
    background->setContentSize(size);
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
  }
  if (m_textLabel != nullptr) updateLabels();
}

// Falls back to the normal sprite when the wanted one is null; a disabled box never shows the
// pressed one.
void EditBox::onPressStateChanged() {
  Scale9Sprite* shown = m_normal;
  if (!isEnabled() && m_disabled != nullptr) {
    shown = m_disabled;
  } else if (isEnabled() && isHighlighted() && m_pressed != nullptr) {
    shown = m_pressed;
  }
  for (Scale9Sprite* background : {m_normal, m_pressed, m_disabled}) {
    if (background != nullptr) background->setVisible(background == shown);
  }
}

void EditBox::setEnabled(bool enabled) {
  Widget::setEnabled(enabled);
  if (!enabled) closeKeyboard();
}

// ---- editing ----

bool EditBox::isEditing() const { return ImeDispatcher::getInstance().isAttached(this); }

void EditBox::openKeyboard() {
  if (isEditing()) return;
  RefPtr<EditBox> keepAlive(this);
  // Attached before the delegate is told, so the new editing state is already in place during
  // editBoxEditingDidBegin.
  ImeDispatcher::getInstance().attach(this);
  if (m_delegate != nullptr) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() { endEditing(false); }

void EditBox::endEditing(bool byReturn) {
  if (!isEditing()) return;
  ImeDispatcher::getInstance().detach(this);
  // Reports the end before editBoxReturn. With byReturn false no member is read after this call;
  // the return path relies on the reference held by onImeInsertText().
  onImeDetached();
  if (byReturn && m_delegate != nullptr) m_delegate->editBoxReturn(this);
}

void EditBox::onImeDetached() {
  RefPtr<EditBox> keepAlive(this);
  if (m_delegate != nullptr) m_delegate->editBoxEditingDidEnd(this);
}

std::string EditBox::acceptedText(const std::string& typed) const {
  std::string accepted;
  for (const char c : typed) {
    if (c != '\n' && acceptedByMode(m_inputMode, static_cast<unsigned char>(c))) accepted += c;
  }
  if (m_maxLength <= 0) return accepted;
  const std::size_t used = utf8Length(m_text);
  const std::size_t room = std::size_t(m_maxLength);
  // With a limit of 5 and "abc" present, typing "defg" adds "de". Testing used >= room first stops
  // the unsigned subtraction from wrapping.
  return used >= room ? std::string() : utf8Prefix(accepted, room - used);
}

void EditBox::onImeInsertText(const std::string& text) {
  RefPtr<EditBox> keepAlive(this);
  // Only a lone newline counts as the return key; one inside longer text is dropped by
  // acceptedText().
  if (text == "\n") {
    endEditing(true);
    return;
  }
  const std::string accepted = acceptedText(text);
  if (accepted.empty()) return;
  m_text += accepted;
  updateLabels();
  // The delegate receives a reference to m_text itself, so calling setText() from the callback
  // changes the string it is reading.
  if (m_delegate != nullptr) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::onImeDeleteBackward() {
  RefPtr<EditBox> keepAlive(this);
  if (!utf8PopBack(&m_text)) return;
  updateLabels();
  if (m_delegate != nullptr) m_delegate->editBoxTextChanged(this, m_text);
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
  // Read before the base handler, which may change the highlight. Running and enabled are checked
  // afterwards, since handling the touch may have altered them.
  const bool tapped = isHighlighted();
  RefPtr<EditBox> keepAlive(this);
  Widget::onTouchEnded(touch, event);
  if (tapped && isRunning() && isEnabled()) openKeyboard();
}

void EditBox::onExit() {
  // Ends the edit first so a box that leaves the scene does not keep the keyboard.
  closeKeyboard();
  Widget::onExit();
}

}  // namespace brio

/*
 * Keeps the field's text and mirrors it in a child label, as the text itself, a mask or the
 * placeholder. Text changes from code and from the keyboard both end in updateLabel(), which
 * refreshes the content size; placeLabel() then aligns the label when the size or alignment
 * changes. Typed text arrives through the dispatcher only while the field is attached. Listeners
 * are told after the state has changed, and text set by code tells them nothing.
 */
#include "engine/ui/text_field.h"

#include <algorithm>

#include "engine/ui/ui_resources.h"

namespace brio {

namespace {

// Anchor of the label inside the field for an alignment: the label's matching corner sits on the field's.
Vec2 alignmentAnchor(TextHAlignment h, TextVAlignment v) {
  // Center and Top give (0.5, 1): in a field of 200 by 40 the middle of the label's top edge sits
  // at (100, 40).
  const float x = h == TextHAlignment::Left ? 0.f : (h == TextHAlignment::Center ? 0.5f : 1.f);
  const float y = v == TextVAlignment::Bottom ? 0.f : (v == TextVAlignment::Center ? 0.5f : 1.f);
  return Vec2(x, y);
}

}  // namespace

TextField* TextField::create() { return createAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
  TextField* field = create();
  if (field == nullptr) return nullptr;
  field->setFontSize(fontSize);
  field->setFontName(fontName);
  field->setPlaceHolder(placeholder);
  return field;
}

// Uses the dispatcher directly instead of detachWithIME(), because an event would hand listeners a
// field that is being destroyed.
TextField::~TextField() { ImeDispatcher::getInstance().detach(this); }

bool TextField::init() {
  if (!Widget::init()) return false;
  m_label = Label::create();
  if (m_label == nullptr) return false;
  applyUiFont(m_label, m_fontName, m_fontSize);
  addChild(m_label);
  setTouchEnabled(true);
  updateLabel();
  return true;
}

// ---- text ----

void TextField::setString(const std::string& text) {
  // A negative maximum counts as 0; converted directly to an unsigned size it would become a huge
  // limit.
  m_text = m_maxLengthEnabled ? utf8Prefix(text, std::size_t(std::max(m_maxLength, 0))) : text;
  updateLabel();
}

int TextField::getStringLength() const { return int(utf8Length(m_text)); }

void TextField::setPlaceHolder(const std::string& placeholder) {
  m_placeholder = placeholder;
  updateLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
  m_placeholderColor = color;
  updateLabel();
}

void TextField::setTextColor(const Color4B& color) {
  m_textColor = color;
  updateLabel();
}

void TextField::setFontName(const std::string& name) {
  // The name is recorded only if the font was applied, so the getter keeps matching what the label
  // uses.
  if (applyUiFont(m_label, name, m_fontSize)) m_fontName = name;
  refreshContentSize();
}

void TextField::setFontSize(float size) {
  if (applyUiFont(m_label, m_fontName, size)) m_fontSize = size;
  refreshContentSize();
}

void TextField::setMaxLengthEnabled(bool enabled) {
  m_maxLengthEnabled = enabled;
  // Passing the current text through setString() cuts it to the limit at once. Characters cut off
  // are not restored when the limit is raised or switched off.
  setString(m_text);
}

void TextField::setMaxLength(int maxLength) {
  m_maxLength = maxLength;
  setString(m_text);
}

void TextField::setPasswordEnabled(bool enabled) {
  m_passwordEnabled = enabled;
  updateLabel();
}

void TextField::setPasswordStyleText(const std::string& mark) {
  m_passwordMark = mark;
  updateLabel();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
  m_hAlignment = alignment;
  placeLabel();
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
  m_vAlignment = alignment;
  placeLabel();
}

void TextField::updateLabel() {
  if (m_label == nullptr) return;  // not initialised yet
  if (m_text.empty()) {
    m_label->setString(m_placeholder);
    m_label->setTextColor(m_placeholderColor);
  } else {
    // Only the label gets the mask; m_text keeps the real characters, so getString() and later
    // edits work on them.
    m_label->setString(m_passwordEnabled ? utf8Mask(m_text, m_passwordMark) : m_text);
    m_label->setTextColor(m_textColor);
  }
  refreshContentSize();
}

bool TextField::getAdaptedSize(Size* size) const {
  *size = m_label->getContentSize();
  return true;
}

void TextField::placeLabel() {
  if (m_label == nullptr) return;
  const Vec2 anchor = alignmentAnchor(m_hAlignment, m_vAlignment);
  const Size& size = getContentSize();
  m_label->setAlignment(m_hAlignment, m_vAlignment);
  // Using the same fraction for the label's anchor and its place in the field keeps the aligned
  // edge fixed while the text grows.
  m_label->setAnchorPoint(anchor);
  m_label->setPosition(size.width * anchor.x, size.height * anchor.y);
}

// ---- input ----

void TextField::attachWithIME() {
  if (isAttachedWithIME()) return;
  // A field attached before this one gets its DetachWithIme during this call, so before the
  // AttachWithIme sent below.
  ImeDispatcher::getInstance().attach(this);
  sendEvent(EventType::AttachWithIme);
}

void TextField::detachWithIME() {
  if (!isAttachedWithIME()) return;
  ImeDispatcher::getInstance().detach(this);
  sendEvent(EventType::DetachWithIme);
}

bool TextField::isAttachedWithIME() const { return ImeDispatcher::getInstance().isAttached(this); }

// The dispatcher has already let go of the field here, so only the event remains to be sent.
void TextField::onImeDetached() { sendEvent(EventType::DetachWithIme); }

void TextField::onImeInsertText(const std::string& text) {
  if (text == "\n") {
    detachWithIME();
    return;
  }
  std::string typed = text;
  // Line breaks inside pasted text are dropped to keep a single line: "ab\ncd" becomes "abcd".
  typed.erase(std::remove(typed.begin(), typed.end(), '\n'), typed.end());
  if (m_maxLengthEnabled) {
    const std::size_t room = std::size_t(std::max(m_maxLength, 0));
    const std::size_t used = utf8Length(m_text);
    // Counts characters, not bytes: with a maximum of 5 and 3 used, "xyz" is cut to "xy". The
    // comparison comes first because room - used is unsigned and would wrap if the text were
    // already over the limit.
    typed = used >= room ? std::string() : utf8Prefix(typed, room - used);
  }
  if (typed.empty()) return;
  m_text += typed;
  updateLabel();
  sendEvent(EventType::InsertText);
}

void TextField::onImeDeleteBackward() {
  if (!utf8PopBack(&m_text)) return;
  updateLabel();
  sendEvent(EventType::DeleteBackward);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
  // Read before the base handler runs, since ending the touch may reset the highlight.
  const bool tapped = isHighlighted();
  RefPtr<TextField> keepAlive(this);
  Widget::onTouchEnded(touch, event);
  // Checked after the base handler, so a field that was removed or disabled meanwhile does not
  // open the keyboard.
  if (tapped && isRunning() && isEnabled()) attachWithIME();
}

void TextField::onExit() {
  // A field that leaves the running scene must not go on receiving typed text.
  detachWithIME();
  Widget::onExit();
}

void TextField::sendEvent(EventType type) {
  if (!m_eventCallback) return;
  RefPtr<TextField> keepAlive(this);
  // Calling a copy lets the listener replace m_eventCallback without destroying the function that
  // is running.
  const EventCallback callback = m_eventCallback;
  callback(this, type);
}

}  // namespace brio

#include "framework/ui/VerinEditBoxSuit.h"

#include <algorithm>

#include "engine/core/value.h"
#include "framework/save/DataCoder.h"

VerinEditBoxSuit* VerinEditBoxSuit::create() { return brio::createAutoreleased<VerinEditBoxSuit>(); }

VerinEditBoxSuit* VerinEditBoxSuit::create(const brio::Size& size, const std::string& frameName) {
  VerinEditBoxSuit* suit = create();
  if (suit == nullptr) return nullptr;
  suit->setBackgroundImageFrame(frameName);
  suit->setContentSize(size);
  return suit;
}

bool VerinEditBoxSuit::init() {
  if (!brio::Widget::init()) return false;
  m_checkBoxWidget = nullptr;
  m_sideMargin = brio::Size(6.f, 6.f);
  m_editBox = VerinEditBox::create();
  if (m_editBox == nullptr) return false;
  m_editBox->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  m_editBox->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
  m_editBox->ignoreContentAdaptWithSize(false);
  m_editBox->setPlaceHolder("");
  m_editBox->setTextVerticalAlignment(brio::TextVAlignment::Center);
  addChild(m_editBox);
  return true;
}

void VerinEditBoxSuit::setContentSize(const brio::Size& size) {
  brio::Widget::setContentSize(size);
  if (m_editBox == nullptr) return;  // the widget's own initialisation
  m_editBox->getBackgroundImage()->setContentSize(size);
  _resizeEditBox();
  if (m_checkBoxWidget != nullptr) m_checkBoxWidget->setContentSize(size);
}

void VerinEditBoxSuit::setSideMargin(const brio::Size& margin) {
  if (margin.width == m_sideMargin.width && margin.height == m_sideMargin.height) return;
  m_sideMargin = margin;
  _resizeEditBox();
}

void VerinEditBoxSuit::_resizeEditBox() {
  const brio::Size& size = getContentSize();
  m_editBox->setContentSize(brio::Size(std::max(0.f, size.width - 2.f * m_sideMargin.width),
                                       std::max(0.f, size.height - 2.f * m_sideMargin.height)));
}

void VerinEditBoxSuit::setBackgroundImageFrame(const std::string& name) {
  m_editBox->getBackgroundImage()->loadTexture(name, brio::Widget::TextureResType::Plist);
}

void VerinEditBoxSuit::setBackgroundImageTexture(const std::string& name) {
  m_editBox->getBackgroundImage()->loadTexture(name, brio::Widget::TextureResType::Local);
}

bool VerinEditBoxSuit::getBooleanValue() const {
  const std::string& text = getString();
  return !text.empty() && text != "0";
}

int VerinEditBoxSuit::getIntValue() const { return brio::Value(getString()).asInt(); }

void VerinEditBoxSuit::setIntValue(int value) { setString(brio::Value(value).asString()); }

void VerinEditBoxSuit::setFloatValue(float value, int decimals) {
  setString(DataCoder::getInstance()->fastConvertFloatToString(value, decimals));
}

void VerinEditBoxSuit::convertToCheckBox(bool enable, CheckBoxCallback callback) {
  m_checkBoxCallback = std::move(callback);
  if (!enable || m_checkBoxWidget != nullptr) return;
  m_checkBoxWidget = brio::Widget::create();
  m_checkBoxWidget->setContentSize(getContentSize());
  m_checkBoxWidget->setAnchorPoint(brio::Vec2());
  addChild(m_checkBoxWidget, 1);
  setBooleanValue(getBooleanValue());
  m_checkBoxWidget->setTouchEnabled(true);
  m_checkBoxWidget->setSwallowTouches(true);
  m_checkBoxWidget->addClickEventListener([this](brio::Ref* /*sender*/) { _onCheckBoxTapped(); });
}

void VerinEditBoxSuit::_onCheckBoxTapped() {
  const bool value = !getBooleanValue();
  setBooleanValue(value);
  if (m_checkBoxCallback) {
    const CheckBoxCallback callback = m_checkBoxCallback;
    callback(value);
  }
}

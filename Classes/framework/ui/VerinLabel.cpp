#include "framework/ui/VerinLabel.h"

#include <algorithm>

#include "framework/lang/LanguageManager.h"
#include "framework/ui/CountingStep.h"
#include "framework/ui/CountingTimer.h"
#include "framework/ui/FixedWidthFit.h"

namespace {

constexpr const char* kCountingKey = "VerinLabel.count";

brio::TextHAlignment horizontalOf(int alignment) {
  if (alignment == 1) return brio::TextHAlignment::Center;
  return alignment == 2 ? brio::TextHAlignment::Right : brio::TextHAlignment::Left;
}

brio::TextVAlignment verticalOf(int alignment) {
  if (alignment == 1) return brio::TextVAlignment::Center;
  return alignment == 2 ? brio::TextVAlignment::Bottom : brio::TextVAlignment::Top;
}

bool isZero(const brio::Size& offset) { return offset.width == 0.f && offset.height == 0.f; }

}  // namespace

VerinLabelSetting VerinLabel::m_defaultSetting;

VerinLabel* VerinLabel::create() { return brio::createAutoreleased<VerinLabel>(); }

VerinLabel* VerinLabel::create(const VerinLabelSetting& setting) {
  return brio::createAutoreleased<VerinLabel>(setting);
}

VerinLabel* VerinLabel::createWithNoTTF() {
  auto* label = new VerinLabel();
  if (label->initWithNoTTF()) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool VerinLabel::init() {
  if (!_initWithTTF(m_defaultSetting)) return false;
  setTextColor(brio::Color4B(255, 255, 255, 255));
  return true;
}

bool VerinLabel::init(const VerinLabelSetting& setting) { return _initWithTTF(setting); }

bool VerinLabel::initWithNoTTF() {
  if (!brio::Label::init()) return false;
  m_labelSetting.fontFile.clear();
  return true;
}

bool VerinLabel::_initWithTTF(const VerinLabelSetting& setting) {
  const brio::TTFConfig config(setting.fontFile, setting.fontSize);
  if (!initWithTTF(config, "", brio::TextHAlignment::Left, brio::TextVAlignment::Top, brio::Size(), 0.f)) {
    return false;
  }
  _applySetting(setting);
  return true;
}

void VerinLabel::setWithSetting(const VerinLabelSetting& setting) {
  brio::TTFConfig config = getTTFConfig();
  config.fontFilePath = setting.fontFile;
  config.fontSize = setting.fontSize;
  setTTFConfig(config);
  _applySetting(setting);
}

void VerinLabel::_applySetting(const VerinLabelSetting& setting) {
  setTextColor(setting.textColor);
  _applyShadow(setting);
  if (setting.outlineSize > 0) {
    enableOutline(setting.outlineColor, setting.outlineSize);
  } else {
    disableEffect(brio::LabelEffect::Outline);
  }
  _applyBox(setting);
  setAlignment(horizontalOf(setting.hAlignment), verticalOf(setting.vAlignment));
  m_labelSetting = setting;
}

void VerinLabel::_applyShadow(const VerinLabelSetting& setting) {
  if (setting.shadowOffset == m_labelSetting.shadowOffset && setting.shadowColor == getShadowColor()) return;
  if (isZero(setting.shadowOffset)) {
    disableEffect(brio::LabelEffect::Shadow);
  } else {
    enableShadow(setting.shadowColor, setting.shadowOffset, 0);
  }
}

void VerinLabel::_applyBox(const VerinLabelSetting& setting) {
  if (setting.dimensions.width != m_labelSetting.dimensions.width) {
    setDimensions(setting.dimensions.width, getDimensions().height);
    setMaxLineWidth(setting.dimensions.width);
  }
  if (setting.dimensions.height != m_labelSetting.dimensions.height) {
    setDimensions(getDimensions().width, setting.dimensions.height);
  }
}

void VerinLabel::setFontSize(float size) {
  brio::TTFConfig config = getTTFConfig();
  config.fontSize = size;
  setTTFConfig(config);
}

void VerinLabel::setString(const std::string& text) {
  brio::Label::setString(text);
  _setInChangeIntValue(false);
  _refreshFixedWidth();
}

void VerinLabel::setStringWithID(const std::string& textId) {
  m_nowStringID = textId;
  setString(LanguageManager::getInstance()->getStringByTextID(textId));
}

void VerinLabel::_setStringWithFormatArgs(const char* format, std::initializer_list<DataCoder::FormatArg> args) {
  setString(DataCoder::_formatString(format, args));
}

void VerinLabel::_setStringWithIDWithFormatArgs(const char* textId, std::initializer_list<DataCoder::FormatArg> args) {
  const std::string id = textId != nullptr ? textId : "";
  const std::string format = LanguageManager::getInstance()->getStringByTextID(id);
  m_nowStringID = id;
  setString(DataCoder::_formatString(format.c_str(), args));
}

std::string VerinLabel::_textOfValue(int value) const {
  if (!m_kiloUnitEnabled || value < m_kiloUnitThreshold) return std::to_string(value);
  const int thousands = value / 1000;
  return std::to_string(thousands) + (thousands != value ? "k" : "");
}

void VerinLabel::setIntValue(int value) {
  m_intValue = value;
  m_shownIntValue = value;
  setString(_textOfValue(value));
}

void VerinLabel::setIntValueInStep(int value) {
  m_intValue = value;
  _setInChangeIntValue(true);
}

void VerinLabel::setOneStepChangeValueSpeed(int speed) { m_oneStepChangeValueSpeed = std::max(speed, 1); }

void VerinLabel::setKiloUnitEnabled(bool enabled, int threshold) {
  m_kiloUnitEnabled = enabled;
  m_kiloUnitThreshold = threshold;
}

void VerinLabel::_setInChangeIntValue(bool counting) {
  m_inChangeIntValue = counting;
  CountingTimer::set(this, kCountingKey, counting, [this] { _stepIntValue(); });
}

// Writes the engine label's text directly: the label's own setString would stop the counting.
void VerinLabel::_stepIntValue() {
  m_shownIntValue = CountingStep::next(m_shownIntValue, m_intValue, m_oneStepChangeValueSpeed);
  brio::Label::setString(_textOfValue(m_shownIntValue));
  if (m_shownIntValue == m_intValue) _setInChangeIntValue(false);
  _refreshFixedWidth();
}

void VerinLabel::setScale(float scale) {
  brio::Node::setScale(scale);
  m_baseScale = scale;
}

void VerinLabel::setFixedWidth(float width) {
  const float old = m_fixedWidth;
  m_fixedWidth = width;
  FixedWidthFit::change(this, m_baseScale, old, width);
}

void VerinLabel::_refreshFixedWidth() { FixedWidthFit::refit(this, m_baseScale, m_fixedWidth); }

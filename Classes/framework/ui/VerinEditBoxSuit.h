// A typed edit box in a nine-slice background with side margins, what layouts build for an input field: setters
// passed on to the box, the text read and written as a boolean, an integer or a decimal, and an optional check-box
// mode in which a tap flips the text between "1" and "0".
#pragma once

#include <functional>
#include <string>

#include "engine/ui/widget.h"
#include "framework/ui/VerinEditBox.h"

// Engine thread only. The background takes the suit's whole size; the box, centred on it, the size less the side
// margin on each side (never below 0).
class VerinEditBoxSuit : public brio::Widget {
 public:
  using CheckBoxCallback = std::function<void(bool value)>;

  // Autoreleased, or null when initialisation fails.
  static VerinEditBoxSuit* create();
  // With the background from a sprite frame, at that size.
  static VerinEditBoxSuit* create(const brio::Size& size, const std::string& frameName);
  bool init() override;
  void setContentSize(const brio::Size& size) override;

  // Default 6 x 6 points.
  void setSideMargin(const brio::Size& margin);
  const brio::Size& getSideMargin() const { return m_sideMargin; }
  VerinEditBox* getEditBox() const { return m_editBox; }

  // A frame of the sprite-frame cache, or an image file; an empty name takes the picture away.
  void setBackgroundImageFrame(const std::string& name);
  void setBackgroundImageTexture(const std::string& name);

  // --- Passed on to the edit box -------------------------------------------------------------------------------
  void setFontSize(int size) { m_editBox->setFontAndCursorSize(size); }
  void setFontName(const std::string& name) { m_editBox->setFontName(name); }
  void setTextColor(const brio::Color4B& color) { m_editBox->setTextColor(color); }
  const std::string& getString() const { return m_editBox->getString(); }
  void setString(const std::string& text) { m_editBox->setString(text); }
  void clearString() { m_editBox->setString(""); }
  void setInputMode(VerinEditBox::InputMode mode) { m_editBox->setInputMode(mode); }
  VerinEditBox::InputMode getInputMode() const { return m_editBox->getInputMode(); }
  bool isInInput() const { return m_editBox->isIMEActive(); }
  void setAllowEmptyInInputMode(bool allow) { m_editBox->setAllowEmptyInInputMode(allow); }
  void setTextHorizontalAlignment(brio::TextHAlignment alignment) { m_editBox->setTextHorizontalAlignment(alignment); }
  void setTextVerticalAlignment(brio::TextVAlignment alignment) { m_editBox->setTextVerticalAlignment(alignment); }
  void setAutoWrapEnabled(bool enabled) { m_editBox->setAutoWrapEnabled(enabled); }
  void setCursorVisible(bool visible) { m_editBox->setCursorVisible(visible); }
  void setArrowKeyEnabled(bool enabled) { m_editBox->setArrowKeyEnabled(enabled); }
  void setOnEventCallback(VerinEditBox::OnEventCallback callback) {
    m_editBox->setOnEventCallback(std::move(callback));
  }
  void setOnInputFinishedExtraCallback(VerinEditBox::InputFinishedCallback callback) {
    m_editBox->setOnInputFinishedExtraCallback(std::move(callback));
  }
  void callInputFinishedExtraCallback() { m_editBox->callInputFinishedExtraCallback(); }

  // --- Typed values ---------------------------------------------------------------------------------------------
  // True when the text is neither empty nor "0".
  bool getBooleanValue() const;
  void setBooleanValue(bool value) { setString(value ? "1" : "0"); }
  // The text read as an engine value.
  int getIntValue() const;
  void setIntValue(int value);
  void setFloatValue(float value, int decimals);

  // Keeps the callback (always); with enable, and when there is none yet, lays a check-box widget over the box
  // that flips the value on each tap and tells the callback. The text can no longer be typed then.
  void convertToCheckBox(bool enable, CheckBoxCallback callback);
  brio::Widget* getCheckBoxWidget() const { return m_checkBoxWidget; }

 private:
  void _resizeEditBox();
  void _onCheckBoxTapped();

  CheckBoxCallback m_checkBoxCallback;
  brio::Widget* m_checkBoxWidget = nullptr;  // child; null until the check-box mode
  brio::Size m_sideMargin{6.f, 6.f};
  VerinEditBox* m_editBox = nullptr;  // child
};

// The program's text label: an engine TTF label set up from one VerinLabelSetting record, showing texts by text id
// (in the game's language), texts built with the mini-format, and integers that can count towards a new value frame
// by frame, shortened with a "k" unit above a threshold, and shrunk to a fixed width.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/render/label.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/VerinLabelSetting.h"

// Engine thread only. setString and setScale hide the engine's (non-virtual) ones: call them on a VerinLabel, so
// that counting stops and the fixed width holds.
class VerinLabel : public brio::Label {
 public:
  // Autoreleased; null when the label's font does not load. create() takes the class-wide default setting and
  // white text; createWithNoTTF() is the engine's system font, with an empty font file in its record.
  static VerinLabel* create();
  static VerinLabel* create(const VerinLabelSetting& setting);
  static VerinLabel* createWithNoTTF();

  // The class-wide setting of create(), for change (labels made later use it).
  static VerinLabelSetting& getDefaultSetting() { return m_defaultSetting; }

  bool init() override;
  virtual bool init(const VerinLabelSetting& setting);
  virtual bool initWithNoTTF();

  // The font file and size of setting, then the rest of the record.
  virtual void setWithSetting(const VerinLabelSetting& setting);
  // The record the label shows now (its font size is not changed by setFontSize).
  const VerinLabelSetting& getLabelSetting() const { return m_labelSetting; }
  // Changes the drawn font size only.
  virtual void setFontSize(float size);

  // The text; stops counting and applies the fixed width again.
  void setString(const std::string& text);
  // The text of the text id in the game's language ("" for an id without a text).
  virtual void setStringWithID(const std::string& textId);
  const std::string& getNowStringID() const { return m_nowStringID; }
  // Texts of the mini-format: %d the next argument as an integer, %s as a text, %f as a double with 6 significant
  // digits; "%" and any other character are written as they stand, and a "%" at the end is dropped. Arguments are
  // typed (a missing one writes nothing, one of another kind is converted).
  template <typename... Args>
  void setStringWithFormat(const char* format, const Args&... args) {
    _setStringWithFormatArgs(format, {DataCoder::FormatArg(args)...});
  }
  // The same with the text of the text id as the format; the id becomes the label's text id.
  template <typename... Args>
  void setStringWithIDWithFormat(const char* textId, const Args&... args) {
    _setStringWithIDWithFormatArgs(textId, {DataCoder::FormatArg(args)...});
  }

  // Shows the value at once (counting stops).
  virtual void setIntValue(int value);
  // Counts the shown value towards value, one step a frame, from the value shown now; a new target while counting
  // goes on from there. Every step lands on or before the target.
  virtual void setIntValueInStep(int value);
  // The target value.
  int getIntValue() const { return m_intValue; }
  // Each step moves by the remaining difference divided by speed, plus one; speeds below 1 become 1.
  void setOneStepChangeValueSpeed(int speed);
  bool isInChangeIntValue() const { return m_inChangeIntValue; }
  // Values at or above the threshold show in thousands (truncated) with a "k".
  void setKiloUnitEnabled(bool enabled, int threshold);
  bool isKiloUnitEnabled() const { return m_kiloUnitEnabled; }

  // The scale asked for; the fixed width shrinks the drawn scale below it, never above.
  using brio::Node::setScale;
  void setScale(float scale);
  // Points; 0 or less is off (and gives the asked-for scale back). While on, a text wider than the width at the
  // asked-for scale is shrunk to it.
  void setFixedWidth(float width);
  float getFixedWidth() const { return m_fixedWidth; }

 private:
  static VerinLabelSetting m_defaultSetting;

  bool _initWithTTF(const VerinLabelSetting& setting);
  void _applySetting(const VerinLabelSetting& setting);
  void _applyShadow(const VerinLabelSetting& setting);
  void _applyBox(const VerinLabelSetting& setting);
  void _setStringWithFormatArgs(const char* format, std::initializer_list<DataCoder::FormatArg> args);
  void _setStringWithIDWithFormatArgs(const char* textId, std::initializer_list<DataCoder::FormatArg> args);
  std::string _textOfValue(int value) const;
  void _setInChangeIntValue(bool counting);
  void _stepIntValue();
  void _refreshFixedWidth();

  VerinLabelSetting m_labelSetting;
  std::string m_nowStringID;
  int m_intValue = 0;
  int m_shownIntValue = 0;
  bool m_inChangeIntValue = false;
  int m_oneStepChangeValueSpeed = 5;
  bool m_kiloUnitEnabled = false;
  int m_kiloUnitThreshold = 10000;
  float m_baseScale = 1.f;
  float m_fixedWidth = 0.f;
};

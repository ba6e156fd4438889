// The blinking caret of the typed edit box: a "|" label that blinks only while the box takes input.
#pragma once

#include "engine/render/label.h"

// Engine thread only. After init: the system font at 20 points, anchor (0.1, 0.42), hidden, not started.
class VerinEditBoxCursor : public brio::Label {
 public:
  // The blink's action tag; one blink each kBlinkSeconds.
  static constexpr int kBlinkTag = 22;
  static constexpr float kBlinkSeconds = 0.8f;

  // Autoreleased, or null when the label cannot be made.
  static VerinEditBoxCursor* create();
  bool init() override;

  // Starts the forever blink (unless one runs), marks the caret started and resumes it.
  void start();
  // Marks it not started, pauses and hides it.
  void stop();
  bool isStarted() const { return m_started; }
  // Resumes only while started.
  void resume() override;
  // The system font at that size (points); a size the font refuses is logged and the size before stays.
  void setSystemFontSize(float size);

 private:
  bool m_started = false;
};

// Short, coloured, self-fading text lines over the running scene (purchase results, warnings): each call adds one
// line to a small stack near the bottom of the screen; a line fades in, stays, fades out and is removed, and when
// more lines than the limit are shown the oldest visible one fades out at once. Class-wide settings act on lines
// added later.
#pragma once

#include <string>

#include "engine/core/types.h"
#include "framework/ui/NativeToastMap.h"

// Engine thread only. Static only.
class NativeToast {
 public:
  // The stack's tag and z-order in the running scene, and its normalised position there.
  static constexpr int kToastMapTag = 983163;
  static constexpr int kToastMapZOrder = 2147483647;
  static constexpr float kToastMapX = 0.5f;
  static constexpr float kToastMapY = 0.16f;

  // One line in the colour; nothing without a running scene. Logged as "NativeToast: <text>".
  static void showToast(const std::string& text, const brio::Color4B& colour);
  // The text of the text id in the game's language.
  static void showToastWithTextID(const std::string& textId, const brio::Color4B& colour);

  // Seconds a line stays fully shown between its fade-in and fade-out (3).
  static void setShowTime(float seconds) { m_showTime = seconds; }
  static float getShowTime() { return m_showTime; }
  // Lines shown before older ones are pushed out (5); counts below 1 are taken as 1.
  static void setMaxLineCount(int count);
  static int getMaxLineCount() { return m_maxLineCount; }
  // Points; longer texts wrap inside their line (640).
  static void setMaxLineLength(float width) { m_maxLineLength = width; }
  static float getMaxLineLength() { return m_maxLineLength; }
  // The stack's half-transparent background (on); a change applies at once to the stack shown.
  static void setShowBackground(bool show);
  static bool isShowBackground() { return m_showBackground; }

  // The stack last found or made in the running scene; null once it is gone.
  static NativeToastMap* getNowNativeToastMap() { return m_nowNativeToastMap; }

 private:
  friend class NativeToastMap;  // clears m_nowNativeToastMap when it goes

  static NativeToastMap* _findOrMakeToastMap();

  static float m_showTime;
  static bool m_showBackground;
  static int m_maxLineCount;
  static float m_maxLineLength;
  static NativeToastMap* m_nowNativeToastMap;  // not retained
};

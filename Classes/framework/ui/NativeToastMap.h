// The stack of toast lines in the running scene: a vertical layout whose newest line is the lowest, with a
// half-transparent black background, that grows with its lines and removes itself when the last one is gone.
#pragma once

#include <deque>

#include "engine/ui/layout.h"
#include "framework/ui/NativeToastUnit.h"

// Engine thread only. Anchor point (0.5, 0); opacity 0 when made, cascading to the lines and the background. The
// content height is the sum of the lines' heights; the width is the widest line added since the stack was made.
class NativeToastMap : public brio::Layout {
 public:
  // The stack's own fade-in carries the lines' fade-in tag.
  static constexpr int kFadeInTag = NativeToastUnit::kFadeInOutTag;

  // Autoreleased; null on failure.
  static NativeToastMap* create();
  ~NativeToastMap() override;
  bool init() override;

  // Adds the line at the bottom and starts its fade; the line at the maximum line count (counted from the newest)
  // starts fading out at once.
  void pushToast(NativeToastUnit* unit);
  // Removes a held line; the stack leaves its parent when no line is left. Nothing for a line it does not hold.
  void removeToast(NativeToastUnit* unit);
  // The lines held, newest first.
  const std::deque<NativeToastUnit*>& getToasts() const { return m_toasts; }

 private:
  void _onToastFinished(NativeToastUnit* unit) { removeToast(unit); }
  void _fadeInBackground();

  std::deque<NativeToastUnit*> m_toasts;  // retained, children of the stack
  float m_widestLine = 0.f;
};

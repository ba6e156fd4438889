// One toast line: a widget holding one VerinLabel, centred in its stack, that fades in, stays, fades out and then
// tells its stack.
#pragma once

#include <functional>

#include "engine/ui/widget.h"
#include "framework/ui/VerinLabel.h"

// Engine thread only. Anchor point (0.5, 0); opacity 0 when made, cascading to the label; the content size is the
// label's once refreshContentSizeByLabel() has run.
class NativeToastUnit : public brio::Widget {
 public:
  // Action tags: the fade-in-and-stay sequence, and the fade-out sequence.
  static constexpr int kFadeInOutTag = 22;
  static constexpr int kFadeOutTag = 23;

  using FadeOutFinishedCallback = std::function<void(NativeToastUnit* unit)>;

  // Autoreleased; null when the label cannot be made (its font does not load).
  static NativeToastUnit* create();
  // The label has a settings record of its own with the initial values; the class-wide defaults of VerinLabel
  // are neither used nor changed.
  bool init() override;

  VerinLabel* getLabel() const { return m_label; }
  void refreshContentSizeByLabel();
  // Runs once the fade-out has ended; it may remove the unit (and its stack).
  void setOnFadeOutFinishedCallback(FadeOutFinishedCallback callback) { m_onFadeOutFinished = std::move(callback); }

  // Fades in over fadeIn seconds, stays show seconds, then startFadeOut(fadeOut); nothing while already doing so.
  void startFadeInOut(float fadeIn, float show, float fadeOut);
  // Fades out over the seconds, then runs the callback; a line fades out only once.
  void startFadeOut(float seconds);

 private:
  void _onFadeOutFinished();

  VerinLabel* m_label = nullptr;  // child
  FadeOutFinishedCallback m_onFadeOutFinished;
};

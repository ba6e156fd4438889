// The tutorial hook every sprite button carries: once a tutorial step has found the button as its target, the
// button's touches ask the running step to continue by sending the custom event "NextGuide" with this hook as its
// data; the step goes on only while it has armed the hook (the trigger flag).
#pragma once

namespace brio {
class Node;
}  // namespace brio

// Engine thread only. A mix-in without virtual operations; the tutorial overlay (NoviceGuide) listens to "NextGuide".
class NoviceGuideDelegate {
 public:
  static constexpr const char* kNextGuideEvent = "NextGuide";

  // NoviceGuide::dispatchNextStepRequest(this) (the "NextGuide" request, synchronous) when a step has ever targeted
  // the button; else nothing.
  void goNextGuideStep();

  // While set, a "NextGuide" carrying this hook may finish the running step.
  bool isTriggerNextGuideStep() const { return m_triggerNextGuideStep; }
  void setTriggerNextGuideStep(bool trigger) { m_triggerNextGuideStep = trigger; }
  // Set the first time a step targets the button; never cleared.
  bool isGuideHooked() const { return m_guideHooked; }
  void _setGuideHooked() { m_guideHooked = true; }

  // The button that carries this hook (set by the button when it initialises), or null.
  brio::Node* getGuideButton() const { return m_guideButton; }
  void _setGuideButton(brio::Node* button) { m_guideButton = button; }

 protected:
  NoviceGuideDelegate() = default;
  ~NoviceGuideDelegate() = default;
  NoviceGuideDelegate(const NoviceGuideDelegate&) = default;
  NoviceGuideDelegate& operator=(const NoviceGuideDelegate&) = default;

 private:
  bool m_triggerNextGuideStep = false;
  bool m_guideHooked = false;
  brio::Node* m_guideButton = nullptr;  // the owner; not retained
};

// The tutorial overlay: one node, made once and kept for the whole run, that the game's tutorial plot fills with
// steps (NoviceGuideInfo, stored by id) and drives. While a step runs it darkens the screen with a mask, lets
// touches through only over one rectangle (or to one raised control), may cut a hole in the mask, may raise a named
// control above it, shows a tip node, filters keys, and goes on to the next step when the step's finishing
// condition is met: a touch, the raised button pressed, a time-out, or a "NextGuide" request.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/event_listener_custom.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/clipping_node.h"
#include "engine/render/sprite.h"
#include "framework/ui/NoviceGuideDelegate.h"
#include "framework/ui/NoviceGuideInfo.h"

// Engine thread only. Input: the global touch and key switches of GameUtils are off while the tutorial opens, while
// a step waits for its start delay and after each finished step; on once a step has started, when the tutorial
// closes, and when a step's target is missing (the overlay is then hidden too, so that it swallows nothing). The
// overlay's own filters are on exactly while it is shown, except that "NextGuide" is still heard after a missing
// target, until that step ends.
class NoviceGuide : public brio::Node {
 public:
  using StepNodeBuilder = std::function<brio::Node*(const NoviceGuideInfo& step)>;
  using TouchNodeBuilder = std::function<brio::Node*(const brio::Vec2& point)>;
  using KeyNodeBuilder = std::function<brio::Node*(int keyCode)>;
  using StepCallback = std::function<void(const NoviceGuideInfo& step)>;
  using GuideInfos = std::map<int, NoviceGuideInfo>;

  static constexpr const char* kNextGuideEvent = NoviceGuideDelegate::kNextGuideEvent;
  static constexpr const char* kMaskName = "BlackTouch";
  // Scheduler keys of the pending calls.
  static constexpr const char* kDelayContinueKey = "DelayContinue";
  static constexpr const char* kRunNowStepDelayKey = "NG:RunNowStepDelay";
  static constexpr const char* kRunStepContinuityDelayKey = "NG:RunStepContinuityDelay";
  static constexpr int kSceneZOrder = 100;
  static constexpr float kTargetGlobalZOrder = 10.f;
  static constexpr std::uint8_t kMaskOpacity = 160;
  // Fixed priorities of the finish-step touch listener and the key filter.
  static constexpr int kFinishTouchPriority = -128;
  static constexpr int kKeyFilterPriority = -65535;

  // The one overlay, made and retained on the first call.
  static NoviceGuide* getInstance();
  // The overlay when one was made, else null (makes none).
  static NoviceGuide* peekInstance() { return m_instance; }
  // Takes the overlay out of its parent, runs doExit(), releases and forgets it.
  static void destroyInstance();
  // Autoreleased, or null when init fails.
  static NoviceGuide* create();
  // Sends "NextGuide" with the delegate (null from game code) through the engine's event dispatcher.
  static void dispatchNextStepRequest(NoviceGuideDelegate* delegate);

  bool init() override;
  // Leaving the scene only finishes the running step; doExit() does the node's own exit handling.
  void onExit() override;

  // --- Virtual operations of the overlay ------------------------------------------------------------------------
  // Joins the running scene (z-order 100) the first time, sits on the world origin, shows, turns the filters on.
  virtual void showUp();
  // Hides and turns the filters off.
  virtual void hideDown();
  // The node's exit handling and the removal of the four listeners from the dispatcher.
  virtual void doExit();
  // When closed: open, input off.
  virtual void openGuide();
  // When open: finishes the running step, closes, input on, hides.
  virtual void closeGuide();
  // A "NextGuide" request: continues unless it carries a delegate whose trigger flag is clear.
  virtual void _onGetNextStepRequest(brio::EventCustom* event);

  // --- Steps ----------------------------------------------------------------------------------------------------
  // Stores a copy under step.id, replacing a stored step of that id entirely.
  void insertStep(const NoviceGuideInfo& step);
  const GuideInfos& getGuideInfos() const { return m_guideInfos; }
  NoviceGuideInfo* getGuideInfoByID(int id);
  // The first step in id order whose targetName is name, or null.
  NoviceGuideInfo* getGuideInfoByTargetName(const std::string& name);

  // Starts a step: true when it started or its start was delayed; false for an unknown id, a step that may not
  // start while the tutorial is closed, or a target no node of the running scene carries (the step then stays
  // current and running, its finish callbacks are not called, input is back on and the overlay hidden).
  bool runStepByID(int id, bool immediately);
  // runStepByID of the lowest id; nothing for an empty table.
  bool runStepFromHead();
  // Finishes the running step and goes on to what its nextID names (the chain ends at 0, at an id not stored and
  // after the highest id).
  void runStepContinuity();
  // Ends the running step: its area, target and tip go, input stays off until the next step starts or the
  // tutorial closes; hideOnFinish hides, then onFinish and the public finish callback; closeOnFinish closes the
  // tutorial at the next action update. Nothing when no step runs.
  void finishStep();
  void runNowStepDelay(float seconds);
  void stopRunNowStepDelay();
  void runStepContinuityDelay(float seconds);
  void stopRunStepContinuityDelay();

  // Both global switches of GameUtils (touch and keys).
  void enableControl();
  void disableControl();

  // --- Builders and callbacks (an empty one unsets; a builder must return a node) --------------------------------
  void setDialogNodeCallback(StepNodeBuilder builder) { m_dialogNodeCallback = std::move(builder); }
  void setTipsForButtonCallback(StepNodeBuilder builder) { m_tipsForButtonCallback = std::move(builder); }
  void setTipsForAreaCallback(StepNodeBuilder builder) { m_tipsForAreaCallback = std::move(builder); }
  void setTouchWrongNodeCallback(TouchNodeBuilder builder) { m_touchWrongNodeCallback = std::move(builder); }
  void setKeyWrongNodeCallback(KeyNodeBuilder builder) { m_keyWrongNodeCallback = std::move(builder); }
  void setOnPublicTriggerCallback(StepCallback callback) { m_onPublicTriggerCallback = std::move(callback); }
  void setOnPublicFinishStepCallback(StepCallback callback) { m_onPublicFinishStepCallback = std::move(callback); }

  // --- Showing --------------------------------------------------------------------------------------------------
  // The mask's opacity: the low 8 bits.
  void setLayoutOpacity(int opacity);
  // The filters on or off (all four listeners).
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }
  // Stores both working rectangles (world space) and cuts the hole: a plain sprite of the hole's size in the
  // stencil.
  void enableArea(const brio::Rect& touchRect, const brio::Rect& holeRect);
  // Stores the touch rectangle and moves node into the stencil as the hole's shape.
  void enableArea(const brio::Rect& touchRect, brio::Node* holeNode);
  // The working rectangles to zero, the raised target back to global z-order 0 and disarmed, the stencil
  // emptied, the tip node taken away.
  void disableAllArea();
  // The first node of the running scene named name (depth first); a button is hooked. False when none.
  bool findGuideTarget(const std::string& name);

  // A step runs (hides the node's own isRunning, which says whether the node is in a running scene).
  bool isRunning() const { return m_stepRunning; }
  bool isOpen() const { return m_open; }
  bool isShown() const { return m_shown; }
  NoviceGuideInfo* getLastGuideInfo() const { return m_lastGuideInfo; }
  brio::Node* getLastTarget() const { return m_lastTarget.get(); }
  NoviceGuideDelegate* getLastTargetDelegate() const { return m_lastTargetDelegate; }
  brio::Node* getTipsNode() const { return m_tipsNode; }
  brio::Node* getWrongTipsNode() const { return m_wrongTipsNode; }
  void removeWrongTipsNode();
  // The tip node's visibility: the opposite of hide.
  void setHideShowNode(bool hide);
  void setNowFinishStepMode(int mode) { m_nowFinishStepMode = mode; }
  int getNowFinishStepMode() const { return m_nowFinishStepMode; }
  const brio::Rect& getTouchRect() const { return m_touchRect; }
  const brio::Rect& getHoleRect() const { return m_holeRect; }
  brio::ClippingNode* getClipper() const { return m_clipper; }
  brio::Sprite* getMask() const { return m_layout; }

 private:
  void _makeMask();
  void _makeListeners();
  bool _startStep(const NoviceGuideInfo& step);
  void _onMissingTarget();
  void _raiseTarget(const NoviceGuideInfo& step);
  void _setUpArea(const NoviceGuideInfo& step);
  void _addTipsNode(const NoviceGuideInfo& step);
  void _setTipsNode(brio::Node* node);
  void _setWrongTipsNode(brio::Node* node);
  void _replaceChild(brio::Node** slot, brio::Node* node);
  void _triggerStep(const NoviceGuideInfo& step);
  void _runNowStepDelay();
  void _closeAtNextActionUpdate();
  void _scheduleOnce(const std::function<void()>& fn, float delay, const std::string& key);
  bool _onFilterTouchBegan(brio::Touch* touch);
  bool _onFinishTouchBegan(brio::Touch* touch);
  void _onFinishTouchEnded(brio::Touch* touch);
  void _onFilterKey(brio::KeyCode key, brio::Event* event);
  bool _isInTouchRect(const brio::Vec2& point) const;
  brio::Rect _toWorld(const brio::Node* target, const brio::Rect& rect) const;
  static void _releaseListener(brio::RefPtr<brio::EventListener>& listener);

  brio::Node* m_tipsNode = nullptr;       // child, or null
  brio::Node* m_wrongTipsNode = nullptr;  // child, or null
  brio::RefPtr<brio::EventListener> m_touchFilter;
  brio::RefPtr<brio::EventListener> m_finishTouchListener;
  brio::RefPtr<brio::EventListener> m_nextStepListener;
  brio::RefPtr<brio::EventListener> m_keyFilter;
  GuideInfos m_guideInfos;
  NoviceGuideInfo* m_lastGuideInfo = nullptr;  // into m_guideInfos (its entries are never erased)
  StepNodeBuilder m_dialogNodeCallback;
  StepNodeBuilder m_tipsForButtonCallback;
  StepNodeBuilder m_tipsForAreaCallback;
  TouchNodeBuilder m_touchWrongNodeCallback;
  KeyNodeBuilder m_keyWrongNodeCallback;
  StepCallback m_onPublicTriggerCallback;
  StepCallback m_onPublicFinishStepCallback;
  brio::RefPtr<brio::Node> m_lastTarget;  // retained while it is the target, so a removed target stays safe
  NoviceGuideDelegate* m_lastTargetDelegate = nullptr;  // the target's hook when it is a button
  bool m_enabled = false;
  bool m_stepRunning = false;
  bool m_shown = false;
  bool m_open = false;
  brio::Rect m_touchRect;  // world space
  brio::Rect m_holeRect;
  brio::ClippingNode* m_clipper = nullptr;  // child
  brio::Sprite* m_layout = nullptr;         // child of the clipper
  int m_nowFinishStepMode = 0;

  static NoviceGuide* m_instance;  // retained
};

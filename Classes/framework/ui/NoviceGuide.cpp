#include "framework/ui/NoviceGuide.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "framework/ui/SpriteButton.h"
#include "framework/util/GameUtils.h"

NoviceGuide* NoviceGuide::m_instance = nullptr;

namespace {

brio::EventDispatcher* dispatcher() { return brio::Director::getInstance().getEventDispatcher(); }

// Runs a copy, so that the callback may replace or destroy the one stored.
template <class Callback, class... Args>
void runCopy(const Callback& callback, Args&&... args) {
  if (!callback) return;
  const Callback copy = callback;
  copy(std::forward<Args>(args)...);
}

}  // namespace

// ---- singleton ----

NoviceGuide* NoviceGuide::getInstance() {
  if (m_instance == nullptr) {
    m_instance = create();
    if (m_instance != nullptr) m_instance->retain();
  }
  return m_instance;
}

void NoviceGuide::destroyInstance() {
  NoviceGuide* guide = m_instance;
  if (guide == nullptr) return;
  m_instance = nullptr;
  guide->removeFromParent();
  guide->doExit();
  guide->release();
}

NoviceGuide* NoviceGuide::create() { return brio::createAutoreleased<NoviceGuide>(); }

void NoviceGuide::dispatchNextStepRequest(NoviceGuideDelegate* delegate) {
  dispatcher()->dispatchCustomEvent(kNextGuideEvent, delegate);
}

// ---- set-up ----

bool NoviceGuide::init() {
  if (!brio::Node::init()) return false;
  setContentSize(brio::Director::getInstance().getVisibleSize());
  _makeMask();
  m_tipsNode = nullptr;
  m_wrongTipsNode = nullptr;
  m_lastGuideInfo = nullptr;
  m_stepRunning = false;
  m_shown = false;
  m_open = false;
  m_nowFinishStepMode = 0;
  _makeListeners();
  return true;
}

void NoviceGuide::_makeMask() {
  const brio::Size& size = getContentSize();
  m_clipper = brio::ClippingNode::create();
  m_clipper->setContentSize(size);
  addChild(m_clipper);
  m_clipper->setInverted(true);
  m_clipper->setAlphaThreshold(1.f);
  brio::Node* stencil = brio::Node::create();
  stencil->setContentSize(size);
  m_clipper->setStencil(stencil);
  m_layout = brio::Sprite::create();
  m_layout->setTextureRect(brio::Rect(0.f, 0.f, size.width, size.height));
  m_layout->setAnchorPoint(brio::Vec2());
  m_layout->setColor(brio::Color3B::black());
  m_layout->setOpacity(kMaskOpacity);
  m_layout->setName(kMaskName);
  m_clipper->addChild(m_layout);
}

void NoviceGuide::_makeListeners() {
  auto* filter = brio::EventListenerTouchOneByOne::create();
  filter->setSwallowTouches(true);
  filter->onTouchBegan = [this](brio::Touch* touch, brio::Event* /*event*/) { return _onFilterTouchBegan(touch); };
  auto* finish = brio::EventListenerTouchOneByOne::create();
  finish->onTouchBegan = [this](brio::Touch* touch, brio::Event* /*event*/) { return _onFinishTouchBegan(touch); };
  finish->onTouchEnded = [this](brio::Touch* touch, brio::Event* /*event*/) { _onFinishTouchEnded(touch); };
  auto* keys = brio::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](brio::KeyCode key, brio::Event* event) { _onFilterKey(key, event); };
  keys->onKeyReleased = keys->onKeyPressed;
  brio::EventDispatcher* events = dispatcher();
  events->addEventListenerWithSceneGraphPriority(filter, this);
  events->addEventListenerWithFixedPriority(finish, kFinishTouchPriority);
  m_nextStepListener = events->addCustomEventListener(
      kNextGuideEvent, [this](brio::EventCustom* event) { _onGetNextStepRequest(event); });
  events->addEventListenerWithFixedPriority(keys, kKeyFilterPriority);
  m_touchFilter = filter;
  m_finishTouchListener = finish;
  m_keyFilter = keys;
  m_enabled = true;
  setEnabled(false);
}

void NoviceGuide::onExit() { finishStep(); }

void NoviceGuide::doExit() {
  if (brio::Node::isRunning()) brio::Node::onExit();
  _releaseListener(m_touchFilter);
  _releaseListener(m_finishTouchListener);
  _releaseListener(m_nextStepListener);
  _releaseListener(m_keyFilter);
}

void NoviceGuide::_releaseListener(brio::RefPtr<brio::EventListener>& listener) {
  if (listener) dispatcher()->removeEventListener(listener.get());
  listener.reset();
}

// ---- steps ----

void NoviceGuide::insertStep(const NoviceGuideInfo& step) { m_guideInfos[step.id] = step; }

NoviceGuideInfo* NoviceGuide::getGuideInfoByID(int id) {
  const auto found = m_guideInfos.find(id);
  return found == m_guideInfos.end() ? nullptr : &found->second;
}

NoviceGuideInfo* NoviceGuide::getGuideInfoByTargetName(const std::string& name) {
  for (auto& entry : m_guideInfos) {
    if (entry.second.targetName == name) return &entry.second;
  }
  return nullptr;
}

bool NoviceGuide::runStepByID(int id, bool immediately) {
  if (!immediately && m_stepRunning) finishStep();
  NoviceGuideInfo* step = getGuideInfoByID(id);
  if (step == nullptr) return false;
  if (!step->runWhenClosed && !m_open) return false;
  openGuide();
  m_stepRunning = true;
  m_lastGuideInfo = step;
  m_nowFinishStepMode = step->finishStepMode;
  if (!immediately && step->runDelay > 0.f) {
    runNowStepDelay(step->runDelay);
    return true;
  }
  return _startStep(*step);
}

// The current step's target, input, time-out, area, mask, tip and callbacks; false when its target is missing.
bool NoviceGuide::_startStep(const NoviceGuideInfo& step) {
  m_lastTarget.reset();
  m_lastTargetDelegate = nullptr;
  if ((step.targetMode == 0 || step.targetMode == 1) && !findGuideTarget(step.targetName)) {
    _onMissingTarget();
    return false;
  }
  if (step.targetMode == 0) _raiseTarget(step);
  enableControl();
  if (step.autoNextDelay > 0.f) runStepContinuityDelay(step.autoNextDelay);
  _setUpArea(step);
  if (m_holeRect.size.width != 0.f) enableArea(m_touchRect, m_holeRect);
  showUp();
  _addTipsNode(step);
  _triggerStep(step);
  return true;
}

// The step stays current and running, but nothing of it is set up: input goes back on and the overlay hides, so
// that it swallows nothing; "NextGuide" may still end the step.
void NoviceGuide::_onMissingTarget() {
  enableControl();
  hideDown();
  if (m_nextStepListener) m_nextStepListener->setEnabled(true);
}

void NoviceGuide::_raiseTarget(const NoviceGuideInfo& step) {
  if (step.excludeName.empty()) {
    GameUtils::setGlobalZOrderRecursively(m_lastTarget.get(), kTargetGlobalZOrder);
  } else {
    GameUtils::setGlobalZOrderRecursivelyExclude(m_lastTarget.get(), kTargetGlobalZOrder, step.excludeName);
  }
  if (m_lastTargetDelegate != nullptr) m_lastTargetDelegate->setTriggerNextGuideStep(true);
}

void NoviceGuide::_setUpArea(const NoviceGuideInfo& step) {
  const brio::Node* target = m_lastTarget.get();
  switch (step.areaMode) {
    case 1:
      m_touchRect = brio::Rect(brio::Vec2(), getContentSize());
      m_holeRect = m_touchRect;
      break;
    case 2:
      if (target != nullptr) {
        const brio::Vec2 origin = target->getPosition() - target->getAnchorPointInPoints();
        enableArea(_toWorld(target, brio::Rect(origin, target->getContentSize())), brio::Rect());
      }
      break;
    case 3:
      m_touchRect = target != nullptr ? _toWorld(target, step.touchRect) : step.touchRect;
      m_holeRect = target != nullptr ? _toWorld(target, step.holeRect) : step.holeRect;
      break;
    default: break;
  }
}

// A rectangle of the target's parent space in world space, by its lower-left and upper-right corners.
brio::Rect NoviceGuide::_toWorld(const brio::Node* target, const brio::Rect& rect) const {
  const brio::Node* parent = target->getParent();
  if (parent == nullptr) return rect;
  const brio::Vec2 lowerLeft = parent->convertToWorldSpace(rect.origin);
  const brio::Vec2 upperRight = parent->convertToWorldSpace(rect.origin +
                                                            brio::Vec2(rect.size.width, rect.size.height));
  return GameUtils::makeRectWithTwoPoints(lowerLeft, upperRight);
}

void NoviceGuide::_addTipsNode(const NoviceGuideInfo& step) {
  const StepNodeBuilder* builder = nullptr;
  if (step.tipsType == NoviceGuideInfo::kTipsButton) builder = &m_tipsForButtonCallback;
  if (step.tipsType == NoviceGuideInfo::kTipsArea) builder = &m_tipsForAreaCallback;
  if (step.tipsType == NoviceGuideInfo::kTipsDialog) builder = &m_dialogNodeCallback;
  if (builder == nullptr || !*builder) return;
  const StepNodeBuilder build = *builder;
  _setTipsNode(build(step));
}

void NoviceGuide::_setTipsNode(brio::Node* node) { _replaceChild(&m_tipsNode, node); }

// The node in slot leaves the overlay (without clean-up: builders may keep and reuse their nodes) and node, taken
// from any parent it has, becomes the overlay's child in its place.
void NoviceGuide::_replaceChild(brio::Node** slot, brio::Node* node) {
  brio::RefPtr<brio::Node> keep(node);
  if (*slot != nullptr) removeChild(*slot, false);
  *slot = node;
  if (node == nullptr) return;
  if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
  addChild(node);
}

void NoviceGuide::_triggerStep(const NoviceGuideInfo& step) {
  runCopy(step.onTrigger);
  runCopy(m_onPublicTriggerCallback, step);
}

bool NoviceGuide::runStepFromHead() {
  if (m_guideInfos.empty()) return false;
  return runStepByID(m_guideInfos.begin()->first, false);
}

void NoviceGuide::runStepContinuity() {
  if (m_lastGuideInfo == nullptr) return;
  const int nextID = m_lastGuideInfo->nextID;
  if (nextID == 0) {
    finishStep();
    return;
  }
  auto next = nextID > 0 ? m_guideInfos.find(nextID) : m_guideInfos.upper_bound(m_lastGuideInfo->id);
  if (next == m_guideInfos.end()) {
    finishStep();
    return;
  }
  runStepByID(next->first, false);
}

void NoviceGuide::finishStep() {
  if (!m_stepRunning) return;
  m_stepRunning = false;
  stopRunNowStepDelay();
  stopRunStepContinuityDelay();
  disableAllArea();
  disableControl();
  NoviceGuideInfo& step = *m_lastGuideInfo;
  if (step.hideOnFinish) hideDown();
  if (!m_shown) setEnabled(false);  // also the "NextGuide" listener left on after a missing target
  const NoviceGuideInfo::Callback onFinish = step.onFinish;
  const bool closeOnFinish = step.closeOnFinish;
  if (onFinish) onFinish();
  runCopy(m_onPublicFinishStepCallback, step);
  if (closeOnFinish) _closeAtNextActionUpdate();
}

// Added unpaused: it runs also while the overlay is in no running scene.
void NoviceGuide::_closeAtNextActionUpdate() {
  brio::Action* close = brio::Sequence::create(brio::CallFunc::create([this] { closeGuide(); }));
  getActionManager()->addAction(close, this, false);
}

void NoviceGuide::runNowStepDelay(float seconds) {
  if (m_lastGuideInfo == nullptr) return;
  disableControl();
  _scheduleOnce([this] { _runNowStepDelay(); }, seconds, kRunNowStepDelayKey);
}

void NoviceGuide::_runNowStepDelay() {
  if (m_lastGuideInfo != nullptr) runStepByID(m_lastGuideInfo->id, true);
}

void NoviceGuide::stopRunNowStepDelay() { getScheduler()->unschedule(kRunNowStepDelayKey, this); }

void NoviceGuide::runStepContinuityDelay(float seconds) {
  _scheduleOnce([this] { runStepContinuity(); }, seconds, kRunStepContinuityDelayKey);
}

void NoviceGuide::stopRunStepContinuityDelay() { getScheduler()->unschedule(kRunStepContinuityDelayKey, this); }

// Scheduled unpaused: the overlay joins a scene only when first shown, and a delay must run out before that too.
void NoviceGuide::_scheduleOnce(const std::function<void()>& fn, float delay, const std::string& key) {
  getScheduler()->schedule([fn](float /*dt*/) { fn(); }, this, 0.f, 0, delay, false, key);
}

void NoviceGuide::openGuide() {
  if (m_open) return;
  m_open = true;
  disableControl();
}

void NoviceGuide::closeGuide() {
  if (!m_open) return;
  finishStep();
  m_open = false;
  enableControl();
  hideDown();
}

void NoviceGuide::enableControl() { GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true); }

void NoviceGuide::disableControl() { GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false); }

// ---- showing ----

void NoviceGuide::showUp() {
  if (m_shown) return;
  m_shown = true;
  if (getParent() == nullptr) {
    brio::Scene* scene = brio::Director::getInstance().getRunningScene();
    if (scene != nullptr) scene->addChild(this, kSceneZOrder);
  }
  if (getParent() != nullptr) setPosition(getParent()->convertToNodeSpace(brio::Vec2()));
  setVisible(true);
  setEnabled(true);
}

void NoviceGuide::hideDown() {
  if (!m_shown) return;
  m_shown = false;
  setVisible(false);
  setEnabled(false);
}

void NoviceGuide::setEnabled(bool enabled) {
  m_enabled = enabled;
  for (brio::EventListener* listener :
       {m_touchFilter.get(), m_finishTouchListener.get(), m_nextStepListener.get(), m_keyFilter.get()}) {
    if (listener != nullptr) listener->setEnabled(enabled);
  }
}

void NoviceGuide::setLayoutOpacity(int opacity) { m_layout->setOpacity(static_cast<std::uint8_t>(opacity & 0xFF)); }

void NoviceGuide::enableArea(const brio::Rect& touchRect, const brio::Rect& holeRect) {
  m_touchRect = touchRect;
  m_holeRect = holeRect;
  brio::Sprite* hole = brio::Sprite::create();
  hole->setTextureRect(brio::Rect(0.f, 0.f, holeRect.size.width, holeRect.size.height));
  hole->setAnchorPoint(brio::Vec2());
  hole->setPosition(holeRect.origin);
  m_clipper->getStencil()->addChild(hole);
}

void NoviceGuide::enableArea(const brio::Rect& touchRect, brio::Node* holeNode) {
  m_touchRect = touchRect;
  if (holeNode == nullptr) return;
  brio::RefPtr<brio::Node> keep(holeNode);
  if (holeNode->getParent() != nullptr) holeNode->removeFromParentAndCleanup(false);
  m_clipper->getStencil()->addChild(holeNode);
}

void NoviceGuide::disableAllArea() {
  m_touchRect = brio::Rect();
  m_holeRect = brio::Rect();
  if (m_lastTarget && (m_lastGuideInfo == nullptr || m_lastGuideInfo->targetMode == 0)) {
    GameUtils::setGlobalZOrderRecursively(m_lastTarget.get(), 0.f);
    if (m_lastTargetDelegate != nullptr) m_lastTargetDelegate->setTriggerNextGuideStep(false);
  }
  m_lastTarget.reset();
  m_lastTargetDelegate = nullptr;
  m_clipper->getStencil()->removeAllChildren();
  _setTipsNode(nullptr);
}

bool NoviceGuide::findGuideTarget(const std::string& name) {
  if (brio::Director::getInstance().getRunningScene() == nullptr) return false;
  brio::Node* found = GameUtils::findNodeByName(name);
  if (found == nullptr) return false;
  m_lastTarget = found;
  if (auto* button = dynamic_cast<SpriteButton*>(found)) {
    button->_setGuideHooked();
    m_lastTargetDelegate = button;
  }
  return true;
}

void NoviceGuide::removeWrongTipsNode() {
  if (m_wrongTipsNode == nullptr) return;
  m_wrongTipsNode->removeFromParent();
  m_wrongTipsNode = nullptr;
}

void NoviceGuide::setHideShowNode(bool hide) {
  if (m_tipsNode != nullptr) m_tipsNode->setVisible(!hide);
}

void NoviceGuide::_setWrongTipsNode(brio::Node* node) { _replaceChild(&m_wrongTipsNode, node); }

// ---- listeners ----

void NoviceGuide::_onGetNextStepRequest(brio::EventCustom* event) {
  const auto* delegate = static_cast<const NoviceGuideDelegate*>(event->getUserData());
  if (delegate != nullptr && !delegate->isTriggerNextGuideStep()) return;
  runStepContinuity();
}

bool NoviceGuide::_isInTouchRect(const brio::Vec2& point) const {
  return m_touchRect.size.width > 0.f && m_touchRect.size.height > 0.f && m_touchRect.containsPoint(point);
}

bool NoviceGuide::_onFilterTouchBegan(brio::Touch* touch) {
  const brio::Vec2 point = touch->getLocation();
  if (_isInTouchRect(point)) return false;
  if (m_touchWrongNodeCallback) {
    const TouchNodeBuilder build = m_touchWrongNodeCallback;
    _setWrongTipsNode(build(point));
  }
  return true;
}

bool NoviceGuide::_onFinishTouchBegan(brio::Touch* touch) {
  if (m_lastGuideInfo == nullptr || m_nowFinishStepMode == 0) return false;
  const auto continueNextFrame = [this] { _scheduleOnce([this] { runStepContinuity(); }, 0.f, kDelayContinueKey); };
  if (m_nowFinishStepMode == 4) {
    continueNextFrame();
    return false;
  }
  if (!_isInTouchRect(touch->getLocation())) return false;
  if (m_nowFinishStepMode == 1) {
    continueNextFrame();
    return false;
  }
  return true;
}

void NoviceGuide::_onFinishTouchEnded(brio::Touch* touch) {
  if (m_lastGuideInfo == nullptr || m_nowFinishStepMode != 2) return;
  if (_isInTouchRect(touch->getLocation())) runStepContinuity();
}

void NoviceGuide::_onFilterKey(brio::KeyCode key, brio::Event* event) {
  if (m_lastGuideInfo == nullptr) return;
  const int mode = m_lastGuideInfo->keyMode;
  if (mode != 0 && mode != 2) return;
  if (mode == 2 && m_lastGuideInfo->allowedKeys.count(static_cast<int>(key)) != 0) return;
  if (m_keyWrongNodeCallback) {
    const KeyNodeBuilder build = m_keyWrongNodeCallback;
    _setWrongTipsNode(build(static_cast<int>(key)));
  }
  event->stopPropagation();
}

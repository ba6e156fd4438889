#include "engine/core/director.h"

#include <algorithm>

#include "engine/core/action_manager.h"
#include "engine/core/autorelease_pool.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"
#include "engine/core/transition_fade.h"

namespace brio {
namespace {

constexpr float kDefaultWidth = 960.f;
constexpr float kDefaultHeight = 640.f;

void exitAndCleanup(Node* node) {
  node->onExitTransitionDidStart();
  node->onExit();
  node->cleanup();
}

}  // namespace

Director* Director::getInstance() {
  // Process lifetime, never destroyed: nodes released during static destruction still reach it.
  static Director* instance = new Director();
  return instance;
}

void Director::resetForTests() { getInstance()->reset(); }

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      renderer_(std::make_unique<NullRenderer>()) {
  scheduler_->scheduleUpdate(actionManager_, Scheduler::kPrioritySystem, false);
  frameSize_ = Size(kDefaultWidth, kDefaultHeight);
  requestedDesignSize_ = frameSize_;
  updateViewport();
}

void Director::reset() {
  dropPendingScene();
  if (runningScene_ != nullptr) {
    Scene* scene = runningScene_;
    runningScene_ = nullptr;
    exitAndCleanup(scene);
    scene->release();
  }
  setNotificationNode(nullptr);
  for (auto& entry : touches_) entry.second->release();
  touches_.clear();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  scheduler_->discardHandedOver();
  scheduler_->setTimeScale(1.f);
  scheduler_->scheduleUpdate(actionManager_, Scheduler::kPrioritySystem, false);
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->setEnabled(true);
  AutoreleasePool::mainPool().clear();
  renderer_ = std::make_unique<NullRenderer>();
  animationInterval_ = 1.0 / 60.0;
  animating_ = true;
  totalFrames_ = 0;
  deltaTime_ = 0.f;
  frameSize_ = Size(kDefaultWidth, kDefaultHeight);
  requestedDesignSize_ = frameSize_;
  policy_ = ResolutionPolicy::ExactFit;
  updateViewport();
}

void Director::end() { reset(); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
  if (runningScene_ != nullptr) log(LogLevel::Warn, "Director", "runWithScene while a scene runs: replacing it");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr) {
    log(LogLevel::Error, "Director", "replaceScene: the scene is null");
    return;
  }
  scene->retain();
  dropPendingScene();
  nextScene_ = scene;
  nextSceneEntered_ = false;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
  if (scene == nullptr) {
    log(LogLevel::Error, "Director", "replaceSceneWithFade: the scene is null");
    return;
  }
  TransitionFade* transition = TransitionFade::create(duration, scene, runningScene_, color);
  if (transition == nullptr) {
    log(LogLevel::Error, "Director", "replaceSceneWithFade: the scene is already shown");
    return;
  }
  replaceScene(transition);
}

void Director::dropPendingScene() {
  if (nextScene_ == nullptr) return;
  Scene* dropped = nextScene_;
  nextScene_ = nullptr;
  // A scene handed over by a finished transition is already running: it must leave properly.
  if (nextSceneEntered_) exitAndCleanup(dropped);
  nextSceneEntered_ = false;
  dropped->release();
}

void Director::completeTransition(Scene* inScene) {
  inScene->retain();
  dropPendingScene();
  nextScene_ = inScene;
  nextSceneEntered_ = true;
}

void Director::applyPendingScene() {
  if (nextScene_ == nullptr) return;
  Scene* next = nextScene_;
  const bool entered = nextSceneEntered_;
  nextScene_ = nullptr;
  nextSceneEntered_ = false;
  swapInScene(next, entered);
  next->release();
}

void Director::swapInScene(Scene* next, bool alreadyEntered) {
  Scene* old = runningScene_;
  next->retain();
  runningScene_ = next;
  EventDispatcher::markSceneGraphDirty();
  if (old != nullptr) {
    if (alreadyEntered) {
      // The finished transition: it already let the outgoing scene go.
      old->onExit();
      old->cleanup();
    } else if (!next->isTransition()) {
      exitAndCleanup(old);
    }
    old->release();
  }
  if (!alreadyEntered) next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::setNotificationNode(Node* node) {
  if (node == notificationNode_) return;
  if (node != nullptr) node->retain();
  Node* old = notificationNode_;
  notificationNode_ = node;
  EventDispatcher::markSceneGraphDirty();
  if (old != nullptr) {
    exitAndCleanup(old);
    old->release();
  }
  if (node != nullptr) {
    node->onEnter();
    node->onEnterTransitionDidFinish();
  }
}

// ---- frame ----

void Director::mainLoop(float dt) {
  if (!animating_) {
    AutoreleasePool::mainPool().clear();
    return;
  }
  deltaTime_ = dt;
  scheduler_->update(dt);
  applyPendingScene();
  renderer_->beginFrame();
  visitRoot(runningScene_);
  visitRoot(notificationNode_);
  renderer_->endFrame();
  ++totalFrames_;
  AutoreleasePool::mainPool().clear();
}

void Director::visitRoot(Node* root) {
  if (root == nullptr) return;
  // Code run from a visit (the engine-thread queue) may replace the root: it stays alive until its visit returns.
  root->retain();
  root->visit(renderer_.get(), Mat4(), 0);
  root->release();
}

// ---- resolution ----

void Director::setFrameSize(float width, float height) {
  if (width <= 0.f || height <= 0.f) {
    log(LogLevel::Error, "Director", "setFrameSize: %.1f x %.1f is not a window size", width, height);
    return;
  }
  frameSize_ = Size(width, height);
  updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0.f || height <= 0.f) {
    log(LogLevel::Error, "Director", "setDesignResolutionSize: %.1f x %.1f is not a size", width, height);
    return;
  }
  requestedDesignSize_ = Size(width, height);
  policy_ = policy;
  updateViewport();
}

void Director::updateViewport() {
  const Size& frame = frameSize_;
  const Size& wanted = requestedDesignSize_;
  float sx = frame.width / wanted.width;
  float sy = frame.height / wanted.height;
  designSize_ = wanted;
  switch (policy_) {
    case ResolutionPolicy::ExactFit: break;
    case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FixedHeight:
      sx = sy;
      designSize_.width = frame.width / sx;
      break;
    case ResolutionPolicy::FixedWidth:
      sy = sx;
      designSize_.height = frame.height / sy;
      break;
  }
  scaleX_ = sx;
  scaleY_ = sy;
  const Size shown(designSize_.width * sx, designSize_.height * sy);
  viewport_ = Rect((frame.width - shown.width) * 0.5f, (frame.height - shown.height) * 0.5f, shown.width, shown.height);
}

Size Director::getVisibleSize() const { return designSize_; }

Vec2 Director::getVisibleOrigin() const { return Vec2::zero(); }

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
  const float fromBottom = frameSize_.height - windowPoint.y;
  return Vec2((windowPoint.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_);
}

// ---- input ----

void Director::dispatchTouch(EventTouch::Phase phase, int id, const Vec2& windowLocation) {
  const Vec2 location = convertToGL(windowLocation);
  if (phase == EventTouch::Phase::Began) {
    if (touches_.count(id) != 0) dispatchTouch(EventTouch::Phase::Cancelled, id, windowLocation);
    Touch* touch = new Touch(id, location);
    touches_[id] = touch;
    EventTouch event(phase, touch);
    eventDispatcher_->dispatchEvent(&event);
    return;
  }
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Touch* touch = it->second;
  touch->moveTo(location);
  if (phase != EventTouch::Phase::Moved) touches_.erase(it);
  EventTouch event(phase, touch);
  eventDispatcher_->dispatchEvent(&event);
  if (phase != EventTouch::Phase::Moved) touch->release();
}

void Director::dispatchTouchBegan(int id, const Vec2& windowLocation) {
  dispatchTouch(EventTouch::Phase::Began, id, windowLocation);
}

void Director::dispatchTouchMoved(int id, const Vec2& windowLocation) {
  dispatchTouch(EventTouch::Phase::Moved, id, windowLocation);
}

void Director::dispatchTouchEnded(int id, const Vec2& windowLocation) {
  dispatchTouch(EventTouch::Phase::Ended, id, windowLocation);
}

void Director::dispatchTouchCancelled(int id, const Vec2& windowLocation) {
  dispatchTouch(EventTouch::Phase::Cancelled, id, windowLocation);
}

void Director::dispatchKey(KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  eventDispatcher_->dispatchEvent(&event);
}

}  // namespace brio

/*
 * Runs the frame loop and holds what it steps: the scheduler, action manager, event dispatcher,
 * renderer, current scene and notification node. Scene changes are only queued by replaceScene or
 * completeTransition; mainLoop applies the queued one between the update and the drawing. The
 * queue holds one scene, so a later request drops an earlier one. Each stored scene or node is
 * held by a counted reference, and its field is updated before exit hooks run, as these may call
 * back in. Touch positions are converted to design coordinates before they are dispatched.
 */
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

Director& Director::getInstance() {
  // Process lifetime, never destroyed: nodes released during static destruction still reach it.
  static Director* instance = new Director();
  return *instance;
}

void Director::resetForTests() { getInstance().reset(); }

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()),
      m_renderer(std::make_unique<NullRenderer>()) {
  m_scheduler->scheduleUpdate(m_actionManager, Scheduler::kPrioritySystem, false);
  m_frameSize = Size(kDefaultWidth, kDefaultHeight);
  m_requestedDesignSize = m_frameSize;
  updateViewport();
}

// Takes down scenes and nodes first, while the services their exit hooks may use are still in
// place, then empties those services and restores the starting settings.
void Director::reset() {
  dropPendingScene();
  if (m_runningScene != nullptr) {
    Scene* scene = m_runningScene;
    m_runningScene = nullptr;
    exitAndCleanup(scene);
    scene->release();
  }
  setNotificationNode(nullptr);
  for (auto& entry : m_touches) entry.second->release();
  m_touches.clear();
  m_actionManager->removeAllActions();
  m_scheduler->unscheduleAll();
  m_scheduler->discardHandedOver();
  m_scheduler->setTimeScale(1.f);
  // unscheduleAll drops the action manager's own update as well; without this line no action would
  // advance after a reset.
  m_scheduler->scheduleUpdate(m_actionManager, Scheduler::kPrioritySystem, false);
  m_eventDispatcher->removeAllEventListeners();
  m_eventDispatcher->setEnabled(true);
  AutoreleasePool::mainPool().clear();
  m_renderer = std::make_unique<NullRenderer>();
  m_animationInterval = 1.0 / 60.0;
  m_animating = true;
  m_totalFrames = 0;
  m_deltaTime = 0.f;
  m_frameSize = Size(kDefaultWidth, kDefaultHeight);
  m_requestedDesignSize = m_frameSize;
  m_policy = ResolutionPolicy::ExactFit;
  updateViewport();
}

void Director::end() { reset(); }

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
  // mainLoop uses the renderer unchecked, so null is turned into a NullRenderer.
  m_renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
  if (m_runningScene != nullptr) log(LogLevel::Warn, "Director", "runWithScene while a scene runs: replacing it");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr) {
    log(LogLevel::Error, "Director", "replaceScene: the scene is null");
    return;
  }
  // Retained before the drop: the pending scene may be this same one, held by nothing else.
  scene->retain();
  dropPendingScene();
  m_nextScene = scene;
  m_nextSceneEntered = false;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
  if (scene == nullptr) {
    log(LogLevel::Error, "Director", "replaceSceneWithFade: the scene is null");
    return;
  }
  TransitionFade* transition = TransitionFade::create(duration, scene, m_runningScene, color);
  if (transition == nullptr) {
    log(LogLevel::Error, "Director", "replaceSceneWithFade: the scene is already shown");
    return;
  }
  replaceScene(transition);
}

void Director::dropPendingScene() {
  if (m_nextScene == nullptr) return;
  Scene* dropped = m_nextScene;
  m_nextScene = nullptr;
  // A scene handed over by a finished transition is already running: it must leave properly.
  if (m_nextSceneEntered) exitAndCleanup(dropped);
  m_nextSceneEntered = false;
  dropped->release();
}

// Queues a scene that has already had onEnter; the flag keeps swapInScene from entering it a
// second time.
void Director::completeTransition(Scene* inScene) {
  inScene->retain();
  dropPendingScene();
  m_nextScene = inScene;
  m_nextSceneEntered = true;
}

void Director::applyPendingScene() {
  if (m_nextScene == nullptr) return;
  Scene* next = m_nextScene;
  const bool entered = m_nextSceneEntered;
  // Cleared first, since a hook run by the swap may queue another scene; that one waits for the
  // next frame.
  m_nextScene = nullptr;
  m_nextSceneEntered = false;
  swapInScene(next, entered);
  next->release();
}

void Director::swapInScene(Scene* next, bool alreadyEntered) {
  Scene* old = m_runningScene;
  next->retain();
  m_runningScene = next;
  EventDispatcher::markSceneGraphDirty();
  // Three cases: after a finished transition, old is that transition and gets only its last hooks;
  // before an ordinary scene, old leaves in full; before a transition, old is released without
  // exit hooks here, because the transition lets it go later.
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
  if (node == m_notificationNode) return;
  if (node != nullptr) node->retain();
  Node* old = m_notificationNode;
  m_notificationNode = node;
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
  // While stopped, nothing is updated, swapped or drawn, but autoreleased objects are still
  // released; a queued scene waits.
  if (!m_animating) {
    AutoreleasePool::mainPool().clear();
    return;
  }
  m_deltaTime = dt;
  m_scheduler->update(dt);
  // Comes after the update, so a scene queued by this frame's callbacks is drawn in the same
  // frame.
  applyPendingScene();
  m_renderer->beginFrame();
  visitRoot(m_runningScene);
  visitRoot(m_notificationNode);
  m_renderer->endFrame();
  ++m_totalFrames;
  // Comes last, so objects autoreleased during the frame keep their reference until drawing is
  // over.
  AutoreleasePool::mainPool().clear();
}

void Director::visitRoot(Node* root) {
  if (root == nullptr) return;
  // Code run from a visit (the engine-thread queue) may replace the root: it stays alive until its visit returns.
  root->retain();
  root->visit(m_renderer.get(), Mat4(), 0);
  root->release();
}

// ---- resolution ----

void Director::setFrameSize(float width, float height) {
  if (width <= 0.f || height <= 0.f) {
    log(LogLevel::Error, "Director", "setFrameSize: %.1f x %.1f is not a window size", width, height);
    return;
  }
  m_frameSize = Size(width, height);
  updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0.f || height <= 0.f) {
    log(LogLevel::Error, "Director", "setDesignResolutionSize: %.1f x %.1f is not a size", width, height);
    return;
  }
  m_requestedDesignSize = Size(width, height);
  m_policy = policy;
  updateViewport();
}

// Derives scale, design size and viewport from the frame and the requested size. For a 1280 x 720
// frame and a 960 x 640 design, ExactFit stretches by 1.333 and 1.125; ShowAll uses 1.125 for
// both, giving a 1080 x 720 viewport at x = 100; FixedHeight widens the design to about 1137.8;
// FixedWidth cuts its height to 540.
void Director::updateViewport() {
  const Size& frame = m_frameSize;
  const Size& wanted = m_requestedDesignSize;
  float sx = frame.width / wanted.width;
  float sy = frame.height / wanted.height;
  // The request itself stays untouched, so a later window resize starts from it again.
  m_designSize = wanted;
  switch (m_policy) {
    case ResolutionPolicy::ExactFit: break;
    case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FixedHeight:
      sx = sy;
      m_designSize.width = frame.width / sx;
      break;
    case ResolutionPolicy::FixedWidth:
      sy = sx;
      m_designSize.height = frame.height / sy;
      break;
  }
  m_scaleX = sx;
  m_scaleY = sy;
  const Size shown(m_designSize.width * sx, m_designSize.height * sy);
  m_viewport = Rect((frame.width - shown.width) * 0.5f, (frame.height - shown.height) * 0.5f, shown.width,
                    shown.height);
}

Size Director::getVisibleSize() const { return m_designSize; }

Vec2 Director::getVisibleOrigin() const { return Vec2::zero(); }

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
  // Window y grows downwards, design y upwards. With ShowAll, a 1280 x 720 frame and a 960 x 640
  // design, window point (640, 180) becomes (540 / 1.125, 540 / 1.125) = (480, 480); points on the
  // side bars fall outside the design area.
  const float fromBottom = m_frameSize.height - windowPoint.y;
  return Vec2((windowPoint.x - m_viewport.origin.x) / m_scaleX, (fromBottom - m_viewport.origin.y) / m_scaleY);
}

// ---- input ----

void Director::dispatchTouch(EventTouch::Phase phase, int id, const Vec2& windowLocation) {
  const Vec2 location = convertToGL(windowLocation);
  if (phase == EventTouch::Phase::Began) {
    // A repeated Began for a live id first cancels the old touch; overwriting its map entry would
    // leak it and leave listeners without an end.
    if (m_touches.count(id) != 0) dispatchTouch(EventTouch::Phase::Cancelled, id, windowLocation);
    Touch* touch = new Touch(id, location);
    m_touches[id] = touch;
    EventTouch event(phase, touch);
    m_eventDispatcher->dispatchEvent(&event);
    return;
  }
  const auto it = m_touches.find(id);
  if (it == m_touches.end()) return;
  Touch* touch = it->second;
  touch->moveTo(location);
  // Leaves the map before listeners run, so a touch begun with the same id during the dispatch is
  // a new one.
  if (phase != EventTouch::Phase::Moved) m_touches.erase(it);
  EventTouch event(phase, touch);
  m_eventDispatcher->dispatchEvent(&event);
  // Drops the reference the map held, kept until now because the event points at the touch.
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
  m_eventDispatcher->dispatchEvent(&event);
}

}  // namespace brio

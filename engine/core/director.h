// The process-wide frame driver: owns the main scheduler, action manager, event dispatcher and renderer, runs the
// scene, and maps window coordinates to the design resolution.
#pragma once

#include <map>
#include <memory>

#include "engine/core/key_code.h"
#include "engine/core/touch.h"
#include "engine/core/types.h"

namespace brio {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

// How the design resolution fills the window.
enum class ResolutionPolicy {
  ExactFit,     // stretch both axes to the window
  ShowAll,      // uniform scale that fits the whole design in the window, centred (letterbox)
  FixedHeight,  // uniform scale by height; the design width grows or shrinks to the window's aspect
  FixedWidth,   // uniform scale by width; the design height follows the window's aspect
};

// Engine thread only, except getInstance() and getScheduler() (the scheduler never changes), which any thread may
// call to reach Scheduler::postToEngineThread. Starts headless: a NullRenderer, animation running, frame and design
// size 960 x 640.
class Director {
 public:
  static Director* getInstance();
  // Ends the running scene and the notification node, clears schedules, actions, listeners, touches and the
  // autorelease pool, and restores the start state. For tests.
  static void resetForTests();

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
  // Takes ownership; nullptr restores a NullRenderer.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer* getRenderer() const { return renderer_.get(); }

  // Scene changes take effect in the next mainLoop(), after the scheduler ran. The director retains its scene.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color = Color3B::black());
  // The scene being shown (a transition while one runs), or nullptr.
  Scene* getRunningScene() const { return runningScene_; }

  // Retained; entered when set (the old one exits and is cleaned up); visited after the scene every frame with the
  // identity transform. nullptr clears it.
  void setNotificationNode(Node* node);
  Node* getNotificationNode() const { return notificationNode_; }

  // Seconds between frames the host should aim for. Default 1/60.
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  // While stopped, mainLoop() advances nothing (no scheduler, no drawing) and only drains the autorelease pool.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimationRunning() const { return animating_; }

  // Window size in pixels.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // The part of the design space that shows in the window, in points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // The design size after the policy adapted it.
  Size getWinSize() const { return designSize_; }
  // Points to pixels on each axis.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Window pixel (origin top-left, y down) to GL point of the design space (origin bottom-left, y up).
  Vec2 convertToGL(const Vec2& windowPoint) const;

  // Frames completed by mainLoop() while animating.
  unsigned long long getTotalFrames() const { return totalFrames_; }
  // dt of the frame being run (unscaled seconds).
  float getDeltaTime() const { return deltaTime_; }

  // One frame with a fixed dt: scheduler update (handed-over functions first, then updates by priority, then timers),
  // pending scene change, running scene visit, notification node visit, autorelease pool drain.
  void mainLoop(float dt);

  // Host input, in window pixels. A touch id is live from Began to Ended/Cancelled; Moved/Ended for an unknown id is
  // ignored, Began for a live id cancels the old touch first.
  void dispatchTouchBegan(int id, const Vec2& windowLocation);
  void dispatchTouchMoved(int id, const Vec2& windowLocation);
  void dispatchTouchEnded(int id, const Vec2& windowLocation);
  void dispatchTouchCancelled(int id, const Vec2& windowLocation);
  void dispatchKey(KeyCode key, bool pressed);

  // Ends the running scene and notification node and purges everything (process exit).
  void end();

 private:
  friend class TransitionFade;

  Director();
  void reset();
  void applyPendingScene();
  void swapInScene(Scene* scene, bool alreadyEntered);
  void dropPendingScene();
  void visitRoot(Node* root);
  void updateViewport();
  void dispatchTouch(EventTouch::Phase phase, int id, const Vec2& windowLocation);
  // Called by a finished transition: its in-scene (already entered) becomes the running scene at the next frame.
  void completeTransition(Scene* inScene);

  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;
  std::unique_ptr<Renderer> renderer_;

  Scene* runningScene_ = nullptr;
  Scene* nextScene_ = nullptr;        // retained until applied
  bool nextSceneEntered_ = false;     // the next scene was entered by a transition
  Node* notificationNode_ = nullptr;

  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  unsigned long long totalFrames_ = 0;
  float deltaTime_ = 0.f;

  Size frameSize_;
  Size designSize_;
  Size requestedDesignSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  Rect viewport_;  // pixels, origin bottom-left

  std::map<int, Touch*> touches_;  // live touches by id, retained
};

}  // namespace brio

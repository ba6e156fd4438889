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
  static Director& getInstance();
  // Ends the running scene and the notification node, clears schedules, actions, listeners, touches and the
  // autorelease pool, and restores the start state. For tests.
  static void resetForTests();

  Scheduler* getScheduler() const { return m_scheduler; }
  ActionManager* getActionManager() const { return m_actionManager; }
  EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
  // Takes ownership; nullptr restores a NullRenderer.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer* getRenderer() const { return m_renderer.get(); }

  // Scene changes take effect in the next mainLoop(), after the scheduler ran. The director retains its scene.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color = Color3B::black());
  // The scene being shown (a transition while one runs), or nullptr.
  Scene* getRunningScene() const { return m_runningScene; }

  // Retained; entered when set (the old one exits and is cleaned up); visited after the scene every frame with the
  // identity transform. nullptr clears it.
  void setNotificationNode(Node* node);
  Node* getNotificationNode() const { return m_notificationNode; }

  // Seconds between frames the host should aim for. Default 1/60.
  void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
  double getAnimationInterval() const { return m_animationInterval; }
  // While stopped, mainLoop() advances nothing (no scheduler, no drawing) and only drains the autorelease pool.
  void stopAnimation() { m_animating = false; }
  void startAnimation() { m_animating = true; }
  bool isAnimationRunning() const { return m_animating; }

  // Window size in pixels.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return m_frameSize; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return m_designSize; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  // The part of the design space that shows in the window, in points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // The design size after the policy adapted it.
  Size getWinSize() const { return m_designSize; }
  // Points to pixels on each axis.
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Window pixel (origin top-left, y down) to GL point of the design space (origin bottom-left, y up).
  Vec2 convertToGL(const Vec2& windowPoint) const;

  // Frames completed by mainLoop() while animating.
  unsigned long long getTotalFrames() const { return m_totalFrames; }
  // dt of the frame being run (unscaled seconds).
  float getDeltaTime() const { return m_deltaTime; }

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

  Scheduler* m_scheduler = nullptr;
  ActionManager* m_actionManager = nullptr;
  EventDispatcher* m_eventDispatcher = nullptr;
  std::unique_ptr<Renderer> m_renderer;

  Scene* m_runningScene = nullptr;
  Scene* m_nextScene = nullptr;     // retained until applied
  bool m_nextSceneEntered = false;  // the next scene was entered by a transition
  Node* m_notificationNode = nullptr;

  double m_animationInterval = 1.0 / 60.0;
  bool m_animating = true;
  unsigned long long m_totalFrames = 0;
  float m_deltaTime = 0.f;

  Size m_frameSize;
  Size m_designSize;
  Size m_requestedDesignSize;
  ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
  float m_scaleX = 1.f;
  float m_scaleY = 1.f;
  Rect m_viewport;  // pixels, origin bottom-left

  std::map<int, Touch*> m_touches;  // live touches by id, retained
};

}  // namespace brio

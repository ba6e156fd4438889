/*
 * Runs a scene change as a scene of its own, holding both scenes by retain and forwarding their
 * hooks and drawing by hand. Entering starts the incoming scene while the outgoing one is still
 * alive; update() counts time until finish() retires the outgoing scene and hands the incoming one
 * to the director. m_finished and m_outExited keep the exit hooks from running twice when the
 * transition is cut short.
 */
#include "engine/core/transition_fade.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace brio {

TransitionFade* TransitionFade::create(float duration, Scene* inScene, Scene* outScene, const Color3B& color) {
  auto* transition = new TransitionFade();
  if (!transition->initWithScenes(duration, inScene, outScene, color)) {
    // A failed init has retained neither scene, so the destructor releases nothing.
    delete transition;
    return nullptr;
  }
  return static_cast<TransitionFade*>(transition->autorelease());
}

TransitionFade::~TransitionFade() {
  if (m_inScene != nullptr) m_inScene->release();
  if (m_outScene != nullptr) m_outScene->release();
}

bool TransitionFade::initWithScenes(float duration, Scene* inScene, Scene* outScene, const Color3B& color) {
  if (inScene == nullptr || inScene == outScene || !Scene::init()) return false;
  m_duration = std::max(0.f, duration);
  m_color = color;
  m_inScene = inScene;
  m_inScene->retain();
  m_outScene = outScene;
  if (m_outScene != nullptr) m_outScene->retain();
  return true;
}

uint8_t TransitionFade::getOverlayOpacity() const {
  if (m_finished || m_duration <= 0.f) return 0;
  const float progress = std::min(1.f, m_elapsed / m_duration);
  // Rises to 1 at half time and falls back: 0.5 s into a 2 s fade, progress 0.25 gives level 0.5
  // and opacity 128.
  const float level = progress < 0.5f ? progress * 2.f : (1.f - progress) * 2.f;
  return static_cast<uint8_t>(level * 255.f + 0.5f);
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  if (m_outScene != nullptr) m_outScene->onExitTransitionDidStart();
  m_inScene->onEnter();
  scheduleUpdate();
}

void TransitionFade::update(float dt) {
  if (m_finished) return;
  m_elapsed += dt;
  // A zero duration finishes on the first update.
  if (m_elapsed >= m_duration) finish();
}

void TransitionFade::finish() {
  // Set before any hook runs, so that a later onExit() leaves the incoming scene running.
  m_finished = true;
  unscheduleUpdate();
  if (m_outScene != nullptr && !m_outExited) {
    m_outExited = true;
    m_outScene->onExit();
    m_outScene->cleanup();
  }
  Director::getInstance().completeTransition(m_inScene);
}

void TransitionFade::onExit() {
  Scene::onExit();
  if (m_finished) return;
  // Replaced before the end: both scenes leave with the transition.
  if (m_outScene != nullptr && !m_outExited) {
    m_outExited = true;
    m_outScene->onExit();
    m_outScene->cleanup();
  }
  m_inScene->onExitTransitionDidStart();
  m_inScene->onExit();
  m_finished = true;
}

void TransitionFade::cleanup() {
  Scene::cleanup();
  // A running incoming scene outlives the transition and must keep its scheduled work.
  if (m_inScene->isRunning()) return;
  m_inScene->cleanup();
}

void TransitionFade::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Without an outgoing scene, the incoming one is shown from the start, still under the overlay.
  const bool showOut = !m_finished && m_outScene != nullptr && !m_outExited && m_duration > 0.f &&
                       m_elapsed < m_duration * 0.5f;
  Scene* shown = showOut ? m_outScene : m_inScene;
  shown->visit(renderer, parentTransform, parentFlags);
  const uint8_t opacity = getOverlayOpacity();
  if (opacity == 0) return;
  const Director& director = Director::getInstance();
  renderer->drawSolidRect(parentTransform, Rect(director.getVisibleOrigin(), director.getVisibleSize()),
                          Color4F(m_color, opacity / 255.f));
}

}  // namespace brio

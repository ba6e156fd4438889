#include "engine/core/transition_fade.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace brio {

TransitionFade* TransitionFade::create(float duration, Scene* inScene, Scene* outScene, const Color3B& color) {
  auto* transition = new TransitionFade();
  if (!transition->initWithScenes(duration, inScene, outScene, color)) {
    delete transition;
    return nullptr;
  }
  return static_cast<TransitionFade*>(transition->autorelease());
}

TransitionFade::~TransitionFade() {
  if (inScene_ != nullptr) inScene_->release();
  if (outScene_ != nullptr) outScene_->release();
}

bool TransitionFade::initWithScenes(float duration, Scene* inScene, Scene* outScene, const Color3B& color) {
  if (inScene == nullptr || inScene == outScene || !Scene::init()) return false;
  duration_ = std::max(0.f, duration);
  color_ = color;
  inScene_ = inScene;
  inScene_->retain();
  outScene_ = outScene;
  if (outScene_ != nullptr) outScene_->retain();
  return true;
}

uint8_t TransitionFade::getOverlayOpacity() const {
  if (finished_ || duration_ <= 0.f) return 0;
  const float progress = std::min(1.f, elapsed_ / duration_);
  const float level = progress < 0.5f ? progress * 2.f : (1.f - progress) * 2.f;
  return static_cast<uint8_t>(level * 255.f + 0.5f);
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  if (outScene_ != nullptr) outScene_->onExitTransitionDidStart();
  inScene_->onEnter();
  scheduleUpdate();
}

void TransitionFade::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  if (elapsed_ >= duration_) finish();
}

void TransitionFade::finish() {
  finished_ = true;
  unscheduleUpdate();
  if (outScene_ != nullptr && !outExited_) {
    outExited_ = true;
    outScene_->onExit();
    outScene_->cleanup();
  }
  Director::getInstance()->completeTransition(inScene_);
}

void TransitionFade::onExit() {
  Scene::onExit();
  if (finished_) return;
  // Replaced before the end: both scenes leave with the transition.
  if (outScene_ != nullptr && !outExited_) {
    outExited_ = true;
    outScene_->onExit();
    outScene_->cleanup();
  }
  inScene_->onExitTransitionDidStart();
  inScene_->onExit();
  finished_ = true;
}

void TransitionFade::cleanup() {
  Scene::cleanup();
  if (inScene_->isRunning()) return;
  inScene_->cleanup();
}

void TransitionFade::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  const bool showOut = !finished_ && outScene_ != nullptr && !outExited_ && duration_ > 0.f && elapsed_ < duration_ * 0.5f;
  Scene* shown = showOut ? outScene_ : inScene_;
  shown->visit(renderer, parentTransform, parentFlags);
  const uint8_t opacity = getOverlayOpacity();
  if (opacity == 0) return;
  const Director* director = Director::getInstance();
  renderer->drawSolidRect(parentTransform, Rect(director->getVisibleOrigin(), director->getVisibleSize()),
                          Color4F(color_, opacity / 255.f));
}

}  // namespace brio

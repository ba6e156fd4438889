// Scene change through a solid colour: the old scene fades out to the colour, the new one fades in from it.
#pragma once

#include "engine/core/scene.h"

namespace brio {

// Hook order: old onExitTransitionDidStart, new onEnter, (fade), old onExit and cleanup, new
// onEnterTransitionDidFinish. The first half of the duration shows the old scene under a rising overlay, the second
// half the new scene under a falling one. Created by Director::replaceSceneWithFade.
class TransitionFade : public Scene {
 public:
  // duration in seconds (negative counts as 0). Retains both scenes; outScene may be nullptr.
  static TransitionFade* create(float duration, Scene* inScene, Scene* outScene, const Color3B& color);
  ~TransitionFade() override;
  bool initWithScenes(float duration, Scene* inScene, Scene* outScene, const Color3B& color);

  bool isTransition() const override { return true; }
  Scene* getInScene() const { return inScene_; }
  Scene* getOutScene() const { return outScene_; }
  // Overlay opacity in [0, 255] for the current progress.
  uint8_t getOverlayOpacity() const;
  bool isFinished() const { return finished_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  void finish();

  Scene* inScene_ = nullptr;
  Scene* outScene_ = nullptr;
  Color3B color_;
  float duration_ = 0.f;
  float elapsed_ = 0.f;
  bool finished_ = false;
  bool outExited_ = false;
};

}  // namespace brio

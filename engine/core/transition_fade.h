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
  Scene* getInScene() const { return m_inScene; }
  Scene* getOutScene() const { return m_outScene; }
  // Overlay opacity in [0, 255] for the current progress.
  uint8_t getOverlayOpacity() const;
  bool isFinished() const { return m_finished; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  void finish();

  Scene* m_inScene = nullptr;
  Scene* m_outScene = nullptr;
  Color3B m_color;
  float m_duration = 0.f;
  float m_elapsed = 0.f;
  bool m_finished = false;
  bool m_outExited = false;
};

}  // namespace brio

/*
 * Drives brio::Director's main loop from the calling thread, either for a fixed number of frames
 * or until a condition holds.
 */
#include "support/frames.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "support/wait_until.h"

namespace kri_test {

void pumpFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) brio::Director::getInstance().mainLoop(dt);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, float dt) {
  return waitUntil(
      [&done, dt] {
        // Returning here before pumping means a condition that already holds costs no frame.
        if (done()) return true;
        pumpFrames(1, dt);
        return false;
      },
      timeout);
}

brio::Scene* runNewScene() {
  brio::Scene* scene = brio::Scene::create();
  brio::Director::getInstance().runWithScene(scene);
  pumpFrames(1, 0.f);
  return scene;
}

}  // namespace kri_test

#include "support/frames.h"

#include <thread>

#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace kri_test {

void pumpFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) brio::Director::getInstance().mainLoop(dt);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, float dt) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pumpFrames(1, dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

brio::Scene* runNewScene() {
  brio::Scene* scene = brio::Scene::create();
  brio::Director::getInstance().runWithScene(scene);
  pumpFrames(1, 0.f);
  return scene;
}

}  // namespace kri_test

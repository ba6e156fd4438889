// Frame pumping: the test thread stands in for the engine thread and steps the director's frame loop.
#pragma once

#include <chrono>
#include <functional>

namespace brio {
class Scene;
}

namespace kri_test {

// One frame at the engine's usual 60 frames a second, in seconds.
constexpr float kFrameSeconds = 1.f / 60.f;

// Runs count frames of dt seconds each (brio::Director::mainLoop(dt)).
void pumpFrames(int count, float dt = kFrameSeconds);

// Runs frames of dt seconds, with a millisecond's pause after each, until done() holds or timeout has passed on
// the steady clock; true when done() held (checked before every frame). For work that other threads finish and
// post to the engine thread (HTTP replies, downloads): a frame count alone would not bound the wait.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5),
               float dt = kFrameSeconds);

// A new empty scene, run by the director and entered (one frame of 0 s). The director owns it.
brio::Scene* runNewScene();

}  // namespace kri_test

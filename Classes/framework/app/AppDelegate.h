// The program's application object: the GL surface it asks for, the launch (frame rate, HTTP time-outs, framework
// initialisation, design resolution, the loading scene) and the background and foreground switches, which tell the
// battle through battle event 5 and pause or resume the audio. All callbacks run on the engine thread.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/application.h"

namespace brio {
class Scene;
}

class AppDelegate : public brio::Application {
 public:
  // Window title of a host that opens a window for the program.
  static constexpr const char* kWindowTitle = "KRI";
  // Frame interval, seconds.
  static constexpr float kFrameInterval = 1.0f / 60.0f;
  // HTTP connect and read time-outs, seconds.
  static constexpr int kHttpTimeoutSeconds = 5;

  // What the launch and the background switches call in the game; the program's native entry hands them over, so
  // the framework does not depend on the game's code. A missing function is skipped.
  struct GameEntry {
    std::function<void()> refreshResolution;                     // design resolution and screen size
    std::function<brio::Scene*()> createFirstScene;              // the loading scene, autoreleased
    std::function<void(int8_t type, int8_t occur)> battleEvent;  // battle event bus, no payload
  };

  explicit AppDelegate(GameEntry game);
  // Ends the audio engine.
  ~AppDelegate() override;

  // Red, green, blue and alpha 8 bits each, depth 24, stencil 8.
  brio::GLContextAttrs glContextAttrs() const override;
  // Once per process: the launch sequence; true.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop, sends battle event 5 / occurrence 1, stops the sound effects and pauses the music.
  void applicationDidEnterBackground() override;
  // Starts the frame loop, sends battle event 5 / occurrence 2, resumes the music (stopped effects stay stopped).
  void applicationWillEnterForeground() override;

  // Battle event of the background and foreground switches, and its two occurrences.
  static constexpr int8_t kBattleEventEnterBackgroundOrForeground = 5;
  static constexpr int8_t kOccurEnterBackground = 1;
  static constexpr int8_t kOccurEnterForeground = 2;

 private:
  GameEntry m_game;
};

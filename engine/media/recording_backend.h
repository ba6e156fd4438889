// A backend that plays nothing and records every call, for tests of code that makes sound.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/media/audio_backend.h"

namespace brio {

// Threads: the AudioEngine calls it under its own lock; a test may read it from any thread. m_mutex guards every
// member below it.
class RecordingBackend : public AudioBackend {
 public:
  // One call as it reached the backend: op is the method name ("playEffect", "stopMusic", ...).
  struct Call {
    std::string op;
    std::string path;   // full path, or "" when the call has none
    int id = 0;         // effect id, or 0
    bool flag = false;  // loop for plays, release for stopMusic
    EffectParams params;
    float volume = 0.f;  // for set*Volume
  };
  // A started effect that has not been stopped.
  struct Effect {
    std::string path;
    EffectParams params;
    bool paused = false;
  };

  bool preloadMusic(const std::string& path) override;
  bool playMusic(const std::string& path, bool loop) override;
  void stopMusic(bool release) override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;

  bool preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  bool playEffect(int id, const std::string& path, const EffectParams& params) override;
  void pauseEffect(int id) override;
  void resumeEffect(int id) override;
  void stopEffect(int id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  void end() override;

  // --- For tests ----------------------------------------------------------------------------------------------
  std::vector<Call> calls() const;
  // Calls with that op, in order.
  std::vector<Call> callsOf(const std::string& op) const;
  void clearCalls();
  // The music last played ("" after stopMusic with release or end), whether it loops and whether it is paused.
  std::string musicPath() const;
  bool musicLoops() const;
  bool isMusicPaused() const;
  float musicVolume() const;
  float effectsVolume() const;
  // Effects started and not yet stopped (paused ones included), by id.
  std::map<int, Effect> activeEffects() const;
  std::set<std::string> preloadedEffects() const;
  // Makes the effect end as if it had played to its end.
  void finishEffect(int id);
  // While set, every play and preload answers false (as a missing decoder or device would).
  void setFailPlays(bool fail);

 private:
  void record(const char* op, const std::string& path = "", int id = 0, bool flag = false, float volume = 0.f);

  mutable std::mutex m_mutex;
  std::vector<Call> m_calls;
  std::string m_musicPath;
  bool m_musicLoops = false;
  bool m_musicPlaying = false;
  bool m_musicPaused = false;
  float m_musicVolume = 1.f;
  float m_effectsVolume = 1.f;
  std::map<int, Effect> m_effects;
  std::set<std::string> m_preloadedEffects;
  bool m_failPlays = false;
};

}  // namespace brio

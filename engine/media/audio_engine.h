// The simple audio engine: one music track and any number of sound effects, by file name.
// File names are resolved through FileUtils' search paths. Runs without a sound card: the SDL backend falls back to
// a silent output.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/media/audio_backend.h"

namespace brio {

// Threads: every member may be called from any thread; m_mutex guards all state and every backend call.
class AudioEngine {
 public:
  // The process-wide instance; its SDL backend is created on first use.
  static AudioEngine& getInstance();

  // Replaces the backend (tests install a RecordingBackend and keep their pointer to inspect it); the old one is
  // ended and released. Null goes back to a new SDL backend. The current volumes are passed to the new backend.
  void setBackend(std::shared_ptr<AudioBackend> backend);

  // --- Music ------------------------------------------------------------------------------------------------
  void preloadMusic(const std::string& file);
  // Replaces the current music. A missing file is logged and plays nothing.
  void playMusic(const std::string& file, bool loop = false);
  // Stops the music; releaseData also frees the loaded file.
  void stopMusic(bool releaseData = false);
  void pauseMusic();
  void resumeMusic();
  bool isMusicPlaying() const;
  float getMusicVolume() const;
  // Clamped to 0.0 .. 1.0.
  void setMusicVolume(float volume);

  // --- Effects ----------------------------------------------------------------------------------------------
  // Starts an effect; answers its id (> 0) for pause/resume/stop, or -1 when it could not be played (missing
  // file, no output). pitch, pan and gain as in EffectParams (clamped to their ranges).
  int playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f, float gain = 1.f);
  // Ids of effects that ended, or -1, are ignored.
  void pauseEffect(int id);
  void resumeEffect(int id);
  void stopEffect(int id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);
  float getEffectsVolume() const;
  // Clamped to 0.0 .. 1.0; applies to playing effects too.
  void setEffectsVolume(float volume);

  // Stops all sound and frees every loaded file (application shutdown). Later calls start the output again.
  void end();

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

 private:
  AudioEngine();
  ~AudioEngine();
  AudioBackend& backendLocked() const;
  std::string resolve(const std::string& file, const char* what) const;

  mutable std::mutex m_mutex;
  // All guarded by m_mutex.
  mutable std::shared_ptr<AudioBackend> m_backend;  // created on first use
  float m_musicVolume = 1.f;
  float m_effectsVolume = 1.f;
  int m_lastEffectId = 0;
};

}  // namespace brio

// What the audio engine asks of a sound output: the SDL_mixer device in the game, a recorder in tests.
#pragma once

#include <string>

namespace brio {

// How one effect is played. pitch 0.5 .. 2.0, 1.0 the recorded speed; pan -1.0 (left) .. 1.0 (right); gain 0.0 .. 1.0
// multiplies the effects volume.
struct EffectParams {
  bool loop = false;
  float pitch = 1.f;
  float pan = 0.f;
  float gain = 1.f;
};

// Called only by AudioEngine, under its lock (one call at a time). Paths are full paths of existing files;
// volumes are 0.0 .. 1.0. Effect ids are chosen by the engine, unique for the life of the process.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads the music file so that a later play starts without delay; false when it cannot be loaded.
  virtual bool preloadMusic(const std::string& path) = 0;
  // Replaces the current music; false when it cannot be played.
  virtual bool playMusic(const std::string& path, bool loop) = 0;
  // Stops the music; release true also frees the loaded file.
  virtual void stopMusic(bool release) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // Playing and not paused.
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;

  virtual bool preloadEffect(const std::string& path) = 0;
  // Stops every playing instance of the file and frees it.
  virtual void unloadEffect(const std::string& path) = 0;
  // Starts the effect under id; false when it cannot be played (then the id is never used again).
  virtual bool playEffect(int id, const std::string& path, const EffectParams& params) = 0;
  // Unknown or finished ids are ignored.
  virtual void pauseEffect(int id) = 0;
  virtual void resumeEffect(int id) = 0;
  virtual void stopEffect(int id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  // Applies to playing and later effects (each at volume x its gain).
  virtual void setEffectsVolume(float volume) = 0;

  // Stops everything and frees every loaded sound; the backend may be used again afterwards.
  virtual void end() = 0;
};

}  // namespace brio

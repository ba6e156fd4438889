// Sound output through SDL_mixer. Opens the default audio device; when that fails, the silent "dummy" driver
// (logged once); when even that fails, plays nothing (every play answers false).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
struct SDL_RWops;

namespace brio {

// Not thread-safe by itself: AudioEngine serialises every call. SDL_mixer's own audio thread touches none of
// these members.
class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend();
  ~SdlMixerBackend() override;

  // True once a device (real or dummy) is open; false while silent.
  bool isOpen() const { return m_open; }
  // Name of the SDL audio driver in use ("alsa", "pulseaudio", "dummy"...); "" while silent.
  std::string driverName() const;
  // The effect started under id is still sounding (paused counts); false once it ended or was stopped.
  bool isEffectActive(int id) const { return channelOf(id) >= 0; }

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

 private:
  bool ensureOpen();
  bool openDevice();
  void closeDevice();
  Mix_Chunk* loadChunk(const std::string& path);
  Mix_Music* loadMusic(const std::string& path);
  void freeMusic();
  // The mixer channel now playing effect id, or -1 when it ended (its channel may have been reused).
  int channelOf(int id) const;
  void applyChannelVolume(int channel, float gain);

  bool m_open = false;
  bool m_triedOpen = false;  // set after the first attempt, so a silent machine does not retry on every call
  std::unordered_map<std::string, Mix_Chunk*> m_chunks;
  Mix_Music* m_music = nullptr;
  SDL_RWops* m_musicSource = nullptr;  // the file m_music streams from; closed after it
  std::string m_musicPath;
  float m_musicVolume = 1.f;
  float m_effectsVolume = 1.f;
  // Per mixer channel: the effect id last started on it and its gain.
  struct ChannelUse {
    int id = 0;
    float gain = 1.f;
    Mix_Chunk* chunk = nullptr;
  };
  std::vector<ChannelUse> m_channels;
};

}  // namespace brio

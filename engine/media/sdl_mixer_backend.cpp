/*
 * Plays one streamed music track and up to 32 effects at a time. The device is opened by the first
 * load, through ensureOpen(); until then the volume setters only store their values and the other
 * controls do nothing. Decoded effects stay cached by path until they are unloaded or the device
 * closes. m_channels links engine ids to mixer channels, but an entry outlives its sound, so
 * channelOf() also asks the mixer whether the channel is still playing. closeDevice() resets the
 * open state, so a later load opens the device again.
 */
#include "engine/media/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"

namespace brio {

namespace {

const char* const kTag = "Audio";
constexpr int kChannels = 32;

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// Opens the mixer on whatever driver SDL picks; false (and the subsystem shut again) on failure.
bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // Balances the successful init above. SDL chooses its driver when audio is initialised, so a
  // retry with another driver hint needs the subsystem shut first.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void logOnce(std::atomic<bool>& logged, const char* message, const char* detail) {
  // exchange() returns the earlier value, so only the first caller logs, even when two threads
  // arrive together.
  if (!logged.exchange(true)) log(LogLevel::Warn, kTag, "%s: %s", message, detail);
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::~SdlMixerBackend() { closeDevice(); }

std::string SdlMixerBackend::driverName() const {
  const char* name = m_open ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

bool SdlMixerBackend::ensureOpen() {
  if (!m_triedOpen) {
    m_triedOpen = true;
    m_open = openDevice();
  }
  return m_open;
}

bool SdlMixerBackend::openDevice() {
  // Static, so each message appears once per process and not once per backend or reopening.
  static std::atomic<bool> loggedFallback{false};
  static std::atomic<bool> loggedSilent{false};
  if (!tryOpen()) {
    logOnce(loggedFallback, "no audio device, using the silent driver", SDL_GetError());
    // Override: a normal hint would lose to an SDL_AUDIODRIVER environment variable naming the failed driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!tryOpen()) {
      logOnce(loggedSilent, "audio disabled", SDL_GetError());
      return false;
    }
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  // One entry per mixer channel, so a channel number can be used directly as an index.
  m_channels.assign(kChannels, ChannelUse{});
  // A volume set while the device was closed was only stored, so it is applied now. The effects
  // volume needs no such step because playEffect() sets it for each channel it starts.
  Mix_VolumeMusic(mixerVolume(m_musicVolume));
  return true;
}

void SdlMixerBackend::closeDevice() {
  if (m_open) {
    // Channels are halted before their chunks are freed, and music and chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  m_chunks.clear();
  m_channels.clear();
  m_open = false;
  // Cleared even when no device had opened, so end() also lets a silent backend try again on the
  // next load.
  m_triedOpen = false;
}

// --- Music ------------------------------------------------------------------------------------------------

Mix_Music* SdlMixerBackend::loadMusic(const std::string& path) {
  if (!ensureOpen()) return nullptr;
  // The same path reuses the loaded track, so a preload followed by a play reads the file once.
  if (m_music && m_musicPath == path) return m_music;
  // Music streams from its source, kept open until the music is freed. The source stays ours (freesrc 0):
  // SDL_mixer 2.6 loses it when a file fails to load.
  SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Music* music = source ? Mix_LoadMUS_RW(source, 0) : nullptr;
  if (music == nullptr) {
    log(LogLevel::Warn, kTag, "cannot load music %s: %s", path.c_str(), Mix_GetError());
    if (source) SDL_RWclose(source);
    return nullptr;
  }
  // The old track goes only after the new one has loaded; a failed load therefore leaves the
  // current music playing.
  freeMusic();
  m_music = music;
  m_musicSource = source;
  m_musicPath = path;
  return m_music;
}

void SdlMixerBackend::freeMusic() {
  if (m_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
  }
  if (m_musicSource) SDL_RWclose(m_musicSource);
  m_music = nullptr;
  m_musicSource = nullptr;
  m_musicPath.clear();
}

bool SdlMixerBackend::preloadMusic(const std::string& path) { return loadMusic(path) != nullptr; }

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
  Mix_Music* music = loadMusic(path);
  // Mix_PlayMusic takes the number of plays, so 1 means once; Mix_PlayChannel below takes the
  // number of repeats, where 0 means once. In both, -1 loops without end.
  return music != nullptr && Mix_PlayMusic(music, loop ? -1 : 1) == 0;
}

void SdlMixerBackend::stopMusic(bool release) {
  if (!m_open) return;
  Mix_HaltMusic();
  if (release) freeMusic();
}

void SdlMixerBackend::pauseMusic() {
  if (m_open) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
  if (m_open) Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const { return m_open && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerBackend::setMusicVolume(float volume) {
  m_musicVolume = std::clamp(volume, 0.f, 1.f);
  if (m_open) Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

// --- Effects ----------------------------------------------------------------------------------------------

Mix_Chunk* SdlMixerBackend::loadChunk(const std::string& path) {
  if (!ensureOpen()) return nullptr;
  const auto found = m_chunks.find(path);
  if (found != m_chunks.end()) return found->second;
  // Effects decode whole into memory, so the source closes at once (kept ours for the reason given for music).
  SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
  if (source) SDL_RWclose(source);
  if (chunk == nullptr) {
    log(LogLevel::Warn, kTag, "cannot load effect %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  m_chunks.emplace(path, chunk);
  return chunk;
}

bool SdlMixerBackend::preloadEffect(const std::string& path) { return loadChunk(path) != nullptr; }

void SdlMixerBackend::unloadEffect(const std::string& path) {
  const auto found = m_chunks.find(path);
  if (found == m_chunks.end()) return;
  for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel) {
    // A chunk must not be freed while a channel plays it. Our own entry is cleared as well, so no
    // stale pointer stays behind to match a later chunk at the same address.
    if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    if (m_channels[channel].chunk == found->second) m_channels[channel] = ChannelUse{};
  }
  Mix_FreeChunk(found->second);
  m_chunks.erase(found);
}

bool SdlMixerBackend::playEffect(int id, const std::string& path, const EffectParams& params) {
  Mix_Chunk* chunk = loadChunk(path);
  if (chunk == nullptr) return false;
  // SDL_mixer cannot change pitch; the effect plays at its recorded speed.
  const int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(m_channels.size())) {
    if (channel >= 0) Mix_HaltChannel(channel);
    log(LogLevel::Warn, kTag, "no free channel for %s", path.c_str());
    return false;
  }
  // Overwrites the entry of the effect that used this channel before, after which that older id is
  // no longer found.
  m_channels[channel] = ChannelUse{id, params.gain, chunk};
  // Channel volume persists in the mixer from one sound to the next, so it is set on each play.
  applyChannelVolume(channel, params.gain);
  const float pan = std::clamp(params.pan, -1.f, 1.f);
  // Panning only lowers the far side: 0.5 gives left 127 and right 255, -1 gives left 255 and
  // right 0, and 0 leaves both at 255.
  const auto left = static_cast<Uint8>(255.f * (pan > 0.f ? 1.f - pan : 1.f));
  const auto right = static_cast<Uint8>(255.f * (pan < 0.f ? 1.f + pan : 1.f));
  Mix_SetPanning(channel, left, right);
  return true;
}

int SdlMixerBackend::channelOf(int id) const {
  if (!m_open || id <= 0) return -1;
  for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel) {
    // If effect 5 ended on channel 2, the entry still says 5 but Mix_Playing() is zero, so the
    // answer is -1. A paused channel still counts as playing.
    if (m_channels[channel].id == id) return Mix_Playing(channel) ? channel : -1;
  }
  return -1;
}

void SdlMixerBackend::applyChannelVolume(int channel, float gain) {
  // The product is clamped, not the gain: volume 0.5 with gain 1.5 gives 0.75, or 96 of 128, while
  // gain 4 stops at full volume.
  Mix_Volume(channel, mixerVolume(m_effectsVolume * gain));
}

void SdlMixerBackend::pauseEffect(int id) {
  const int channel = channelOf(id);
  if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerBackend::resumeEffect(int id) {
  const int channel = channelOf(id);
  if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerBackend::stopEffect(int id) {
  const int channel = channelOf(id);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerBackend::pauseAllEffects() {
  // Channel -1 means all effect channels; music is not a channel and plays on.
  if (m_open) Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects() {
  if (m_open) Mix_Resume(-1);
}

void SdlMixerBackend::stopAllEffects() {
  if (m_open) Mix_HaltChannel(-1);
}

void SdlMixerBackend::setEffectsVolume(float volume) {
  m_effectsVolume = std::clamp(volume, 0.f, 1.f);
  if (!m_open) return;
  for (int channel = 0; channel < static_cast<int>(m_channels.size()); ++channel) {
    // Starts from the stored gain, so repeated volume changes do not build on each other.
    applyChannelVolume(channel, m_channels[channel].gain);
  }
}

void SdlMixerBackend::end() { closeDevice(); }

}  // namespace brio

/*
 * Plays music and effects through a replaceable AudioBackend, adding file lookup, range limits and
 * locking. Calls that start or preload a sound resolve the file name first, then take m_mutex and
 * pass the full path on. The backend is created on first need by backendLocked, while the two
 * volumes are kept here, so each new backend starts with them. Effects are addressed by ids that
 * playEffect hands out.
 */
#include "engine/media/audio_engine.h"

#include <algorithm>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/media/sdl_mixer_backend.h"

namespace brio {

namespace {

const char* const kTag = "Audio";

float unit(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

AudioEngine& AudioEngine::getInstance() {
  // Built on the first call; C++ makes this initialization happen once even when several threads
  // arrive together.
  static AudioEngine instance;
  return instance;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() {
  if (m_backend) m_backend->end();
}

// The caller must hold m_mutex, which is not taken here. Even a query such as isMusicPlaying can
// create the SDL_mixer backend, so a test must call setBackend before anything else that reaches
// this.
AudioBackend& AudioEngine::backendLocked() const {
  if (!m_backend) {
    m_backend = std::make_shared<SdlMixerBackend>();
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
  }
  return *m_backend;
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The old backend is stopped and its sounds freed before it is let go. A null backend is
  // allowed: the next call that needs one creates the default.
  if (m_backend) m_backend->end();
  m_backend = std::move(backend);
  if (m_backend) {
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
  }
}

// Uses no engine state and is called before m_mutex is taken, so other audio calls do not wait for
// the file lookup. An empty result means not found, and the callers then leave without touching
// the backend.
std::string AudioEngine::resolve(const std::string& file, const char* what) const {
  std::string full = FileUtils::getInstance().fullPathForFilename(file);
  if (full.empty() || !FileUtils::getInstance().isFileExist(full)) {
    log(LogLevel::Warn, kTag, "%s file not found: %s", what, file.c_str());
    return std::string();
  }
  return full;
}

// --- Music ------------------------------------------------------------------------------------------------

void AudioEngine::preloadMusic(const std::string& file) {
  const std::string path = resolve(file, "music");
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().preloadMusic(path);
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
  const std::string path = resolve(file, "music");
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().playMusic(path, loop);
}

void AudioEngine::stopMusic(bool releaseData) {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().stopMusic(releaseData);
}

void AudioEngine::pauseMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().pauseMusic();
}

void AudioEngine::resumeMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().resumeMusic();
}

bool AudioEngine::isMusicPlaying() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return backendLocked().isMusicPlaying();
}

float AudioEngine::getMusicVolume() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicVolume;
}

void AudioEngine::setMusicVolume(float volume) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The limited value is stored, so getMusicVolume answers 1.0 after a call with 1.5.
  m_musicVolume = unit(volume);
  backendLocked().setMusicVolume(m_musicVolume);
}

// --- Effects ----------------------------------------------------------------------------------------------

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const std::string path = resolve(file, "effect");
  if (path.empty()) return -1;
  EffectParams params;
  params.loop = loop;
  // Out-of-range values are limited, not refused: pitch 3.0 plays as 2.0, pan -2.0 as -1.0.
  params.pitch = std::clamp(pitch, 0.5f, 2.f);
  params.pan = std::clamp(pan, -1.f, 1.f);
  params.gain = unit(gain);
  std::lock_guard<std::mutex> lock(m_mutex);
  // The id is used up even when the backend refuses the effect, so the next effect gets a new one.
  // The increment needs the lock to keep ids unique between threads.
  const int id = ++m_lastEffectId;
  return backendLocked().playEffect(id, path, params) ? id : -1;
}

void AudioEngine::pauseEffect(int id) {
  // Lets callers pass on the -1 of a failed playEffect unchecked; it returns before the lock and
  // creates no backend. The resume and stop calls do the same.
  if (id <= 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().pauseEffect(id);
}

void AudioEngine::resumeEffect(int id) {
  if (id <= 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().resumeEffect(id);
}

void AudioEngine::stopEffect(int id) {
  if (id <= 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
  const std::string path = resolve(file, "effect");
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& file) {
  // Does not go through resolve: a missing file gives no warning, and its existence is not tested
  // before the backend is asked to free it.
  const std::string path = FileUtils::getInstance().fullPathForFilename(file);
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  backendLocked().unloadEffect(path);
}

float AudioEngine::getEffectsVolume() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_effectsVolume = unit(volume);
  backendLocked().setEffectsVolume(m_effectsVolume);
}

void AudioEngine::end() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Tests m_backend directly, as backendLocked would create a backend just to end it. The backend
  // object, the volumes and the id counter are kept, so later calls continue with the same backend
  // and new ids.
  if (m_backend) m_backend->end();
}

}  // namespace brio

/*
 * Keeps a log of calls and a small model of what would be sounding, without touching a device. The
 * playback commands each take m_mutex, append a Call through record() and only then change the
 * model, so a play that is made to fail still shows in the log. Queries, finishEffect() and
 * setFailPlays() leave no entry. The readers return copies made under the lock, so a test can
 * examine a result while other threads go on calling.
 */
#include "engine/media/recording_backend.h"

namespace brio {

// Takes no lock itself: the caller already holds m_mutex, and a std::mutex must not be locked
// twice by one thread. The Call's params stay at their defaults here.
void RecordingBackend::record(const char* op, const std::string& path, int id, bool flag, float volume) {
  Call call;
  call.op = op;
  call.path = path;
  call.id = id;
  call.flag = flag;
  call.volume = volume;
  m_calls.push_back(std::move(call));
}

bool RecordingBackend::preloadMusic(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("preloadMusic", path);
  // Preloaded music leaves no trace but the log entry, unlike preloaded effects, which are kept in
  // a set.
  return !m_failPlays;
}

bool RecordingBackend::playMusic(const std::string& path, bool loop) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("playMusic", path, 0, loop);
  // A failed play leaves the model as it was: if "a" is playing and "b" fails, musicPath() still
  // answers "a" and isMusicPlaying() stays true.
  if (m_failPlays) return false;
  m_musicPath = path;
  m_musicLoops = loop;
  m_musicPlaying = true;
  m_musicPaused = false;
  return true;
}

void RecordingBackend::stopMusic(bool release) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("stopMusic", "", 0, release);
  m_musicPlaying = false;
  m_musicPaused = false;
  // Without release the path stays, so a test can still ask what was played last. m_musicLoops is
  // kept in both cases.
  if (release) m_musicPath.clear();
}

void RecordingBackend::pauseMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("pauseMusic");
  // Pausing with nothing playing is logged but sets no flag, so isMusicPaused() is true only for
  // music that was started.
  if (m_musicPlaying) m_musicPaused = true;
}

void RecordingBackend::resumeMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("resumeMusic");
  m_musicPaused = false;
}

bool RecordingBackend::isMusicPlaying() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicPlaying && !m_musicPaused;
}

void RecordingBackend::setMusicVolume(float volume) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("setMusicVolume", "", 0, false, volume);
  m_musicVolume = volume;
}

bool RecordingBackend::preloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("preloadEffect", path);
  if (m_failPlays) return false;
  m_preloadedEffects.insert(path);
  return true;
}

void RecordingBackend::unloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("unloadEffect", path);
  m_preloadedEffects.erase(path);
  // erase() returns the entry after the removed one, which keeps the walk valid. With effects 1
  // and 3 on the unloaded path and 2 on another, only 2 remains, just as unloading cuts off
  // playing effects in the SDL backend.
  for (auto it = m_effects.begin(); it != m_effects.end();) {
    it = it->second.path == path ? m_effects.erase(it) : std::next(it);
  }
}

bool RecordingBackend::playEffect(int id, const std::string& path, const EffectParams& params) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("playEffect", path, id, params.loop);
  // record() has no argument for the parameters, so they are added to the entry it just appended.
  // The lock is still held, so back() is that entry.
  m_calls.back().params = params;
  if (m_failPlays) return false;
  // An id that is already present is overwritten and starts unpaused.
  m_effects[id] = Effect{path, params, false};
  return true;
}

void RecordingBackend::pauseEffect(int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("pauseEffect", "", id);
  const auto found = m_effects.find(id);
  if (found != m_effects.end()) found->second.paused = true;
}

void RecordingBackend::resumeEffect(int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("resumeEffect", "", id);
  const auto found = m_effects.find(id);
  if (found != m_effects.end()) found->second.paused = false;
}

void RecordingBackend::stopEffect(int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("stopEffect", "", id);
  m_effects.erase(id);
}

void RecordingBackend::pauseAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("pauseAllEffects");
  for (auto& entry : m_effects) entry.second.paused = true;
}

void RecordingBackend::resumeAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("resumeAllEffects");
  for (auto& entry : m_effects) entry.second.paused = false;
}

void RecordingBackend::stopAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("stopAllEffects");
  m_effects.clear();
}

void RecordingBackend::setEffectsVolume(float volume) {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("setEffectsVolume", "", 0, false, volume);
  m_effectsVolume = volume;
}

// Volumes, the fail switch and the call log outlive this, so a test can still check what happened
// before the shutdown.
void RecordingBackend::end() {
  std::lock_guard<std::mutex> lock(m_mutex);
  record("end");
  m_musicPath.clear();
  m_musicPlaying = false;
  m_musicPaused = false;
  m_effects.clear();
  m_preloadedEffects.clear();
}

std::vector<RecordingBackend::Call> RecordingBackend::calls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

std::vector<RecordingBackend::Call> RecordingBackend::callsOf(const std::string& op) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Call> matching;
  for (const Call& call : m_calls) {
    if (call.op == op) matching.push_back(call);
  }
  return matching;
}

void RecordingBackend::clearCalls() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.clear();
}

std::string RecordingBackend::musicPath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicPath;
}

bool RecordingBackend::musicLoops() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicLoops;
}

bool RecordingBackend::isMusicPaused() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicPaused;
}

float RecordingBackend::musicVolume() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicVolume;
}

float RecordingBackend::effectsVolume() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_effectsVolume;
}

std::map<int, RecordingBackend::Effect> RecordingBackend::activeEffects() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_effects;
}

std::set<std::string> RecordingBackend::preloadedEffects() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_preloadedEffects;
}

// Not recorded, because it stands for the sound running out and not for a request from the engine.
// An unknown id changes nothing.
void RecordingBackend::finishEffect(int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_effects.erase(id);
}

// Affects later plays and preloads only; music and effects already in the model carry on.
void RecordingBackend::setFailPlays(bool fail) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failPlays = fail;
}

}  // namespace brio

/*
 * Plays the game's sounds from a table of named entries. Music and effects on the engine track go
 * to the engine's audio, while effects on the other tracks go to the Java track player, each on a
 * short detached thread so that the caller does not wait for it. A track effect needs a sound id
 * from preloading before it can play. Calls into the track player share one lock, and a per-frame
 * history drops repeated plays of limited effects. Music fades are tagged actions on a node that
 * drive the music volume, one at a time.
 */
#include "framework/audio/VerinAudio.h"

#include <condition_variable>
#include <system_error>
#include <thread>

#include <rapidjson/document.h>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/media/audio_engine.h"
#include "framework/platform/TrackMediaPlayer.h"
#include "framework/resources/ResourcesConfig.h"
#include "framework/resources/ResourcesLoader.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

VerinAudio* s_instance = nullptr;

// A play that may be missed sleeps 4 ms after each failed try, so it gives up after about 12 ms.
constexpr int kTrackLockTries = 3;
constexpr std::chrono::milliseconds kTrackLockRetryWait(4);

brio::AudioEngine& engine() { return brio::AudioEngine::getInstance(); }

// Audio items of a resource loader preload through this service (made on first use), from program start on.
[[maybe_unused]] const bool kLoaderPreloadsAudio = [] {
  ResourcesLoader::setAudioPreloader([](VerinAudioInfo& entry) { VerinAudio::getInstance()->preloadAudio(entry); });
  return true;
}();

}  // namespace

// Held through a shared pointer by the service and by each play thread, so a detached thread that
// is still running when the service is deleted keeps its locks and counter alive.
struct VerinAudio::TrackState {
  // The audio lock: serialises every call into the Java track player.
  std::mutex audioMutex;
  // Count of track threads still running, guarded by countMutex.
  mutable std::mutex countMutex;
  mutable std::condition_variable allEnded;
  int running = 0;

  void begin() {
    std::lock_guard<std::mutex> lock(countMutex);
    ++running;
  }
  void end() {
    std::lock_guard<std::mutex> lock(countMutex);
    // Notifies with the lock held, when the count falls to zero, which is the condition
    // waitForTrackPlays sleeps on.
    if (--running == 0) allEnded.notify_all();
  }
};

VerinAudio* VerinAudio::getInstance() {
  // The pointer is tested without a lock, so first use belongs on one thread. A call after
  // destroyInstance makes a new service.
  if (s_instance == nullptr) s_instance = new VerinAudio();
  return s_instance;
}

void VerinAudio::destroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

VerinAudio::VerinAudio() : trackState(std::make_shared<TrackState>()) {
  // The history must empty every frame, also while no battle clears it.
  brio::Director::getInstance().getScheduler()->scheduleUpdateFunction(this, &VerinAudio::clearHistoryEachFrame,
                                                                       brio::Scheduler::kPrioritySystem + 1, false);
}

VerinAudio::~VerinAudio() {
  // Both the fade's callback and the scheduler entry hold this object's plain pointer, so both are
  // removed before it goes away.
  stopFadeMusic();
  brio::Director::getInstance().getScheduler()->unscheduleUpdate(this);
}

void VerinAudio::clearHistoryEachFrame(void* self, float) {
  static_cast<VerinAudio*>(self)->clearOneFramePlayHistroy();
}

void VerinAudio::endAudioEngine() { engine().end(); }

// --- Table -----------------------------------------------------------------------------------------------------

VerinAudioInfo VerinAudio::readEntry(const std::string& name, const VerinValueMap& row) {
  VerinAudioInfo entry;
  entry.name = name;
  const std::string res = row["res"].asString();
  // A "-" leaves the path empty, which playing and preloading treat as no sound; "click" becomes
  // "audio/click.mp3".
  if (res != "-") entry.path = "audio/" + res + ".mp3";
  entry.type = row["type"].asInt();
  entry.track = row["track"].asInt();
  entry.loop = row["loop"].asBool();
  entry.limitKey = VerinAudioInfo::limitKeyOf(row["limitFlag"].asInt());
  entry.allowMiss = row["allowMiss"].asBool();
  return entry;
}

void VerinAudio::reloadAudioInfos() {
  // Clearing comes before the read, so a table that cannot be read leaves no entries, and every
  // name then plays nothing.
  entries.clear();
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(kTablePath, doc, false, true, true) || !doc.IsObject()) {
    return;
  }
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    std::string name(it->name.GetString(), it->name.GetStringLength());
    // The first of repeated names wins; the test comes first so that a duplicate row is not even
    // converted.
    if (entries.count(name) != 0) continue;
    VerinAudioInfo entry = readEntry(name, VerinValueMap(it->value));
    entries.emplace(std::move(name), std::move(entry));
  }
}

// --- Playing ---------------------------------------------------------------------------------------------------

int VerinAudio::playAudio(const std::string& name) {
  const auto it = entries.find(name);
  // An unknown name gives 0, whereas a known entry without a controllable effect gives -1.
  return it != entries.end() ? playAudio(it->second) : 0;
}

// Only an engine-track effect returns an id usable with pauseEffect, resumeEffect and stopEffect.
// Music, track effects and skipped plays return -1, which those methods ignore.
int VerinAudio::playAudio(const VerinAudioInfo& entry) {
  if (entry.path.empty()) return -1;
  if (entry.isMusic()) {
    engine().playMusic(entry.path, entry.loop);
    return -1;
  }
  if (entry.track == VerinAudioInfo::kEngineTrack) {
    if (effectsVolume == 0.f) return -1;
    return engine().playEffect(entry.path, entry.loop, 1.f, 0.f, 1.f);
  }
  // Track effects are started by sound id, not by path, so an entry whose preload failed is
  // skipped here.
  if (entry.soundId < 0) return -1;
  if (entry.limitKey == VerinAudioInfo::kNoLimit) {
    _playEffectTrack(entry);
  } else {
    _playEffectTrackWithLimitFlag(entry);
  }
  return -1;
}

void VerinAudio::_playEffectTrack(const VerinAudioInfo& entry) {
  if (effectsVolume == 0.f) return;
  const TrackPlay play{entry.track, entry.soundId, entry.allowMiss};
  // The thread gets copies of the shared state and of the three play values, never this object or
  // the entry, since either may be gone before it runs.
  std::shared_ptr<TrackState> state = trackState;
  // Counted before the thread starts, so a waitForTrackPlays right after this call already sees
  // the play. If the thread cannot start, the handler takes the count back.
  state->begin();
  try {
    std::thread([state, play] {
      runTrackPlay(*state, play);
      state->end();
    }).detach();
  } catch (const std::system_error& error) {
    state->end();
    brio::log(brio::LogLevel::Error, "VerinAudio", "track play thread not started: %s", error.what());
  }
}

void VerinAudio::runTrackPlay(TrackState& state, const TrackPlay& play) {
  std::unique_lock<std::mutex> lock(state.audioMutex, std::defer_lock);
  if (play.allowMiss) {
    // Each failed try is followed by a sleep. If the lock is still not owned after the last one,
    // the effect is dropped rather than played late.
    for (int i = 0; i < kTrackLockTries && !lock.try_lock(); ++i) std::this_thread::sleep_for(kTrackLockRetryWait);
    if (!lock.owns_lock()) return;
  } else {
    lock.lock();
  }
  TrackMediaPlayer::playEffect(play.track, play.soundId);
}

void VerinAudio::_playEffectTrackWithLimitFlag(const VerinAudioInfo& entry) {
  if (effectsVolume == 0.f) return;
  // With kLimitSelf the sound id is the key, so one sound starts at most once per frame. Any other
  // limit key is shared, so different sounds carrying it allow one play per frame between them.
  const int key = entry.limitKey == VerinAudioInfo::kLimitSelf ? entry.soundId : entry.limitKey;
  if (!oneFramePlayHistory.insert(key).second) return;
  _playEffectTrack(entry);
}

// --- Preloading ------------------------------------------------------------------------------------------------

void VerinAudio::preloadAudio(VerinAudioInfo& entry) {
  if (entry.path.empty()) return;
  // The track is part of the key because a sound id is given per track: the same file on two
  // tracks is loaded twice.
  const std::pair<std::string, int> key(entry.path, entry.track);
  const auto known = preloadedSounds.find(key);
  if (known != preloadedSounds.end()) {
    // Another entry with the same path and track takes over the known id without a second load.
    entry.soundId = known->second;
    return;
  }
  if (entry.isMusic()) {
    engine().preloadMusic(entry.path);
  } else if (entry.track == VerinAudioInfo::kEngineTrack) {
    engine().preloadEffect(entry.path);
  } else {
    {
      // Waits for a play thread that is inside the track player, so this call can block briefly.
      std::lock_guard<std::mutex> lock(trackState->audioMutex);
      entry.soundId = TrackMediaPlayer::preloadEffect(entry.track, entry.path);
    }
    // A failed load is not remembered, so a later preload of this entry tries again, and its track
    // is not listed for stopTracks.
    if (entry.soundId < 0) return;
    preloadedSounds.emplace(key, entry.soundId);
    tracksInUse.insert(entry.track);
    return;
  }
  // Music and engine-track effects have no track sound id; the -1 only records that the preload
  // was requested.
  preloadedSounds.emplace(key, -1);
}

void VerinAudio::preloadToResourcesLoader(ResourcesLoader* loader) {
  if (loader == nullptr) return;
  // Passes the address of the table's own entry, so the sound id found by the preload lands where
  // playAudio reads it. The entries must therefore stay in place until the loader has finished
  // with them.
  for (auto& named : entries) loader->pushBackResourceConfig(ResourcesConfig::audio(&named.second));
}

void VerinAudio::preloadToResourcesLoader(ResourcesLoader* loader, const std::vector<VerinAudioInfo*>& list) {
  if (loader == nullptr) return;
  for (VerinAudioInfo* entry : list) {
    if (entry != nullptr) loader->pushBackResourceConfig(ResourcesConfig::audio(entry));
  }
}

// --- Music and effects -----------------------------------------------------------------------------------------

void VerinAudio::stopMusic() { engine().stopMusic(false); }
void VerinAudio::pauseMusic() { engine().pauseMusic(); }
void VerinAudio::resumeMusic() { engine().resumeMusic(); }
bool VerinAudio::isMusicPlaying() const { return engine().isMusicPlaying(); }

void VerinAudio::stopEffects() {
  // The engine does not know the effects started in the Java player, so both sides have to be
  // stopped.
  engine().stopAllEffects();
  stopTracks();
}

void VerinAudio::pauseEffects() { engine().pauseAllEffects(); }
void VerinAudio::resumeEffects() { engine().resumeAllEffects(); }

void VerinAudio::pauseEffect(int id) {
  if (id != -1) engine().pauseEffect(id);
}

void VerinAudio::resumeEffect(int id) {
  if (id != -1) engine().resumeEffect(id);
}

void VerinAudio::stopEffect(int id) {
  if (id != -1) engine().stopEffect(id);
}

void VerinAudio::stopTrack(int track) {
  std::lock_guard<std::mutex> lock(trackState->audioMutex);
  TrackMediaPlayer::stopTrack(track);
}

void VerinAudio::stopTracks() {
  std::lock_guard<std::mutex> lock(trackState->audioMutex);
  // Covers the tracks that had at least one successful preload, all under a single hold of the
  // lock.
  for (int track : tracksInUse) TrackMediaPlayer::stopTrack(track);
}

// --- Volumes, ceilings and mutes -------------------------------------------------------------------------------

void VerinAudio::setMusicVolume(float volume) {
  musicVolume = volume;
  engine().setMusicVolume(volume);
}

void VerinAudio::setEffectsVolume(float volume) {
  effectsVolume = volume;
  engine().setEffectsVolume(volume);
}

void VerinAudio::setMusicMaxVolume(float volume) {
  musicMaxVolume = volume;
  if (volume > musicVolume) setMusicVolume(volume);
}

void VerinAudio::setEffectsMaxVolume(float volume) {
  effectsMaxVolume = volume;
  if (volume > effectsVolume) setEffectsVolume(volume);
}

void VerinAudio::setMusicMute(bool mute) {
  if (mute) {
    // The fade goes first, because its next step would otherwise write a new volume over the zero.
    stopFadeMusic();
    setMusicVolume(0.f);
  } else {
    setMusicVolume(musicMaxVolume);
  }
}

// A zero volume also keeps new effects from starting, since playAudio and the track plays return
// early on it.
void VerinAudio::setEffectsMute(bool mute) { setEffectsVolume(mute ? 0.f : effectsMaxVolume); }

// --- Fades -----------------------------------------------------------------------------------------------------

brio::Node* VerinAudio::fadeHostOr(brio::Node* host) const {
  // The result can still be null when there is no notification node, so callers test it.
  return host != nullptr ? host : brio::Director::getInstance().getNotificationNode();
}

void VerinAudio::stopFadesOn(brio::Node* host) {
  // The running fade may sit on a different node from the one passed in, so it is stopped on its
  // remembered host first, then the given node is cleared by tag.
  if (fadeHost) fadeHost->stopAction(fadeAction.get());
  fadeHost.reset();
  fadeAction.reset();
  if (host != nullptr) host->stopActionByTag(kFadeActionTag);
}

brio::ActionInterval* VerinAudio::volumeTween(float seconds, float from, float to) {
  return brio::ActionFloat::create(seconds, from, to, [this](float volume) { setMusicVolume(volume); });
}

float VerinAudio::runFade(brio::Node* host, brio::Action* fade, float seconds) {
  if (fade == nullptr) return 0.f;  // an unusable time (negative, not finite), logged by the action
  // Reached only with a usable action, so a rejected time leaves a fade already running untouched.
  stopFadesOn(host);
  fade->setTag(kFadeActionTag);
  fadeHost = host;
  fadeAction = fade;
  host->runAction(fade);
  return seconds;
}

void VerinAudio::stopFadeMusic() { stopFadesOn(brio::Director::getInstance().getNotificationNode()); }

// Starts from the current volume, so it continues smoothly from a fade that was cut short. The
// result is the fade's length in seconds, or 0 when none was started.
float VerinAudio::fadeOutMusic(float seconds, brio::Node* host) {
  if (isMusicMute()) return 0.f;
  host = fadeHostOr(host);
  if (host == nullptr) return 0.f;
  return runFade(host, volumeTween(seconds, musicVolume, kFadedOutVolume), seconds);
}

float VerinAudio::fadeInMusic(const std::string& name, float seconds, brio::Node* host) {
  // The music starts before the mute test, so while muted it runs silently and is heard once the
  // mute is lifted.
  playAudio(name);
  if (isMusicMute()) return 0.f;
  brio::Action* fade = volumeTween(seconds, 0.f, musicMaxVolume);
  if (fade == nullptr) return 0.f;  // an unusable time leaves the volume as it was
  setMusicVolume(0.f);
  host = fadeHostOr(host);
  if (host == nullptr) return 0.f;
  return runFade(host, fade, seconds);
}

float VerinAudio::fadeOutInMusic(const std::string& name, float outSeconds, float inSeconds, brio::Node* host) {
  if (isMusicMute()) {
    // Muted music is switched at once, as there is no audible volume to fade.
    playAudio(name);
    return 0.f;
  }
  if (!isMusicPlaying()) return fadeInMusic(name, inSeconds, host);
  host = fadeHostOr(host);
  if (host == nullptr) return 0.f;
  const float startVolume = musicVolume;
  // The new music starts between the two tweens, when the volume has reached zero. With 1 s out
  // and 2 s in the returned length is 3.
  brio::Action* fade = brio::Sequence::create(volumeTween(outSeconds, startVolume, 0.f),
                                              brio::CallFunc::create([this, name] { playAudio(name); }),
                                              volumeTween(inSeconds, startVolume, musicMaxVolume));
  return runFade(host, fade, outSeconds + inSeconds);
}

// --- Track plays -----------------------------------------------------------------------------------------------

int VerinAudio::getRunningTrackPlays() const {
  std::lock_guard<std::mutex> lock(trackState->countMutex);
  return trackState->running;
}

// Returns false if plays are still running when the time is up. The condition is tested again on
// each wake-up, and the count mutex is free while waiting, so threads can finish.
bool VerinAudio::waitForTrackPlays(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(trackState->countMutex);
  return trackState->allEnded.wait_for(lock, timeout, [this] { return trackState->running == 0; });
}

// While the caller keeps the result, track plays that may be missed are dropped and the others
// wait. The mutex is not recursive, so the holding thread must not call stopTrack, stopTracks,
// stopEffects or a track preload.
std::unique_lock<std::mutex> VerinAudio::holdAudioLock() const {
  return std::unique_lock<std::mutex>(trackState->audioMutex);
}

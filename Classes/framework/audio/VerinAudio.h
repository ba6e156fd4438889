// The program's one sound service. Sounds are named by their entry in the audio table ("table/table_audio.json");
// an entry plays as music or as an effect, on the engine's AudioEngine or on one of the Java sound tracks
// (TrackMediaPlayer), whose plays run on short detached threads so a slow Java call never stalls a frame. Keeps
// music and effect volumes with ceilings and mutes, and fades music with tagged float tweens on a host node.
//
// Threads: every member is engine-thread only, except the track-play threads the service starts itself. Those
// threads hold copies of what they need (track, sound id, allowMiss) and a shared reference to the audio lock, so
// reloading the table or destroying the service never leaves them with freed data.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "framework/audio/VerinAudioInfo.h"

class ResourcesLoader;
class VerinValueMap;

namespace brio {
class ActionInterval;
}  // namespace brio

class VerinAudio {
 public:
  static constexpr const char* kTablePath = "table/table_audio.json";
  // Tag of every music fade (0xffde80c1 as a 32-bit int).
  static constexpr int kFadeActionTag = -2195263;
  // Where fadeOutMusic ends: not 0, so faded music does not count as muted.
  static constexpr float kFadedOutVolume = 0.0001f;

  // The singleton, created on first use (volumes and ceilings 1.0, table not read yet). From its creation on it
  // empties the one-frame play history at the start of every frame (main scheduler, before every other update).
  static VerinAudio* getInstance();
  // Deletes the singleton: stops its fade and its per-frame clearing; track plays under way finish on their own.
  // The next getInstance() builds a fresh one. For tests.
  static void destroyInstance();
  // Ends the engine's audio player (application shutdown).
  void endAudioEngine();

  // --- Table ---------------------------------------------------------------------------------------------------
  // Empties the entries and reads the table (first entry of a name wins); an unreadable table leaves them empty.
  // Pointers to earlier entries (queued preloads) are invalid afterwards.
  void reloadAudioInfos();
  const std::unordered_map<std::string, VerinAudioInfo>& getAudioInfos() const { return entries; }
  std::unordered_map<std::string, VerinAudioInfo>& getAudioInfos() { return entries; }
  // One table row as an entry (sound id -1).
  static VerinAudioInfo readEntry(const std::string& name, const VerinValueMap& row);

  // --- Playing -------------------------------------------------------------------------------------------------
  // 0 for a name not in the table; else playAudio(entry).
  int playAudio(const std::string& name);
  // An engine effect answers its effect id (or -1); music and track effects answer -1. Music replaces the current
  // music; an effect plays nothing while the effects volume is 0; a track effect needs a preloaded sound id.
  int playAudio(const VerinAudioInfo& entry);
  // Starts a detached thread that plays the entry's track (nothing while the effects volume is 0).
  void _playEffectTrack(const VerinAudioInfo& entry);
  // Plays at most once per frame per limit key (the sound id for kLimitSelf).
  void _playEffectTrackWithLimitFlag(const VerinAudioInfo& entry);
  // Forgets which limited effects played in this frame.
  void clearOneFramePlayHistroy() { oneFramePlayHistory.clear(); }

  // --- Preloading ----------------------------------------------------------------------------------------------
  // Loads the entry's sound once per {path, track}: a track sound through TrackMediaPlayer under the audio lock
  // (its id goes into entry.soundId; a failed load, id below 0, is not remembered), an engine effect or music into
  // the AudioEngine. An entry without a path is skipped.
  void preloadAudio(VerinAudioInfo& entry);
  // Queues every entry (or the listed ones) into the loader as audio items (type 2); the loader keeps pointers to
  // the entries, so the table must not be reloaded while it loads.
  void preloadToResourcesLoader(ResourcesLoader* loader);
  void preloadToResourcesLoader(ResourcesLoader* loader, const std::vector<VerinAudioInfo*>& list);

  // --- Music and effects ---------------------------------------------------------------------------------------
  // Stops the music and keeps its file loaded.
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  bool isMusicPlaying() const;
  // Stops every engine effect, then every Java track in use.
  void stopEffects();
  void pauseEffects();
  void resumeEffects();
  // One engine effect; nothing for id -1.
  void pauseEffect(int id);
  void resumeEffect(int id);
  void stopEffect(int id);
  // TrackMediaPlayer::stopTrack under the audio lock; stopTracks() does it for every track in use.
  void stopTrack(int track);
  void stopTracks();

  // --- Volumes (0.0 .. 1.0), ceilings and mutes ----------------------------------------------------------------
  void setMusicVolume(float volume);
  void setEffectsVolume(float volume);
  float getMusicVolume() const { return musicVolume; }
  float getEffectsVolume() const { return effectsVolume; }
  // A ceiling above the current volume raises the volume to it; a lower one leaves the volume.
  void setMusicMaxVolume(float volume);
  void setEffectsMaxVolume(float volume);
  float getMusicMaxVolume() const { return musicMaxVolume; }
  float getEffectsMaxVolume() const { return effectsMaxVolume; }
  // Mute: stops the running music fade (on whatever node it runs) and sets the volume to 0; unmute: volume to
  // the ceiling.
  void setMusicMute(bool mute);
  void setEffectsMute(bool mute);
  bool isMusicMute() const { return musicVolume == 0.f; }
  bool isEffectsMute() const { return effectsVolume == 0.f; }

  // --- Music fades (seconds; host null: the Director's notification node) -------------------------------------
  // Each answers its total time, or 0 when nothing fades (music muted, no host, or a negative or non-finite
  // time). Starting a fade stops the one running, wherever it runs.
  // Tweens the music volume from its value to kFadedOutVolume.
  float fadeOutMusic(float seconds, brio::Node* host = nullptr);
  // Plays the entry, then (unless muted) sets the volume to 0 and tweens it up to the ceiling. Without a host the
  // volume stays 0.
  float fadeInMusic(const std::string& name, float seconds, brio::Node* host = nullptr);
  // Muted: plays the entry at once. No music playing: fadeInMusic(name, inSeconds). Otherwise one sequence: the
  // volume tweens down to 0, the entry plays, the volume tweens from the value it had at this call up to the
  // ceiling.
  float fadeOutInMusic(const std::string& name, float outSeconds, float inSeconds, brio::Node* host = nullptr);
  // Stops the running fade, wherever it runs, and a tagged fade on the notification node.
  void stopFadeMusic();

  // --- Track plays (for tests and shutdown) -------------------------------------------------------------------
  // Track-play threads started and not yet ended. Any thread.
  int getRunningTrackPlays() const;
  // Waits until no track-play thread runs; false when the time ran out. Any thread.
  bool waitForTrackPlays(std::chrono::milliseconds timeout) const;
  // Holds the audio lock until the returned lock ends (tests: a busy lock for the track threads). Any thread.
  std::unique_lock<std::mutex> holdAudioLock() const;

  VerinAudio(const VerinAudio&) = delete;
  VerinAudio& operator=(const VerinAudio&) = delete;

 private:
  // Shared by the service and its track threads; lives as long as the longest of them. Its audio mutex guards
  // every TrackMediaPlayer call (engine-thread preloads and stops, the threads' plays); its count of running
  // threads has a mutex of its own.
  struct TrackState;
  struct TrackPlay {
    int track;
    int soundId;
    bool allowMiss;
  };

  VerinAudio();
  ~VerinAudio();
  static void runTrackPlay(TrackState& state, const TrackPlay& play);
  static void clearHistoryEachFrame(void* self, float dt);
  brio::Node* fadeHostOr(brio::Node* host) const;
  // Stops the running fade and a tagged action on host (may be null).
  void stopFadesOn(brio::Node* host);
  brio::ActionInterval* volumeTween(float seconds, float from, float to);
  float runFade(brio::Node* host, brio::Action* fade, float seconds);

  // Engine thread only, from here to fadeAction.
  std::unordered_map<std::string, VerinAudioInfo> entries;
  std::set<int> tracksInUse;
  std::map<std::pair<std::string, int>, int> preloadedSounds;  // {path, track} -> sound id (-1: engine player)
  std::set<int> oneFramePlayHistory;
  float musicVolume = 1.f;
  float effectsVolume = 1.f;
  float musicMaxVolume = 1.f;
  float effectsMaxVolume = 1.f;
  // The running fade and the node it runs on (both retained while it may run).
  brio::RefPtr<brio::Node> fadeHost;
  brio::RefPtr<brio::Action> fadeAction;
  // Engine thread and track threads (each holds a copy of the pointer); see TrackState.
  std::shared_ptr<TrackState> trackState;
};

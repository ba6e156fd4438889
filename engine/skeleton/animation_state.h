// Tracks of animations over time: what plays on each track, what is queued after it, crossfades between them, and
// the start, complete, end and event callbacks. Engine thread only.
//
// Timing rules:
// - setAnimation(track, ...) replaces what plays on the track at once and drops what was queued there. When the
//   replaced entry had started and the mix duration for the pair (setMix, else the default mix) is above 0, the new
//   entry crossfades from the old one over that many seconds; otherwise the old one ends at once.
// - addAnimation(track, ..., delay) queues an entry after the last one of the track. With delay > 0 it starts once
//   the entry before it has played `delay` seconds of its own track time. With delay <= 0 it starts when the entry
//   before it completes (the end of the loop in progress when it is queued, for a looping one), shortened by the
//   mix duration so the crossfade ends at that moment, plus `delay`. On an empty track the entry waits `delay`
//   seconds (0 or less: none) before it starts.
// - A looping entry completes at the end of every loop; a non-looping one completes once, at its end, and then
//   holds its last pose until something replaces it.
// - Callbacks of one update arrive in time order: events keyed in the animation, then the complete at a loop's end;
//   for a queued entry taking over: the old entry's complete, the old entry's end (when there is no crossfade),
//   then the new entry's start. An entry fading out sends no more events or completes; its end comes when its
//   crossfade is over. clearTrack ends every started entry of the track. end always follows start.
// - During a crossfade a property both animations key moves from the old value to the new one; a property only the
//   old one keys eases back to the setup pose; attachments and draw order follow the new one at once.
// - Time scales (the state's and each entry's) multiply the seconds given to update(); negative values count as 0.
//
// apply() resets the skeleton to its setup pose and poses it from every track in index order (a higher track
// overrides the properties it keys); with no started entry on any track it leaves the pose as it is, so a cleared
// skeleton freezes in its last pose.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"

namespace brio {

// Crossfade durations between pairs of animations of one skeleton.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

  const SkeletonData& skeletonData() const { return *m_data; }
  // Seconds of crossfade from `from` to `to`; false (nothing stored) when either name is unknown.
  bool setMix(const std::string& from, const std::string& to, float seconds);
  // The pair's mix, else the default mix.
  float getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;
  void setDefaultMix(float seconds) { m_defaultMix = seconds > 0.f ? seconds : 0.f; }
  float getDefaultMix() const { return m_defaultMix; }

 private:
  std::shared_ptr<const SkeletonData> m_data;
  std::map<std::pair<const SkeletonAnimation*, const SkeletonAnimation*>, float> m_mixes;
  float m_defaultMix = 0.f;
};

// One animation played (or waiting) on a track. Shared with the caller; changing it after it ended has no effect.
class TrackEntry {
 public:
  int getTrackIndex() const { return m_track; }
  const SkeletonAnimation& getAnimation() const { return *m_animation; }
  const std::string& getAnimationName() const { return m_animation->name; }
  bool isLoop() const { return m_loop; }
  // Waiting on an empty track: seconds left before it starts. Queued after another entry: that entry's track time
  // at which this one starts.
  float getDelay() const { return m_delay; }
  bool isStarted() const { return m_started; }
  // Seconds played since it started (scaled by the time scales); keeps growing past the animation's end.
  float getTrackTime() const { return m_trackTime; }
  // Time into the animation: wraps at the duration when looping, else stops there.
  float getAnimationTime() const { return m_animation->localTime(m_trackTime, m_loop); }
  float getTimeScale() const { return m_timeScale; }
  void setTimeScale(float scale) { m_timeScale = scale > 0.f ? scale : 0.f; }
  // Crossfade seconds from the entry before it; taken from the state data when queued, changeable before it starts.
  float getMixDuration() const { return m_mixDuration; }
  void setMixDuration(float seconds) { m_mixDuration = seconds > 0.f ? seconds : 0.f; }
  float getMixTime() const { return m_mixTime; }
  // The entry it is crossfading from, null when none; the next queued entry, null when none.
  const TrackEntry* getMixingFrom() const { return m_mixingFrom.get(); }
  const TrackEntry* getNext() const { return m_next.get(); }

 private:
  friend class AnimationState;
  TrackEntry(int track, const SkeletonAnimation* animation, bool loop)
      : m_track(track), m_animation(animation), m_loop(loop) {}

  int m_track;
  const SkeletonAnimation* m_animation;
  bool m_loop;
  bool m_started = false;
  bool m_completedOnce = false;
  float m_delay = 0.f;
  float m_trackTime = 0.f;
  float m_timeScale = 1.f;
  float m_mixDuration = 0.f;
  float m_mixTime = 0.f;
  std::shared_ptr<TrackEntry> m_mixingFrom;
  std::shared_ptr<TrackEntry> m_next;
};

class AnimationState {
 public:
  using EntryListener = std::function<void(TrackEntry& entry)>;
  using EventListener = std::function<void(TrackEntry& entry, const SkeletonEvent& event)>;

  static constexpr int kMaxTracks = 64;

  explicit AnimationState(std::shared_ptr<AnimationStateData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  AnimationStateData& data() { return *m_data; }
  const AnimationStateData& data() const { return *m_data; }

  // Both return the new entry, or null (logged) for an unknown animation name or a track outside [0, kMaxTracks).
  std::shared_ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
  void clearTrack(int track);
  void clearTracks();
  // What plays (or waits) on the track; null when empty.
  std::shared_ptr<TrackEntry> getCurrent(int track) const;

  void setTimeScale(float scale) { m_timeScale = scale > 0.f ? scale : 0.f; }
  float getTimeScale() const { return m_timeScale; }

  // Advances every track by `seconds` of real time and delivers the callbacks this causes.
  void update(float seconds);
  // Poses the skeleton from the tracks (world transforms are not updated). False when no track has a started entry.
  bool apply(Skeleton& skeleton) const;

  // Callbacks run on the calling thread inside setAnimation, addAnimation, clearTrack(s) and update. They may call
  // any operation of this state (their effects' callbacks follow in order) but must not destroy it.
  void setStartListener(EntryListener listener) { m_startListener = std::move(listener); }
  void setCompleteListener(EntryListener listener) { m_completeListener = std::move(listener); }
  void setEndListener(EntryListener listener) { m_endListener = std::move(listener); }
  void setEventListener(EventListener listener) { m_eventListener = std::move(listener); }

 private:
  enum class Notice { Start, Complete, End, Event };
  struct Pending {
    Notice notice;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEvent event;
  };

  std::shared_ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop, const TrackEntry* previous);
  bool validTrack(int track) const;
  void updateTrack(int track, float seconds);
  void takeOver(int track, const std::shared_ptr<TrackEntry>& entry, const std::shared_ptr<TrackEntry>& previous);
  void advanceMix(TrackEntry& entry, float seconds);
  void limitMixChain(TrackEntry& entry);
  void notePlayed(const std::shared_ptr<TrackEntry>& entry, float from, float to);
  void noteEnded(std::shared_ptr<TrackEntry> entry);
  void note(Notice notice, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event = nullptr);
  void deliver();
  static float mixFraction(const TrackEntry& entry);
  void applyEntry(Skeleton& skeleton, const TrackEntry& entry, bool discrete) const;
  void applyFadingOut(Skeleton& skeleton, const TrackEntry& entry, const TrackEntry& to, float mix) const;

  std::shared_ptr<AnimationStateData> m_data;
  std::vector<std::shared_ptr<TrackEntry>> m_tracks;
  float m_timeScale = 1.f;
  std::deque<Pending> m_pending;
  bool m_delivering = false;
  EntryListener m_startListener, m_completeListener, m_endListener;
  EventListener m_eventListener;
};

}  // namespace brio

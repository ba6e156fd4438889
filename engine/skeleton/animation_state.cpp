/*
 * Plays skeleton animations on numbered tracks, crossfades between them and tells listeners what
 * happened. A track slot holds one entry; its queued successors hang off m_next and its fading
 * predecessors off m_mixingFrom. update moves time on, switches entries and records notices, while
 * apply only reads that state to pose the skeleton. Notices collect in m_pending and go out
 * through deliver after the tracks have been changed, so a listener can safely call back into the
 * state.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

// A very short looping animation under a long frame would otherwise report thousands of completes at once.
constexpr int kMaxLoopsPerUpdate = 100;
// Crossfades stacked by replacing entries faster than they fade; older ones beyond this are dropped.
constexpr int kMaxMixChain = 8;

}  // namespace

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
  const SkeletonAnimation* a = m_data->findAnimation(from);
  const SkeletonAnimation* b = m_data->findAnimation(to);
  if (!a || !b) {
    log(LogLevel::Warn, kTag, "setMix: unknown animation \"%s\"", a ? to.c_str() : from.c_str());
    return false;
  }
  // The key is an ordered pair: a mix from one animation to another says nothing about the way
  // back. Negative and NaN times are stored as 0, and a stored 0 still overrides the default mix
  // in getMix.
  m_mixes[std::make_pair(a, b)] = seconds > 0.f ? seconds : 0.f;
  return true;
}

float AnimationStateData::getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
  const auto it = m_mixes.find(std::make_pair(from, to));
  return it == m_mixes.end() ? m_defaultMix : it->second;
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : m_data(std::move(data)) {}

bool AnimationState::validTrack(int track) const {
  // The bound also limits how far setAnimation and addAnimation can grow m_tracks.
  if (track >= 0 && track < kMaxTracks) return true;
  log(LogLevel::Error, kTag, "track %d is outside 0..%d", track, kMaxTracks - 1);
  return false;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const std::string& name, bool loop,
                                                      const TrackEntry* previous) {
  const SkeletonAnimation* animation = m_data->skeletonData().findAnimation(name);
  if (!animation) {
    log(LogLevel::Error, kTag, "animation \"%s\" not found", name.c_str());
    return nullptr;
  }
  std::shared_ptr<TrackEntry> entry(new TrackEntry(track, animation, loop));
  // The mix time is looked up once, so a later setMix does not affect entries already made.
  if (previous) entry->m_mixDuration = m_data->getMix(previous->m_animation, animation);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  if (!validTrack(track)) return nullptr;
  if (m_tracks.size() <= static_cast<size_t>(track)) m_tracks.resize(track + 1);
  std::shared_ptr<TrackEntry> current = m_tracks[track];
  if (current && !current->m_started) current.reset();  // a waiting entry is dropped without callbacks
  // Made before the slot is touched, so an unknown name leaves the playing or waiting entry and
  // its queue as they were.
  std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop, current.get());
  if (!entry) return nullptr;
  // Drops the whole queue behind the old entry. Those entries never started, so no End is noted
  // for them.
  if (current) current->m_next.reset();
  takeOver(track, entry, current);
  deliver();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (!validTrack(track)) return nullptr;
  if (m_tracks.size() <= static_cast<size_t>(track)) m_tracks.resize(track + 1);
  TrackEntry* last = m_tracks[track].get();
  while (last && last->m_next) last = last->m_next.get();
  std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop, last);
  if (!entry) return nullptr;
  // With nothing on the track, the delay is a countdown that updateTrack runs while the entry
  // waits in the slot. Behind another entry it is a point in that entry's track time.
  if (!last) {
    if (delay > 0.f) {
      entry->m_delay = delay;
      m_tracks[track] = entry;
    } else {
      takeOver(track, entry, nullptr);
      deliver();
    }
    return entry;
  }
  // Zero or less counts from the end of the previous entry, less the mix, so that the fade
  // finishes as the animation does. For a loop that is the end of the current pass: duration 2,
  // track time 5, mix 0.5 and delay 0 give 2 * (1 + 2) - 0.5 = 5.5.
  if (delay <= 0.f) {
    const float duration = last->m_animation->duration;
    float end = last->m_trackTime;
    if (duration > 0.f) {
      end = last->m_loop ? duration * (1.f + std::floor(last->m_trackTime / duration))
                         : std::max(duration, last->m_trackTime);
    }
    delay += end - entry->m_mixDuration;
  }
  entry->m_delay = delay;
  last->m_next = entry;
  return entry;
}

void AnimationState::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= m_tracks.size() || !m_tracks[track]) return;
  std::shared_ptr<TrackEntry> current = std::move(m_tracks[track]);
  m_tracks[track].reset();
  current->m_next.reset();
  // An entry still waiting out its delay had no Start, so it gets no End either.
  if (current->m_started) noteEnded(current);
  deliver();
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    if (!m_tracks[i]) continue;
    std::shared_ptr<TrackEntry> current = std::move(m_tracks[i]);
    m_tracks[i].reset();
    current->m_next.reset();
    if (current->m_started) noteEnded(current);
  }
  // Delivered once, after the loop, so listeners find all the old entries gone and may start new
  // ones.
  deliver();
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return nullptr;
  return m_tracks[track];
}

void AnimationState::update(float seconds) {
  // Written as a negation so that NaN becomes 0 as well.
  if (!(seconds > 0.f)) seconds = 0.f;
  seconds *= m_timeScale;
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    if (m_tracks[i]) updateTrack(static_cast<int>(i), seconds);
  }
  deliver();
}

void AnimationState::updateTrack(int track, float seconds) {
  std::shared_ptr<TrackEntry> entry = m_tracks[track];
  if (!entry->m_started) {
    entry->m_delay -= seconds;
    if (entry->m_delay > 0.f) return;
    // The overshoot is played at once: a delay of 0.3 and an update of 0.5 start the entry 0.2
    // seconds in.
    seconds = -entry->m_delay;
    entry->m_delay = 0.f;
    takeOver(track, entry, nullptr);
  }
  float remaining = seconds;  // state seconds not yet given to the track
  while (true) {
    const float before = entry->m_trackTime;
    const float after = before + remaining * entry->m_timeScale;
    const std::shared_ptr<TrackEntry> next = entry->m_next;
    // The delay of a queued entry is compared with this entry's track time, which runs at the
    // entry's own time scale.
    if (!next || after < next->m_delay) {
      notePlayed(entry, before, after);
      entry->m_trackTime = after;
      advanceMix(*entry, remaining);
      return;
    }
    // The queued entry takes over part way through this update.
    const float switchAt = std::max(next->m_delay, before);
    // Converts track time back to state seconds. At time scale 2, going from 1.0 to a switch at
    // 1.5 uses 0.25 of the remaining 0.5 seconds; the other 0.25 go to the next entry, which may
    // itself hand over in this same update.
    const float used = entry->m_timeScale > 0.f ? (switchAt - before) / entry->m_timeScale : 0.f;
    notePlayed(entry, before, switchAt);
    entry->m_trackTime = switchAt;
    advanceMix(*entry, used);
    remaining -= used;
    // The old entry may live on as the new one's m_mixingFrom, so it must not keep its link
    // forward: the two would own each other and never be freed.
    entry->m_next.reset();
    takeOver(track, next, entry);
    entry = next;
  }
}

void AnimationState::takeOver(int track, const std::shared_ptr<TrackEntry>& entry,
                              const std::shared_ptr<TrackEntry>& previous) {
  m_tracks[track] = entry;
  entry->m_started = true;
  entry->m_delay = 0.f;
  // With a mix, the previous entry stays alive behind the new one and its End waits until the fade
  // is over. Without one, it ends now, ahead of the new entry's Start.
  if (previous && previous->m_started && entry->m_mixDuration > 0.f) {
    entry->m_mixingFrom = previous;
    entry->m_mixTime = 0.f;
    limitMixChain(*entry);
  } else if (previous && previous->m_started) {
    noteEnded(previous);
  }
  note(Notice::Start, entry);
}

void AnimationState::advanceMix(TrackEntry& entry, float seconds) {
  TrackEntry* from = entry.m_mixingFrom.get();
  if (!from) return;
  // A fading entry keeps moving at its own time scale but no longer goes through notePlayed, so it
  // reports no events or completes.
  from->m_trackTime += seconds * from->m_timeScale;
  advanceMix(*from, seconds);
  // The fade runs in state seconds, whatever the time scales of the two entries.
  entry.m_mixTime += seconds;
  if (entry.m_mixTime >= entry.m_mixDuration) {
    // Ends the outgoing entry together with anything still fading behind it.
    noteEnded(std::move(entry.m_mixingFrom));
    entry.m_mixingFrom.reset();
  }
}

void AnimationState::limitMixChain(TrackEntry& entry) {
  TrackEntry* link = &entry;
  // The entry itself counts as the first of the chain. At depth 7 the link is the eighth, and
  // whatever fades behind it is ended at once.
  for (int depth = 0; link->m_mixingFrom; ++depth, link = link->m_mixingFrom.get()) {
    if (depth + 1 >= kMaxMixChain) {
      noteEnded(std::move(link->m_mixingFrom));
      link->m_mixingFrom.reset();
      return;
    }
  }
}

void AnimationState::notePlayed(const std::shared_ptr<TrackEntry>& entry, float from, float to) {
  const SkeletonAnimation& animation = *entry->m_animation;
  const float duration = animation.duration;
  if (!entry->m_loop || duration <= 0.f) {
    for (const SkeletonEvent& event : animation.events) {
      // The range is half open: an event exactly at `to` is left for the next update, so
      // neighbouring updates report it once.
      if (event.time >= from && event.time < to) note(Notice::Event, entry, &event);
    }
    // A single pass completes once, however long the entry then stays on its track. A looping
    // animation without length also comes here, as it has no passes to count.
    if (!entry->m_completedOnce && to >= duration) {
      entry->m_completedOnce = true;
      note(Notice::Complete, entry);
    }
    return;
  }
  // Loops touched by [from, to); in double so that a tiny duration cannot overflow the count.
  const double first = std::floor(static_cast<double>(from) / duration);
  const double last = std::floor(static_cast<double>(to) / duration);
  const double span = last - first;
  // A longer or non-finite span is cut to the most recent passes; the earlier ones go unreported.
  const int extra = std::isfinite(span) && span < kMaxLoopsPerUpdate ? static_cast<int>(span) : kMaxLoopsPerUpdate;
  // Oldest pass first, so notices come out in the order of time.
  for (int k = extra; k >= 0; --k) {
    const double start = (last - k) * duration;
    for (const SkeletonEvent& event : animation.events) {
      const double at = start + event.time;
      if (at >= from && at < to && event.time < duration) note(Notice::Event, entry, &event);
    }
    const double end = start + duration;
    // Closed at `to`, unlike the events: with duration 1, playing from 0.5 to 1.0 reports the
    // Complete now, and an event at time 0 of the next pass in the following update.
    if (end > from && end <= to) note(Notice::Complete, entry);
  }
}

void AnimationState::noteEnded(std::shared_ptr<TrackEntry> entry) {
  while (entry) {
    note(Notice::End, entry);
    // Each link is taken off before moving on, so an entry's End is noted once and a finished
    // entry no longer holds older ones.
    std::shared_ptr<TrackEntry> older = std::move(entry->m_mixingFrom);
    entry->m_mixingFrom.reset();
    entry = std::move(older);
  }
}

void AnimationState::note(Notice notice, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event) {
  // Holds the entry and a copy of the event, so both are still valid if the track is cleared
  // before delivery.
  m_pending.push_back(Pending{notice, entry, event ? *event : SkeletonEvent()});
}

void AnimationState::deliver() {
  if (m_delivering) return;  // the outer delivery loop picks up what listeners cause
  m_delivering = true;
  while (!m_pending.empty()) {
    // Taken off the queue before the call, since a listener may append further notices.
    Pending pending = std::move(m_pending.front());
    m_pending.pop_front();
    // Copies, so that a listener may replace itself while it runs.
    if (pending.notice == Notice::Event) {
      EventListener listener = m_eventListener;
      if (listener) listener(*pending.entry, pending.event);
      continue;
    }
    EntryListener listener = pending.notice == Notice::Start      ? m_startListener
                             : pending.notice == Notice::Complete ? m_completeListener
                                                                  : m_endListener;
    if (listener) listener(*pending.entry);
  }
  m_delivering = false;
}

bool AnimationState::apply(Skeleton& skeleton) const {
  const bool playing = std::any_of(m_tracks.begin(), m_tracks.end(),
                                   [](const std::shared_ptr<TrackEntry>& e) { return e && e->m_started; });
  // Without a started entry the skeleton's pose is left untouched.
  if (!playing) return false;
  // Each call builds the pose afresh, so nothing carries over from the last one. Tracks follow in
  // rising order, the higher ones applied on top of the lower.
  skeleton.setToSetupPose();
  for (const auto& entry : m_tracks) {
    if (entry && entry->m_started) applyEntry(skeleton, *entry, true);
  }
  return true;
}

float AnimationState::mixFraction(const TrackEntry& entry) {
  // An entry with nothing to fade from counts in full; 0.1 seconds into a mix of 0.4 gives 0.25.
  if (!entry.m_mixingFrom || entry.m_mixDuration <= 0.f) return 1.f;
  return std::min(1.f, entry.m_mixTime / entry.m_mixDuration);
}

void AnimationState::applyEntry(Skeleton& skeleton, const TrackEntry& entry, bool discrete) const {
  const float mix = mixFraction(entry);
  // The outgoing pose must be in place first, because the incoming animation is then blended over
  // it by mix.
  if (entry.m_mixingFrom) applyFadingOut(skeleton, *entry.m_mixingFrom, entry, mix);
  entry.m_animation->apply(skeleton, entry.m_trackTime, entry.m_loop, mix, discrete);
}

void AnimationState::applyFadingOut(Skeleton& skeleton, const TrackEntry& entry, const TrackEntry& to,
                                    float mix) const {
  const float own = mixFraction(entry);
  // The oldest entry of the chain is reached first, and each newer one is laid over it with its
  // own fraction.
  if (entry.m_mixingFrom) applyFadingOut(skeleton, *entry.m_mixingFrom, entry, own);
  // A property the incoming animation keys is crossfaded by it; any other fades back towards the setup pose.
  const SkeletonAnimation& animation = *entry.m_animation;
  const float time = animation.localTime(entry.m_trackTime, entry.m_loop);
  for (const auto& timeline : animation.timelines) {
    // With own at 1 and mix at 0.25, a property only the outgoing animation keys is applied at
    // 0.75. One that both key is applied at 1, and the incoming animation then blends over it at
    // 0.25; weakening it here too would let the setup pose show through mid-fade.
    const float alpha = to.m_animation->keysProperty(timeline->propertyId()) ? own : own * (1.f - mix);
    timeline->apply(skeleton, time, alpha, false);
  }
}

}  // namespace brio

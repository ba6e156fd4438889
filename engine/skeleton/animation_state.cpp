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
  const SkeletonAnimation* a = data_->findAnimation(from);
  const SkeletonAnimation* b = data_->findAnimation(to);
  if (!a || !b) {
    log(LogLevel::Warn, kTag, "setMix: unknown animation \"%s\"", a ? to.c_str() : from.c_str());
    return false;
  }
  mixes_[std::make_pair(a, b)] = seconds > 0.f ? seconds : 0.f;
  return true;
}

float AnimationStateData::getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
  const auto it = mixes_.find(std::make_pair(from, to));
  return it == mixes_.end() ? defaultMix_ : it->second;
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {}

bool AnimationState::validTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  log(LogLevel::Error, kTag, "track %d is outside 0..%d", track, kMaxTracks - 1);
  return false;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const std::string& name, bool loop,
                                                      const TrackEntry* previous) {
  const SkeletonAnimation* animation = data_->skeletonData().findAnimation(name);
  if (!animation) {
    log(LogLevel::Error, kTag, "animation \"%s\" not found", name.c_str());
    return nullptr;
  }
  std::shared_ptr<TrackEntry> entry(new TrackEntry(track, animation, loop));
  if (previous) entry->mixDuration_ = data_->getMix(previous->animation_, animation);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  if (!validTrack(track)) return nullptr;
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
  std::shared_ptr<TrackEntry> current = tracks_[track];
  if (current && !current->started_) current.reset();  // a waiting entry is dropped without callbacks
  std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop, current.get());
  if (!entry) return nullptr;
  if (current) current->next_.reset();
  takeOver(track, entry, current);
  deliver();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (!validTrack(track)) return nullptr;
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
  TrackEntry* last = tracks_[track].get();
  while (last && last->next_) last = last->next_.get();
  std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop, last);
  if (!entry) return nullptr;
  if (!last) {
    if (delay > 0.f) {
      entry->delay_ = delay;
      tracks_[track] = entry;
    } else {
      takeOver(track, entry, nullptr);
      deliver();
    }
    return entry;
  }
  if (delay <= 0.f) {
    const float duration = last->animation_->duration;
    float end = last->trackTime_;
    if (duration > 0.f) {
      end = last->loop_ ? duration * (1.f + std::floor(last->trackTime_ / duration))
                        : std::max(duration, last->trackTime_);
    }
    delay += end - entry->mixDuration_;
  }
  entry->delay_ = delay;
  last->next_ = entry;
  return entry;
}

void AnimationState::clearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
  std::shared_ptr<TrackEntry> current = std::move(tracks_[track]);
  tracks_[track].reset();
  current->next_.reset();
  if (current->started_) noteEnded(current);
  deliver();
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (!tracks_[i]) continue;
    std::shared_ptr<TrackEntry> current = std::move(tracks_[i]);
    tracks_[i].reset();
    current->next_.reset();
    if (current->started_) noteEnded(current);
  }
  deliver();
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track];
}

void AnimationState::update(float seconds) {
  if (!(seconds > 0.f)) seconds = 0.f;
  seconds *= timeScale_;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (tracks_[i]) updateTrack(static_cast<int>(i), seconds);
  }
  deliver();
}

void AnimationState::updateTrack(int track, float seconds) {
  std::shared_ptr<TrackEntry> entry = tracks_[track];
  if (!entry->started_) {
    entry->delay_ -= seconds;
    if (entry->delay_ > 0.f) return;
    seconds = -entry->delay_;
    entry->delay_ = 0.f;
    takeOver(track, entry, nullptr);
  }
  float remaining = seconds;  // state seconds not yet given to the track
  while (true) {
    const float before = entry->trackTime_;
    const float after = before + remaining * entry->timeScale_;
    const std::shared_ptr<TrackEntry> next = entry->next_;
    if (!next || after < next->delay_) {
      notePlayed(entry, before, after);
      entry->trackTime_ = after;
      advanceMix(*entry, remaining);
      return;
    }
    // The queued entry takes over part way through this update.
    const float switchAt = std::max(next->delay_, before);
    const float used = entry->timeScale_ > 0.f ? (switchAt - before) / entry->timeScale_ : 0.f;
    notePlayed(entry, before, switchAt);
    entry->trackTime_ = switchAt;
    advanceMix(*entry, used);
    remaining -= used;
    entry->next_.reset();
    takeOver(track, next, entry);
    entry = next;
  }
}

void AnimationState::takeOver(int track, const std::shared_ptr<TrackEntry>& entry,
                              const std::shared_ptr<TrackEntry>& previous) {
  tracks_[track] = entry;
  entry->started_ = true;
  entry->delay_ = 0.f;
  if (previous && previous->started_ && entry->mixDuration_ > 0.f) {
    entry->mixingFrom_ = previous;
    entry->mixTime_ = 0.f;
    limitMixChain(*entry);
  } else if (previous && previous->started_) {
    noteEnded(previous);
  }
  note(Notice::Start, entry);
}

void AnimationState::advanceMix(TrackEntry& entry, float seconds) {
  TrackEntry* from = entry.mixingFrom_.get();
  if (!from) return;
  from->trackTime_ += seconds * from->timeScale_;
  advanceMix(*from, seconds);
  entry.mixTime_ += seconds;
  if (entry.mixTime_ >= entry.mixDuration_) {
    noteEnded(std::move(entry.mixingFrom_));
    entry.mixingFrom_.reset();
  }
}

void AnimationState::limitMixChain(TrackEntry& entry) {
  TrackEntry* link = &entry;
  for (int depth = 0; link->mixingFrom_; ++depth, link = link->mixingFrom_.get()) {
    if (depth + 1 >= kMaxMixChain) {
      noteEnded(std::move(link->mixingFrom_));
      link->mixingFrom_.reset();
      return;
    }
  }
}

void AnimationState::notePlayed(const std::shared_ptr<TrackEntry>& entry, float from, float to) {
  const SkeletonAnimation& animation = *entry->animation_;
  const float duration = animation.duration;
  if (!entry->loop_ || duration <= 0.f) {
    for (const SkeletonEvent& event : animation.events) {
      if (event.time >= from && event.time < to) note(Notice::Event, entry, &event);
    }
    if (!entry->completedOnce_ && to >= duration) {
      entry->completedOnce_ = true;
      note(Notice::Complete, entry);
    }
    return;
  }
  // Loops touched by [from, to); in double so that a tiny duration cannot overflow the count.
  const double first = std::floor(static_cast<double>(from) / duration);
  const double last = std::floor(static_cast<double>(to) / duration);
  const double span = last - first;
  const int extra = std::isfinite(span) && span < kMaxLoopsPerUpdate ? static_cast<int>(span) : kMaxLoopsPerUpdate;
  for (int k = extra; k >= 0; --k) {
    const double start = (last - k) * duration;
    for (const SkeletonEvent& event : animation.events) {
      const double at = start + event.time;
      if (at >= from && at < to && event.time < duration) note(Notice::Event, entry, &event);
    }
    const double end = start + duration;
    if (end > from && end <= to) note(Notice::Complete, entry);
  }
}

void AnimationState::noteEnded(std::shared_ptr<TrackEntry> entry) {
  while (entry) {
    note(Notice::End, entry);
    std::shared_ptr<TrackEntry> older = std::move(entry->mixingFrom_);
    entry->mixingFrom_.reset();
    entry = std::move(older);
  }
}

void AnimationState::note(Notice notice, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event) {
  pending_.push_back(Pending{notice, entry, event ? *event : SkeletonEvent()});
}

void AnimationState::deliver() {
  if (delivering_) return;  // the outer delivery loop picks up what listeners cause
  delivering_ = true;
  while (!pending_.empty()) {
    Pending pending = std::move(pending_.front());
    pending_.pop_front();
    // Copies, so that a listener may replace itself while it runs.
    if (pending.notice == Notice::Event) {
      EventListener listener = eventListener_;
      if (listener) listener(*pending.entry, pending.event);
      continue;
    }
    EntryListener listener = pending.notice == Notice::Start      ? startListener_
                             : pending.notice == Notice::Complete ? completeListener_
                                                                  : endListener_;
    if (listener) listener(*pending.entry);
  }
  delivering_ = false;
}

bool AnimationState::apply(Skeleton& skeleton) const {
  const bool playing = std::any_of(tracks_.begin(), tracks_.end(),
                                   [](const std::shared_ptr<TrackEntry>& e) { return e && e->started_; });
  if (!playing) return false;
  skeleton.setToSetupPose();
  for (const auto& entry : tracks_) {
    if (entry && entry->started_) applyEntry(skeleton, *entry, true);
  }
  return true;
}

float AnimationState::mixFraction(const TrackEntry& entry) {
  if (!entry.mixingFrom_ || entry.mixDuration_ <= 0.f) return 1.f;
  return std::min(1.f, entry.mixTime_ / entry.mixDuration_);
}

void AnimationState::applyEntry(Skeleton& skeleton, const TrackEntry& entry, bool discrete) const {
  const float mix = mixFraction(entry);
  if (entry.mixingFrom_) applyFadingOut(skeleton, *entry.mixingFrom_, entry, mix);
  entry.animation_->apply(skeleton, entry.trackTime_, entry.loop_, mix, discrete);
}

void AnimationState::applyFadingOut(Skeleton& skeleton, const TrackEntry& entry, const TrackEntry& to,
                                    float mix) const {
  const float own = mixFraction(entry);
  if (entry.mixingFrom_) applyFadingOut(skeleton, *entry.mixingFrom_, entry, own);
  // A property the incoming animation keys is crossfaded by it; any other fades back towards the setup pose.
  const SkeletonAnimation& animation = *entry.animation_;
  const float time = animation.localTime(entry.trackTime_, entry.loop_);
  for (const auto& timeline : animation.timelines) {
    const float alpha = to.animation_->keysProperty(timeline->propertyId()) ? own : own * (1.f - mix);
    timeline->apply(skeleton, time, alpha, false);
  }
}

}  // namespace brio

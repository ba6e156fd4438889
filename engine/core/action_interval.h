// Actions that take time: the finite-time and interval bases, and the actions that move, scale, rotate, skew, fade,
// tint, jump, curve, blink, wait or tween a float.
//
// Common rules of every action here:
// - create(...) returns an autoreleased action, or nullptr after logging an error when an argument is unusable (a
//   negative or non-finite duration, a null callback where one is required). clone() returns a fresh, not started copy
//   with the same parameters and tag, owned by the caller (count 1, not autoreleased), as Action::clone says.
// - Times are seconds; angles are clockwise degrees; progress t runs from 0 at the start to 1 at the end (an ease
//   around the action may take t outside [0, 1] on the way).
// - "To" actions read the node's value when they start and interpolate to the target, which they reach exactly at
//   t = 1. "By" actions add their change to whatever the value is: what other actions (or code) change on the same
//   property while they run is kept, so two MoveBy in a Spawn add up.
// - Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/action.h"
#include "engine/core/types.h"

namespace brio {

// Frame times add up with float rounding (50 frames of 0.02f come to a little under 1 s). A time within this many
// seconds per second of duration (at least 1) of a mark counts as having reached it, so that an action ends, and a
// piece of a Sequence starts, on the frame that reaches its time.
constexpr float kActionTimeTolerance = 1e-5f;

// The time tolerance for an action of the given duration, in seconds.
inline float actionTimeTolerance(float duration) { return kActionTimeTolerance * (duration > 1.f ? duration : 1.f); }

// An action with a known duration: the only kind a Sequence, Spawn or Repeat accepts.
class FiniteTimeAction : public Action {
 public:
  FiniteTimeAction* clone() const override = 0;
  // Seconds; 0 for instant actions.
  float getDuration() const { return m_duration; }

 protected:
  explicit FiniteTimeAction(float duration) : m_duration(duration) {}
  // True for a finite duration >= 0; otherwise logs an error naming the action and returns false.
  static bool checkDuration(float seconds, const char* actionName);
  // Gives a fresh copy the parameters every copy keeps (the tag) and returns it.
  template <class T>
  T* finishClone(T* copy) const {
    copy->setTag(getTag());
    return copy;
  }

 private:
  float m_duration;
};

// An action spread over its duration. Each step adds dt to the elapsed time (a negative dt counts as 0) and applies
// update(min(1, elapsed / duration)); a zero duration applies update(1) at its first step. Done, with a last update(1),
// once elapsed reaches the duration (within actionTimeTolerance). The first step after start counts its whole dt. While
// a step runs, the target node is retained, so that an action (or a callback it calls) may remove the node from its
// parent without the rest of the step touching a destroyed node (an ActionManager holds the node once for all of its
// actions' steps instead).
class ActionInterval : public FiniteTimeAction {
 public:
  ActionInterval* clone() const override = 0;
  void startWithTarget(Node* target) override;
  // Final, like isDone(): a RepeatForever and the ActionManager advance the action directly, without a virtual call.
  void step(float dt) final;
  bool isDone() const final { return m_done; }
  // Seconds of steps since the start.
  float getElapsed() const { return static_cast<float>(m_elapsed); }

 protected:
  explicit ActionInterval(float duration)
      : FiniteTimeAction(duration), m_perSecond(1.0 / static_cast<double>(duration)) {
    setStepKind(StepKind::Interval);
  }

 private:
  // A RepeatForever holds the target during its own step and advances its inner action directly; so does the
  // ActionManager, which holds the target during the steps of all its actions.
  friend class RepeatForever;
  friend class ActionManager;
  // step() without retaining the target, for a caller that already holds it.
  void advance(float dt) {
    if (dt > 0.f) m_elapsed += dt;
    m_done = m_elapsed >= doneAt();
    update(m_done ? 1.f : static_cast<float>(m_elapsed * m_perSecond));
  }
  // The elapsed time from which the action is done: the duration less its tolerance. Computed, not kept: a few
  // instructions cost less than the cache line a larger action would take.
  double doneAt() const {
    const float duration = getDuration();
    return static_cast<double>(duration) - actionTimeTolerance(duration);
  }

  double m_elapsed = 0.0;  // double: a long run of float frame times adds up without drifting
  double m_perSecond;      // 1 / duration (infinite for 0, which is done at its first step and never divides)
  bool m_done = false;
};

// The start value of a relative action. What changed the property since this action last set it (another action, or
// code) is folded into the start, so that relative actions on one property add up.
template <class V>
class StackedValue {
 public:
  void reset(const V& current) { m_start = m_last = current; }
  // The value to set now: the start (moved by outside changes since the last call) plus offset.
  V next(const V& current, const V& offset) {
    m_start = m_start + (current - m_last);
    m_last = m_start + offset;
    return m_last;
  }
  // The value that was actually set, when the property rounded or clamped what next() returned.
  void settle(const V& applied) { m_last = applied; }

 private:
  V m_start{};
  V m_last{};
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

 private:
  Vec2 m_delta;
  StackedValue<Vec2> m_position;
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveTo(float duration, const Vec2& end) : ActionInterval(duration), m_end(end) {}

 private:
  Vec2 m_end;
  Vec2 m_start;
};

// Scales both axes (or each) to the given factors.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float duration, const Vec2& end) : ActionInterval(duration), m_end(end) {}

 private:
  Vec2 m_end;  // x, y scale
  Vec2 m_start;
};

// Multiplies the scale by the given factors over the duration (factor 2 doubles it). Scales changed by others while it
// runs are multiplied as well, so two ScaleBy of 2 in a Spawn end at 4 times the start.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleBy(float duration, const Vec2& factor) : ActionInterval(duration), m_factor(factor) {}

 private:
  Vec2 m_factor;
  Vec2 m_base;        // the scale this action multiplies
  Vec2 m_lastFactor;  // the factor applied by the last update
  Vec2 m_lastSet;     // the scale the last update set
};

// Turns to an angle by the shorter way round (at most 180 degrees either way), and sets exactly the given angle at the
// end (so a turn from 350 to 10 passes 360 and ends at 10). The Vec3 form turns the node's 3D rotation (x and y around
// those axes, as in a card flip; z the 2D rotation), each axis by its shorter way.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  static RotateTo* create(float duration, const Vec3& degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  RotateTo(float duration, const Vec3& end, bool is3D) : ActionInterval(duration), m_end(end), m_is3D(is3D) {}

 private:
  Vec3 m_end;  // 2D form: z only
  bool m_is3D;
  Vec3 m_start;
  Vec3 m_turn;  // signed degrees to go on each axis
};

// Turns by an angle (any size; 720 is two full turns). The Vec3 form turns the 3D rotation as RotateTo does.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  static RotateBy* create(float duration, const Vec3& degrees);
  RotateBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  RotateBy(float duration, const Vec3& delta, bool is3D) : ActionInterval(duration), m_delta(delta), m_is3D(is3D) {}

 private:
  Vec3 m_delta;  // 2D form: z only
  bool m_is3D;
  StackedValue<Vec3> m_rotation;
};

class SkewTo : public ActionInterval {
 public:
  static SkewTo* create(float duration, float skewX, float skewY);
  SkewTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  SkewTo(float duration, const Vec2& end) : ActionInterval(duration), m_end(end) {}

 private:
  Vec2 m_end;
  Vec2 m_start;
};

class SkewBy : public ActionInterval {
 public:
  static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
  SkewBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  SkewBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

 private:
  Vec2 m_delta;
  StackedValue<Vec2> m_skew;
};

// Opacity from its start value to a target (0 to 255), rounded to the nearest step.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t end) : ActionInterval(duration), m_end(end) {}

 private:
  uint8_t m_end;
  uint8_t m_start = 0;
};

// FadeTo 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;

 protected:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// FadeTo 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;

 protected:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Colour from its start value to a target, channel by channel, rounded.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  TintTo(float duration, const Color3B& end) : ActionInterval(duration), m_end(end) {}

 private:
  Color3B m_end;
  Color3B m_start;
};

// Adds signed deltas to the colour channels; each channel stops at 0 and 255.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  TintBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  TintBy(float duration, const Vec3& delta) : ActionInterval(duration), m_delta(delta) {}

 private:
  Vec3 m_delta;  // r, g, b
  StackedValue<Vec3> m_color;
};

// Moves by delta in `jumps` parabolic hops of the given height (points above the straight line), landing on the line
// after each hop. jumps 0 moves straight; a negative count is refused.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  JumpBy(float duration, const Vec2& delta, float height, int jumps)
      : ActionInterval(duration), m_delta(delta), m_height(height), m_jumps(jumps) {}

 private:
  Vec2 m_delta;
  float m_height;
  int m_jumps;
  StackedValue<Vec2> m_position;
};

// JumpBy towards an absolute position, landing exactly on it.
class JumpTo : public ActionInterval {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  JumpTo(float duration, const Vec2& end, float height, int jumps)
      : ActionInterval(duration), m_end(end), m_height(height), m_jumps(jumps) {}

 private:
  Vec2 m_end;
  float m_height;
  int m_jumps;
  Vec2 m_start;
};

// A cubic Bezier curve from the node's position: two control points and the end point.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

// The points are offsets from the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), m_config(config) {}

 private:
  BezierConfig m_config;
  StackedValue<Vec2> m_position;
};

// The points are absolute positions in the parent; the node ends exactly on endPosition.
class BezierTo : public ActionInterval {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  BezierTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierTo(float duration, const BezierConfig& config) : ActionInterval(duration), m_config(config) {}

 private:
  BezierConfig m_config;
  Vec2 m_start;
};

// Hides and shows the node `times` times over the duration (each blink: hidden half, shown half). When it ends
// (stop()), the node's visibility at the start is restored. 0 times leaves the node alone.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, unsigned times);
  Blink* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 protected:
  Blink(float duration, unsigned times) : ActionInterval(duration), m_times(times) {}

 private:
  unsigned m_times;
  bool m_startVisible = true;
};

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  void update(float t) override;

 protected:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// A float tween: every update calls onChange with the value between from and to for the progress (exactly from at
// t = 0 and to at t = 1). It needs no node property, so it also drives volumes or custom paths. onChange must not be
// empty; it may stop the action or remove the node.
class ActionFloat : public ActionInterval {
 public:
  using ChangeCallback = std::function<void(float value)>;

  static ActionFloat* create(float duration, float from, float to, ChangeCallback onChange);
  ActionFloat* clone() const override;
  void update(float t) override;

 protected:
  ActionFloat(float duration, float from, float to, ChangeCallback onChange)
      : ActionInterval(duration), m_from(from), m_to(to), m_onChange(std::move(onChange)) {}

 private:
  float m_from;
  float m_to;
  ChangeCallback m_onChange;
};

}  // namespace brio

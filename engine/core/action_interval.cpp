/*
 * Turns progress into node changes. ActionInterval's step holds the target and calls advance,
 * which adds up the time and calls the subclass's update. "To" actions capture the start value in
 * startWithTarget and mix it with the end, so a write by others lasts only until their next
 * update. "By" actions compare the node's current value with the one they last set, through
 * StackedValue or ScaleBy's multiplying counterpart, and keep such writes. startWithTarget must
 * therefore run before update. Updates that work on a node do nothing without one.
 */
#include "engine/core/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace brio {
namespace {

constexpr const char* kTag = "Action";

template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

// Exact at both ends: a at t = 0, b at t = 1 (a + (b - a) * t may miss b by rounding).
float mix(float a, float b, float t) { return a * (1.f - t) + b * t; }
Vec2 mix(const Vec2& a, const Vec2& b, float t) { return Vec2(mix(a.x, b.x, t), mix(a.y, b.y, t)); }

// Clamps before rounding, since an ease can push the value out of range and a plain cast would not
// stop at the ends: 280.5 gives 255, -12 gives 0 and 127.5 gives 128.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, value)))); }

// Colours are worked on as floats, so that deltas can be negative and sums can pass 255 until
// toColor clamps them.
Vec3 toVec3(const Color3B& c) { return Vec3(c.r, c.g, c.b); }
Color3B toColor(const Vec3& v) { return Color3B(toByte(v.x), toByte(v.y), toByte(v.z)); }

// Signed turn in (-180, 180] that reaches `to` from `from` the shorter way.
float shorterTurn(float from, float to) {
  // fmod drops whole turns and keeps the sign, leaving a value between -360 and 360 that one
  // correction brings into range. From 350 to 10 the difference is -340, which becomes 20; from 10
  // to 730 it is 720, which becomes 0. A half turn comes out as +180 in both directions.
  float turn = std::fmod(to - from, 360.f);
  if (turn > 180.f) turn -= 360.f;
  if (turn <= -180.f) turn += 360.f;
  return turn;
}

// Height above the straight line of `jumps` parabolic hops at progress t.
float hopHeight(float height, int jumps, float t) {
  // The phase is the progress within the current hop, and 4 * phase * (1 - phase) peaks at 1 in
  // its middle. With 2 jumps of height 100, t = 0.125 gives phase 0.25 and height 75, and t = 0.25
  // gives the full 100. At t = 1 the product is a whole number, so the phase is 0 and the hop has
  // landed; 0 jumps stay at phase 0 throughout. An eased t below 0 gives a negative phase and dips
  // below the line.
  const float phase = std::fmod(t * static_cast<float>(jumps), 1.f);
  return height * 4.f * phase * (1.f - phase);
}

Vec2 bezierPoint(const Vec2& p0, const BezierConfig& c, float t) {
  // The four weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At t = 1, u is 0 and
  // only endPosition is left, so the curve ends on it without rounding.
  const float u = 1.f - t;
  return p0 * (u * u * u) + c.controlPoint1 * (3.f * t * u * u) + c.controlPoint2 * (3.f * t * t * u) +
         c.endPosition * (t * t * t);
}

bool checkJumps(int jumps, const char* actionName) {
  if (jumps >= 0) return true;
  log(LogLevel::Error, kTag, "%s: negative jump count %d", actionName, jumps);
  return false;
}

}  // namespace

bool FiniteTimeAction::checkDuration(float seconds, const char* actionName) {
  // Zero is allowed and finishes at the first step. Infinity must be refused, as such an action
  // would never be done.
  if (std::isfinite(seconds) && seconds >= 0.f) return true;
  log(LogLevel::Error, kTag, "%s: unusable duration %f", actionName, static_cast<double>(seconds));
  return false;
}

// --- ActionInterval

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Starting again rewinds the action, so one object can be run repeatedly.
  m_elapsed = 0.0;
  m_done = false;
}

void ActionInterval::step(float dt) {
  // Taken before advance, because update may drop the last other reference to the node.
  const RefPtr<Node> keepAlive(getTarget());
  advance(dt);
}

// --- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return checkDuration(duration, "MoveBy") ? autoreleased(new MoveBy(duration, delta)) : nullptr;
}

// Only the parameters are copied; the running state in m_position is set when the copy starts.
MoveBy* MoveBy::clone() const { return finishClone(new MoveBy(getDuration(), m_delta)); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_position.reset(target->getPosition());
}

void MoveBy::update(float t) {
  // Works from the node's present position to keep moves by others. With start x 100 and delta 50,
  // t = 0.5 sets 125; if another action then moves the node to 135, the start becomes 110 and t =
  // 1 sets 160.
  if (Node* node = getTarget()) node->setPosition(m_position.next(node->getPosition(), m_delta * t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return checkDuration(duration, "MoveTo") ? autoreleased(new MoveTo(duration, position)) : nullptr;
}

MoveTo* MoveTo::clone() const { return finishClone(new MoveTo(getDuration(), m_end)); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = target->getPosition();
}

void MoveTo::update(float t) {
  if (Node* node = getTarget()) node->setPosition(mix(m_start, m_end, t));
}

// --- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return checkDuration(duration, "ScaleTo") ? autoreleased(new ScaleTo(duration, Vec2(scaleX, scaleY))) : nullptr;
}

ScaleTo* ScaleTo::clone() const { return finishClone(new ScaleTo(getDuration(), m_end)); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  node->setScaleX(mix(m_start.x, m_end.x, t));
  node->setScaleY(mix(m_start.y, m_end.y, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return checkDuration(duration, "ScaleBy") ? autoreleased(new ScaleBy(duration, Vec2(factorX, factorY))) : nullptr;
}

ScaleBy* ScaleBy::clone() const { return finishClone(new ScaleBy(getDuration(), m_factor)); }

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target == nullptr) return;
  // With a last factor of 1 and the current scale as the last one set, the first update finds no
  // outside change unless someone scales the node in between.
  m_base = m_lastSet = Vec2(target->getScaleX(), target->getScaleY());
  m_lastFactor = Vec2(1.f, 1.f);
}

void ScaleBy::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  const Vec2 current(node->getScaleX(), node->getScaleY());
  // Someone else scaled the node since the last update: take their scale as the product of a new base and the
  // factor this action had applied (a factor of 0 keeps no trace of the base, so the current scale becomes it).
  auto rebase = [](float now, float lastSet, float lastFactor, float base) {
    // An exact comparison: while nobody else writes the scale, the base is kept as it is and not
    // recomputed by a division that could round it a little at every update.
    if (now == lastSet) return base;
    // With base 1 and factor 2, t = 0.5 sets 1.5. If someone then sets 3, the new base is 3 / 1.5
    // = 2, and t = 1 ends at 4. The threshold avoids dividing by a factor close to 0.
    return std::fabs(lastFactor) > 1e-6f ? now / lastFactor : now;
  };
  // The rebase must use the factor and scale of the previous update, so it comes before both are
  // replaced below.
  m_base = Vec2(rebase(current.x, m_lastSet.x, m_lastFactor.x, m_base.x),
                rebase(current.y, m_lastSet.y, m_lastFactor.y, m_base.y));
  // The factor itself runs linearly from 1, so a factor of 3 has reached 2 at t = 0.5.
  m_lastFactor = Vec2(mix(1.f, m_factor.x, t), mix(1.f, m_factor.y, t));
  m_lastSet = Vec2(m_base.x * m_lastFactor.x, m_base.y * m_lastFactor.y);
  node->setScaleX(m_lastSet.x);
  node->setScaleY(m_lastSet.y);
}

// --- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
  return checkDuration(duration, "RotateTo") ? autoreleased(new RotateTo(duration, Vec3(0, 0, degrees), false))
                                             : nullptr;
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
  return checkDuration(duration, "RotateTo") ? autoreleased(new RotateTo(duration, degrees, true)) : nullptr;
}

RotateTo* RotateTo::clone() const { return finishClone(new RotateTo(getDuration(), m_end, m_is3D)); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target == nullptr) return;
  // The 2D form leaves x and y at 0 in both start and end, so their turns are 0 and z alone
  // carries the angle.
  m_start = m_is3D ? target->getRotation3D() : Vec3(0, 0, target->getRotation());
  m_turn = Vec3(shorterTurn(m_start.x, m_end.x), shorterTurn(m_start.y, m_end.y), shorterTurn(m_start.z, m_end.z));
}

void RotateTo::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  // The sum can end a full turn away from the requested angle: from 350 to 10 the turn is 20 and
  // the sum reaches 370, so t = 1 sets m_end itself. Other values of t, including an overshoot
  // past 1, use the sum and so move on without a jump of 360.
  const Vec3 now = t == 1.f ? m_end : m_start + m_turn * t;
  if (m_is3D) {
    node->setRotation3D(now);
  } else {
    node->setRotation(now.z);
  }
}

RotateBy* RotateBy::create(float duration, float degrees) {
  return checkDuration(duration, "RotateBy") ? autoreleased(new RotateBy(duration, Vec3(0, 0, degrees), false))
                                             : nullptr;
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
  return checkDuration(duration, "RotateBy") ? autoreleased(new RotateBy(duration, degrees, true)) : nullptr;
}

RotateBy* RotateBy::clone() const { return finishClone(new RotateBy(getDuration(), m_delta, m_is3D)); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target == nullptr) return;
  // No shortening here: the delta is added as given, so turns beyond 360 degrees are carried out
  // in full.
  m_rotation.reset(m_is3D ? target->getRotation3D() : Vec3(0, 0, target->getRotation()));
}

void RotateBy::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  if (m_is3D) {
    node->setRotation3D(m_rotation.next(node->getRotation3D(), m_delta * t));
  } else {
    // x and y are 0 in the start, the current value and the delta, so they stay 0 and only z is
    // used.
    node->setRotation(m_rotation.next(Vec3(0, 0, node->getRotation()), m_delta * t).z);
  }
}

// --- SkewTo / SkewBy

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
  return checkDuration(duration, "SkewTo") ? autoreleased(new SkewTo(duration, Vec2(skewX, skewY))) : nullptr;
}

SkewTo* SkewTo::clone() const { return finishClone(new SkewTo(getDuration(), m_end)); }

void SkewTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = Vec2(target->getSkewX(), target->getSkewY());
}

void SkewTo::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  node->setSkewX(mix(m_start.x, m_end.x, t));
  node->setSkewY(mix(m_start.y, m_end.y, t));
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
  return checkDuration(duration, "SkewBy") ? autoreleased(new SkewBy(duration, Vec2(deltaSkewX, deltaSkewY))) : nullptr;
}

SkewBy* SkewBy::clone() const { return finishClone(new SkewBy(getDuration(), m_delta)); }

void SkewBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_skew.reset(Vec2(target->getSkewX(), target->getSkewY()));
}

void SkewBy::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  // Both axes are read before either is set, so that next compares the complete current skew with
  // the last one set.
  const Vec2 now = m_skew.next(Vec2(node->getSkewX(), node->getSkewY()), m_delta * t);
  node->setSkewX(now.x);
  node->setSkewY(now.y);
}

// --- FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return checkDuration(duration, "FadeTo") ? autoreleased(new FadeTo(duration, opacity)) : nullptr;
}

FadeTo* FadeTo::clone() const { return finishClone(new FadeTo(getDuration(), m_end)); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = target->getOpacity();
}

void FadeTo::update(float t) {
  // Mixes from the stored start, not from the node's current opacity, so the rounding of one
  // update does not carry into the next.
  if (Node* node = getTarget()) node->setOpacity(toByte(mix(m_start, m_end, t)));
}

// Starts from the opacity the node has, not from 0: a node already at 255 shows no change.
FadeIn* FadeIn::create(float duration) {
  return checkDuration(duration, "FadeIn") ? autoreleased(new FadeIn(duration)) : nullptr;
}

// Overridden so that the copy is a FadeIn again; the inherited clone would make a plain FadeTo.
FadeIn* FadeIn::clone() const { return finishClone(new FadeIn(getDuration())); }

FadeOut* FadeOut::create(float duration) {
  return checkDuration(duration, "FadeOut") ? autoreleased(new FadeOut(duration)) : nullptr;
}

FadeOut* FadeOut::clone() const { return finishClone(new FadeOut(getDuration())); }

// --- TintTo / TintBy

TintTo* TintTo::create(float duration, const Color3B& color) {
  return checkDuration(duration, "TintTo") ? autoreleased(new TintTo(duration, color)) : nullptr;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const { return finishClone(new TintTo(getDuration(), m_end)); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = target->getColor();
}

void TintTo::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  node->setColor(Color3B(toByte(mix(m_start.r, m_end.r, t)), toByte(mix(m_start.g, m_end.g, t)),
                         toByte(mix(m_start.b, m_end.b, t))));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return checkDuration(duration, "TintBy") ? autoreleased(new TintBy(duration, Vec3(deltaRed, deltaGreen, deltaBlue)))
                                           : nullptr;
}

TintBy* TintBy::clone() const { return finishClone(new TintBy(getDuration(), m_delta)); }

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_color.reset(toVec3(target->getColor()));
}

void TintBy::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  const Color3B now = toColor(m_color.next(toVec3(node->getColor()), m_delta * t));
  node->setColor(now);
  // The node holds the rounded and clamped colour, so that is what the next update must compare
  // with. With start 250 and delta 20, t = 0.5 asks for 260 and sets 255; without this call the
  // missing 5 would look like a change by others and lower the start to 245.
  m_color.settle(toVec3(now));
}

// --- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  // checkJumps runs only when the duration is usable, so one error is logged even if both are bad.
  if (!checkDuration(duration, "JumpBy") || !checkJumps(jumps, "JumpBy")) return nullptr;
  return autoreleased(new JumpBy(duration, delta, height, jumps));
}

JumpBy* JumpBy::clone() const { return finishClone(new JumpBy(getDuration(), m_delta, m_height, m_jumps)); }

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_position.reset(target->getPosition());
}

void JumpBy::update(float t) {
  Node* node = getTarget();
  if (node == nullptr) return;
  // The hop is part of the offset, so StackedValue does not take the height set by the last update
  // for a change by others.
  const Vec2 offset = m_delta * t + Vec2(0.f, hopHeight(m_height, m_jumps, t));
  node->setPosition(m_position.next(node->getPosition(), offset));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  if (!checkDuration(duration, "JumpTo") || !checkJumps(jumps, "JumpTo")) return nullptr;
  return autoreleased(new JumpTo(duration, position, height, jumps));
}

JumpTo* JumpTo::clone() const { return finishClone(new JumpTo(getDuration(), m_end, m_height, m_jumps)); }

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = target->getPosition();
}

void JumpTo::update(float t) {
  if (Node* node = getTarget()) node->setPosition(mix(m_start, m_end, t) + Vec2(0.f, hopHeight(m_height, m_jumps, t)));
}

// --- BezierBy / BezierTo

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return checkDuration(duration, "BezierBy") ? autoreleased(new BezierBy(duration, config)) : nullptr;
}

BezierBy* BezierBy::clone() const { return finishClone(new BezierBy(getDuration(), m_config)); }

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_position.reset(target->getPosition());
}

void BezierBy::update(float t) {
  if (Node* node = getTarget()) {
    // The curve is evaluated as an offset, and m_position adds the start along with whatever
    // others moved.
    node->setPosition(m_position.next(node->getPosition(), bezierPoint(Vec2(), m_config, t)));
  }
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return checkDuration(duration, "BezierTo") ? autoreleased(new BezierTo(duration, config)) : nullptr;
}

BezierTo* BezierTo::clone() const { return finishClone(new BezierTo(getDuration(), m_config)); }

void BezierTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_start = target->getPosition();
}

void BezierTo::update(float t) {
  // The control points are used as given, so the shape of the path depends on where the node stood
  // at the start.
  if (Node* node = getTarget()) node->setPosition(bezierPoint(m_start, m_config, t));
}

// --- Blink

Blink* Blink::create(float duration, unsigned times) {
  return checkDuration(duration, "Blink") ? autoreleased(new Blink(duration, times)) : nullptr;
}

Blink* Blink::clone() const { return finishClone(new Blink(getDuration(), m_times)); }

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) m_startVisible = target->isVisible();
}

void Blink::update(float t) {
  Node* node = getTarget();
  // Without the test for 0 times the phase would stay 0 and the node would be hidden.
  if (node == nullptr || m_times == 0) return;
  // Each blink covers one unit of phase, the hidden half first. With 2 times, t = 0.1 gives phase
  // 0.2 (hidden), t = 0.3 gives 0.6 (shown) and t = 0.6 gives 0.2 (hidden again).
  const float phase = std::fmod(t * static_cast<float>(m_times), 1.f);
  node->setVisible(phase >= 0.5f);
}

void Blink::stop() {
  // Needed even after a full run, since t = 1 gives phase 0 and leaves the node hidden. It also
  // covers a stop in the middle of a blink.
  if (Node* node = getTarget()) node->setVisible(m_startVisible);
  ActionInterval::stop();
}

// --- DelayTime

DelayTime* DelayTime::create(float duration) {
  return checkDuration(duration, "DelayTime") ? autoreleased(new DelayTime(duration)) : nullptr;
}

DelayTime* DelayTime::clone() const { return finishClone(new DelayTime(getDuration())); }

// Nothing to apply: the waiting is the elapsed time that advance counts.
void DelayTime::update(float) {}

// --- ActionFloat

ActionFloat* ActionFloat::create(float duration, float from, float to, ChangeCallback onChange) {
  if (!checkDuration(duration, "ActionFloat")) return nullptr;
  // update calls the callback without a check, so an empty one has to be refused here.
  if (!onChange) {
    log(LogLevel::Error, kTag, "ActionFloat: no change callback");
    return nullptr;
  }
  return autoreleased(new ActionFloat(duration, from, to, std::move(onChange)));
}

ActionFloat* ActionFloat::clone() const {
  // The callback is copied: state it captured by value is separate in the clone, while anything
  // captured by reference or pointer is shared.
  return finishClone(new ActionFloat(getDuration(), m_from, m_to, m_onChange));
}

// Does not look at the target, so it works the same without a node. An overshooting ease passes
// values outside the range from m_from to m_to.
void ActionFloat::update(float t) { m_onChange(mix(m_from, m_to, t)); }

}  // namespace brio

// Ease actions: wrap an interval action and feed it eased progress, so that it speeds up, slows down, overshoots or
// bounces while keeping its duration. The curves are those of ease_math.h.
//
//   node->runAction(EaseBackOut::create(MoveTo::create(0.3f, target)));
//
// create(...) retains the inner action and returns an autoreleased ease, or nullptr after logging when the inner action
// is null (or a rate is unusable). clone() returns a fresh copy around a clone of the inner action, owned by the caller
// (as Action::clone says). Engine thread only.
#pragma once

#include "engine/core/action_interval.h"
#include "engine/core/ease_math.h"

namespace brio {

// Base of every ease: starts, updates and stops the inner action in step with itself.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  ActionEase* clone() const override = 0;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionInterval* getInnerAction() const { return m_inner; }

 protected:
  // Retains inner; the duration is inner's.
  explicit ActionEase(ActionInterval* inner);
  // True when inner is usable; logs an error otherwise.
  static bool checkInner(const ActionInterval* inner);
  // True for a finite rate > 0; logs an error otherwise.
  static bool checkRate(float rate);
  // Eased progress for t.
  virtual float ease(float t) const = 0;
  // Builds a copy of T around a clone of the inner action (extra constructor arguments after it) and gives it the tag.
  template <class T, class... Args>
  T* cloneAs(Args... args) const {
    ActionInterval* innerCopy = m_inner->clone();
    T* copy = new T(innerCopy, args...);
    innerCopy->release();
    return finishClone(copy);
  }
  template <class T>
  static T* autoreleased(T* ease) {
    ease->autorelease();
    return ease;
  }

 private:
  ActionInterval* m_inner;  // retained
};

// An ease along a fixed curve.
template <float (*Curve)(float)>
class EaseCurve final : public ActionEase {
 public:
  static EaseCurve* create(ActionInterval* action) {
    return checkInner(action) ? autoreleased(new EaseCurve(action)) : nullptr;
  }
  EaseCurve* clone() const override { return cloneAs<EaseCurve>(); }

 private:
  friend class ActionEase;
  explicit EaseCurve(ActionInterval* inner) : ActionEase(inner) {}
  float ease(float t) const override { return Curve(t); }
};

// A power ease: rate > 0 (2 is quadratic); an unusable rate (<= 0 or not a number) makes create fail.
template <float (*Curve)(float, float)>
class EaseRateCurve final : public ActionEase {
 public:
  static EaseRateCurve* create(ActionInterval* action, float rate);
  EaseRateCurve* clone() const override { return cloneAs<EaseRateCurve>(m_rate); }
  float getRate() const { return m_rate; }

 private:
  friend class ActionEase;
  EaseRateCurve(ActionInterval* inner, float rate) : ActionEase(inner), m_rate(rate) {}
  float ease(float t) const override { return Curve(t, m_rate); }

  float m_rate;
};

// An elastic ease; the period is in progress units (0.3 by default; <= 0 means the default).
template <float (*Curve)(float, float)>
class EaseElasticCurve final : public ActionEase {
 public:
  static EaseElasticCurve* create(ActionInterval* action, float period = ease::kDefaultElasticPeriod) {
    return checkInner(action) ? autoreleased(new EaseElasticCurve(action, period)) : nullptr;
  }
  EaseElasticCurve* clone() const override { return cloneAs<EaseElasticCurve>(m_period); }
  float getPeriod() const { return m_period; }

 private:
  friend class ActionEase;
  EaseElasticCurve(ActionInterval* inner, float period) : ActionEase(inner), m_period(period) {}
  float ease(float t) const override { return Curve(t, m_period); }

  float m_period;
};

template <float (*Curve)(float, float)>
EaseRateCurve<Curve>* EaseRateCurve<Curve>::create(ActionInterval* action, float rate) {
  if (!checkInner(action) || !checkRate(rate)) return nullptr;
  return autoreleased(new EaseRateCurve(action, rate));
}

using EaseBackIn = EaseCurve<&ease::backIn>;
using EaseBackOut = EaseCurve<&ease::backOut>;
using EaseBackInOut = EaseCurve<&ease::backInOut>;
using EaseSineIn = EaseCurve<&ease::sineIn>;
using EaseSineOut = EaseCurve<&ease::sineOut>;
using EaseSineInOut = EaseCurve<&ease::sineInOut>;
using EaseBounceIn = EaseCurve<&ease::bounceIn>;
using EaseBounceOut = EaseCurve<&ease::bounceOut>;
using EaseBounceInOut = EaseCurve<&ease::bounceInOut>;
using EaseQuadraticActionIn = EaseCurve<&ease::quadIn>;
using EaseQuadraticActionOut = EaseCurve<&ease::quadOut>;
using EaseQuadraticActionInOut = EaseCurve<&ease::quadInOut>;
using EaseExponentialIn = EaseCurve<&ease::exponentialIn>;
using EaseExponentialOut = EaseCurve<&ease::exponentialOut>;
using EaseExponentialInOut = EaseCurve<&ease::exponentialInOut>;
using EaseElasticIn = EaseElasticCurve<&ease::elasticIn>;
using EaseElasticOut = EaseElasticCurve<&ease::elasticOut>;
using EaseElasticInOut = EaseElasticCurve<&ease::elasticInOut>;
using EaseIn = EaseRateCurve<&ease::rateIn>;
using EaseOut = EaseRateCurve<&ease::rateOut>;
using EaseInOut = EaseRateCurve<&ease::rateInOut>;

}  // namespace brio

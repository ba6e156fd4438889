// Easing curves as pure functions of progress: each maps t in [0, 1] to eased progress, with exactly 0 at t = 0 and
// exactly 1 at t = 1. Back and Elastic leave [0, 1] on the way (overshoot). Inputs outside [0, 1] (an ease fed by
// another ease) follow the same formula. Thread-safe (no state).
#pragma once

namespace brio {
namespace ease {

// Default period of the elastic curves, in units of progress.
constexpr float kDefaultElasticPeriod = 0.3f;

float linear(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// Pulls back slightly before moving (In), overshoots the end and settles (Out), or both (InOut).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

// Bounces against the end (Out), the start (In), or both halves (InOut).
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Spring-like oscillation; period is the length of one oscillation in progress units. A period <= 0 (or not a
// number) uses kDefaultElasticPeriod.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// Power curves: t^rate (In), t^(1/rate) (Out), and the two halves joined (InOut). A rate <= 0 (or not a number) is
// taken as 1 (linear).
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

}  // namespace ease
}  // namespace brio

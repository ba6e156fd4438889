// The util library's map (kri_framework_util): include this for the framework's utility singleton and helpers.
//
// - GameUtils.h: the utility singleton: the engine-thread work queue and per-frame functions (any thread may post;
//   the header says which lock guards what), local time and the web clock with its saved timers and day counters,
//   the global touch and key blockers, framework events and delayed calls, and the static node, texture-cache,
//   sprite-effect and screenshot utilities.
// - EngineThreadNode.h: the engine's notification node while the framework runs; its visit drains the queue.
// - GlobalEventHolder.h: the payload of the framework events "GU_EV" and "GU_EE", autoreleased.
// - Series.h: a switch of four sources that is on only while every source allows; a plain value.
// - MD5Utils.h: the MD5 digest and a 16-byte digest value with its text form. Pure.
//
// Behind GameUtils, for this library's own use:
// - EngineThreadQueue.h: the posted and per-frame functions and the drain; any thread, its locks beside the
//   members they guard.
// - WebClockFile.h: the web clock's 32-byte file and the rule that accepts it; any thread, under its own lock.
// - SavedTimers.h: the saved count-up and count-down timers on the web clock.
// - DayCounters.h: the saved day impressions and the sub-impressions of the day.
// - InputBlockers.h: the global touch and key blockers and their switches.
// - SpriteEffectShaders.h: the fragment shaders of the sprite effects (GLSL texts).
// - SaturatingMath.h: 64-bit sums and differences held at the limits.
//
// May use: save, net, brio_render (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/util/EngineThreadNode.h"
#include "framework/util/GameUtils.h"
#include "framework/util/GlobalEventHolder.h"
#include "framework/util/MD5Utils.h"
#include "framework/util/Series.h"

// The time library's map (kri_framework_time): include this for timers and time control of scene nodes.
//
// - ClockTimer.h: a node measuring a pausable steady clock and a manual clock, firing keyed time events.
// - AntiClockTimer.h: a countdown node over a child ClockTimer, with a finished callback and timed events.
// - TimeController.h: a node that gives a group of nodes a private scheduler and action manager under one time
//   scale and pause; it retains the nodes.
// - TimeControllerGlobal.h: a list of time controllers (retained) under one global scale, pause and frame-time
//   filter.
//
// May use: util (and what it may use).
// Engine thread only.
#pragma once

#include "framework/time/AntiClockTimer.h"
#include "framework/time/ClockTimer.h"
#include "framework/time/TimeController.h"
#include "framework/time/TimeControllerGlobal.h"

// The capture row conditions the engine thread tests before it makes a capture enemy (gold, diamonds, fairy
// levels, owned and fighting roles by phyle, the team, kills by phyle), and the copy of the player's progress
// that the capture thread tests. A range of two zeros or an empty list is no condition; ranges include both ends.
// Engine thread.
#pragma once

#include "main/battle/CaptureQueue.h"

class CaptureStaticInfo;
class UserValues;

class CaptureConditions {
 public:
  static bool holds(const CaptureStaticInfo& row, const UserValues& values);
  static CapturePlayerView viewOf(const UserValues& values);
};

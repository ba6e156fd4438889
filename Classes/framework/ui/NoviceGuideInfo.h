// One step of the tutorial overlay, as the game's tutorial plot builds it field by field and stores it by id.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/core/types.h"

// A plain value, copied into the overlay's step table. Defaults are the constructor's.
struct NoviceGuideInfo {
  using Callback = std::function<void()>;

  // Tip kinds (tipsType).
  static constexpr int kTipsButton = 1;
  static constexpr int kTipsArea = 2;
  static constexpr int kTipsDialog = 3;

  int id = 0;
  // -1 or any negative value: the next step in ascending id order; 0: the chain ends; positive: that step.
  int nextID = -1;
  // 1 button tip, 2 area tip, 3 dialog; anything else (the game uses 0): no tip.
  int tipsType = 0;
  // tipsStyle 0: direction of the tip (0 below the target, 1 above, 2 left, 3 right); tipsStyle 1: the tip's x in
  // the target's parent space.
  int tipsX = 0;
  // tipsStyle 1: the tip's y; tipsStyle 0: free for the game's own tip builders.
  int tipsY = 0;
  // A text id the tip builder shows.
  std::string tipsText;
  // The name of a subtree of the target that is not raised with it.
  std::string excludeName;
  // 0 the tip is placed around the target, 1 at (tipsX, tipsY); above 1 the default builders make an empty node.
  int tipsStyle = 0;
  // 0 no touch finishes the step, 1 a touch beginning inside the touch rectangle, 2 a touch ending inside it
  // (having begun inside), 4 any touch anywhere.
  int finishStepMode = 0;
  // 0 no touch passes and no hole, 1 the whole overlay, 2 the target's box (touches only, no hole), 3 the step's
  // own rectangles (in the target's parent space when there is a target).
  int areaMode = 0;
  brio::Rect touchRect;
  brio::Rect holeRect;
  // 0 every key is blocked, 2 only allowedKeys pass, anything else every key passes.
  int keyMode = 0;
  std::set<int> allowedKeys;
  // 0 find the target by name, raise it above the mask and arm it when it is a button; 1 find it only; 2 or more
  // no target.
  int targetMode = 0;
  std::string targetName;
  bool hideOnFinish = false;
  // Seconds; above 0 the step continues by itself after that time.
  float autoNextDelay = 0.f;
  // Seconds; above 0 the step waits that long, with all input blocked, before it starts.
  float runDelay = 0.f;
  Callback onTrigger;  // run when the step has started
  Callback onFinish;   // run when the step finishes
  // The step may start while the tutorial is closed (it then opens it).
  bool runWhenClosed = false;
  // The tutorial closes once the step has finished.
  bool closeOnFinish = false;

  // Every field back to its default except tipsText, excludeName, both rectangles and allowedKeys.
  void init();
  // Stores these (rect into both rectangles), then refreshGuideByOwnType().
  void quickSet(int stepId, int tips, const std::string& target, int style, float delay, const brio::Rect& rect, int x,
                int y, bool hide, bool close, bool whenClosed);
  // Resets the finish, area, target and key modes and autoNextDelay to 0, empties allowedKeys and both callbacks,
  // then sets the modes and rectangles of the tip kind: button (target raised, rectangles zero), area (touch begun
  // inside finishes; the step's rectangles, the hole the touch rectangle; target found only), dialog (any touch
  // finishes; no target; rectangles zero); other kinds keep the rectangles.
  void refreshGuideByOwnType();
};

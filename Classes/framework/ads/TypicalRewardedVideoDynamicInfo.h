// The request and the results of the rewarded-video flow that every reward button of the game goes through: first
// trackAndPreloadTypicalRewardedVideo (show now, load it, or fail at once), then, while a waiting window shows a
// progress bar, startLoadTypicalRewardedVideo with its one load result. Plain values; engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/ads/AdsTypes.h"

class AdsQueue;

// One rewarded-video request, copied by value (the load's schedule keeps its own copy).
struct TypicalRewardedVideoDynamicInfo {
  std::string sceneName;      // the ads scene (the game's placement name)
  std::string byText;         // the caller's label, added to the request and show events
  bool windowLimit = false;   // invisible-mode units count as ready only inside the windows opened so far
  AdsScene* scene = nullptr;  // getAdsScene(sceneName), set by the caller
  AdsQueue* queue = nullptr;  // the scene's queue when its queue id is not 0, set by the caller
};

// The answer of the first call.
enum TypicalRewardedVideoPreloadStatus : std::int8_t {
  TypicalRewardedVideoPreloadStatus_Ready = 0,     // show it now
  TypicalRewardedVideoPreloadStatus_NotReady = 1,  // load it behind a progress bar
  TypicalRewardedVideoPreloadStatus_NoNetwork = 2,
  TypicalRewardedVideoPreloadStatus_NoQueue = 3,
};

// The argument of the load callback.
enum TypicalRewardedVideoLoadResult : std::int8_t {
  TypicalRewardedVideoLoadResult_Ready = 0,   // an ad became ready: showAdsScene shows it
  TypicalRewardedVideoLoadResult_Failed = 1,  // no queue, or nothing ready when the bar was full
};

using TypicalRewardedVideoLoadCallback = std::function<void(TypicalRewardedVideoLoadResult result)>;

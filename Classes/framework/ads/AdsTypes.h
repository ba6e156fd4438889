// The small value types of the ads mediation: ad types, a named ads scene, the network-and-type key of the units
// initialised at start, and the callback a show request waits on. Plain values; any thread.
#pragma once

#include <cstdint>
#include <functional>

class AdsUnit;

// Signed 8-bit ad type. Other values are carried but match no tracking event.
enum AdsType : std::int8_t {
  AdsType_Video = 1,  // rewarded video
  AdsType_Page = 2,   // interstitial
  AdsType_Native = 3,
  AdsType_Other = 4,
};

// A named place in the game that shows ads (the map key is its name).
struct AdsScene {
  std::int32_t queueID = 0;  // 0: the scene has no queue
};

// An ad network and an ad type, ordered by network, then type: the Java side initialises one unit per key.
struct AdsPlatformTypeKey {
  std::int8_t platform = 0;
  std::int8_t type = 0;

  bool operator<(const AdsPlatformTypeKey& other) const {
    return platform != other.platform ? platform < other.platform : type < other.type;
  }
};

// Called once per show request when its ad closes: the unit shown and whether it earned its reward; (null, false)
// when nothing was shown.
using AdsCloseCallback = std::function<void(AdsUnit* unit, bool rewarded)>;

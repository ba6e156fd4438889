// The native side of the app's Java ads layer (class "com/verinutils/lib/ads/AdsGroupController"): the static Java
// calls that initialise, load, query, show, close and destroy a placement and mute ads; the named callbacks through
// which the Java layer reports and asks (registered with PlatformBridge); the page mode; and the ads start that the
// Java layer triggers through its native method initNative.
//
// Threads: the Java calls run on the calling thread (engine thread, a loading thread or a Java thread). init()
// registers the callbacks on the calling (Java) thread and hands the rest of the start to the engine thread. The
// callbacks run on the Java thread that calls them; the close and click reports and the background-page request
// hand their work to the engine thread. The page mode is atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class AdsUnit;

class AdsGroupPlatformTool {
 public:
  static constexpr const char* kJavaClass = "com/verinutils/lib/ads/AdsGroupController";
  // The ads scene of the page the Java side may ask for, and the tag of the delayed request on the running scene.
  static constexpr const char* kBackgroundScene = "Background";
  static constexpr int kBackgroundPageActionTag = 56567111;
  static constexpr float kBackgroundPageDelaySeconds = 0.5f;

  // The singleton, made on first use (any thread); lives until the process ends.
  static AdsGroupPlatformTool* getInstance();

  // --- Calls into Java --------------------------------------------------------------------------------------------
  bool isAdsReady(const AdsUnit& unit) const;  // "isAdsReady" (IILjava/lang/String;)Z: platform, type, placement
  void loadAds(const AdsUnit& unit) const;     // "loadAds" (IILjava/lang/String;)V
  void destroyAds(const AdsUnit& unit) const;  // "destroyAds" (IILjava/lang/String;)V
  void showAds(const AdsUnit& unit) const;     // "showAds" (IIILjava/lang/String;)V: platform, type, key, placement
  void doAdsClose(const AdsUnit& unit) const;  // "doAdsClose" (IILjava/lang/String;)V
  void _doAdsInit(const AdsUnit& unit) const;  // "doAdsInit" (IILjava/lang/String;)V: platform, type, app id
  void setAdsMuted(bool muted) const;          // "setAdsMuted" (Z)V

  // --- The start ------------------------------------------------------------------------------------------------
  // Registers the named callbacks, then hands the start to the engine thread: page mode on, the sign-in's page-mode
  // switch, the engine-thread queue, the table reload, "doAdsInit" per network and ad type, the saved mute flag,
  // the queues that load at start, and the server order.
  void init();

  // --- Page mode and the callbacks' bodies --------------------------------------------------------------------------
  void doPageMode(bool on) { m_pageMode.store(on); }
  bool isPageMode() const { return m_pageMode.load(); }
  bool isNoPageAds() const;
  void onAdsReady(const std::string& placementID) const;
  void onAdsLoadError(const std::string& placementID, bool noFill) const;
  // Queued for the engine thread.
  void onAdsClosed(std::int32_t cloneKey, bool rewarded) const;
  void onAdsClicked(std::int32_t cloneKey) const;

  // --- Background page (engine thread) -----------------------------------------------------------------------------
  // When the tables hold the scene kBackgroundScene: its request events, and its ad shown when a unit turns out
  // ready at the Java side. The Java side's request ("showBackgroundAdsScene") is handed to the engine thread.
  void showBackgroundAdsScene() const;
  // False with page mode off or page ads switched off. Otherwise a running scene gets (in place of an earlier one)
  // a request of the background page kBackgroundPageDelaySeconds later; true.
  bool checkToShowBackgroundPage() const;

  AdsGroupPlatformTool(const AdsGroupPlatformTool&) = delete;
  AdsGroupPlatformTool& operator=(const AdsGroupPlatformTool&) = delete;

 private:
  AdsGroupPlatformTool() = default;

  void _registerCallbacks();
  // The start's part on the engine thread.
  void _init();

  std::atomic<bool> m_pageMode{false};
};

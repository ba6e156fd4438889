// The ads mediation service: the ads tables (settings, scenes, queues and their units, the placement index), the
// ads-server order and its saved copies, the saved set of switched-off ad types and the mute flag, and the
// placement-wide state changes that the Java side's reports and the loading threads make.
//
// Threads:
// - Engine thread: reloadStaticInfos (the ads start), the table getters, the server order, showing and the scene
//   queries, the close and click reports, the events, the no-ads set's changes, mute, the rewarded-video flow, and
//   everything not marked otherwise below.
// - Any thread: getInstance, the placement-wide changes (the Java side reports ready and load errors on its own
//   threads; the loading threads mark units loading), isNoAds / isNoPageAds, getAdsSettingExtraArgs, the loading
//   mutex and the clocks. They read the tables under a shared lock of m_tablesMutex; the engine thread changes the
//   tables only in reloadStaticInfos, which cancels every loading thread first and swaps the new tables in under
//   the exclusive lock, so its own reads take no lock. Nothing may start a queue load while a reload runs.
// - The loading mutex is held only inside AdsUnit::load().
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "framework/ads/AdsQueue.h"
#include "framework/ads/AdsServerCopies.h"
#include "framework/ads/AdsSetting.h"
#include "framework/ads/AdsTables.h"
#include "framework/ads/AdsTypes.h"
#include "framework/ads/AdsUnit.h"
#include "framework/ads/TypicalRewardedVideoBar.h"
#include "framework/ads/TypicalRewardedVideoDynamicInfo.h"

class AdsGroupController {
 public:
  // The packaged tables, read through the search paths.
  static constexpr const char* kSettingTable = "ads/ads_setting.json";
  static constexpr const char* kSceneTable = "ads/ads_scene.json";
  static constexpr const char* kGroupTable = "ads/ads_group.json";
  static constexpr const char* kUnitsTable = "ads/ads_units.json";
  // Save-store keys.
  static constexpr const char* kKeyNoAds = "ads_noads";
  static constexpr const char* kKeyMuted = "ADMUTE";
  // The schedule key of the rewarded-video load's step on its bar, and the step's interval in seconds.
  static constexpr const char* kTypicalLoadKey = "TypicalAdsLoad";
  static constexpr float kTypicalLoadStepSeconds = 0.05f;

  // The singleton, made empty on the first call from any thread; it reads no tables (reloadStaticInfos does).
  static AdsGroupController* getInstance();
  // Deletes the singleton; the next getInstance() makes a fresh one. Engine thread, while no Java report, loading
  // thread or order request is under way; for tests.
  static void destroyInstance();

  // --- Tables -----------------------------------------------------------------------------------------------------
  // Clears and reloads everything: the search-path check (TableSearchPath), the saved no-ads set and mute flag,
  // the settings (a settings file that does not parse keeps the earlier settings), then the scene, queue and unit
  // tables from the saved server copies when their version is adopted (all of them, with their settings), else
  // from the package.
  void reloadStaticInfos();
  // Null when absent. The pointers stay valid until the next reload.
  AdsQueue* getQueue(std::int32_t id) { return m_tables.getQueue(id); }
  AdsUnit* getAdsUnit(std::int32_t cloneKey) { return m_tables.getAdsUnit(cloneKey); }
  AdsScene* getAdsScene(const std::string& name) { return m_tables.getAdsScene(name); }
  // The units sharing a placement id, in ascending clone key (empty when none).
  const std::vector<AdsUnit*>& getPlacementUnits(const std::string& placementID) const {
    return m_tables.getPlacementUnits(placementID);
  }
  const AdsTables& getTables() const { return m_tables; }
  const AdsSetting& getAdsSetting() const { return m_setting; }
  std::int32_t getAdsControlVersion() const { return m_setting.controlVersion; }
  // The extra argument's value, "" when the key is absent. Any thread.
  std::string getAdsSettingExtraArgs(const std::string& key) const;
  void setTempExtraMessage(const std::string& text) { m_tempExtraMessage = text; }
  const std::string& getTempExtraMessage() const { return m_tempExtraMessage; }
  // One unit per network and ad type in use (see AdsTables::getInitUnits).
  std::vector<AdsUnit*> getInitUnits() { return m_tables.getInitUnits(); }
  // checkLoadOnInit() of every queue in ascending id.
  void checkAllAdsQueueLoadOnInit();

  // --- Server order -----------------------------------------------------------------------------------------------
  // Asks the main ads server for the current order (the second one when the main one fails) and saves a valid
  // reply as the copies the next reload may adopt. Nothing while a request is in flight. An order asked for before
  // the settings were read is not sent (it has no server); the ads start asks once they are. An empty server URL
  // counts as a failed request and nothing is sent.
  void requireServerAdsOrder();
  bool isServerOrderInFlight() const { return m_requestInFlight; }
  // The reply of the last server tried (data null when both failed): algorithm of the copies. Called by
  // requireServerAdsOrder's callbacks; public for the fuzz harness.
  void _onServerAdsOrder(const rapidjson::Value* data);

  // --- Showing ----------------------------------------------------------------------------------------------------
  // Shows the ready ad of the scene's queue (AdsQueue::show) after giving the queue the request's texts; true when
  // an ad went to the screen. A scene that is unknown, has queue id 0 or names no queue: the callback gets
  // (null, false) at once, false.
  bool showAdsScene(const std::string& sceneName, const std::string& byText, const AdsCloseCallback& callback);
  bool showAdsScene(const std::string& sceneName, const std::string& byText) {
    return showAdsScene(sceneName, byText, AdsCloseCallback());
  }
  // Every unit of the placement loses its ready state; then the show events.
  void _onUnitShow(const AdsUnit* unit);
  // The Java "doAdsClose" for a unit (nothing for null).
  void closeAdsUnit(const AdsUnit* unit) const;

  // --- Scene queries: 0, false or nothing for a scene that is unknown, has queue id 0 or names no queue -------------
  bool isAdsSceneReady(const std::string& name, int windows);
  // False when the queue's first unit has a switched-off type; else every unit refreshes its ready state with the
  // Java side, true when any is ready.
  bool refreshAdsSceneReadyStatusSmartly(const std::string& name, bool force);
  void cancelAdsSceneLoading(const std::string& name);
  // 100 x the queue's loading progress; 100 with every non-null output 0 without a queue.
  float getAdsSceneLoadingPercent(const std::string& name, int* loaded, int* count, int* windows);
  int getAdsSceneSubQueueCount(const std::string& name);
  int getAdsSceneSubQueueMembersCount(const std::string& name);
  int getAdsSceneSubQueueTimeout(const std::string& name);
  int getAdsSceneLoadingDuration(const std::string& name);
  // The windows (subQueue consecutive raw positions) holding a unit that is not auto-load and, with
  // countInvisible, not invisible-mode.
  int getAdsSceneSubQueueCountExcludePureAutoLoadUnitsQueue(const std::string& name, bool countInvisible);
  void loadAdsScene(const std::string& name, bool forced, bool restart);
  // load(false, false) on the queue of every scene.
  void loadAllAdsScene();
  // A scene with a queue id: its queue (when there is one) and the scene leave the tables.
  void destroyAdsScene(const std::string& name);
  // Stops the queue's loading thread, then deletes the queue. Its units stay; their reports find no queue.
  void removeQueue(std::int32_t id);

  // --- Events -------------------------------------------------------------------------------------------------------
  // "Ads_All_Require" with the scene name, then by the first unit's type "Ads_Video_Require" ... with the name and
  // " by " and the by-text when there is one; only for a scene whose queue has units.
  void countAdsSceneRequire(const std::string& sceneName, const std::string& byText);
  // "Ads_All_Show" with "<unit> at <scene>", then by the unit's type "Ads_Video_Show" ... with " by " and the by-text
  // added when there is one; only for a unit whose queue exists.
  void _countAdsShow(const AdsUnit* unit);
  // One more ad watched today, and its sum "Daily_Video".
  void trackTypicalCompleteRewardedVideo() const;

  // --- Background page --------------------------------------------------------------------------------------------
  // The bridge's page mode (whether the Java side may show interstitials on its own).
  void setBackgroundPageEnabled(bool on);
  bool isBackgroundPageEnabled() const;
  // Unless page ads are off: the request events, and the scene's ad when a unit turns out ready at the Java side.
  void trackAndShowTypicalPageWithNoAdsCheck(const std::string& sceneName, const std::string& byText);

  // --- Typical rewarded video -------------------------------------------------------------------------------------
  // The request events, then: no network 2, no queue 3; else the ready state refreshed, the queue's loading
  // stopped, and 0 when ready (show it now), 1 when not.
  TypicalRewardedVideoPreloadStatus trackAndPreloadTypicalRewardedVideo(const TypicalRewardedVideoDynamicInfo& info);
  // Loads the queue with force behind the bar (page mode off meanwhile): every kTypicalLoadStepSeconds a step on the
  // bar moves it and checks; callback gets 0 0.1 s after a step sees an ad ready, 1 when the bar is full and nothing
  // is ready (at once without a queue or a bar). Exactly one call, on the engine thread, unless the bar leaves the
  // scene graph first (the call goes with it).
  void startLoadTypicalRewardedVideo(const TypicalRewardedVideoDynamicInfo& info, const TypicalRewardedVideoBar& bar,
                                     const TypicalRewardedVideoLoadCallback& callback);
  template <typename Bar>
  void startLoadTypicalRewardedVideo(const TypicalRewardedVideoDynamicInfo& info, Bar* bar,
                                     const TypicalRewardedVideoLoadCallback& callback) {
    startLoadTypicalRewardedVideo(info, TypicalRewardedVideoBar::of(bar), callback);
  }
  // One step of the load; phase, total and remaining are the step's state, all 0 before the first.
  void _stepOfLoadTypicalRewardedVideo(float dt, const TypicalRewardedVideoDynamicInfo& info,
                                       const TypicalRewardedVideoBar& bar,
                                       const TypicalRewardedVideoLoadCallback& callback, float& phase, float& total,
                                       float& remaining);

  // --- Switched-off ad types and mute -----------------------------------------------------------------------------
  bool isNoAds(AdsType type) const;  // any thread
  bool isNoPageAds() const { return isNoAds(AdsType_Page); }
  // Switches a type off (on) or on again; the set is saved when it changed.
  void setNoAds(AdsType type, bool on);
  // Empties the set and removes its key.
  void clearNoAds();
  // The set as saved.
  void loadNoAds();
  bool isAdsMuted() const { return m_muted.load(); }
  // Tells the Java side every time; saves the flag when it changed.
  void setAdsMuted(bool muted);
  // setAdsMuted with the stored flag.
  void refreshAdsMutedToPlatform() { setAdsMuted(isAdsMuted()); }
  void _reloadAdsMuted();

  // --- Placement-wide changes (any thread) --------------------------------------------------------------------------
  // Every unit of the placement becomes ready (loading false, ready since now); an auto-load unit ends the walk
  // unless force is given. Logs "<name> -> Ready" for the first unit changed.
  void _onPlacementReady(const std::string& placementID, bool force);
  // Every unit loses ready and loading; with noFill, a unit with a no-fill wait enters it. The walk ends as above.
  void _onPlacementLoadError(const std::string& placementID, bool noFill, bool force);
  void _onUnitChangeLoading(const AdsUnit* unit, bool loading);
  void _onUnitChangeDestroy(const AdsUnit* unit, bool destroyed);
  void _onUnitClearNoFillState(const AdsUnit* unit);
  void enterLoadingMutex() { m_loadingMutex.lock(); }
  void exitLoadingMutex() { m_loadingMutex.unlock(); }

  // --- Close and click reports (engine thread) ------------------------------------------------------------------
  // Logs the close; its queue stops showing, its pending callback gets (unit, rewarded) once, and a closeLoad queue
  // loads again from the first window. The event forms find the unit by clone key (nothing when it is unknown).
  void _onUnitClosed(AdsUnit* unit, bool rewarded);
  void _onUnitClosedEvent(std::int32_t cloneKey, bool rewarded);
  // Logs the click and tracks it for video and page units.
  void _onUnitClicked(const AdsUnit* unit) const;
  void _onUnitClickedEvent(std::int32_t cloneKey);

  // --- Clocks and log (any thread) ----------------------------------------------------------------------------------
  // Whole minutes and seconds since 1970 on the wall clock.
  static std::int32_t getNowTimeInMinute();
  static std::int32_t getNowTimeInSecond();
  // Writes "AdsGroupController: <message>" on the engine thread.
  static void _postLog(const std::string& message);

  AdsGroupController(const AdsGroupController&) = delete;
  AdsGroupController& operator=(const AdsGroupController&) = delete;

 private:
  AdsGroupController() = default;
  ~AdsGroupController();

  // Settings from the package into setting; false (setting untouched) when the file does not parse.
  static bool _readSettings(AdsSetting& setting);
  // The adoption test: when the saved server version is not older than setting's and every copy reads back, the
  // copies' version triple and extra arguments go into setting (flag set) and the copies into out; true then.
  static bool _refreshServerAdsVersionToAdsSetting(AdsSetting& setting, AdsServerCopies::Tables& out);
  static void _readTables(bool fromCopies, AdsServerCopies::Tables& copies, AdsTables& tables);
  // Sends the request to server (a base URL) with the callback of its reply; an empty URL fails at once.
  void _sendOrderRequest(const std::string& server, std::function<void(const rapidjson::Value* data)> onReply);
  // Algorithm of the copies: version rules, missing parts, conversion, saving.
  void _saveServerOrder(const rapidjson::Value& data) const;
  template <typename Change>
  void forEachUnitOfPlacement(const std::string& placementID, Change change) const;
  // The queue of a scene; null for a scene that is unknown, has queue id 0 or names no queue.
  AdsQueue* _sceneQueue(const std::string& name);
  static std::set<AdsType> _readNoAds();
  // The count-mode and timed-mode moves of the load's bar.
  static void _moveBarByCount(const AdsQueue& queue, const TypicalRewardedVideoBar& bar, int loaded, int count,
                              float progress, float& phase);
  void _moveBarByTime(float dt, const TypicalRewardedVideoDynamicInfo& info, const TypicalRewardedVideoBar& bar,
                      float progress, float& phase, float& total, float& remaining);

  // Engine thread; swapped in under the exclusive lock, read by other threads under the shared lock.
  AdsTables m_tables;
  std::set<AdsType> m_noAds;
  AdsSetting m_setting;
  mutable std::shared_mutex m_tablesMutex;

  // Engine thread.
  std::string m_tempExtraMessage;
  bool m_requestInFlight = false;
  bool m_settingsLoaded = false;
  // Alive while the controller is: a reply arriving after destroyInstance() is dropped.
  const std::shared_ptr<char> m_lifeToken = std::make_shared<char>();

  std::mutex m_loadingMutex;
  std::atomic<bool> m_muted{false};  // written on the engine thread, read anywhere
};

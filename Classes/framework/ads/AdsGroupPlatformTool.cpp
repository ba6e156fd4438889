/*
 * Carries ads calls both ways between the C++ controller and the Java class. Outgoing calls turn a
 * unit into its platform and type numbers plus a text; incoming reports arrive as named callbacks
 * and are passed to AdsGroupController. Callbacks are registered on the thread that calls init(),
 * while the rest of the start is posted to the engine thread, since loading the tables belongs
 * there. Ready and load-error reports are handled on the thread they arrive on, but closes, clicks
 * and background page requests move to the engine thread first.
 */
#include "framework/ads/AdsGroupPlatformTool.h"

#include <jni.h>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/jni/static_call.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/ads/AdsUnit.h"
#include "framework/platform/LoginManager.h"
#include "framework/platform/PlatformBridge.h"
#include "framework/util/GameUtils.h"

namespace {

// Two ints and a string, returning void. This must agree with both the arguments passed in
// callWithUnit() and the static Java methods called through it.
constexpr const char* kUnitCall = "(IILjava/lang/String;)V";

// The text is the placement id for loading, destroying and closing, but the app id for doAdsInit.
void callWithUnit(const char* method, const AdsUnit& unit, const std::string& text) {
  brio::jni::callStaticVoid(AdsGroupPlatformTool::kJavaClass, method, kUnitCall, int(unit.platform), int(unit.type),
                            text);
}

}  // namespace

// The function-local static is built once even if threads race here, and it lives until the
// process exits, so the callbacks may keep this.
AdsGroupPlatformTool* AdsGroupPlatformTool::getInstance() {
  static AdsGroupPlatformTool instance;
  return &instance;
}

// --- Calls into Java ------------------------------------------------------------------------------------------

bool AdsGroupPlatformTool::isAdsReady(const AdsUnit& unit) const {
  return brio::jni::callStaticBool(kJavaClass, "isAdsReady", "(IILjava/lang/String;)Z", int(unit.platform),
                                   int(unit.type), unit.placementID);
}

void AdsGroupPlatformTool::loadAds(const AdsUnit& unit) const { callWithUnit("loadAds", unit, unit.placementID); }

void AdsGroupPlatformTool::destroyAds(const AdsUnit& unit) const { callWithUnit("destroyAds", unit, unit.placementID); }

void AdsGroupPlatformTool::showAds(const AdsUnit& unit) const {
  // Units can share a placement id, so the clone key goes along as well; close and click reports
  // identify their unit by such a key.
  brio::jni::callStaticVoid(kJavaClass, "showAds", "(IIILjava/lang/String;)V", int(unit.platform), int(unit.type),
                            unit.cloneKey, unit.placementID);
}

void AdsGroupPlatformTool::doAdsClose(const AdsUnit& unit) const { callWithUnit("doAdsClose", unit, unit.placementID); }

void AdsGroupPlatformTool::_doAdsInit(const AdsUnit& unit) const { callWithUnit("doAdsInit", unit, unit.appID); }

void AdsGroupPlatformTool::setAdsMuted(bool muted) const {
  brio::jni::callStaticVoid(kJavaClass, "setAdsMuted", "(Z)V", muted);
}

// --- The start ------------------------------------------------------------------------------------------------

void AdsGroupPlatformTool::init() {
  // Reports can come in before the posted _init() has run; the controller then still has empty
  // tables, so a placement matches no units.
  _registerCallbacks();
  brio::Director::getInstance().getScheduler()->postToEngineThread([this] { _init(); });
}

void AdsGroupPlatformTool::_registerCallbacks() {
  PlatformBridge::regPlatformGetStringCallback("getAdsSettingExtraArgs", [](int, const std::string& key) {
    return AdsGroupController::getInstance()->getAdsSettingExtraArgs(key);
  });
  PlatformBridge::regPlatformGetBoolCallback("isPageMode", [this](int, const std::string&) { return isPageMode(); });
  PlatformBridge::regPlatformGetBoolCallback("isNoPageAds", [this](int, const std::string&) { return isNoPageAds(); });
  PlatformBridge::regPlatformVoidCallback("onAdsReady",
                                          [this](int, const std::string& placement) { onAdsReady(placement); });
  // The int argument carries the no-fill flag here: 0 is an ordinary load error, any other value
  // means no fill.
  PlatformBridge::regPlatformVoidCallback(
      "onAdsLoadError", [this](int noFill, const std::string& placement) { onAdsLoadError(placement, noFill != 0); });
  // Only the exact text "1" counts as rewarded; an empty string or "true" closes without a reward.
  PlatformBridge::regPlatformVoidCallback(
      "onAdsClosed", [this](int cloneKey, const std::string& reward) { onAdsClosed(cloneKey, reward == "1"); });
  PlatformBridge::regPlatformVoidCallback("onAdsClicked",
                                          [this](int cloneKey, const std::string&) { onAdsClicked(cloneKey); });
  PlatformBridge::regPlatformVoidCallback("showBackgroundAdsScene", [this](int, const std::string&) {
    GameUtils::getInstance()->runOnEngineThread([this] { showBackgroundAdsScene(); });
  });
}

void AdsGroupPlatformTool::_init() {
  doPageMode(true);
  LoginManager::setPageModeSwitch([this](bool on) { doPageMode(on); });
  GameUtils::getInstance()->startEngineThreadCheck();
  AdsGroupController* ads = AdsGroupController::getInstance();
  // Must come before the steps below: the init units, the stored mute flag, the queues and the
  // order server's address are all read from what this loads.
  ads->reloadStaticInfos();
  // Networks are initialised before checkAllAdsQueueLoadOnInit() can start loading their ads.
  for (const AdsUnit* unit : ads->getInitUnits()) _doAdsInit(*unit);
  ads->refreshAdsMutedToPlatform();
  ads->checkAllAdsQueueLoadOnInit();
  // The reply is only saved for a later reload to adopt, so this run keeps the tables loaded
  // above.
  ads->requireServerAdsOrder();
}

// --- Callbacks ------------------------------------------------------------------------------------------------

bool AdsGroupPlatformTool::isNoPageAds() const { return AdsGroupController::getInstance()->isNoPageAds(); }

// Without force the walk over the placement's units, in ascending clone key, stops at an auto-load
// unit, and those after it keep their state.
void AdsGroupPlatformTool::onAdsReady(const std::string& placementID) const {
  AdsGroupController::getInstance()->_onPlacementReady(placementID, false);
}

void AdsGroupPlatformTool::onAdsLoadError(const std::string& placementID, bool noFill) const {
  AdsGroupController::getInstance()->_onPlacementLoadError(placementID, noFill, false);
}

// The task carries the clone key, not a unit pointer, because a reload may replace the units
// before it runs; an unknown key is then ignored.
void AdsGroupPlatformTool::onAdsClosed(std::int32_t cloneKey, bool rewarded) const {
  GameUtils::getInstance()->runOnEngineThread(
      [cloneKey, rewarded] { AdsGroupController::getInstance()->_onUnitClosedEvent(cloneKey, rewarded); });
}

void AdsGroupPlatformTool::onAdsClicked(std::int32_t cloneKey) const {
  GameUtils::getInstance()->runOnEngineThread(
      [cloneKey] { AdsGroupController::getInstance()->_onUnitClickedEvent(cloneKey); });
}

// --- Background page ------------------------------------------------------------------------------------------

void AdsGroupPlatformTool::showBackgroundAdsScene() const {
  AdsGroupController* ads = AdsGroupController::getInstance();
  // Leaving here keeps a missing scene out of the request events.
  if (ads->getAdsScene(kBackgroundScene) == nullptr) return;
  ads->countAdsSceneRequire(kBackgroundScene, "");
  if (ads->refreshAdsSceneReadyStatusSmartly(kBackgroundScene, true)) ads->showAdsScene(kBackgroundScene, "");
}

bool AdsGroupPlatformTool::checkToShowBackgroundPage() const {
  // Page mode is also off while a rewarded video loads behind its bar, so no page is requested
  // then.
  if (!isPageMode() || isNoPageAds()) return false;
  brio::Scene* scene = brio::Director::getInstance().getRunningScene();
  if (scene == nullptr) return true;
  // Drops a request still waiting, so repeated calls restart the delay instead of showing several
  // pages.
  scene->stopActionByTag(kBackgroundPageActionTag);
  // Readiness is checked when the delay ends, so a true result means a request was accepted, not
  // that an ad was shown.
  brio::Action* request = brio::Sequence::create(brio::DelayTime::create(kBackgroundPageDelaySeconds),
                                                 brio::CallFunc::create([this] { showBackgroundAdsScene(); }));
  request->setTag(kBackgroundPageActionTag);
  scene->runAction(request);
  return true;
}

// The native method of com.verinutils.lib.ads.AdsGroupController, found by name when the Java class is bound: the
// Java layer starts the ads system with it, on a thread of its own.
extern "C" JNIEXPORT void JNICALL Java_com_verinutils_lib_ads_AdsGroupController_initNative(JNIEnv*, jclass) {
  AdsGroupPlatformTool::getInstance()->init();
}

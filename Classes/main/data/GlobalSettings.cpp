/*
 * Keeps screen measurements and reward target points in static fields, routes global sound events
 * to the audio player and settles payment results. A payment passes through
 * onPurchaseStaticCallback, which either reports a failure or credits the diamonds first and then
 * announces the success. The crediting step uses the screen size recorded by refreshResolution as
 * the start of the flying diamonds, so that call has to come earlier.
 */
#include "main/data/GlobalSettings.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/audio/VerinAudio.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/PurchaseInfo.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/NativeToast.h"
#include "framework/util/GameUtils.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/SmartBigNum.h"
#include "main/data/UserInfo.h"

namespace {

constexpr const char* kTag = "GlobalSettings";
constexpr float kTargetsMeasureDelay = 0.5f;
constexpr int kGlobalListenerPriority = -1;
constexpr const char* kFirstPurchasePrefix = "_P";

enum GlobalSoundEvent { GlobalSoundEvent_Play = 0, GlobalSoundEvent_StopMusic = 1, GlobalSoundEvent_StopEffects = 2 };

// The name matters only for playing; the two stop events act on all music or all effects, whatever
// name they carry.
void onGlobalSoundEvent(int type, const std::string& name) {
  switch (type) {
    case GlobalSoundEvent_Play: VerinAudio::getInstance()->playAudio(name); break;
    case GlobalSoundEvent_StopMusic: VerinAudio::getInstance()->stopMusic(); break;
    case GlobalSoundEvent_StopEffects: VerinAudio::getInstance()->stopEffects(); break;
    default: break;
  }
}

}  // namespace

const brio::Size GlobalSettings::GS_EDITOR_SIZE(1640.f, 726.f);
const brio::Size GlobalSettings::GS_DESIGN_SIZE(1280.f, 640.f);
const brio::Size GlobalSettings::GS_DESIGN_MIN_SIZE(1136.f, 640.f);
brio::Size GlobalSettings::GS_SCREEN_SIZE(0.f, 0.f);
float GlobalSettings::GS_SCREEN_WIDTH = 0.f;
float GlobalSettings::GS_SCREEN_HEIGHT = 0.f;
brio::Vec2 GlobalSettings::GS_GOLD_ICON_POS(130.f, 600.f);
brio::Vec2 GlobalSettings::GS_DIAMOND_ICON_POS(350.f, 600.f);
brio::Vec2 GlobalSettings::GS_DEFENSE_TEXT_POS(700.f, 600.f);
int GlobalSettings::GS_FIRST_BIG_VERSION = 0;
brio::EventListenerCustom* GlobalSettings::m_globalListener = nullptr;
GlobalSettings::PurchaseFlight GlobalSettings::m_purchaseFlight;

void GlobalSettings::refreshResolution() {
  brio::Director& director = brio::Director::getInstance();
  director.setDesignResolutionSize(GS_DESIGN_SIZE.width, GS_DESIGN_SIZE.height, brio::ResolutionPolicy::FixedHeight);
  // Read after the design resolution is set, because the visible size is expressed in its points.
  // With the height fixed at 640, a 1920 x 1080 window has a scale of 1.6875 and a width of about
  // 1138 points.
  GS_SCREEN_SIZE = director.getVisibleSize();
  GS_SCREEN_WIDTH = GS_SCREEN_SIZE.width;
  GS_SCREEN_HEIGHT = GS_SCREEN_SIZE.height;
}

void GlobalSettings::refreshGoldDiamondDefensePos() {
  brio::Scene* scene = brio::Director::getInstance().getRunningScene();
  if (scene == nullptr) return;
  // The lambda captures nothing: the nodes are looked up by name only when the delay ends, and the
  // results go into static points. No node pointer is held during the wait.
  GameUtils::getInstance()->delayCall(scene, kTargetsMeasureDelay, [] {
    _storeWorldPositionOf(kGoldIconName, GS_GOLD_ICON_POS);
    _storeWorldPositionOf(kDiamondIconName, GS_DIAMOND_ICON_POS);
    _storeWorldPositionOf(kDefenseTextName, GS_DEFENSE_TEXT_POS);
  });
}

void GlobalSettings::_storeWorldPositionOf(const char* name, brio::Vec2& point) {
  const brio::Node* node = GameUtils::findNodeByName(name);
  if (node == nullptr) return;
  const brio::Node* parent = node->getParent();
  // A node's position is relative to its parent, so the parent does the conversion; converting
  // with the node itself would add its own transform. Without a parent the position is taken as it
  // is.
  point = parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void GlobalSettings::addGlobalListener() {
  // A second listener would handle each event again and play every sound twice.
  if (m_globalListener != nullptr) return;
  m_globalListener = GameUtils::getInstance()->bindGlobalListener(
      [](int type, const std::string& name, void* /*data*/) { onGlobalSoundEvent(type, name); },
      kGlobalListenerPriority);
}

void GlobalSettings::recordFirstBigVersion() {
  GS_FIRST_BIG_VERSION = 1;
  DataCoder::getInstance()->saveValue(kKeyFirstBigVersion, 1);
}

void GlobalSettings::reloadFirstBigVersion() {
  DataCoder::getInstance()->loadValue(kKeyFirstBigVersion, &GS_FIRST_BIG_VERSION);
}

// --- Payment results ----------------------------------------------------------------------------------------------

void GlobalSettings::onPurchaseStaticCallback(const PurchaseResult& result) {
  // Both branches below read result.info, so this check has to come before the status is looked
  // at.
  if (result.info == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "Pay Result without a good: %s", result.message.c_str());
    return;
  }
  // Relies on the order of the status values: paid and restored are the lowest two, and everything
  // above them counts as a failure.
  if (result.status > PurchaseResultStatus_Restored) {
    _onPurchaseFailed(result);
    return;
  }
  // Crediting comes before the event, so the diamonds are already added when listeners of the
  // event run. The returned amount includes any first-purchase bonus and is the figure tracked
  // below.
  const int amount = _creditPurchase(result);
  GameUtils::getInstance()->dispatchCustomEvent(kEventPaySuccess, nullptr);
  NativeToast::showToastWithTextID("pay_success", brio::Color4B(255, 255, 255, 255));
  brio::logInfo(kTag, "Pay Result: %s, %s", "Success", result.message.c_str());
  EventTracker::getInstance()->trackEvent("Pay", result.info->key);
  EventTracker::getInstance()->trackPurchase(static_cast<double>(amount),
                                             static_cast<double>(result.info->feeForCount));
}

void GlobalSettings::_onPurchaseFailed(const PurchaseResult& result) {
  brio::log(brio::LogLevel::Warn, kTag, "Pay Result: %s, %s", "Failed", result.message.c_str());
  EventTracker::getInstance()->trackEvent("PayFailed", "Scene", result.info->key, "Reason", result.message);
}

// The good's diamonds, with the first-purchase bonus while the offer's flag is clear, are credited and saved at
// once, so that a process killed during the flight keeps them; the flight only shows them. Returns the amount.
int GlobalSettings::_creditPurchase(const PurchaseResult& result) {
  UserValues& values = UserInfo::getInstance()->getUserValues();
  int amount = result.info->number;
  // The flag is kept per good: key "3" uses "_P3", so buying one good leaves the bonus of the
  // others available.
  const std::string firstPurchase = kFirstPurchasePrefix + result.info->key;
  const bool first = values.getFirstPlayByName(firstPurchase) == 0;
  if (first) {
    // The good's key doubles as the recharge row's id in text form. If no row has that id, the
    // bonus is 0 and the amount stays as it was.
    const RechargeStaticInfo* row = RechargeStaticInfo::getStaticInfoByID(
        DataCoder::fastConvertStringToInt(result.info->key.c_str()));
    const float additional = row != nullptr ? row->additional : 0.f;
    // The bonus is a fraction on top of the base amount, and the cast drops what is left after the
    // point: 60 with a bonus of 0.5 gives 90, and 25 gives 37.
    amount = static_cast<int>(static_cast<float>(amount) * (additional + 1.f));
  }
  // The diamonds are written before the flag: a kill between the two writes keeps what was paid for.
  values.gainDiamonds(amount);
  if (first) values.breakFirstPlay(firstPurchase);
  // Calling an empty std::function throws, so the flight is tested first. It starts at the centre
  // of the screen and is for show only, which is why the amount is returned whether or not it
  // runs.
  if (m_purchaseFlight) {
    m_purchaseFlight(brio::Vec2(GS_SCREEN_SIZE.width / 2, GS_SCREEN_SIZE.height / 2), SmartBigNum(amount));
  }
  return amount;
}

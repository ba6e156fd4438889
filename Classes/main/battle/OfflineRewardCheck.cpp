/*
 * Measures how long the player was away and decides whether to open the reward window and when the
 * battle's step chain may go on. The start step and the foreground check share the stored offline
 * start time, and both read the elapsed time before renewing it, since a renewal starts the count
 * again. While enabled, a countdown also renews it during play, so that played time is not taken
 * for absence.
 */
#include "main/battle/OfflineRewardCheck.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/RolePackage.h"
#include "main/data/UserValues.h"

namespace {

constexpr const char* kTag = "Offline";

const GameSettingStaticInfo& settings() { return *GameSettingStaticInfo::m_gameSettings; }

}  // namespace

void OfflineRewardCheck::renew(const char* why) const {
  brio::log(brio::LogLevel::Info, kTag, "%s", why);
  m_values->renewLastOfflineStartTimeByNowTime();
}

void OfflineRewardCheck::goNextStep() const {
  if (m_hooks.goNextStep) m_hooks.goNextStep();
}

// Caps the seconds handed to the window: with a maximum of 7200, an absence of 9000 gives 7200 and
// one of 500 stays 500.
int OfflineRewardCheck::rewardSeconds(int t) const {
  return std::min(t, static_cast<int>(settings().offlineRewardMax));
}

void OfflineRewardCheck::onStep_CheckOfflineReward() {
  if (m_values->getMainPlayStep() < kFirstCheckedTutorialStep) {
    renew("Offline: renew time in game start and check step failed");
    goNextStep();
    return;
  }
  const int t = m_values->getDurationBetweenNowAndLastOfflineTime();
  if (static_cast<float>(t) > settings().offlineRewardMin) {
    renew("Offline: renew time in game start and show offline");
    onUIShow_OfflineReward(rewardSeconds(t));
    // With a guide due, the chain is held here and onUIHide_OfflineReward moves it on once the
    // window is gone, so the guide does not start over the open window.
    if (!willBeGuide()) goNextStep();
    return;
  }
  renew("Offline: renew time in game start and offline time is not enough");
  goNextStep();
}

// The tutorial step must match its stage: step 12 at stage 11 gives true, at stage 12 false. The
// fairy test comes first and holds whatever the step is.
bool OfflineRewardCheck::willBeGuide() const {
  const int p = m_values->getMainPlayStep();
  const int n = m_values->getStage();
  const std::vector<int>& multiple = settings().multipleFairy;
  if (!multiple.empty() && n == multiple.front() && m_values->getRolePackage().getFairies().size() <= 1) return true;
  if (p >= 1 && p <= 8) return true;
  if (p == 9) return n == 6;
  if (p == 10 || p == 12) return n == 11;
  if (p == 13 || p == 14) return n == 13;
  return false;
}

void OfflineRewardCheck::onUIShow_OfflineReward(int seconds) {
  offlineWindowShown = true;
  if (m_hooks.showWindow) m_hooks.showWindow(seconds);
  if (!offlineFromForeground) GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
}

void OfflineRewardCheck::onUIHide_OfflineReward() {
  offlineWindowShown = false;
  if (offlineFromForeground) return;
  if (willBeGuide()) goNextStep();
}

void OfflineRewardCheck::updateToShowOfflineFromForegound() {
  GameUtils::getInstance()->refreshWebTime([this](long long) { checkFromForeground(); }, -1.f);
}

void OfflineRewardCheck::checkFromForeground() {
  const BattleEnvironment* environment = BattleEnvironment::getInstance();
  if (environment->offlineCheckSuppressed) return;
  const int stage = m_values->getStage();
  // Stages 7 to 10 and 12 upwards qualify.
  const bool eligible = stage >= kFirstRewardedStage && stage != kUnrewardedStage;
  const int t = m_values->getDurationBetweenNowAndLastOfflineTime();
  brio::log(brio::LogLevel::Info, kTag, "Offline: record %d, %d, %d, %f", eligible ? 1 : 0,
            static_cast<int>(GameUtils::getInstance()->getWebTime() / 1000), t,
            static_cast<double>(settings().offlineRewardMin));
  const bool mixStory = m_hooks.mixStoryOpen && m_hooks.mixStoryOpen();
  if (!environment->attackPhase && eligible && !mixStory) {
    if (offlineWindowShown || !GameUtils::getInstance()->isGlobalTouchEnabled()) {
      // Leaves the stored time as it was, so the absence goes on counting until a later check.
      if (!minuteSaveEnabled) return;
      brio::log(brio::LogLevel::Info, kTag, "Offline: renew time in offline ui is in shown");
    } else {
      if (static_cast<float>(t) > settings().offlineRewardMin) {
        offlineFromForeground = true;
        onUIShow_OfflineReward(rewardSeconds(t));
      }
      brio::log(brio::LogLevel::Info, kTag,
                "Offline: renew time in background offline ui show succeed or time is ont enough");
    }
  }
  m_values->renewLastOfflineStartTimeByNowTime();
}

void OfflineRewardCheck::updateCheckEveryMinSave(float dt) {
  if (!minuteSaveEnabled) return;
  minuteSaveCountdown -= dt;
  if (minuteSaveCountdown >= 0.f) return;
  // Set back to the full minute, not increased by it, so one long frame gives one renewal: 10 s
  // left and a frame of 130 s renew once.
  minuteSaveCountdown = kMinuteSave;
  renew("Offline: renew time in every min");
}

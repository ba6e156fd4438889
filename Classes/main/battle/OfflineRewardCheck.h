// The offline reward check: the battle renews the player's offline start time while it is played and, at the
// battle's start and when the game comes back to the foreground, measures the time since then and opens the
// offline reward window when it is long enough. The window itself and the fusion story's presence come in through
// OfflineRewardHooks (a hook not set is skipped). Engine thread only.
#pragma once

#include <functional>
#include <utility>

class UserValues;

struct OfflineRewardHooks {
  std::function<void(int seconds)> showWindow;  // the offline reward window on the guide layer, z 99
  std::function<bool()> mixStoryOpen;           // a fusion story is open
  std::function<void()> goNextStep;             // the battle's step chain
};

class OfflineRewardCheck {
 public:
  static constexpr float kMinuteSave = 60.f;
  static constexpr int kFirstCheckedTutorialStep = 3;
  static constexpr int kFirstRewardedStage = 7;
  static constexpr int kUnrewardedStage = 11;

  OfflineRewardCheck(UserValues* values, OfflineRewardHooks hooks) : m_values(values), m_hooks(std::move(hooks)) {}

  // The battle's offline step.
  void onStep_CheckOfflineReward();
  void onUIShow_OfflineReward(int seconds);
  void onUIHide_OfflineReward();
  // Frame step 2, on the first frame after a return to the foreground (the battle logic keeps that mark from
  // battle event 5): asks the web clock for a fresh time, then checks in its answer.
  void updateToShowOfflineFromForegound();
  // The foreground check once the web time is there.
  void checkFromForeground();
  // Frame step 3, raw frame time, only once the first battle started.
  void updateCheckEveryMinSave(float dt);
  bool willBeGuide() const;

  float minuteSaveCountdown = kMinuteSave;
  bool minuteSaveEnabled = false;
  bool offlineWindowShown = false;
  bool offlineFromForeground = false;

 private:
  void renew(const char* why) const;
  void goNextStep() const;
  int rewardSeconds(int t) const;

  UserValues* m_values;
  OfflineRewardHooks m_hooks;
};

// Makes the battle scene joined to the parts of the battle it does not make itself: the player's tutorial step and
// first-play data, the god, the interface bridge (reset at the battle's start; its enable flags, cool-downs, boss
// bar, capture end and fairy change), the capture queue on the battle's capture thread, and the offline reward
// check. They come in through the battle's hooks (BattleLogic::hooks and flowHooks, InterfaceBridgeHooks,
// CollideEnemy's boss-bar hook); the HUD's and the windows' hooks stay unset, so the battle goes on as when their
// windows cannot be made. The offline reward window is not built yet: the check's window closes as soon as it
// opens (one log line), so the battle's start never waits for it.
//
// Engine thread. The capture hooks are set before the scene enters the running scene, so before its capture
// thread starts; the capture thread only reads them.
#pragma once

class BattleScene;
class UserInfo;

class BattleServices {
 public:
  // A new battle scene, not yet in a running scene (its capture thread starts when it enters one), with the hooks
  // above installed for it; null when the scene cannot be made.
  static BattleScene* createBattleScene();

  // The first play's roles, items, gold, diamonds and role-bag size from the game settings (nothing, logged,
  // without the game-settings row).
  static void firstPlayInit(UserInfo& user);

 private:
  // What the battle's first step asks: the tutorial step, the first play, the god, the step-3 HUD flags; the
  // bridge reset and its hooks.
  static void installBeforeScene(UserInfo& user);
  // What needs the made scene: the capture queue with its timers loaded, the offline check, and the flow hooks.
  static void installIntoScene(BattleScene& battle, UserInfo& user);
};

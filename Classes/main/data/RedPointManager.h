// The small red badges that invite the player to act: a shop treasure box ready to open, an owned prop that unlocks
// at the current stage, a rewarded-video diamond offer with uses left, an affordable level-up of the fighting fairy
// or of a team role, and a role not looked at yet. Each decision sets one flag and then broadcasts a refresh
// ("SPRP") by badge name; the badge buttons bound to that name ask the getters whether to show themselves.
// Singleton; engine thread only.
#pragma once

#include <functional>
#include <string>

class DataCoder;
class UserValues;

class RedPointManager {
 public:
  static constexpr float kTreasureCheckSeconds = 5.f;

  // What the badges ask of the interface bridge: the milliseconds left on a named shop timer (below 0 when there
  // is no timer or no web time), and the factor of level-up prices. Until the bridge installs its own, the timers
  // are read from the utilities' count-down timers and the factor is worked out from the item bag's permanent
  // discount items (-8101, else -8100) and their skill rows.
  struct BridgeQueries {
    std::function<long long(const std::string& timerName)> shopTimeLeftMillis;
    std::function<float()> levelUpRate;
  };

  static RedPointManager* getInstance();
  void setBridgeQueries(BridgeQueries queries);

  // Adds dt; at 5 s or more (the first call after creation included) the timer restarts at 0, the treasure rule
  // runs, and "ShopReds" and "MainMenuRed" are broadcast.
  void checkShopTreasureRed(float dt);
  void checkShopPropsRed();     // then "ShopReds", "MainMenuRed"
  void checkShopPurchaseRed();  // then "ShopReds", "MainMenuRed"
  void checkFairyLvRed();       // then "fairyLvRed", "MainMenuRed"
  void checkRoleBagRed();       // then "roleNewRed", "RoleLvRed", "MainMenuRed"

  bool getFairyLvRed() const { return m_fairyLvRed; }
  bool getRoleBagRed() const { return m_roleBagRed; }
  bool getShopTreasureRed() const { return m_shopTreasureRed; }
  bool getShopPropsRed() const { return m_shopPropsRed; }
  bool getShopPurchase() const { return m_shopPurchase; }

  // The default level-up factor: 1, or 1 minus the third item-gift value of the discount item's skill row (not
  // below 0).
  static float levelUpRateOfItemBag(const UserValues& values);

  RedPointManager(const RedPointManager&) = delete;
  RedPointManager& operator=(const RedPointManager&) = delete;

 private:
  RedPointManager() { _Init(); }
  void _Init();

  bool _decideShopTreasure() const;
  bool _decideShopProps() const;
  bool _decideShopPurchase() const;
  bool _decideFairyLv() const;
  bool _decideRoleBag() const;
  bool _canAffordLevelUp(int stage, bool fairy, int level) const;
  static void _broadcast(std::initializer_list<const char*> names);

  UserValues* m_values = nullptr;
  BridgeQueries m_bridge;
  DataCoder* m_coder = nullptr;
  bool m_fairyLvRed = false;
  bool m_roleBagRed = false;
  float m_treasureTimer = kTreasureCheckSeconds;
  bool m_shopTreasureRed = false;
  bool m_shopPropsRed = false;
  bool m_shopPurchase = false;
};

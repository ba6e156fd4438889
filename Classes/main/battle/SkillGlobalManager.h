// The battle-wide skill service: the attribute stores of each side and of the fighting fairy, the living hero and
// enemy counts with their change marks, skill damage, healing and statuses dealt to one role or a whole side with
// their screen effects, the special items (currency boxes, speed-up, invincibility, cool-down cuts and more), the
// capture start and the ice-wall blocks. A singleton that outlives battles; each battle's first step clears it.
//
// What the service needs of the player's values, the interface bridge and the battle flow comes through Hooks,
// which the owners of those parts install; a hook that is not set is skipped. Engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/battle/SkillRoleAttributeStore.h"
#include "main/data/SmartBigNum.h"

namespace brio {
class Node;
class Sprite;
}  // namespace brio

class BattleEnvironment;
class CollideRole;
class SkillDynamicInfo;
class SkillEvent;
class SkillManager;
class SkillStaticInfo;
struct GainRoleAttribute;
struct GlobalSkillStatus;

class SkillGlobalManager {
 public:
  // The gold bag's bonus items and their skill rows.
  static constexpr int kBagBonusHigh = 8111;
  static constexpr int kBagBonusLow = 8110;
  static constexpr int kNaturlStrikeEffect = 1002;
  static constexpr int kFieldHitEffect = 1006;
  static constexpr int kFieldShakeTag = 90;

  // The payload of battle event 4 (AddBlocks) for the ice wall: the block count and the skill's record.
  struct AddBlocksPayload {
    int count;
    SkillDynamicInfo* record;
  };

  struct Hooks {
    // The living roles of a side (1 heroes, 2 enemies); by default the battle logic's sets.
    std::function<std::vector<CollideRole*>(int side)> livingRoles;
    std::function<int()> currentStage;         // the player's stage
    std::function<int(int itemId)> itemCount;  // the player's bag
    std::function<void(int itemId, int delta)> changeItem;
    std::function<void(const SmartBigNum& amount)> reportGold;  // the bridge's gain of gold and diamonds
    std::function<void(const SmartBigNum& amount)> reportDiamonds;
    std::function<void(int stages)> skipStage;  // the battle flow
    std::function<void(float seconds, float rateA, float rateB)> touchToGold;
    // Every running cool-down of every owned fairy's skills: cut(seconds left) is the seconds to take off.
    std::function<void(const std::function<int(float secondsLeft)>& cut)> cutFairyCooldowns;
    std::function<void(const std::shared_ptr<GlobalSkillStatus>& status)> globalStatusOccur;  // "-IB-GSO"
    std::function<void(CollideRole* enemy, brio::Node* icon)> captureStart;
    std::function<void(CollideRole* role, const SkillStaticInfo* row)> summonEnemies;
    std::function<void(bool enabled)> setGlobalTouchAndKey;  // by default GameUtils'
    // The enemy's capture icon (the layout "a_role_icon" with its "icon" child); a plain node when not set.
    std::function<brio::Node*(CollideRole* enemy)> makeCaptureIcon;
    // A node built from a layout template of the layout group (the field hits of effect 1006); a plain node when
    // not set or null.
    std::function<brio::Node*(const std::string& templateName)> makeLayoutNode;
  };

  static SkillGlobalManager* getInstance();

  void setHooks(const Hooks& hooks) { m_hooks = hooks; }
  Hooks& hooks() { return m_hooks; }

  // The battle's first step: both pointers refreshed, the four stores reset, counts and marks zero.
  void resetBattleEnvironment();
  int refreshNowHeroAliveCount();
  int getNowHeroAliveCount() const { return heroAliveCount; }
  int refreshNowEnemyAliveCount();
  // Counts the stores' marks down; updateOnAlive the two alive marks.
  void update(float dt);
  void updateOnAlive(float dt);

  SkillRoleAttributeStore* getOwnSideAttributeStore(const CollideRole* role);
  SkillRoleAttributeStore* getEnemySideAttributeStore(const CollideRole* role);
  SkillRoleAttributeStore* getFairyAttributeStore() { return &fairyStore; }
  static void dealChangeValue(bool reversed, SkillRoleAttributeStore* store,
                              const std::vector<GainRoleAttribute>& modifiers, float extra);

  // An other-alive event with the owner side's companions to the manager, or (for a skill that enters) to the one
  // skill named by event, with count 0 when the event is reversed.
  void requestOtherAliveEvent(SkillManager* manager);
  void requestOtherAliveEvent(const std::shared_ptr<SkillEvent>& event);

  // Skill damage of a row to target or its side; a negative value or amount heals. A missing target is skipped.
  void dealDamage(CollideRole* target, const SkillStaticInfo* row, float value, bool wholeSide, bool showEffect,
                  CollideRole* source, const SmartBigNum* amount);
  void dealNaturlDamage(CollideRole* role, const SmartBigNum* amount, bool wholeSide, bool lethal);
  void dealGiveStatus(CollideRole* target, const SkillStaticInfo* row, bool wholeSide, CollideRole* source,
                      bool showEffect);
  void startCapture(const SkillStaticInfo* row);
  void summonIceWall(const std::shared_ptr<SkillDynamicInfo>& info);
  void summonEnemies(CollideRole* role, const SkillStaticInfo* row);
  void announceGlobalStatus(const std::shared_ptr<GlobalSkillStatus>& status);
  // The fighting enemy with the greatest hit points (the first found of equals), or null.
  CollideRole* strongestFightingEnemy();

  // The special item of the row's "itemGift" kind; an unknown kind does nothing.
  void dealSpecialItem(const SkillStaticInfo* row, bool reversed);
  void dealGoldBag(const SkillStaticInfo* row);
  void dealFairyAutoAttack(bool reversed);
  void dealGameSpeedUp(const SkillStaticInfo* row, bool reversed);
  void dealHeroInvincible(bool reversed);
  void dealCancelManualCD(const SkillStaticInfo* row);
  void dealGoldBox(const SkillStaticInfo* row);
  void dealDiamondBox(const SkillStaticInfo* row);
  void dealCutLevelUpConsume(const SkillStaticInfo* row);
  void dealGainGoldBagRate(const SkillStaticInfo* row);
  void dealTouchToGold(const SkillStaticInfo* row, bool reversed);
  void dealCutManualCD(const SkillStaticInfo* row, bool reversed);
  // Amounts: valid until the next such call. usedItem gets -8111 or -8110 when a bonus item applies, else 0.
  const SmartBigNum& getGoldBoxNum(const SkillStaticInfo* row);
  const SmartBigNum& getGoldBagNum(const SkillStaticInfo* row, int* usedItem);
  // A uniform integer in [value a, value b] (value a when b is below it).
  const SmartBigNum& getDiamondBoxNum(const SkillStaticInfo* row);
  // 64-bit from the first product.
  static long long goldBoxBase(int stage);
  static long long goldBagBase(int stage);

  static void playSound(const std::string& name);
  // A sprite that plays the public animation once and then removes itself, or null when there is none.
  static brio::Sprite* createPublicAnimationSprite(const std::string& name);

  BattleEnvironment* battleEnvironment = nullptr;
  SkillRoleAttributeStore heroStore;
  SkillRoleAttributeStore enemyStore;
  SkillRoleAttributeStore fairyStore;
  SkillRoleAttributeStore thirdStore;
  int heroAliveCount = 0;
  int enemyAliveCount = 0;
  std::uint8_t heroAliveChanged = 0;
  std::uint8_t enemyAliveChanged = 0;
  SmartBigNum rewardAmount;
  SmartBigNum diamondBoxAmount;

 private:
  SkillGlobalManager() = default;
  std::vector<CollideRole*> _living(int side) const;
  // The targets of a call: the side of target, or target alone unless it is the fairy or the god or is dead.
  std::vector<CollideRole*> _targets(CollideRole* target, bool wholeSide) const;
  void _strikesFromTheSky(int effectId, CollideRole* source, float value);
  void _playAtScreenCentre(int effectId);
  // Twelve hits over the field in four columns of three, each shaking the battle scene.
  void _fieldOfHits(int effectId);
  void _playOnRole(CollideRole* role, int effectId, bool first);
  void _captureShowIcon(CollideRole* enemy);
  void _captureEndWithoutEnemy(CollideRole* enemy);
  brio::Node* _stepNode() const;
  int _stage() const;

  Hooks m_hooks;
};

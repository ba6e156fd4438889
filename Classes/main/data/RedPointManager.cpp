/*
 * Works out five badge flags from the player's stage, items, golds, roles and shop timers, then
 * tells the badge buttons to refresh. A check method stores its decision before it broadcasts,
 * because the buttons read the flag through a getter once the refresh reaches them. The decisions
 * are const and leave the flags alone. Shop timers and the price factor come through m_bridge,
 * which has a function for both from construction on.
 */
#include "main/data/RedPointManager.h"

#include <algorithm>
#include <initializer_list>

#include "framework/save/DataCoder.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/util/GameUtils.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/TreasureStaticInfo.h"
#include "main/data/UserInfo.h"

namespace {

constexpr int kShopBadgesFromStage = 6;
constexpr int kLevelUpBadgesFromStage = 15;
// Less than one second left counts as ready: 999 lights the badge, 1000 does not yet.
constexpr long long kTreasureReadyMillis = 1000;
constexpr int kTreasurePaidWithDiamonds = 2;
constexpr int kRechargeRewardedVideo = 1;
// The order matters: the first owned item sets the factor, so 8101 wins when both are in the bag,
// and the two discounts are not combined.
constexpr int kDiscountItems[] = {8101, 8100};

}  // namespace

RedPointManager* RedPointManager::getInstance() {
  static RedPointManager* instance = new RedPointManager();  // process lifetime
  return instance;
}

void RedPointManager::_Init() {
  m_values = &UserInfo::getInstance()->getUserValues();
  m_coder = DataCoder::getInstance();
  // Empty queries make the setter install both defaults, so that no decision calls an empty
  // std::function, which would throw.
  setBridgeQueries({});
  m_fairyLvRed = m_roleBagRed = m_shopTreasureRed = m_shopPropsRed = m_shopPurchase = false;
  m_treasureTimer = kTreasureCheckSeconds;
}

// Replaces both queries together: one left empty goes back to its default and does not keep the
// function installed before.
void RedPointManager::setBridgeQueries(BridgeQueries queries) {
  m_bridge = std::move(queries);
  if (!m_bridge.shopTimeLeftMillis) {
    m_bridge.shopTimeLeftMillis = [](const std::string& name) {
      return GameUtils::getInstance()->getSimpleAntiClockTime(name);
    };
  }
  if (!m_bridge.levelUpRate) m_bridge.levelUpRate = [this] { return levelUpRateOfItemBag(*m_values); };
}

float RedPointManager::levelUpRateOfItemBag(const UserValues& values) {
  for (const int item : kDiscountItems) {
    if (values.getItemNumById(-item) <= 0) continue;
    const SkillStaticInfo* row = SkillStaticInfo::getStaticInfoByID(item);
    // A gift value of 0.2 gives the factor 0.8; 1.2 would give -0.2 and is raised to 0. An owned
    // item without a skill row gives 1 and still ends the search.
    return row != nullptr ? std::max(0.f, 1.f - row->itemGiftValue2) : 1.f;
  }
  return 1.f;
}

void RedPointManager::_broadcast(std::initializer_list<const char*> names) {
  for (const char* name : names) SpriteButtonRedPoint::dispatchRefreshEvent(name, nullptr);
}

// --- The decisions ------------------------------------------------------------------------------------------------

void RedPointManager::checkShopTreasureRed(float dt) {
  m_treasureTimer += dt;
  if (m_treasureTimer < kTreasureCheckSeconds) return;
  // The overshoot is dropped: 4.9 s plus a dt of 0.3 s reaches 5.2 s, runs the decision and
  // restarts at 0, not at 0.2.
  m_treasureTimer = 0.f;
  m_shopTreasureRed = _decideShopTreasure();
  _broadcast({"ShopReds", "MainMenuRed"});
}

void RedPointManager::checkShopPropsRed() {
  m_shopPropsRed = _decideShopProps();
  _broadcast({"ShopReds", "MainMenuRed"});
}

void RedPointManager::checkShopPurchaseRed() {
  m_shopPurchase = _decideShopPurchase();
  _broadcast({"ShopReds", "MainMenuRed"});
}

void RedPointManager::checkFairyLvRed() {
  m_fairyLvRed = _decideFairyLv();
  _broadcast({"fairyLvRed", "MainMenuRed"});
}

void RedPointManager::checkRoleBagRed() {
  m_roleBagRed = _decideRoleBag();
  _broadcast({"roleNewRed", "RoleLvRed", "MainMenuRed"});
}

bool RedPointManager::_decideShopTreasure() const {
  if (m_values->getStage() < kShopBadgesFromStage) return false;
  for (const auto& entry : TreasureStaticInfo::m_infos) {
    if (entry.second.priceKind == kTreasurePaidWithDiamonds) continue;
    if (m_bridge.shopTimeLeftMillis("_T" + std::to_string(entry.first)) < kTreasureReadyMillis) return true;
  }
  return false;
}

bool RedPointManager::_decideShopProps() const {
  const int stage = m_values->getStage();
  for (const auto& entry : ItemStaticInfo::m_infos) {
    // The stage must match exactly: a prop that opens at stage 10 lights the badge at stage 10 and
    // no longer at 11.
    if (entry.second.openStage == stage && m_values->getItemNumById(entry.first) != 0) return true;
  }
  return false;
}

bool RedPointManager::_decideShopPurchase() const {
  if (m_values->getStage() < kShopBadgesFromStage) return false;
  for (const auto& entry : RechargeStaticInfo::m_infos) {
    if (entry.second.rechargeType != kRechargeRewardedVideo) continue;
    int used = 0;
    m_coder->loadValue("_P" + std::to_string(entry.first) + "_NUM", &used);
    if (used < entry.second.limitCount) return true;
  }
  return false;
}

bool RedPointManager::_canAffordLevelUp(int stage, bool fairy, int level) const {
  if (stage < kLevelUpBadgesFromStage) return false;
  SmartBigNum price = fairy ? CalcFormulaRelated::getElementLvUpGolds(level)
                            : CalcFormulaRelated::getRoleLvUpGolds(level);
  price *= static_cast<double>(m_bridge.levelUpRate());
  // Golds equal to the price are enough: a price of 1000 at a factor of 0.8 needs 800.
  return m_values->getGolds() >= price;
}

bool RedPointManager::_decideFairyLv() const {
  const RoleStoringInfo::Shared& fairy = m_values->getRolePackage().getFightingFairy();
  return fairy != nullptr && _canAffordLevelUp(m_values->getStage(), true, fairy->nowLv.get());
}

// Two reasons share one flag: an affordable level-up in the team, or a new role anywhere in the
// bag. The second has no stage limit, so the badge can light before stage 15.
bool RedPointManager::_decideRoleBag() const {
  const RolePackage& package = m_values->getRolePackage();
  for (const auto& entry : package.getFightingRoles()) {
    const RoleStoringInfo& role = *entry.second;
    if (!role.isReachMaxLevel() && _canAffordLevelUp(m_values->getStage(), false, role.nowLv.get())) return true;
  }
  for (const auto& entry : package.getRoles()) {
    if (entry.second->newRole) return true;
  }
  return false;
}

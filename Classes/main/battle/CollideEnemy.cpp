/*
 * Drives an enemy from its entry to its reward. Each update lets the base class act first, then
 * picks a direction, attacks in range or walks; escaping replaces all of that with a walk to the
 * right. A death first settles whether it counts, then pays through doDieReward, either at once or
 * from inside the dying show. Splitting creates two enemies from a halved copy of the record and
 * ties them to the first owner, whose list of pieces decides which death pays.
 */
#include "main/battle/CollideEnemy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/ref.h"
#include "engine/render/animate.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "framework/resources/AnimLoader.h"
#include "framework/ui/GhostSpine.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillRoleAttributeStore.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"

namespace {

// Left of this x an enemy turns to its nearest opponent whatever its sight range.
constexpr float kNearWallX = 300.f;
constexpr float kBossFactor = 20.f;
constexpr int kMaxPieces = 30;
constexpr float kPieceMinY = 75.f;
constexpr float kPieceMaxY = 390.f;
// Share of a piece's scaled half width that it slides away from the split point.
constexpr float kPieceReach = 0.7f;
constexpr float kTwoPi = 6.28f;
constexpr float kDegrees = 57.29578f;
constexpr int kShowZ = 10;
constexpr int kFlashZ = 100;
constexpr const char* kDeathAnim = "fx_role_dead";

// The public frame animation of that name once, then the node goes; null without the animation.
brio::Sprite* publicAnimation(const std::string& name, const std::function<void()>& atEnd) {
  brio::Animate* animate = AnimLoader::getPublicActionFromPublicAnim(name);
  if (animate == nullptr) return nullptr;
  brio::Sprite* sprite = brio::Sprite::create();
  std::vector<brio::FiniteTimeAction*> steps{animate};
  // Runs before the sprite removes itself, so the sprite still exists during the callback.
  if (atEnd) steps.push_back(brio::CallFunc::create(atEnd));
  steps.push_back(brio::RemoveSelf::create(true));
  sprite->runAction(brio::Sequence::create(steps));
  return sprite;
}

}  // namespace

using battle_math::uniformInt;
using battle_math::uniformReal;

// Both hooks are static, so one setting serves every enemy; an empty hook is skipped where it
// would be called.
CollideEnemy::RewardHook CollideEnemy::m_rewardHook;
CollideEnemy::BossBarHook CollideEnemy::m_bossBarHook;

CollideEnemy* CollideEnemy::create(const std::shared_ptr<CollideRoleRecord>& record) {
  auto* enemy = new CollideEnemy();
  if (!enemy->init() || !enemy->initWithStroingInfo(record)) {
    delete enemy;
    return nullptr;
  }
  enemy->autorelease();
  return enemy;
}

bool CollideEnemy::initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record) {
  // Set before the base initialisation, so the side is already in place while that runs.
  force = CollideForce_Enemy;
  if (!CollideRole::initWithStroingInfo(record)) return false;
  setCollideArea(ObjectCreator::createCollideArea(force, CollideObjectType_Role, roleInfo->collideShape.get()));
  // flipped stands for facing left, the way the enemy walks in; _faceTravel relies on the same
  // meaning.
  flipInX();
  doActionMoveLoop();
  // _placePiece sets this bonus back to 0 for split pieces, which start from their parent's
  // position.
  speedBonus = kEntryDash;
  speedBonusDecay = kEntryDashDecay;
  return true;
}

void CollideEnemy::updateMoveUnitAngleWhenNotFindHero(float dt) {
  (void)dt;
  setMoveUnitAngle(brio::Vec2(-1.f, 0.f));
}

void CollideEnemy::updateMoveUnitAngleWhenFindHero(float dt) {
  (void)dt;
  setMoveUnitAngle(opponentDirection);
}

void CollideEnemy::_faceTravel() {
  const float x = m_moveUnit.x;
  // The dead zone stops almost vertical travel from flipping the picture back and forth: x = -0.01
  // keeps the present side, while x = -0.5 turns an unflipped enemy to the left.
  if ((x > kFacingDeadZone && flipped) || (x < -kFacingDeadZone && !flipped)) flipInX();
}

bool CollideEnemy::_escapeStep(float dt) {
  // State 3 is the walking state. An enemy busy with another action waits here until readyFrames
  // is no longer 0, and stays alive meanwhile.
  if (actionState != 3 && readyFrames == 0) return true;
  if (flipped) flipInX();
  doActionMoveLoop();
  setMoveUnitAngle(brio::Vec2(1.f, 0.f));
  moving = true;
  CollideRole::updateOnAlive(dt);
  const float width = m_image != nullptr ? m_image->getContentSize().width * std::fabs(m_image->getScaleX()) : 0.f;
  // The margin of one scaled picture width takes the enemy wholly out of view before it goes;
  // without a picture the margin is 0.
  if (getPositionX() > GlobalSettings::GS_SCREEN_WIDTH + width) {
    goDie(CollideObjectDieEvent::createSystemDieEvent());
    return false;
  }
  return true;
}

bool CollideEnemy::updateOnAlive(float dt) {
  if (escaping) return _escapeStep(dt);
  moving = false;
  CollideRole::updateOnAlive(dt);
  // The base update can end the enemy's life, and a dead one must neither turn, attack nor walk.
  if (!alive) return false;
  // A target alone is not enough: with sight range 400 and the opponent 500 away, an enemy at x
  // 280 turns to it, but one at x 600 keeps walking left.
  if (fastRefreshNearestOpponentObjectDistancePos() &&
      (getPositionX() < kNearWallX || opponentDistance < roleInfo->sightRange)) {
    updateMoveUnitAngleWhenFindHero(dt);
    if (opponentDistance < roleInfo->atkRangeEnemy) {
      // A piece that is still appearing stands in range without attacking. Returning here also
      // keeps an enemy in range from walking on.
      if (!appearing) wantAttack(opponent);
      return true;
    }
  } else {
    updateMoveUnitAngleWhenNotFindHero(dt);
  }
  const BattleEnvironment* environment = m_battleEnvironment;
  // Checked after the attack branch, so standing still holds back the walk but not an attack on an
  // opponent in range.
  if (environment != nullptr && (environment->rolesStandStill || environment->frozen)) {
    if (!appearing) doActionStandLoop();
    return true;
  }
  if (appearing) return true;
  if (readyFrames != 0) doActionMoveLoop();
  // Position changes only in the walking state, so an enemy in the middle of another action stays
  // where it is.
  if (actionState == 3) {
    moving = true;
    _faceTravel();
    updatePosition(dt);
  }
  return true;
}

void CollideEnemy::_closeBossBar(CollideRole* boss) const {
  // The last argument is false for a system death, such as the one that ends an escape, and true
  // for other causes.
  if (m_bossBarHook) m_bossBarHook(boss, false, deathCause != CollideDieType_System);
}

// Decides whether this death counts, and must run before anything reads invalidDeath. A piece is
// counted while it is still in its owner's list, so 2 or more means another piece remains. With
// pieces A and B, the death of A finds 2 and is invalid; B then finds 1, closes the bar for the
// owner and pays. An enemy that has pieces of its own is invalid itself.
void CollideEnemy::refreshInvalidDieAndSplitOwner() {
  if (splitOwner != nullptr) {
    CollideRole* owner = splitOwner;
    invalidDeath = owner->splitPieces.size() >= 2;
    if (!invalidDeath && roleInfo->monsterType == 1) _closeBossBar(owner);
    setSplitOwner(0, nullptr);
    return;
  }
  invalidDeath = !splitPieces.empty();
  if (!invalidDeath && roleInfo->monsterType == 1) _closeBossBar(this);
}

void CollideEnemy::onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event) {
  refreshInvalidDieAndSplitOwner();
  CollideRole::onDieBySystem(event);
}

// Order matters: doActionDie may pay at once, so invalidDeath and deathRewardFactor have to be
// ready before it. The factor is a copy because doDieReward multiplies it for a boss.
void CollideEnemy::_onDeathByCause(const std::shared_ptr<CollideObjectDieEvent>& event) {
  refreshInvalidDieAndSplitOwner();
  if (event != nullptr) event->setNowOwner(this);
  deathRewardFactor = rewardFactor;
  doActionDie();
  if (boomOnDeath) doSelfBoom();
  if (m_onCollideRoleDieCallback) m_onCollideRoleDieCallback(event);
}

void CollideEnemy::onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) { _onDeathByCause(event); }
void CollideEnemy::onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) { _onDeathByCause(event); }

void CollideEnemy::doActionDie() {
  // State 4 means dying. A second call stops here, so the show and the reward are not started
  // twice.
  if (actionState == 4) return;
  actionState = 4;
  // An enemy that blows up has no dying show, so it pays immediately and leaves.
  if (boomOnDeath) {
    doDieReward();
    runAction(brio::RemoveSelf::create(true));
    return;
  }
  _playDyingShow();
}

// Moves the skeleton under a holder node placed at the effect's pivot, so that shrinking the
// holder draws the body in towards that point. The body darkens for 0.3 s, then fade and, 0.1 s
// later, vanish follow; the reward therefore falls about 0.4 s after the start.
void CollideEnemy::_playDyingShow() {
  GhostSpine* ghost = getGhostSkeleton();
  brio::SkeletonNode* spine = getSpineSkeleton();
  if (skeleton != nullptr) skeleton->stopAllActions();
  if (spine != nullptr) spine->stopAllActions();
  if (ghost != nullptr) ghost->setAnimation(0, "stand", false);
  if (hpBar != nullptr) hpBar->setVisible(false);
  if (statusNode != nullptr) statusNode->setVisible(false);
  const brio::Vec2& effect = roleInfo->deathEffectPos;
  // A deathEffectPos of (0, 0) counts as unset and gives the local centre. Otherwise x is
  // mirrored: (10, 40) becomes (-10, 40).
  const brio::Vec2 pivot = effect.x != 0.f || effect.y != 0.f ? brio::Vec2(-effect.x, effect.y) : getLocalCenterPos();
  brio::Node* holder = brio::Node::create();
  holder->setPosition(pivot);
  addChild(holder);
  brio::Node* body = skeleton;
  if (body != nullptr) {
    // Keeps the skeleton alive between the two parents, since removal may drop its last reference.
    body->retain();
    body->removeFromParent();
    // Subtracting the pivot cancels the holder's own position, so the body does not jump: at (0,
    // 0) with pivot (-10, 40) it becomes (10, -40).
    body->setPosition(body->getPosition() - pivot);
    holder->addChild(body);
    body->release();
    if (spine != nullptr) spine->setTimeScale(2.f);
    getSkeletonBody()->setColor(brio::Color3B(255, 255, 255));
  }
  const float effectScale = roleInfo->effectScale * scaleFactor;
  auto vanish = [this, pivot, effectScale]() {
    // With the animation, its end removes the enemy; without it, the RemoveSelf action below does.
    brio::Sprite* show = publicAnimation(kDeathAnim, [this]() { removeFromParent(); });
    if (show != nullptr) {
      show->setScale(effectScale);
      show->setPosition(pivot);
      addChild(show, kShowZ);
    }
    // Holds the enemy while the reward runs, as the hook called there may drop the last reference.
    retain();
    doDieReward();
    if (show == nullptr) runAction(brio::RemoveSelf::create(true));
    release();
  };
  auto fade = [holder, spine]() {
    if (spine != nullptr) spine->clearTracks();
    holder->runAction(brio::ScaleTo::create(0.1f, 0.8f));
    if (!holder->getChildren().empty()) holder->getChildren().front()->runAction(brio::TintTo::create(0.1f, 0, 0, 0));
  };
  std::vector<brio::FiniteTimeAction*> steps{brio::TintTo::create(0.3f, 70, 70, 70), brio::CallFunc::create(fade),
                                             brio::DelayTime::create(0.1f),          brio::CallFunc::create(vanish),
                                             brio::DelayTime::create(0.1f),          brio::Hide::create()};
  if (body != nullptr) {
    body->runAction(brio::Sequence::create(steps));
  } else {
    // Without a skeleton there is nothing to darken, so the reward comes at once.
    vanish();
  }
}

void CollideEnemy::doDieReward() {
  if (invalidDeath) return;
  SmartBigNum amount;
  // Mode 1 pays the fixed amount from the role row; other modes go by the current stage, taken as
  // 1 while no stage hook is set.
  if (roleInfo->goldDropMode == 1) {
    amount = roleInfo->goldDropAmount;
  } else {
    const auto& stage = SkillGlobalManager::getInstance()->hooks().currentStage;
    amount = CalcFormulaRelated::getEnemyDieRewardGold(stage ? stage() : 1);
  }
  // Applied before the number of pieces is chosen: a boss with factor 1 reaches 20, which is above
  // 10, and drops 30 pieces. A factor of 2 on an ordinary enemy gives 6 to 12.
  if (roleInfo->monsterType == 1) deathRewardFactor *= kBossFactor;
  amount *= static_cast<double>(deathRewardFactor);
  int pieces = uniformInt(3, 10);
  if (deathRewardFactor > 10.f) {
    pieces = kMaxPieces;
  } else if (deathRewardFactor > 1.f) {
    pieces = uniformInt(6, 12);
  }
  doActionDieReward(amount, pieces, false);
  const int low = roleInfo->diamondDropMin;
  const int high = roleInfo->diamondDropMax;
  // A reversed range yields no diamonds. Below 1 only the gold sound plays, so each paid death
  // makes one drop sound.
  const int diamonds = low <= high ? uniformInt(low, high) : 0;
  if (diamonds < 1) {
    SkillGlobalManager::playSound("sound_mana_drop");
    return;
  }
  // Only the pieces are capped: 45 diamonds fly as 30 pieces but still carry the amount 45.
  doActionDieReward(SmartBigNum(diamonds), std::min(diamonds, kMaxPieces), true);
  SkillGlobalManager::playSound("sound_dia_drop");
}

void CollideEnemy::doActionDieReward(const SmartBigNum& amount, int pieces, bool isDiamond) {
  if (!m_rewardHook) return;
  const SkillRoleAttributeStore& store = SkillGlobalManager::getInstance()->enemyStore;
  const bool boosted = store.extraTotal > 0.f;
  m_rewardHook(getParent(), getCenterPos(), getPositionY(), pieces, amount, isDiamond, boosted);
}

void CollideEnemy::_placePiece(CollideEnemy* piece, const brio::Vec2& to) {
  piece->setPosition(getPosition());
  // A piece of a piece is tied to the first owner, not to its direct parent, so a single list
  // covers all generations. The split count falls by 1 each time.
  piece->setSplitOwner(splitCount - 1, splitOwner != nullptr ? splitOwner : this);
  piece->scaleObject(kSplitScale);
  piece->speedBonus = 0.f;
  piece->appearing = true;
  piece->doActionStandLoop();
  piece->noDamage = true;
  if (m_battleEnvironment != nullptr) m_battleEnvironment->forcedAddOneEnemy(piece);
  // Keeps the end point within the walking band: a y of 400 becomes 390.
  const brio::Vec2 end(to.x, std::clamp(to.y, kPieceMinY, kPieceMaxY));
  piece->runAction(brio::MoveTo::create(kAppearSeconds, end));
  piece->_brightenWhileAppearing();
}

void CollideEnemy::_brightenWhileAppearing() {
  // The brightness works on a flat picture: the skeleton is drawn as one while it shines.
  GhostSpine* ghost = getGhostSkeleton();
  // Remembered so that settle switches the flat drawing off only if it was switched on here.
  const bool wasGhost = ghost != nullptr && ghost->isGhostEnabled();
  // Counted reference: the shine callback runs long after this method returns and needs the
  // sprite.
  brio::RefPtr<brio::Sprite> flat;
  if (ghost != nullptr && ghost->getSpineNode() != nullptr) {
    ghost->setGhostEnabled(true);
    flat = ghost->getSprite();
  }
  if (flat.get() != nullptr) GameUtils::makeSpriteBrightness(flat.get(), kAppearBrightness);
  auto shine = [flat](float value) {
    if (flat.get() != nullptr && flat->getGLProgramState() != nullptr)
      GameUtils::setSpriteBrightness(flat.get(), value);
  };
  auto settle = [this, ghost, wasGhost]() {
    noDamage = false;
    // A piece that settles while the battle is stopped stays in the appearing state and neither
    // walks nor attacks, though it can be hurt again.
    if (m_battleEnvironment == nullptr || m_battleEnvironment->battleRunning) appearing = false;
    if (ghost != nullptr && !wasGhost) ghost->setGhostEnabled(false);
  };
  // Lasts as long as the move in _placePiece, so the piece becomes active as it arrives.
  runAction(brio::Sequence::create(brio::ActionFloat::create(kAppearSeconds, kAppearBrightness, 1.f, shine),
                                   brio::CallFunc::create(settle)));
}

bool CollideEnemy::doSplit() {
  // Halves the current hit points in a copy, leaving this enemy's own record untouched: with 200
  // left, each piece starts from 100.
  auto copy = std::make_shared<CollideRoleRecord>(*storingInfo);
  copy->hitPoints = hp;
  copy->hitPoints *= 0.5;
  copy->splitPiece = true;
  const float s = scaleFactor * kSplitScale;
  const float width = m_image != nullptr ? m_image->getContentSize().width * std::fabs(m_image->getScaleX()) : 0.f;
  // For a picture 100 wide and a scale factor of 1, s is 0.75 and the reach 100 * 0.5 * 0.75 * 0.7
  // = 26.25. The pieces go that far in opposite directions along one random line.
  const float reach = width * 0.5f * s * kPieceReach;
  const float a = uniformReal(0.f, kTwoPi);
  const brio::Vec2 offset(std::cos(a) * reach, std::sin(a) * reach);
  const brio::Vec2 centre = getCenterPos();
  for (int i = 0; i < 2; ++i) {
    CollideEnemy* piece = ObjectCreator::createEnemy(copy);
    if (piece != nullptr) _placePiece(piece, i == 0 ? getPosition() - offset : getPosition() + offset);
  }
  if (getParent() != nullptr) {
    char name[32];
    std::snprintf(name, sizeof name, "fx_split_light%d", uniformInt(1, 4));
    if (brio::Sprite* flash = publicAnimation(name, nullptr)) {
      flash->setPosition(centre);
      // Turns the flash with the split line: an angle of 0 gives 90 degrees.
      flash->setRotation(90.f - a * kDegrees);
      flash->setScale(s * 3.f);
      getParent()->addChild(flash, getLocalZOrder() + kFlashZ);
    }
  }
  SkillGlobalManager::playSound("sound_skill_sb_5");
  return true;
}

/*
 * Carries out skill effects that reach beyond one skill instance: damage, statuses, side-wide
 * modifiers, summons, enemy capture and item rewards. Calls pick living targets from a side or a
 * single role, and damage is queued on them through doHurtNextFrame rather than applied here.
 * Systems outside the battle are reached through optional hooks, tested before use. The alive
 * counts are stored values, so a refresh has to come before the other-alive requests that read
 * them.
 */
#include "main/battle/SkillGlobalManager.h"

#include <cmath>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animate.h"
#include "engine/render/layer.h"
#include "engine/render/sprite.h"
#include "framework/audio/VerinAudio.h"
#include "framework/resources/AnimLoader.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleMath.h"
#include "main/battle/CollideRole.h"
#include "main/battle/GlobalSkillStatus.h"
#include "main/battle/SkillBase.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillEvent.h"
#include "main/battle/SkillManager.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/SkillStaticInfo.h"

namespace {

constexpr int kEffectZ = 100;
constexpr int kOnRoleZ = 10;
constexpr int kCaptureIconZ = 999;
constexpr int kShieldGroup = 102;
constexpr int kRankUpGroup = 103;
constexpr int kStrikes = 10;
constexpr float kCancelSeconds = 9999.f;

// The sprite removes itself when its animation ends, so callers only place and attach it. Null
// means the effect has no animation.
brio::Sprite* effectSprite(int effectId) {
  brio::Animate* action = EffectStaticInfo::getFrameAction(effectId);
  if (action == nullptr) {
    return nullptr;
  }
  brio::Sprite* sprite = brio::Sprite::create();
  sprite->runAction(brio::Sequence::create(action, brio::RemoveSelf::create()));
  return sprite;
}

}  // namespace

using battle_math::uniformInt;

SkillGlobalManager* SkillGlobalManager::getInstance() {
  static const std::unique_ptr<SkillGlobalManager> instance(new SkillGlobalManager());
  return instance.get();
}

// Clears the modifier stores and the alive counts together, so that neither modifiers nor change
// marks of an earlier battle act in the next one.
void SkillGlobalManager::resetBattleEnvironment() {
  battleEnvironment = BattleEnvironment::getInstance();
  heroStore.reset();
  enemyStore.reset();
  fairyStore.reset();
  thirdStore.reset();
  heroAliveCount = 0;
  enemyAliveCount = 0;
  heroAliveChanged = 0;
  enemyAliveChanged = 0;
}

// Builds a new list on every call, so callers can loop over it without holding the environment's
// own container. The hook, when set, replaces the environment as the source, but its roles are
// still filtered for null and dead ones.
std::vector<CollideRole*> SkillGlobalManager::_living(int side) const {
  std::vector<CollideRole*> living;
  if (m_hooks.livingRoles) {
    for (CollideRole* role : m_hooks.livingRoles(side)) {
      if (role != nullptr && role->alive) {
        living.push_back(role);
      }
    }
    return living;
  }
  const BattleEnvironment* environment = BattleEnvironment::getInstance();
  const auto& objects = side == CollideForce_Player ? environment->getFightingHeros()
                                                    : environment->getFightingEnemies();
  for (CollideObject* object : objects) {
    // An object that is not a role yields null here and is left out.
    CollideRole* role = object != nullptr ? object->asRole() : nullptr;
    if (role != nullptr && role->alive) {
      living.push_back(role);
    }
  }
  return living;
}

// Recounts the heroes and marks the count as changed for kChangedFrames calls of updateOnAlive,
// even when the number turns out the same.
int SkillGlobalManager::refreshNowHeroAliveCount() {
  heroAliveCount = static_cast<int>(_living(CollideForce_Player).size());
  heroAliveChanged = SkillRoleAttributeStore::kChangedFrames;
  return heroAliveCount;
}

int SkillGlobalManager::refreshNowEnemyAliveCount() {
  enemyAliveCount = static_cast<int>(_living(CollideForce_Enemy).size());
  enemyAliveChanged = SkillRoleAttributeStore::kChangedFrames;
  return enemyAliveCount;
}

// The stores count calls, not seconds, which is why dt is unused; calling this twice in a frame
// would shorten their marks.
void SkillGlobalManager::update(float dt) {
  (void)dt;
  heroStore.countDown();
  enemyStore.countDown();
  fairyStore.countDown();
  thirdStore.countDown();
}

void SkillGlobalManager::updateOnAlive(float dt) {
  (void)dt;
  if (heroAliveChanged > 0) {
    --heroAliveChanged;
  }
  if (enemyAliveChanged > 0) {
    --enemyAliveChanged;
  }
}

// Picks the store by the role's force. Null, for a missing role or another force, can be passed
// straight to dealChangeValue, which ignores it.
SkillRoleAttributeStore* SkillGlobalManager::getOwnSideAttributeStore(const CollideRole* role) {
  if (role == nullptr) {
    return nullptr;
  }
  switch (role->force) {
    case 1: return &heroStore;
    case 2: return &enemyStore;
    case 3: return &thirdStore;
    default: return nullptr;
  }
}

// Forces 1 and 3 share the enemy store as their opposing side; force 2 opposes the heroes.
SkillRoleAttributeStore* SkillGlobalManager::getEnemySideAttributeStore(const CollideRole* role) {
  if (role == nullptr) {
    return nullptr;
  }
  switch (role->force) {
    case 1:
    case 3: return &enemyStore;
    case 2: return &heroStore;
    default: return nullptr;
  }
}

void SkillGlobalManager::dealChangeValue(bool reversed, SkillRoleAttributeStore* store,
                                         const std::vector<GainRoleAttribute>& modifiers, float extra) {
  if (store != nullptr) {
    store->change(reversed, modifiers, extra);
  }
}

// Tells all skills of one manager how many companions its owner has. The owner is taken off the
// stored count, so 3 living heroes give 2, and the clamp keeps a count of 0 from becoming -1.
void SkillGlobalManager::requestOtherAliveEvent(SkillManager* manager) {
  if (manager == nullptr || manager->getOwner() == nullptr) {
    return;
  }
  auto event = SkillEvent::createEvent(SkillTriggerType_OtherAlive, nullptr, nullptr);
  switch (manager->getOwner()->force) {
    case 1: event->count = std::max(0, heroAliveCount - 1); break;
    case 2: event->count = std::max(0, enemyAliveCount - 1); break;
    default: event->count = 0; break;
  }
  manager->triggerOtherAlive(event);
}

// Asks only the skill that is the event's source, not its whole manager. For a reversed event the
// count stays 0, so the skill is evaluated as if no companion were alive.
void SkillGlobalManager::requestOtherAliveEvent(const std::shared_ptr<SkillEvent>& event) {
  SkillBase* skill = event != nullptr ? event->source : nullptr;
  if (skill == nullptr) {
    return;
  }
  auto own = SkillEvent::createEvent(SkillTriggerType_OtherAlive, nullptr, nullptr);
  const CollideRole* owner = skill->getOwner();
  if (!event->reversed && owner != nullptr) {
    if (owner->force == 1) {
      own->count = std::max(0, heroAliveCount - 1);
    } else if (owner->force == 2) {
      own->count = std::max(0, enemyAliveCount - 1);
    }
  }
  skill->triggerOtherAlive(own);
}

// Resolves a target into the roles to act on. The whole-side form uses the target only for its
// force, so it may be dead itself, and forces other than player and enemy give an empty list. The
// single form refuses fairies, gods and the dead.
std::vector<CollideRole*> SkillGlobalManager::_targets(CollideRole* target, bool wholeSide) const {
  if (target == nullptr) {
    return {};
  }
  if (wholeSide) {
    if (target->force == CollideForce_Player || target->force == CollideForce_Enemy) {
      return _living(target->force);
    }
    return {};
  }
  if (target->objectType == CollideObjectType_Fairy || target->objectType == CollideObjectType_God || !target->alive) {
    return {};
  }
  return {target};
}

// The node that carries effects and timed steps: the object layer, or the running scene when there
// is no layer.
brio::Node* SkillGlobalManager::_stepNode() const {
  BattleEnvironment* environment = BattleEnvironment::getInstance();
  if (environment->getObjectLayer() != nullptr) {
    return environment->getObjectLayer();
  }
  return brio::Director::getInstance().getRunningScene();
}

void SkillGlobalManager::_playAtScreenCentre(int effectId) {
  brio::Node* layer = _stepNode();
  brio::Sprite* sprite = layer != nullptr ? effectSprite(effectId) : nullptr;
  if (sprite == nullptr) {
    return;
  }
  sprite->setPosition(GlobalSettings::GS_SCREEN_WIDTH / 2.f, GlobalSettings::GS_SCREEN_HEIGHT / 2.f);
  layer->addChild(sprite, kEffectZ);
}

void SkillGlobalManager::_playOnRole(CollideRole* role, int effectId, bool first) {
  (void)first;  // every target gets its own action
  brio::Node* parent = role->getParent();
  brio::Sprite* sprite = parent != nullptr ? effectSprite(effectId) : nullptr;
  if (sprite == nullptr) {
    return;
  }
  // The sprite hangs on the role's parent, so it stays where the role stood and is not removed
  // along with the role.
  sprite->setPosition(role->getCenterPos());
  parent->addChild(sprite, role->getLocalZOrder() + kOnRoleZ);
}

// Spreads twelve hits over the field in four columns of three, each placed by its own delayed
// callback on the layer.
void SkillGlobalManager::_fieldOfHits(int effectId) {
  const EffectStaticInfo* effect = EffectStaticInfo::getStaticInfoByID(effectId);
  brio::Node* layer = _stepNode();
  if (effect == nullptr || layer == nullptr) {
    return;
  }
  const float w = GlobalSettings::GS_SCREEN_WIDTH;
  // A third of the column distance. With a width of 1250 the columns stand at 1100, 800, 500 and
  // 200 and shift by up to 100 either way, so neighbours stay at least 100 apart.
  const int spread = static_cast<int>((w - 350.f) / 9.f);
  brio::Node* shaken = BattleEnvironment::getInstance()->scene != nullptr ? layer->getParent() : layer;
  // Copied, because the callbacks below need the name after this method has returned.
  const std::string templateName = effect->res;
  for (int i = 0; i < 4; ++i) {
    for (int n = 3; n >= 1; --n) {
      const float x = (w - 150.f) - static_cast<float>(i) * (w - 350.f) / 3.f +
                      static_cast<float>(uniformInt(-spread, spread));
      // n = 3, 2, 1 gives base heights 75, 205 and 335, plus up to 40.
      const float y = static_cast<float>((3 - n) * 130 + 75 + uniformInt(0, 40));
      const auto place = [this, layer, shaken, templateName, x, y]() {
        playSound("sound_skill_em2_1");
        brio::Node* hit = m_hooks.makeLayoutNode ? m_hooks.makeLayoutNode(templateName) : nullptr;
        // An empty node still has to stand in, because the shake and the removal run as actions on
        // it.
        if (hit == nullptr) {
          hit = brio::Node::create();
        }
        hit->setName("field_hit");
        hit->setPosition(x, y);
        layer->addChild(hit, kEffectZ);
        hit->runAction(brio::Sequence::create(brio::DelayTime::create(0.2f), brio::CallFunc::create([shaken]() {
                                                GameUtils::shakeNode(shaken, kFieldShakeTag, 1.f, 1.01f, 1, 0.02f,
                                                                     true);
                                              }),
                                              brio::DelayTime::create(1.5f), brio::RemoveSelf::create()));
      };
      layer->runAction(
          brio::Sequence::create(brio::DelayTime::create(static_cast<float>(i) * 0.3f + static_cast<float>(n) * 0.1f),
                                 brio::CallFunc::create(place)));
    }
  }
}

void SkillGlobalManager::_strikesFromTheSky(int effectId, CollideRole* source, float value) {
  brio::Node* layer = _stepNode();
  if (source == nullptr || layer == nullptr) {
    return;  // natural damage has no source, and so no strength
  }
  SmartBigNum amount = source->attack;
  // Each of the ten strikes carries a tenth of the total: attack 200 and value 3 give 60 per
  // strike, 600 for an enemy that takes them all.
  amount *= static_cast<double>(value) / 10.0;
  auto hurt = CollideObjectHurtEvent::createNaturlHurtEvent(amount);
  for (int i = 0; i < kStrikes; ++i) {
    brio::Sprite* sprite = brio::Sprite::create();
    const int right = static_cast<int>(GlobalSettings::GS_SCREEN_WIDTH) - 225;
    sprite->setPosition(static_cast<float>(uniformInt(340, right)), static_cast<float>(uniformInt(340, 440)));
    layer->addChild(sprite, kEffectZ);
    // The enemies are listed when the strike lands, not when the skill starts, so the dead drop
    // out and newcomers are hit by the remaining strikes. Enemies at or beyond the screen width
    // are passed over.
    auto strike = [this, hurt]() {
      for (CollideRole* enemy : _living(CollideForce_Enemy)) {
        if (enemy->getPositionX() < GlobalSettings::GS_SCREEN_WIDTH) {
          enemy->doHurtNextFrame(hurt);
        }
      }
    };
    brio::FiniteTimeAction* show = EffectStaticInfo::getFrameAction(effectId);
    // Without an animation a zero delay fills its place in the sequence, so the strike still does
    // its damage.
    if (show == nullptr) {
      show = brio::DelayTime::create(0.f);
    }
    sprite->runAction(brio::Sequence::create(brio::DelayTime::create(static_cast<float>(i) * 0.2f),
                                             brio::CallFunc::create([]() { playSound("sound_skill_em1_1"); }),
                                             brio::DelayTime::create(0.1f), brio::CallFunc::create(strike), show,
                                             brio::RemoveSelf::create()));
  }
}

// Queues one hurt on each target. An explicit amount is used as given and value is then ignored;
// otherwise value is a factor on the source's attack or on the target's own maximum hit points.
void SkillGlobalManager::dealDamage(CollideRole* target, const SkillStaticInfo* row, float value, bool wholeSide,
                                    bool showEffect, CollideRole* source, const SmartBigNum* amount) {
  if (row == nullptr) {
    return;
  }
  const int hitEffect = row->animEffect[1];
  const int screenEffect = row->animEffect[0];
  if (showEffect && screenEffect != 0 && EffectStaticInfo::getStaticInfoByID(screenEffect) != nullptr) {
    if (screenEffect == kNaturlStrikeEffect) {
      _strikesFromTheSky(screenEffect, source, value);
      // The strikes replace the per-target damage below. With showEffect false the same row skips
      // them and goes through the loop instead.
      return;
    }
    _playAtScreenCentre(screenEffect);
  }
  bool first = true;
  for (CollideRole* role : _targets(target, wholeSide)) {
    // Built anew for each role, because the amount may depend on that role's maxHp.
    std::shared_ptr<CollideObjectHurtEvent> hurt;
    if (source != nullptr && (row->damageKind == 1 || row->treatmentKind == 1)) {
      SmartBigNum hit = amount != nullptr ? *amount : source->attack;
      if (amount == nullptr) {
        hit *= static_cast<double>(value);
      }
      hurt = CollideObjectHurtEvent::createNaturlHurtEvent(hit);
    } else {
      // Share of the target's own health: maxHp 1000 with value 0.1 gives 100. This branch also
      // serves a source-based row when there is no source.
      SmartBigNum hit = amount != nullptr ? *amount : role->maxHp;
      if (amount == nullptr) {
        hit *= static_cast<double>(value);
      }
      hurt = CollideObjectHurtEvent::createNaturlHurtEvent(hit);
      // In this branch only a hurt with an explicit amount is marked lethal.
      hurt->lethal = amount != nullptr;
    }
    role->doHurtNextFrame(hurt);
    if (row->groupId == kShieldGroup) {
      playSound("sound_skill_em1_2");
    }
    if (hitEffect != 0) {
      _playOnRole(role, hitEffect, first);
    }
    first = false;
  }
}

// Queues a fixed amount, with one hurt record shared by all targets. A negated amount also starts
// doActionRevive on each target before the hurt is queued.
void SkillGlobalManager::dealNaturlDamage(CollideRole* role, const SmartBigNum* amount, bool wholeSide, bool lethal) {
  if (role == nullptr || amount == nullptr) {
    return;
  }
  auto hurt = CollideObjectHurtEvent::createNaturlHurtEvent(*amount);
  hurt->lethal = lethal;
  for (CollideRole* target : _targets(role, wholeSide)) {
    if (amount->isNegated()) {
      target->doActionRevive();
    }
    target->doHurtNextFrame(hurt);
  }
}

void SkillGlobalManager::dealGiveStatus(CollideRole* target, const SkillStaticInfo* row, bool wholeSide,
                                        CollideRole* source, bool showEffect) {
  if (target == nullptr || row == nullptr) {
    return;
  }
  // The field effect spreads its own hits, so it takes the place of the animation at the screen
  // centre.
  if (showEffect && row->animEffect[0] == kFieldHitEffect) {
    _fieldOfHits(row->animEffect[0]);
  } else if (showEffect && row->animEffect[0] != 0) {
    _playAtScreenCentre(row->animEffect[0]);
  }
  const bool god = target->objectType == CollideObjectType_God;
  std::vector<CollideRole*> targets;
  // A god never stands for its side here; the status goes to the god itself.
  if (wholeSide && !god) {
    targets = _living(target->force);
  } else if (target->objectType != CollideObjectType_Fairy && target->alive) {
    targets = {target};
  }
  std::shared_ptr<SkillDynamicInfo> record;
  for (CollideRole* role : targets) {
    const auto& manager = role->getSkillManager();
    // Immunity is tested for each role, so one immune role does not keep the status from the
    // others.
    if (manager == nullptr || manager->checkStatusImmune(row->buffState)) {
      continue;
    }
    // Built once, for the first role that can take the status, and then shared by the instances of
    // all targets. A later write to this record would therefore show on every holder; the run-time
    // state stays separate in each SkillBase.
    if (record == nullptr) {
      record = SkillDynamicInfo::create(row, true);
      if (god) {
        const std::int8_t scope = row->targetScope;
        // A status record has holder scope by default, but on a god it is widened to a side: row
        // scopes 0 and 1 become 1, 2 and 3 become 3, 5 stays 5, and 4 keeps the holder scope.
        record->targetScope = scope <= 1 ? 1 : scope <= 3 ? 3 : scope == 5 ? 5 : record->targetScope;
      }
      const bool damage = row->damageValue != 0.f;
      // A row with both a damage and a treatment value uses the damage one.
      const std::int8_t kind = damage ? row->damageKind : row->treatmentKind;
      const float value = damage ? row->damageValue : row->treatmentValue;
      if (value != 0.f && kind == 0) {
        // Kind 0 is a fixed amount cut to a whole number, so 12.7 becomes 12; kind 1 scales the
        // source's attack and is skipped without a source.
        record->value = static_cast<int>(value);
      } else if (value != 0.f && kind == 1 && source != nullptr) {
        record->value = source->attack;
        record->value *= static_cast<double>(value);
      }
    }
    manager->addSkillStatus(SkillBase::create(record));
    if (row->groupId == kRankUpGroup && role->getParent() != nullptr) {
      brio::Sprite* sprite = createPublicAnimationSprite("fx_role_rankup");
      if (sprite != nullptr) {
        sprite->setPosition(role->getCenterPos());
        role->getParent()->addChild(sprite, role->getLocalZOrder() + kOnRoleZ);
      }
    }
  }
}

CollideRole* SkillGlobalManager::strongestFightingEnemy() {
  CollideRole* strongest = nullptr;
  for (CollideRole* enemy : _living(CollideForce_Enemy)) {
    // The strict comparison keeps the first of several enemies with equal hit points. Null comes
    // back when no enemy is alive.
    if (strongest == nullptr || enemy->hp > strongest->hp) {
      strongest = enemy;
    }
  }
  return strongest;
}

void SkillGlobalManager::summonIceWall(const std::shared_ptr<SkillDynamicInfo>& info) {
  // The payload is a local, so its address is valid only during the dispatch; a handler that needs
  // the record longer has to keep the shared pointer.
  AddBlocksPayload payload{3, info.get(), info};
  BattleEnvironment::getInstance()->dispatchBattleEvent(BattleEventType_AddBlocks, 1, &payload);
}

void SkillGlobalManager::summonEnemies(CollideRole* role, const SkillStaticInfo* row) {
  if (m_hooks.summonEnemies) {
    m_hooks.summonEnemies(role, row);
  }
}

void SkillGlobalManager::announceGlobalStatus(const std::shared_ptr<GlobalSkillStatus>& status) {
  if (m_hooks.globalStatusOccur) {
    m_hooks.globalStatusOccur(status);
  }
}

void SkillGlobalManager::playSound(const std::string& name) { VerinAudio::getInstance()->playAudio(name); }

// Like the effect sprites, it removes itself after playing; null means that no such animation was
// found, which callers check.
brio::Sprite* SkillGlobalManager::createPublicAnimationSprite(const std::string& name) {
  brio::Animate* action = AnimLoader::getPublicActionFromPublicAnim(name);
  if (action == nullptr) {
    return nullptr;
  }
  brio::Sprite* sprite = brio::Sprite::create();
  sprite->runAction(brio::Sequence::create(action, brio::RemoveSelf::create()));
  return sprite;
}

// Capture start: the chosen enemy is held from the start; its steps run on the battle's layer, so an enemy that
// goes first cannot take them along and leave input off and the window count raised.
void SkillGlobalManager::startCapture(const SkillStaticInfo* row) {
  (void)row;
  std::vector<CollideRole*> candidates;
  for (CollideRole* enemy : _living(CollideForce_Enemy)) {
    if (enemy->canBeCaptured) {
      candidates.push_back(enemy);
    }
  }
  brio::Node* steps = _stepNode();
  // Leaves before anything has been changed, so there is nothing to undo when no enemy can be
  // captured.
  if (candidates.empty() || steps == nullptr) {
    return;
  }
  // The bounds include both ends, hence size - 1.
  CollideRole* enemy = candidates[static_cast<std::size_t>(uniformInt(0, static_cast<int>(candidates.size()) - 1))];
  // Keeps the enemy's memory valid for the delayed steps even if it leaves the scene. Each way
  // through those steps must release it exactly once.
  enemy->retain();
  if (m_hooks.setGlobalTouchAndKey) {
    m_hooks.setGlobalTouchAndKey(false);
  } else {
    GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false);
  }
  // Raised together with switching input off; _captureEndWithoutEnemy reverts both.
  BattleEnvironment::getInstance()->retainOpenWindow();
  playSound("sound_catch_sel");
  enemy->beingCaptured = true;
  brio::Sprite* catchSign = createPublicAnimationSprite("fx_skill_catch");
  if (catchSign != nullptr) {
    catchSign->setPosition(enemy->getLocalCenterPos());
    enemy->addChild(catchSign, kOnRoleZ);
  }
  steps->runAction(brio::Sequence::create(brio::DelayTime::create(0.3f),
                                          brio::CallFunc::create([this, enemy]() { _captureShowIcon(enemy); })));
}

// The give-up path, used when the enemy died or left its parent between two steps. It takes back
// the capture flag, the input lock and the window count, and releases the enemy last because the
// flag is still written before that.
void SkillGlobalManager::_captureEndWithoutEnemy(CollideRole* enemy) {
  enemy->beingCaptured = false;
  if (m_hooks.setGlobalTouchAndKey) {
    m_hooks.setGlobalTouchAndKey(true);
  } else {
    GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
  }
  BattleEnvironment::getInstance()->releaseOpenWindow();
  enemy->release();
}

// Second step, 0.3 s after the start. The enemy is tested again because the battle may have killed
// or removed it in the meantime.
void SkillGlobalManager::_captureShowIcon(CollideRole* enemy) {
  if (!enemy->alive || enemy->getParent() == nullptr) {
    _captureEndWithoutEnemy(enemy);
    return;
  }
  brio::Node* icon = m_hooks.makeCaptureIcon ? m_hooks.makeCaptureIcon(enemy) : nullptr;
  if (icon == nullptr) {
    // A plain node takes the icon's place, so the steps below need no null checks.
    icon = brio::Node::create();
  }
  icon->setScale(1.1f);
  icon->setPosition(enemy->getCenterPos());
  brio::Node* windows = BattleEnvironment::getInstance()->getWindowLayer();
  brio::Node* holder = windows != nullptr ? windows : _stepNode();
  holder->addChild(icon, kCaptureIconZ);
  // The callback still uses the icon 0.1 s later, and its holder may have dropped it by then; the
  // matching release ends both branches.
  icon->retain();
  holder->runAction(brio::Sequence::create(brio::DelayTime::create(0.1f), brio::CallFunc::create([this, enemy, icon]() {
                                             if (!enemy->alive || enemy->getParent() == nullptr) {
                                               icon->removeFromParent();
                                               _captureEndWithoutEnemy(enemy);
                                             } else {
                                               if (m_hooks.captureStart) {
                                                 // From here the hook takes the capture over: the
                                                 // capture flag, input lock and window count are left
                                                 // as they are on this path.
                                                 m_hooks.captureStart(enemy, icon);
                                               }
                                               enemy->release();
                                             }
                                             icon->release();
                                           })));
}

int SkillGlobalManager::_stage() const { return m_hooks.currentStage ? m_hooks.currentStage() : 1; }

long long SkillGlobalManager::goldBoxBase(int stage) {
  // Widened before multiplying, so the square cannot overflow an int. Stage 10 gives (100 + 1) *
  // 20 = 2020.
  const long long s = stage;
  return (s * s + 1) * 20;
}

long long SkillGlobalManager::goldBagBase(int stage) {
  // The cube would overflow a 32-bit int from stage 1291 on, hence the wider type. The division
  // drops the remainder: stage 5 gives 125 / 10 = 12, then 13 * 200 = 2600.
  const long long s = stage;
  return (s * s * s / 10 + 1) * 200;
}

// The result lives in rewardAmount, which getGoldBagNum also overwrites, so a caller that keeps
// the number must copy it. Stage 10 with a gift value of 0.5 gives 2020 * 1.5 = 3030.
const SmartBigNum& SkillGlobalManager::getGoldBoxNum(const SkillStaticInfo* row) {
  const float factor = 1.f + (row != nullptr ? row->itemGiftValue2 : 0.f);
  const float product = static_cast<float>(goldBoxBase(_stage())) * factor;
  rewardAmount = static_cast<long long>(product);
  return rewardAmount;
}

// Works out the bag's gold and reports through usedItem which bonus item was counted, 0 for none.
// It does not spend the item, so asking for the amount costs nothing; dealGoldBag does the
// spending.
const SmartBigNum& SkillGlobalManager::getGoldBagNum(const SkillStaticInfo* row, int* usedItem) {
  (void)row;
  int used = 0;
  float bonus = 0.f;
  for (const int bonusRow : {kBagBonusHigh, kBagBonusLow}) {
    // Items are counted under the negated row id. The high bonus is tried first and the loop stops
    // at the first one owned, so the two never add up.
    if (m_hooks.itemCount && m_hooks.itemCount(-bonusRow) > 0) {
      const SkillStaticInfo* bonusInfo = SkillStaticInfo::getStaticInfoByID(bonusRow);
      bonus = bonusInfo != nullptr ? bonusInfo->itemGiftValue2 : 0.f;
      used = -bonusRow;
      break;
    }
  }
  // Stage 10 has a base of (1000 / 10 + 1) * 200 = 20200; a bonus of 0.5 makes it 30300.
  const double product = static_cast<double>(goldBagBase(_stage())) * (1.0 + static_cast<double>(bonus));
  rewardAmount = static_cast<long long>(product);
  if (usedItem != nullptr) {
    *usedItem = used;
  }
  return rewardAmount;
}

// Rolls the amount and stores it for dealDiamondBox, which pays the stored number. It must
// therefore run before the payout, and each further call rolls again.
const SmartBigNum& SkillGlobalManager::getDiamondBoxNum(const SkillStaticInfo* row) {
  if (row == nullptr) {
    diamondBoxAmount.setZero();
  } else {
    diamondBoxAmount = uniformInt(static_cast<int>(row->itemGiftValue1), static_cast<int>(row->itemGiftValue2));
  }
  return diamondBoxAmount;
}

// Chooses the item effect by the row's gift kind; unknown kinds do nothing. Only kinds 2, 3, 4, 11
// and 12 are told about reversed, the others act the same for either value. The null test here
// also covers the helpers that read the row directly.
void SkillGlobalManager::dealSpecialItem(const SkillStaticInfo* row, bool reversed) {
  if (row == nullptr) {
    return;
  }
  switch (row->itemGiftKind) {
    case 1: dealGoldBag(row); break;
    case 2: dealFairyAutoAttack(reversed); break;
    case 3: dealGameSpeedUp(row, reversed); break;
    case 4: dealHeroInvincible(reversed); break;
    case 5: dealCancelManualCD(row); break;
    case 6: dealGoldBox(row); break;
    case 7: dealDiamondBox(row); break;
    case 8: dealCutLevelUpConsume(row); break;
    case 9: dealGainGoldBagRate(row); break;
    case 10:
      if (m_hooks.skipStage) {
        m_hooks.skipStage(static_cast<int>(row->itemGiftValue2));
      }
      break;
    case 11: dealTouchToGold(row, reversed); break;
    case 12: dealCutManualCD(row, reversed); break;
    default: break;
  }
}

void SkillGlobalManager::dealGoldBag(const SkillStaticInfo* row) {
  int used = 0;
  // A copy, not a reference, since a hook called below could ask for another reward and overwrite
  // rewardAmount.
  const SmartBigNum amount = getGoldBagNum(row, &used);
  if (used != 0 && m_hooks.changeItem) {
    m_hooks.changeItem(used, -1);
  }
  if (m_hooks.reportGold) {
    m_hooks.reportGold(amount);
  }
}

void SkillGlobalManager::dealFairyAutoAttack(bool reversed) {
  BattleEnvironment::getInstance()->fairyAutoAttack = !reversed;
}

void SkillGlobalManager::dealGameSpeedUp(const SkillStaticInfo* row, bool reversed) {
  // Sets the scale outright instead of multiplying it, so the end of the effect returns to 1
  // whatever was set before.
  BattleEnvironment::getInstance()->timeScale = reversed ? 1.f : row->itemGiftValue2;
}

// Besides setting the flag, the start strips debuffs from the living heroes. The end only clears
// the flag.
void SkillGlobalManager::dealHeroInvincible(bool reversed) {
  BattleEnvironment::getInstance()->heroesInvincible = !reversed;
  if (reversed) {
    return;
  }
  for (CollideRole* hero : _living(CollideForce_Player)) {
    if (hero->getSkillManager() != nullptr) {
      hero->getSkillManager()->removeDebuffStatus();
    }
  }
}

void SkillGlobalManager::dealCancelManualCD(const SkillStaticInfo* row) {
  (void)row;
  if (m_hooks.cutFairyCooldowns) {
    // The callback ignores the time left and answers 9999 for every cool-down.
    m_hooks.cutFairyCooldowns([](float) { return static_cast<int>(kCancelSeconds); });
  }
}

void SkillGlobalManager::dealGoldBox(const SkillStaticInfo* row) {
  const SmartBigNum amount = getGoldBoxNum(row);
  if (m_hooks.reportGold) {
    m_hooks.reportGold(amount);
  }
}

void SkillGlobalManager::dealDiamondBox(const SkillStaticInfo* row) {
  // Copied so that the doubling below does not change the stored roll.
  SmartBigNum amount = diamondBoxAmount;
  // Row ids ending in 0 pay the roll as it is, others double: a roll of 30 pays 30 for id 120 and
  // 60 for id 121.
  if (row->id % 10 != 0) {
    amount *= 2.0;
  }
  if (m_hooks.reportDiamonds) {
    m_hooks.reportDiamonds(amount);
  }
}

// Adds one item under the negated row id, the same numbering getGoldBagNum uses when it looks for
// bonus items.
void SkillGlobalManager::dealCutLevelUpConsume(const SkillStaticInfo* row) {
  if (m_hooks.changeItem) {
    m_hooks.changeItem(-row->id, 1);
  }
}

void SkillGlobalManager::dealGainGoldBagRate(const SkillStaticInfo* row) { dealCutLevelUpConsume(row); }

void SkillGlobalManager::dealTouchToGold(const SkillStaticInfo* row, bool reversed) {
  // Acts on the start only; the duration is handed over with the call, so the reversed event has
  // nothing to do here.
  if (!reversed && m_hooks.touchToGold) {
    m_hooks.touchToGold(row->skillTimeValue, row->itemGiftValue1, row->itemGiftValue2);
  }
}

void SkillGlobalManager::dealCutManualCD(const SkillStaticInfo* row, bool reversed) {
  BattleEnvironment* environment = BattleEnvironment::getInstance();
  if (reversed) {
    environment->manualSkillCdFactor = 1.f;
    return;
  }
  float factor = 1.f - row->itemGiftValue2;
  // A gift value of 0.3 gives a factor of 0.7, while 1 or more would give zero or less and is
  // replaced by 0.1, so the stored factor stays positive.
  if (factor <= 0.f) {
    factor = 0.1f;
  }
  environment->manualSkillCdFactor = factor;
  if (m_hooks.cutFairyCooldowns) {
    m_hooks.cutFairyCooldowns([factor](float secondsLeft) {
      // With a factor of 0.75, 20 seconds left return 15. Anything below 2 seconds returns 0,
      // because 1.9 is cut to 1 before the comparison.
      return static_cast<int>(secondsLeft) > 1 ? static_cast<int>(secondsLeft * factor) : 0;
    });
  }
}

/*
 * Runs one skill or status of a battle role, choosing its effects from the bit masks of its
 * SkillDynamicInfo and the kinds and values of its table row. create builds it, setSkillManager
 * ties it to a holder, and the trigger methods then receive events. Attack, hurt and kill events
 * pass a gate of trigger bit, odds and cooldown; manual use skips it. An exit replays the entry
 * with event->reversed set, so entry effects undo themselves under that flag. Wider effects go
 * through a static SkillGlobalManager pointer, which renewSkillGlobalManager has to set first.
 */
#include "main/battle/SkillBase.h"

#include <random>

#include "engine/core/random.h"
#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollideRole.h"
#include "main/battle/GlobalSkillStatus.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillEvent.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillManager.h"

namespace {

constexpr int kFreezingGroup = 105;
constexpr float kPeriodicTick = 0.5f;

// The numbers are compared with specialKind in the table rows, so they must stay in step with that
// data.
enum SpecialKind : int {
  SpecialBulletDamage = 1,
  SpecialReflect = 3,
  SpecialExtra = 6,
  SpecialNaturlDamage = 7,
  SpecialRegeneration = 9,
  SpecialEscape = 10,
  SpecialFairyAttack = 14,
  SpecialInstantKill = 16,
  SpecialSilence = 17,
};

bool has(std::uint32_t mask, std::uint32_t bit) { return (mask & bit) != 0; }

// The draw lies from 0 up to but not including 1, so comparing it with odds of 1 passes every time
// and with odds of 0 never.
float uniformDraw() {
  std::uniform_real_distribution<float> draw(0.f, 1.f);
  return draw(brio::randomEngine());
}

}  // namespace

SkillGlobalManager* SkillBase::m_skillGlobalManager = nullptr;

void SkillBase::renewSkillGlobalManager() { m_skillGlobalManager = SkillGlobalManager::getInstance(); }

// Gives null when the record or its table row is missing; the other methods use both without
// checking again.
std::shared_ptr<SkillBase> SkillBase::create(const std::shared_ptr<SkillDynamicInfo>& info) {
  if (info == nullptr || info->row() == nullptr) {
    return nullptr;
  }
  auto skill = std::make_shared<SkillBase>();
  skill->enabled = true;
  skill->initWithDynamicInfo(info);
  return skill;
}

void SkillBase::initWithDynamicInfo(const std::shared_ptr<SkillDynamicInfo>& info) {
  m_info = info;
  m_row = info->row();
  tickPeriod = 1.f;
  tickTimer = 1.f;
  if (info->isStatus) {
    if (m_row->skillTimeKind == 3) {
      tickPeriod = kPeriodicTick;
      // A timer of 0 lets a periodic status act on its first time step; regeneration below starts
      // with a full cooldown to wait instead.
      tickTimer = 0.f;
    }
    resetStatus(nullptr);
  } else if (m_row->specialKind == SpecialRegeneration) {
    tickPeriod = info->cooldown;
    tickTimer = info->cooldown;
  }
}

bool SkillBase::isStatus() const { return m_info != nullptr && m_info->isStatus; }

// Serves both the first start, with null, and a renewal by a newer record. A stacking status adds
// the time: 3 s left and a new duration of 5 s give 8 s. Others start again at their own duration.
// For periodic statuses the allowed ticks add up as well, since ticks already done stay counted.
void SkillBase::resetStatus(const SkillDynamicInfo* newer) {
  const SkillDynamicInfo* record = newer != nullptr ? newer : m_info.get();
  cooldownTimer = 0.f;
  if (has(m_info->effectMask, SkillEffectFlag_Stacking)) {
    lifetime += record->duration;
  } else {
    lifetime = m_info->duration;
  }
  if (m_row->skillTimeKind == 3) {
    tickLimit += static_cast<int>(record->row()->skillTimeValue);
  }
}

void SkillBase::setSkillManager(const std::shared_ptr<SkillManager>& manager) {
  m_skillManager = manager;
  // Owner and manager are set together, so a null manager also leaves the owner null; the effects
  // test the owner for that reason.
  m_owner = manager != nullptr ? manager->getOwner() : nullptr;
}

// Tests and restarts in one go: a true result has already spent the cooldown, so call it only when
// the skill is really about to act.
bool SkillBase::checkAndResetColdAntiTimer() {
  if (cooldownTimer <= 0.f) {
    cooldownTimer = m_info->cooldown;
    return true;
  }
  return false;
}

// The order matters: the cooldown is asked last, so an event of the wrong type or a failed draw
// does not use it up. With odds of 0.25 about one event in four gets as far as the cooldown.
bool SkillBase::_passesGate(const SkillEvent& event) {
  if (!has(m_info->triggerMask, static_cast<std::uint32_t>(event.type))) {
    return false;
  }
  if (uniformDraw() >= m_row->triggerOdds) {
    return false;
  }
  return checkAndResetColdAntiTimer();
}

// For rows marked aboutCD the holder's action speed stretches time: at speed 1.5 a step of 0.1 s
// counts as 0.15 s.
float SkillBase::_scaledDt(float dt) const {
  return m_row->aboutCD && m_owner != nullptr ? dt * m_owner->actionSpeed : dt;
}

void SkillBase::triggerAttack(const std::shared_ptr<SkillEvent>& event) {
  if (!_passesGate(*event)) {
    return;
  }
  event->source = this;
  // Giving a status takes precedence; a skill with both bits does not change the bullet itself
  // here.
  if (has(m_info->effectMask, SkillEffectFlag_GiveStatus)) {
    onTriggerGiveStatus(event);
  } else if (has(m_info->effectMask, SkillEffectFlag_BulletEffect)) {
    onTriggerBulletEffect(event);
  }
}

void SkillBase::triggerHurt(const std::shared_ptr<SkillEvent>& event) {
  if (!_passesGate(*event)) {
    return;
  }
  event->source = this;
  if (has(m_info->effectMask, SkillEffectFlag_GiveStatus)) {
    onTriggerGiveStatus(event);
  } else if (m_row->specialKind == SpecialReflect) {
    onTriggerReflect(event);
  }
}

void SkillBase::triggerKill(const std::shared_ptr<SkillEvent>& event) {
  if (!_passesGate(*event)) {
    return;
  }
  event->source = this;
  if (has(m_info->effectMask, SkillEffectFlag_NaturlDamage)) {
    // The flag flips the sign of the damage, so a kill gives hit points back: a specialValue of
    // 0.1 is dealt as -0.1.
    event->reversed = true;
    onTriggerDealNaturlDamage(event);
  }
}

void SkillBase::triggerManual(const std::shared_ptr<SkillEvent>& event) {
  event->source = this;
  const std::int8_t scope = m_row->targetScope;
  if (scope == SkillDynamicInfo::ScopeTarget || scope == SkillDynamicInfo::ScopeTargetSide ||
      scope == SkillDynamicInfo::ScopeHolderAndTargetSide) {
    // A manual use brings no target of its own, so scopes that need one get the strongest fighting
    // enemy, which may be null.
    event->target = m_skillGlobalManager != nullptr ? m_skillGlobalManager->strongestFightingEnemy() : nullptr;
  }
  const std::uint32_t effects = m_info->effectMask;
  if (has(effects, SkillEffectFlag_Capture)) {
    m_skillGlobalManager->startCapture(m_row);
    // Capture and status giving end the use here; the damage, ice wall and special item effects
    // below can combine.
    return;
  }
  if (has(effects, SkillEffectFlag_GiveStatus)) {
    onTriggerGiveStatus(event);
    return;
  }
  // Treatment is damage with the sign turned, and it wins over direct damage when both bits are
  // set.
  if (has(effects, SkillEffectFlag_DirectTreatment)) {
    event->reversed = true;
    onTriggerDealDirectDamage(event);
  } else if (has(effects, SkillEffectFlag_DirectDamage)) {
    onTriggerDealDirectDamage(event);
  }
  if (has(effects, SkillEffectFlag_IceWall) && m_owner != nullptr) {
    // The wall gets a copy of the record, so this skill's own value stays as it was. The copy
    // carries 30 times the holder's attack: an attack of 200 gives 6000.
    auto wall = std::make_shared<SkillDynamicInfo>(*m_info);
    wall->value = m_owner->attack;
    wall->value *= 30.0;
    m_skillGlobalManager->summonIceWall(wall);
  }
  if (has(effects, SkillEffectFlag_SpecialItem)) {
    onTriggerSpecialItem(event);
  }
}

void SkillBase::triggerSkillEnter(const std::shared_ptr<SkillEvent>& event) {
  const std::uint32_t effects = m_info->effectMask;
  // Skills that give a status do nothing on entry; they act when attack, hurt or manual events
  // come.
  if (!has(m_info->triggerMask, SkillTriggerType_Enter) || has(effects, SkillEffectFlag_GiveStatus)) {
    return;
  }
  event->source = this;
  if (has(m_info->triggerMask, SkillTriggerType_OtherAlive)) {
    // The effect depends on how many others live, so the manager is asked for that event and
    // triggerOtherAlive applies the change.
    m_skillGlobalManager->requestOtherAliveEvent(event);
    return;
  }
  if (has(effects, SkillEffectFlag_ChangeValue)) {
    onTriggerChangeValue(event);
  }
  if (has(effects, SkillEffectFlag_ImmuneChange)) {
    onTriggerImmuneChange(event);
  }
  if (m_row->specialKind == SpecialSilence) {
    onTriggerSilent(event);
  }
  if (has(effects, SkillEffectFlag_SelfBoom)) {
    onTriggerSelfBoom(event);
  }
  if (has(effects, SkillEffectFlag_Split)) {
    onTriggerSplit(event);
  }
  if (has(effects, SkillEffectFlag_SpecialItem)) {
    onTriggerSpecialItem(event);
  }
  if (m_row->skillTimeKind != 3) {
    onTriggerDealWithGraph(event);
  }
}

// An exit passes through triggerSkillEnter, so a skill needs both the exit and the entry bit for
// its effects to be taken back.
void SkillBase::triggerSkillExit(const std::shared_ptr<SkillEvent>& event) {
  if (!has(m_info->triggerMask, SkillTriggerType_Exit)) {
    return;
  }
  event->reversed = true;
  triggerSkillEnter(event);
}

void SkillBase::triggerOtherAlive(const std::shared_ptr<SkillEvent>& event) {
  if (!has(m_info->triggerMask, SkillTriggerType_OtherAlive)) {
    return;
  }
  // The direction is this skill's own: the manager hands the same event to every skill.
  auto own = std::make_shared<SkillEvent>(*event);
  own->source = this;
  own->resumePosition.reset();
  // Only the difference from the last count is applied, one step for each role. From 5 to 3 the
  // delta is -2, so the change is taken back twice; an equal count does nothing.
  int delta = event->count - lastAliveCount;
  own->reversed = delta < 0;
  if (delta < 0) {
    delta = -delta;
  }
  lastAliveCount = event->count;
  if (has(m_info->effectMask, SkillEffectFlag_ChangeValue)) {
    for (int step = 0; step < delta; ++step) {
      onTriggerChangeValue(own);
    }
  }
}

void SkillBase::triggerTime(const std::shared_ptr<SkillEvent>& event) {
  if (!has(m_info->triggerMask, SkillTriggerType_Time)) {
    // Without the time trigger only the cooldown runs, in plain time that the holder's action
    // speed does not change.
    if (cooldownTimer > 0.f) {
      cooldownTimer -= event->dt;
    }
    return;
  }
  if (cooldownTimer > 0.f) {
    cooldownTimer -= _scaledDt(event->dt);
  }
  // The lifetime comes first, so a status that runs out in this step does not act once more.
  if (isStatus() && checkAndCutStatusLifetime(event)) {
    return;
  }
  event->source = this;
  const std::uint32_t effects = m_info->effectMask;
  if (has(effects, SkillEffectFlag_OnTime)) {
    onTriggerOnTime(event);
  }
  if (has(effects, SkillEffectFlag_DynamicChange)) {
    onTriggerDynamicChange(event);
    return;
  }
  // Here the cooldown is spent before the odds are drawn, unlike in _passesGate. With a cooldown
  // of 5 s and odds of 0.5 there is one try every 5 s; the other order would draw again on each
  // step until it passed.
  if (has(effects, SkillEffectFlag_Summon) && summonReady && checkAndResetColdAntiTimer() &&
      uniformDraw() < m_row->triggerOdds) {
    onTriggerSummon(event);
  }
}

void SkillBase::_removeSelf(const std::shared_ptr<SkillEvent>& event) {
  if (globalStatus != nullptr) {
    // Zeroing the shared record tells whoever else holds it that the status is over.
    globalStatus->remaining = 0.f;
  }
  if (m_skillManager != nullptr) {
    // The manager's walk holds this instance while its step runs.
    event->resumePosition = m_skillManager->removeSkillStatus(this);
  }
}

bool SkillBase::checkAndCutStatusLifetime(const std::shared_ptr<SkillEvent>& event) {
  // The lifetime runs in plain time, while cooldowns and ticks may follow the holder's action
  // speed.
  lifetime -= event->dt;
  if (lifetime > 0.f) {
    if (globalStatus != nullptr) {
      globalStatus->remaining = lifetime;
    }
    return false;
  }
  _removeSelf(event);
  return true;
}

// Picks the attribute store that the scope names and adds the row's gain to it, or takes it off
// when reversed. Entry and exit must reach the same store, or the bonus would stay behind.
void SkillBase::onTriggerChangeValue(const std::shared_ptr<SkillEvent>& event) {
  if (m_owner == nullptr) {
    return;
  }
  const float extra = m_row->specialKind == SpecialExtra ? m_row->specialValue : 0.f;
  SkillRoleAttributeStore* store = nullptr;
  switch (m_info->targetScope) {
    case SkillDynamicInfo::ScopeHolder: store = &m_skillManager->getAttributeStore(); break;
    case SkillDynamicInfo::ScopeHolderSide: store = m_skillGlobalManager->getOwnSideAttributeStore(m_owner); break;
    case SkillDynamicInfo::ScopeTargetSide: store = m_skillGlobalManager->getEnemySideAttributeStore(m_owner); break;
    case SkillDynamicInfo::ScopeFairy:
      // The fairy's attack is changed directly and only by skills of the player's side; other
      // skills with this scope do nothing.
      if (m_owner->force == CollideForce_Player && m_row->specialKind == SpecialFairyAttack) {
        SkillRoleAttributeStore* fairy = m_skillGlobalManager->getFairyAttributeStore();
        fairy->attributes[SkillRoleAttributeStore::Attack] += event->reversed ? -m_row->specialValue
                                                                              : m_row->specialValue;
        fairy->changedFrames = SkillRoleAttributeStore::kChangedFrames;
      }
      return;
    default: return;
  }
  if (store != nullptr) {
    SkillGlobalManager::dealChangeValue(event->reversed, store, m_row->gainRoleAttribute, extra);
  }
}

void SkillBase::onTriggerImmuneChange(const std::shared_ptr<SkillEvent>& event) {
  if (m_row->targetScope != SkillDynamicInfo::ScopeHolder || m_skillManager == nullptr) {
    return;
  }
  for (const int state : m_row->buffImmune) {
    // Immunities are added up, so an exit subtracts exactly what the entry added and leaves the
    // shares of other skills in place.
    m_skillManager->addImmune(state, event->reversed ? -m_row->triggerOdds : m_row->triggerOdds);
  }
}

void SkillBase::onTriggerSilent(const std::shared_ptr<SkillEvent>& event) {
  if (m_skillManager == nullptr) {
    return;
  }
  if (event->reversed) {
    m_skillManager->enableAllSkills();
  } else {
    m_skillManager->disableAllSkills();
  }
}

void SkillBase::onTriggerSelfBoom(const std::shared_ptr<SkillEvent>& event) {
  if (m_owner == nullptr) {
    return;
  }
  m_owner->boomInsteadOfAttack = !event->reversed;
  m_owner->boomOnDeath = !event->reversed;
  m_owner->boomFactor = event->reversed ? 0.f : m_row->specialValue;
}

void SkillBase::onTriggerSplit(const std::shared_ptr<SkillEvent>& event) {
  // A piece of a split role gets no split count of its own, which keeps splitting from going on
  // without end.
  if (m_owner == nullptr || m_owner->isSplitPiece) {
    return;
  }
  m_owner->splitCount = event->reversed ? 0 : static_cast<int>(m_row->specialValue);
}

void SkillBase::onTriggerSummon(const std::shared_ptr<SkillEvent>& event) {
  (void)event;
  if (m_owner != nullptr) {
    m_skillGlobalManager->summonEnemies(m_owner, m_row);
  }
}

// Fires once, when the collected time reaches triggerValue. For a summoning skill it only opens
// the way: triggerTime does the summoning from then on, under its cooldown and odds.
void SkillBase::onTriggerOnTime(const std::shared_ptr<SkillEvent>& event) {
  if (onTimeFired) {
    return;
  }
  onTimeElapsed += _scaledDt(event->dt);
  if (onTimeElapsed < m_row->triggerValue) {
    return;
  }
  onTimeFired = true;
  if (m_row->specialKind == SpecialEscape) {
    if (m_owner != nullptr && m_owner->force == CollideForce_Enemy) {
      m_owner->startEscape();
    }
  } else if (has(m_info->effectMask, SkillEffectFlag_Summon)) {
    summonReady = true;
  }
}

void SkillBase::_giveStatus(CollideRole* target, bool wholeSide, bool showEffect) {
  m_skillGlobalManager->dealGiveStatus(target, m_row, wholeSide, m_owner, showEffect);
}

void SkillBase::onTriggerGiveStatus(const std::shared_ptr<SkillEvent>& event) {
  if (m_owner == nullptr) {
    return;
  }
  // A holder of this type gives the status to itself, whatever scope the record names.
  if (m_owner->objectType == CollideObjectType_God) {
    _giveStatus(m_owner, false, true);
    return;
  }
  switch (m_info->targetScope) {
    case SkillDynamicInfo::ScopeHolder: _giveStatus(m_owner, false, true); break;
    case SkillDynamicInfo::ScopeHolderSide: _giveStatus(m_owner, true, true); break;
    case SkillDynamicInfo::ScopeTarget:
      if (event->target != nullptr) {
        _giveStatus(event->target, false, true);
      } else if (event->bulletInfo != nullptr) {
        // Before a bullet has hit there is no target yet, so the bullet's record carries the
        // status along.
        event->bulletInfo->addCarryStatus(m_row);
      }
      break;
    case SkillDynamicInfo::ScopeTargetSide:
      if (event->target != nullptr) {
        _giveStatus(event->target, true, true);
      }
      break;
    case SkillDynamicInfo::ScopeHolderAndTargetSide:
      // The holder's side gets its status with the effect switched off; the target's side, handled
      // next, has it on.
      _giveStatus(m_owner, true, false);
      if (event->target != nullptr) {
        _giveStatus(event->target, true, true);
      }
      break;
    default: break;
  }
}

void SkillBase::onTriggerBulletEffect(const std::shared_ptr<SkillEvent>& event) {
  BulletDynamicInfo* record = event->bulletInfo;
  if (record == nullptr) {
    return;
  }
  const int whole = static_cast<int>(m_row->bulletSkillValue);
  switch (m_row->bulletSkillKind) {
    // Counts and pierce values are collected as choices, so several skills can add to one bullet
    // without overwriting each other.
    case 1: record->bulletCountChoices.push_back(whole); break;
    case 2: record->pierceChoices.push_back(whole); break;
    case 3: record->scatter = true; break;
    default: break;
  }
  // The first nonzero hit-back stays; later skills do not replace it.
  if (record->hitBack == 0 && m_row->specialKind == 0) {
    record->hitBack = static_cast<int>(m_row->specialValue);
  }
  if (!record->instantKill && m_row->specialKind == SpecialInstantKill) {
    record->instantKill = true;
  }
  if (m_row->specialKind == SpecialBulletDamage) {
    // Factors multiply across skills: a damage of 200 under 1.5 and then 2 becomes 600.
    record->damage *= static_cast<double>(m_row->specialValue);
  }
}

void SkillBase::onTriggerReflect(const std::shared_ptr<SkillEvent>& event) {
  if (event->bullet == nullptr || event->target == nullptr || event->damage == nullptr || m_owner == nullptr) {
    return;
  }
  const BulletDynamicInfo* record = event->bullet->getInfo();
  // Only bullets whose record allows it are answered, and the record may be missing.
  if (record == nullptr || !record->reflectable) {
    return;
  }
  auto answer = CollideObjectHurtEvent::createFoeHurtEvent(m_owner);
  // Works on a copy, so the hurt being dealt keeps its size: 200 with a specialValue of 0.3 sends
  // back 60.
  answer->damage = std::make_unique<SmartBigNum>(*event->damage);
  *answer->damage *= static_cast<double>(m_row->specialValue);
  event->target->doHurt(answer);
}

void SkillBase::onTriggerDealNaturlDamage(const std::shared_ptr<SkillEvent>& event) {
  if (m_row->specialKind != SpecialNaturlDamage || m_row->specialValue == 0.f) {
    return;
  }
  const float x = event->reversed ? -m_row->specialValue : m_row->specialValue;
  SkillGlobalManager* service = m_skillGlobalManager;
  switch (m_row->targetScope) {
    case SkillDynamicInfo::ScopeHolder: service->dealDamage(m_owner, m_row, x, false, true, nullptr, nullptr); break;
    case SkillDynamicInfo::ScopeHolderSide: service->dealDamage(m_owner, m_row, x, true, true, nullptr, nullptr); break;
    case SkillDynamicInfo::ScopeTarget:
      service->dealDamage(event->target, m_row, x, false, true, nullptr, nullptr);
      break;
    case SkillDynamicInfo::ScopeTargetSide:
      service->dealDamage(event->target, m_row, x, true, true, nullptr, nullptr);
      break;
    case SkillDynamicInfo::ScopeHolderAndTargetSide:
      // With both sides in scope the holder alone is hit, while on the target's end the whole side
      // is.
      service->dealDamage(m_owner, m_row, x, false, false, nullptr, nullptr);
      service->dealDamage(event->target, m_row, x, true, true, nullptr, nullptr);
      break;
    default: break;
  }
}

// Kind 0 deals a fixed amount and kind 1 a rate; other kinds and zero values do nothing. Treatment
// turns the sign: a fixed 50 is passed as -50, a rate of 0.2 as -0.2. The fixed amount lives in a
// local here, so the pointer handed on is good only for the length of the call.
void SkillBase::onTriggerDealDirectDamage(const std::shared_ptr<SkillEvent>& event) {
  const bool healing = event->reversed;
  const std::int8_t kind = healing ? m_row->treatmentKind : m_row->damageKind;
  const float value = healing ? m_row->treatmentValue : m_row->damageValue;
  SmartBigNum absolute;
  SmartBigNum* amount = nullptr;
  float rate = 0.f;
  if (kind == 0) {
    absolute.set(static_cast<double>(value), 0);
    if (absolute.isZero()) {
      return;
    }
    if (healing) {
      absolute.negate();
    }
    amount = &absolute;
  } else if (kind == 1) {
    if (value == 0.f) {
      return;
    }
    rate = healing ? -value : value;
  } else {
    return;
  }
  SkillGlobalManager* service = m_skillGlobalManager;
  switch (m_row->targetScope) {
    case SkillDynamicInfo::ScopeHolder: service->dealDamage(m_owner, m_row, rate, false, true, m_owner, amount); break;
    case SkillDynamicInfo::ScopeHolderSide:
      service->dealDamage(m_owner, m_row, rate, true, true, m_owner, amount);
      break;
    case SkillDynamicInfo::ScopeTarget:
      service->dealDamage(event->target, m_row, rate, false, true, m_owner, amount);
      break;
    case SkillDynamicInfo::ScopeTargetSide:
      service->dealDamage(event->target, m_row, rate, true, true, m_owner, amount);
      break;
    case SkillDynamicInfo::ScopeHolderAndTargetSide:
      service->dealDamage(m_owner, m_row, rate, false, false, m_owner, amount);
      service->dealDamage(event->target, m_row, rate, true, true, m_owner, amount);
      break;
    default: break;
  }
}

void SkillBase::onTriggerDynamicChange(const std::shared_ptr<SkillEvent>& event) {
  if (m_owner == nullptr) {
    return;
  }
  tickTimer -= _scaledDt(event->dt);
  if (tickTimer > 0.f) {
    return;
  }
  // The timer starts afresh from a full period, so time by which the step overshot is dropped and
  // not carried into the next tick.
  tickTimer = tickPeriod;
  if (m_row->specialKind == SpecialRegeneration) {
    if (m_owner->hp == m_owner->maxHp) {
      // At full hit points the tick is over before it is counted; the next try comes one period
      // later.
      return;
    }
    // The amount is a share of the maximum, negated so that it heals: 1000 with a specialValue of
    // 0.02 gives -20.
    SmartBigNum amount = m_owner->maxHp;
    amount *= static_cast<double>(m_row->specialValue);
    amount.negate();
    SkillGlobalManager::playSound("sound_skill_em2_2");
    m_skillGlobalManager->dealNaturlDamage(m_owner, &amount, m_info->targetScope == 1, false);
  } else {
    const bool treatment = m_row->treatmentValue != 0.f;
    const std::int8_t kind = treatment ? m_row->treatmentKind : m_row->damageKind;
    const float value = treatment ? m_row->treatmentValue : m_row->damageValue;
    if (kind == 0 || kind == 1) {
      // The record's value is copied into the scratch number first, because negating it in place
      // would turn its sign on every tick.
      m_scratchAmount = m_info->value;
      if (treatment) {
        m_scratchAmount.negate();
      }
      m_skillGlobalManager->dealDamage(m_owner, m_row, 0.f, false, false, nullptr, &m_scratchAmount);
    } else if (kind == 2) {
      m_scratchAmount = m_owner->maxHp;
      m_scratchAmount *= static_cast<double>(value);
      if (treatment) {
        m_scratchAmount.negate();
        m_owner->doActionRevive();
      }
      auto hurt = CollideObjectHurtEvent::createNaturlHurtEvent(m_scratchAmount);
      // Share-of-maximum ticks, such as 5 percent of 1000 for 50, are marked as not lethal.
      hurt->lethal = false;
      m_owner->doHurtNextFrame(hurt);
    }
  }
  ++ticks;
  // A limit of 0 means no limit. With a limit of 4 and a period of 0.5 s the status leaves about
  // 1.5 s after its first tick.
  if (tickLimit != 0 && ticks >= tickLimit) {
    _removeSelf(event);
  }
}

// Expects a holder; the caller has checked it. The flags are set even for a role without an image,
// because they matter to the battle and not just to the picture.
void SkillBase::_showFreezing(bool reversed) {
  m_owner->noHurtTint = !reversed;
  m_owner->frozen = !reversed;
  m_owner->attackWindUp = CollideRole::kNoWindUp;
  if (m_owner->getImage() == nullptr) {
    return;
  }
  brio::Node* skeleton = m_owner->getSkeletonBody();
  if (reversed) {
    skeleton->setColor(brio::Color3B(255, 255, 255));
  } else {
    // Running actions on the body are stopped first, so none of them changes the tint set next.
    skeleton->stopAllActions();
    skeleton->setColor(brio::Color3B(100, 185, 243));
  }
}

void SkillBase::onTriggerDealWithGraph(const std::shared_ptr<SkillEvent>& event) {
  // A stacking status shows through one record shared with the global manager and not on the
  // holder. checkAndCutStatusLifetime keeps its remaining time current, so added time reaches the
  // display with the next time step.
  if (has(m_info->effectMask, SkillEffectFlag_Stacking)) {
    if (event->reversed) {
      globalStatus.reset();
    } else if (!m_row->stateRes.empty()) {
      globalStatus = std::make_shared<GlobalSkillStatus>();
      globalStatus->remaining = lifetime;
      globalStatus->stateRes = m_row->stateRes;
      globalStatus->skillId = m_row->groupId;
      m_skillGlobalManager->announceGlobalStatus(globalStatus);
    }
    return;
  }
  if (m_owner == nullptr) {
    return;
  }
  const int aura = m_row->animEffect[1];
  // An aura number of 0 means the row has no aura; likewise an empty stateRes shows no sign.
  if (aura != 0) {
    if (event->reversed) {
      m_owner->statusAuraDisappear(aura);
    } else {
      m_owner->statusAuraAppear(aura);
    }
  }
  if (!m_row->stateRes.empty()) {
    if (event->reversed) {
      m_owner->statusSignDisappear(m_row->stateRes);
    } else {
      m_owner->statusSignAppear(m_row->stateRes);
    }
  }
  if (m_row->groupId == kFreezingGroup) {
    _showFreezing(event->reversed);
  }
}

void SkillBase::onTriggerSpecialItem(const std::shared_ptr<SkillEvent>& event) {
  // The reversed flag is passed on, so the manager learns whether the item's effect begins or
  // ends.
  m_skillGlobalManager->dealSpecialItem(m_row, event->reversed);
}

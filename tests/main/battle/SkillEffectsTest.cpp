// Skill rows in motion: the two mask forms, the trigger gate, enter and exit of every lasting effect, periodic
// statuses, side stores and their two-frame marks, the special items and their amounts, and the capture start.
#include "main/battle/SkillBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "SkillFixture.h"
#include "main/battle/GlobalSkillStatus.h"
#include "main/battle/SkillEvent.h"
#include "main/data/EffectStaticInfo.h"

namespace {

using battle_test::skillRow;

// Builds skill rows in memory, gives them to roles, fires trigger events by hand and compares
// roles, side stores, bullet records and hook calls with worked amounts. The last argument of give
// picks the form: false for a skill, true for a status. triggerTime moves the clocks of a role's
// skills while pumpFrames runs the scene, so the tests of periodic ticks do both before they look
// at hit points. Rows are filled in before they are given, because create copies values such as
// the cooldown out of them. Effects on a side or on the whole battle are read from m_service and
// m_environment.
class SkillEffectsTest : public battle_test::SkillTest {};

TEST_F(SkillEffectsTest, SkillAndStatusFormsOfARow) {
  // One row carries both jobs, and each form takes its own part. The skill form keeps the attack
  // trigger, the cooldown and the target scope; the status form keeps the value change, drops the
  // giving flag so that it does not pass itself on, and resets scope and cooldown to 0.
  SkillStaticInfo& giving = skillRow(1, 1, SkillTriggerType_Attack | SkillTriggerType_Time,
                                     SkillEffectFlag_GiveStatus | SkillEffectFlag_ChangeValue);
  giving.cd = 4.f;
  giving.targetScope = 3;
  struct Case {
    std::int8_t timeKind;
    float timeValue;
    float duration;
  };
  // Time kind 1 takes the value as the duration in seconds. Kind 3 uses the value for something
  // else, a number of ticks in the periodic test, so its duration is the huge 99999. Kind 2 gives
  // 0 however large the value is.
  for (const Case c : {Case{1, 6.f, 6.f}, Case{3, 4.f, 99999.f}, Case{2, 1e9f, 0.f}}) {
    giving.skillTimeKind = c.timeKind;
    giving.skillTimeValue = c.timeValue;
    const auto skill = SkillDynamicInfo::create(&giving);
    EXPECT_EQ(skill->triggerMask, static_cast<std::uint32_t>(SkillTriggerType_Attack)) << "no time step of its own";
    EXPECT_EQ(skill->effectMask, giving.effectMask);
    EXPECT_EQ(skill->cooldown, 4.f);
    EXPECT_EQ(skill->targetScope, 3);
    EXPECT_FALSE(skill->isStatus);
    const auto status = SkillDynamicInfo::create(&giving, true);
    EXPECT_EQ(status->effectMask, static_cast<std::uint32_t>(SkillEffectFlag_ChangeValue));
    EXPECT_EQ(status->triggerMask, giving.triggerMask);
    EXPECT_EQ(status->targetScope, 0);
    EXPECT_EQ(status->cooldown, 0.f);
    EXPECT_EQ(status->duration, c.duration);
    EXPECT_TRUE(status->isStatus);
  }
}

TEST_F(SkillEffectsTest, TheTriggerGateTakesMaskOddsAndCoolDownInThatOrder) {
  SkillStaticInfo& row = skillRow(2, 2, SkillTriggerType_Attack | SkillTriggerType_Time, SkillEffectFlag_BulletEffect);
  row.bulletSkillKind = 3;
  row.cd = 1.f;
  struct Case {
    float odds;
    int attacks;
    float gap;
    int expected;
  };
  // With a cooldown of 1 s, ten attacks 0.1 s apart span 0.9 s, so just the first one acts. With
  // gaps of 1.1 s the cooldown has run out before each next attack and all five act. Odds of 0
  // stop the skill whatever the gap.
  for (const Case c : {Case{0.f, 10, 2.f, 0}, Case{1.f, 10, 0.1f, 1}, Case{1.f, 5, 1.1f, 5}}) {
    row.triggerOdds = c.odds;
    // A new role for each case starts without a cooldown left over from the case before.
    CollideRole* hero = role(CollideForce_Player);
    give(hero, 2, false);
    int acted = 0;
    for (int i = 0; i < c.attacks; ++i) {
      // The record is new for each attack, so a scatter flag set by an earlier one cannot be
      // counted again.
      BulletDynamicInfo record;
      auto event = SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr);
      event->bulletInfo = &record;
      hero->getSkillManager()->triggerAttack(event);
      acted += record.scatter ? 1 : 0;
      hero->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(c.gap));
    }
    EXPECT_EQ(acted, c.expected) << c.odds << " " << c.gap;
  }
  row.triggerOdds = 0.3f;
  CollideRole* hero = role(CollideForce_Player);
  // The cooldown has to be 0 before the skill is given, or it would hold back attacks that passed
  // the odds and pull the measured rate below 0.3.
  row.cd = 0.f;
  give(hero, 2, false);
  int acted = 0;
  for (int i = 0; i < 2000; ++i) {
    BulletDynamicInfo record;
    auto event = SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr);
    event->bulletInfo = &record;
    hero->getSkillManager()->triggerAttack(event);
    acted += record.scatter ? 1 : 0;
  }
  // Over 2000 draws at 0.3 the standard deviation of the rate is sqrt(0.3 * 0.7 / 2000), about
  // 0.01, so a margin of 0.04 is nearly four deviations and a chance failure is rare.
  EXPECT_NEAR(acted / 2000.0, 0.3, 0.04);
}

TEST_F(SkillEffectsTest, ExitAfterEnterRestoresEveryLastingEffect) {
  constexpr std::uint32_t kInOut = SkillTriggerType_Enter | SkillTriggerType_Exit;
  struct Case {
    const char* what;
    std::uint32_t effects;
    std::int8_t specialKind;
    float specialValue;
    std::int8_t scope;
  };
  // The scope decides which store takes the change: 0 the role's own, 1 its side, 3 the opposing
  // side and 4 the fairies. The other cases change flags or counters on the role or its manager.
  const Case cases[] = {
      {"own modifiers", SkillEffectFlag_ChangeValue, 6, 0.25f, 0},
      {"side modifiers", SkillEffectFlag_ChangeValue, 0, 0.f, 1},
      {"opposing side", SkillEffectFlag_ChangeValue, 0, 0.f, 3},
      {"fairy attack", SkillEffectFlag_ChangeValue, 14, 0.4f, 4},
      {"immunity", SkillEffectFlag_ImmuneChange, 0, 0.f, 0},
      {"silence", 0, 17, 0.f, 0},
      {"explosion", SkillEffectFlag_SelfBoom, 0, 0.3f, 0},
      {"split", SkillEffectFlag_Split, 0, 2.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkillStaticInfo& row = skillRow(3, 3, kInOut, c.effects);
    row.specialKind = c.specialKind;
    row.specialValue = c.specialValue;
    row.targetScope = c.scope;
    row.triggerOdds = 0.7f;
    row.buffImmune = {5};
    row.gainRoleAttribute = {{SkillRoleAttributeStore::DodgeRate, 0.2f}, {9, 5.f}};
    skillRow(4, 4, kInOut, 0);  // a skill the silence holds back
    // The side stores belong to the service and outlive a role, so they are reset before each
    // case.
    m_service->resetBattleEnvironment();
    CollideRole* hero = role(CollideForce_Player);
    SkillManager* manager = hero->getSkillManager().get();
    give(hero, 4, false);
    // A copy by value, taken before the skill enters, so that it keeps the old totals while the
    // manager's own store changes.
    const SkillRoleAttributeStore ownBefore = manager->getAttributeStore();
    auto skill = give(hero, 3, false);
    // Shows that entering did something, since a skill with no effect would pass every restore
    // check below. Immunity is let through because none of the fields read here holds it.
    const bool changed = hero->boomInsteadOfAttack || hero->splitCount != 0 || manager->isAllSkillsDisabled() ||
                         manager->getAttributeStore().attributes != ownBefore.attributes ||
                         m_service->heroStore.attributes[6] != 0.f || m_service->enemyStore.attributes[6] != 0.f ||
                         m_service->fairyStore.attributes[1] != 0.f;
    EXPECT_TRUE(changed || c.effects == SkillEffectFlag_ImmuneChange);
    // Removing the skill runs its exit step, which has to take back exactly what the enter step
    // put in.
    manager->removeSkillStatus(skill);
    EXPECT_EQ(manager->getAttributeStore().attributes, ownBefore.attributes);
    EXPECT_EQ(manager->getAttributeStore().extraTotal, 0.f);
    for (const auto* store : {&m_service->heroStore, &m_service->enemyStore, &m_service->fairyStore}) {
      // Side totals are float sums that gain and lose the same amounts, so a tiny rounding
      // remainder is allowed. The role's own attributes are compared exactly.
      for (const float total : store->attributes) EXPECT_NEAR(total, 0.f, 1e-6f);
    }
    EXPECT_FALSE(manager->checkStatusImmune(5)) << "the chance went back to 0";
    EXPECT_FALSE(manager->isAllSkillsDisabled());
    // Skill 4 was given before the silence, so it has to be switched on again when the silence
    // ends.
    EXPECT_TRUE(manager->findSkill(4)->enabled);
    EXPECT_FALSE(hero->boomInsteadOfAttack);
    EXPECT_FALSE(hero->boomOnDeath);
    EXPECT_EQ(hero->boomFactor, 0.f);
    EXPECT_EQ(hero->splitCount, 0);
  }
}

// The interval is measured from the last tick: after the one at 0.01 s, a step of 0.3 s is too
// early and the next 0.3 s makes 0.6 s and ticks. Each tick takes 0.1 of the full 1000 hit points,
// so 900 falls to 800 and not to 810.
TEST_F(SkillEffectsTest, PeriodicStatusesTickAtOnceThenEveryHalfSecond) {
  SkillStaticInfo& row = skillRow(5, 5, SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time,
                                  SkillEffectFlag_DynamicChange);
  row.skillTimeKind = 3;
  row.skillTimeValue = 3.f;
  row.damageKind = 2;
  row.damageValue = 0.1f;
  CollideRole* enemy = role(CollideForce_Enemy);
  auto status = give(enemy, 5, true);
  const auto tick = [&](float dt) {
    enemy->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(dt));
    // A frame of zero length lets the hit point change land without adding time to any clock.
    kri_test::pumpFrames(1, 0.f);
  };
  tick(0.01f);
  EXPECT_EQ(enemy->hp, SmartBigNum(900)) << "the first change at the first step";
  tick(0.3f);
  EXPECT_EQ(enemy->hp, SmartBigNum(900));
  give(enemy, 5, true);
  // The count is 3 in the row, so 3 + 3 = 6 ticks. Landing again extends the running status, which
  // is why the pointer from the first give still shows the new limit.
  EXPECT_EQ(status->tickLimit, 6) << "landing again adds the row's count";
  tick(0.3f);
  EXPECT_EQ(enemy->hp, SmartBigNum(800));
  enemy->hp = 1;
  tick(0.5f);
  EXPECT_EQ(enemy->hp, SmartBigNum(1)) << "a percentage hurt is not lethal";
  EXPECT_TRUE(enemy->alive);
  // Three ticks have passed by now, counting the one that left 1 hit point, so these three bring
  // the total to the limit of 6.
  for (int i = 0; i < 3; ++i) tick(0.5f);
  EXPECT_EQ(enemy->getSkillManager()->findStatus(5), nullptr) << "the sixth tick ends it";
  EXPECT_EQ(status->ticks, 6);

  SkillStaticInfo& regen = skillRow(6, 6, SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time,
                                    SkillEffectFlag_DynamicChange);
  regen.skillTimeKind = 3;
  regen.skillTimeValue = 2.f;
  regen.specialKind = 9;
  regen.specialValue = 0.25f;
  CollideRole* hero = role(CollideForce_Player);
  // Special kind 9 heals by a share of the full hit points: 0.25 of 1000 takes 500 to 750. A tick
  // with nothing to heal does not use up one of the status's two.
  auto healing = give(hero, 6, true);
  hero->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(0.01f));
  EXPECT_EQ(healing->ticks, 0) << "nothing to heal at full hit points, and not counted";
  hero->hp = 500;
  hero->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(0.5f));
  kri_test::pumpFrames(1, 0.f);
  EXPECT_EQ(hero->hp, SmartBigNum(750));
  EXPECT_EQ(healing->ticks, 1);
}

TEST_F(SkillEffectsTest, SideStoresMarkTheirChangesForTwoFrames) {
  SkillStaticInfo& row = skillRow(7, 7, SkillTriggerType_Enter | SkillTriggerType_Exit, SkillEffectFlag_ChangeValue);
  row.targetScope = 1;
  row.gainRoleAttribute = {{SkillRoleAttributeStore::HitRate, -0.5f}};
  CollideRole* hero = role(CollideForce_Player);
  CollideRole* other = role(CollideForce_Player);
  // Two updates let any mark from setting up the roles run out, so the 2 read below comes from
  // this skill alone. The mark counts update calls and not seconds, which is why a step of 0 is
  // enough.
  m_service->update(0.f);
  m_service->update(0.f);
  give(hero, 7, false);
  EXPECT_EQ(m_service->heroStore.changedFrames, 2);
  kri_test::pumpFrames(1);
  EXPECT_FLOAT_EQ(other->hitRate, 0.5f) << "the whole side follows";
  m_service->update(0.f);
  m_service->update(0.f);
  EXPECT_EQ(m_service->heroStore.changedFrames, 0);
  // Roles follow a side store while it is marked as changed. Code that writes a total directly has
  // to mark the store too, or the roles keep their old values, as the unchanged 0.5 shows.
  m_service->heroStore.attributes[SkillRoleAttributeStore::HitRate] = 0.f;  // unmarked: no one recomputes
  kri_test::pumpFrames(1);
  EXPECT_FLOAT_EQ(other->hitRate, 0.5f);
}

TEST_F(SkillEffectsTest, GoldAmountsAre64BitFromTheFirstProduct) {
  struct Case {
    int stage;
    long long box;
    long long bag;
  };
  // The box is (stage² + 1) * 20 and the bag (stage³ / 10 + 1) * 200 with whole division, so stage
  // 1 gives 40 and 200. 1291 is the first stage whose cube exceeds a 32-bit int, and 10363 the
  // first whose box amount does. At 50000 the square alone, 2500000000, is already too large, so
  // the very first multiplication has to be 64-bit.
  const Case cases[] = {
      {1, 40, 200},
      {1291, 33333640, 43033703600},
      {10363, 2147835400, 22258018043000},
      {50000, 50000000020, 2500000000000200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(SkillGlobalManager::goldBoxBase(c.stage), c.box);
    EXPECT_EQ(SkillGlobalManager::goldBagBase(c.stage), c.bag);
    m_service->hooks().currentStage = [&c]() { return c.stage; };
    SkillStaticInfo& box = skillRow(8060, 806, 0, SkillEffectFlag_SpecialItem);
    box.itemGiftValue2 = 0.f;
    // The box amount passes through a float and the bag amount does not. A float steps by 256 at
    // this size, so 2147835400 becomes 2147835392; the expected value takes the same route to
    // match.
    SmartBigNum expectedBox(static_cast<long long>(static_cast<float>(c.box)));
    EXPECT_EQ(m_service->getGoldBoxNum(&box), expectedBox);
    EXPECT_FALSE(m_service->getGoldBagNum(&box, nullptr).isNegated());
    EXPECT_EQ(m_service->getGoldBagNum(&box, nullptr), SmartBigNum(c.bag));
  }
}

TEST_F(SkillEffectsTest, TheTwelveItemKinds) {
  // Items are counted under the negated number of their row, so row 8111 is the item -8111. The
  // two listed here raise gold gains by half and by a quarter.
  std::map<int, int> bag{{-8111, 1}, {-8110, 1}};
  std::vector<SmartBigNum> gold, diamonds;
  std::vector<int> skipped;
  std::vector<float> touch;
  std::vector<int> cuts;
  auto& hooks = m_service->hooks();
  hooks.currentStage = []() { return 10; };
  hooks.itemCount = [&bag](int id) { return bag[id]; };
  hooks.changeItem = [&bag](int id, int delta) { bag[id] += delta; };
  hooks.reportGold = [&gold](const SmartBigNum& n) { gold.push_back(n); };
  hooks.reportDiamonds = [&diamonds](const SmartBigNum& n) { diamonds.push_back(n); };
  hooks.skipStage = [&skipped](int n) { skipped.push_back(n); };
  hooks.touchToGold = [&touch](float s, float, float) { touch.push_back(s); };
  // Stands in for the list of fairy cooldowns: it passes the service's function one long and one
  // short cooldown and keeps both answers.
  hooks.cutFairyCooldowns = [&cuts](const std::function<int(float)>& cut) {
    cuts.push_back(cut(100.f));
    cuts.push_back(cut(1.5f));
  };
  skillRow(8111, 8111, 0, 0).itemGiftValue2 = 0.5f;
  skillRow(8110, 8110, 0, 0).itemGiftValue2 = 0.25f;
  const auto row = [](int id, int kind, float a, float b) -> const SkillStaticInfo* {
    SkillStaticInfo& r = skillRow(id, id, SkillTriggerType_Manual | SkillTriggerType_Enter | SkillTriggerType_Exit,
                                  SkillEffectFlag_SpecialItem);
    r.itemGiftKind = static_cast<std::int8_t>(kind);
    r.itemGiftValue1 = a;
    r.itemGiftValue2 = b;
    r.skillTimeValue = 12.f;
    return &r;
  };
  CollideRole* hero = role(CollideForce_Player);
  // The plain pass runs first and leaves its changes in the environment, so the reversed pass has
  // something to undo: the time scale goes back from 2 to 1 and the flags to false. Kinds that
  // hand something out do the same in both passes.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    gold.clear();
    diamonds.clear();
    bag = {{-8111, 1}, {-8110, 1}};
    m_service->dealSpecialItem(row(101, 1, 0.f, 0.f), reversed);
    ASSERT_EQ(gold.size(), 1u);
    // At stage 10 the bag base is (1000 / 10 + 1) * 200 = 20200, and the bonus of 0.5 makes it
    // 30300. One item is spent for one gain, so the weaker bonus stays in the bag.
    EXPECT_EQ(gold[0], SmartBigNum(static_cast<long long>((1000 / 10 + 1) * 200 * 1.5)))
        << "the better bonus item, used up";
    EXPECT_EQ(bag[-8111], 0);
    EXPECT_EQ(bag[-8110], 1);
    m_service->dealSpecialItem(row(102, 2, 0.f, 0.f), reversed);
    EXPECT_EQ(m_environment->fairyAutoAttack, !reversed);
    m_service->dealSpecialItem(row(103, 3, 0.f, 2.f), reversed);
    EXPECT_EQ(m_environment->timeScale, reversed ? 1.f : 2.f);
    m_service->dealSpecialItem(row(104, 4, 0.f, 0.f), reversed);
    EXPECT_EQ(m_environment->heroesInvincible, !reversed);
    cuts.clear();
    m_service->dealSpecialItem(row(105, 5, 0.f, 0.f), reversed);
    EXPECT_EQ(cuts, (std::vector<int>{9999, 9999})) << "the flag is not looked at";
    m_service->dealSpecialItem(row(106, 6, 0.f, 0.5f), reversed);
    // The factor 1.5 comes from this row's own second value of 0.5, not from a bonus item: (10 *
    // 10 + 1) * 20 = 2020 becomes 3030.
    EXPECT_EQ(gold.back(), SmartBigNum(static_cast<long long>((10 * 10 + 1) * 20 * 1.5)));
    // Row 107 is asked for its amount before it is dealt and then reports 10; row 110, dealt
    // without that call, reports 5. The range from 5 to 5 takes chance out of both.
    m_service->getDiamondBoxNum(row(107, 7, 5.f, 5.f));
    m_service->dealSpecialItem(row(107, 7, 5.f, 5.f), reversed);
    m_service->dealSpecialItem(row(110, 7, 5.f, 5.f), reversed);
    EXPECT_EQ(diamonds, (std::vector<SmartBigNum>{SmartBigNum(10), SmartBigNum(5)}));
    m_service->dealSpecialItem(row(108, 8, 0.f, 0.f), reversed);
    m_service->dealSpecialItem(row(109, 9, 0.f, 0.f), reversed);
    EXPECT_EQ(bag[-108], 1) << "the same on a reversed event";
    EXPECT_EQ(bag[-109], 1);
    m_service->dealSpecialItem(row(111, 10, 0.f, 3.f), reversed);
    EXPECT_EQ(skipped.back(), 3);
    touch.clear();
    m_service->dealSpecialItem(row(112, 11, 0.1f, 0.2f), reversed);
    EXPECT_EQ(touch.size(), reversed ? 0u : 1u);
    cuts.clear();
    m_service->dealSpecialItem(row(113, 12, 0.f, 0.3f), reversed);
    // A value of 0.3 leaves a factor of 1 - 0.3 = 0.7, which turns 100 into 70. The 1.5 counts as
    // one whole second and gives 0. A reversed event restores the factor to 1 and leaves the fairy
    // cooldowns alone.
    EXPECT_FLOAT_EQ(m_environment->manualSkillCdFactor, reversed ? 1.f : 0.7f);
    EXPECT_EQ(cuts, reversed ? std::vector<int>{} : (std::vector<int>{70, 0})) << "only above one whole second";
    m_service->dealSpecialItem(row(114, 13, 0.f, 0.f), reversed);  // unknown: nothing
  }
  // 1 - 1.5 would be negative, so the factor stops at its floor of 0.1 and manual cooldowns never
  // reach zero or less.
  m_service->dealSpecialItem(row(115, 12, 0.f, 1.5f), false);
  EXPECT_FLOAT_EQ(m_environment->manualSkillCdFactor, 0.1f);
  EXPECT_EQ(m_service->getDiamondBoxNum(row(116, 7, 9.f, 3.f)), SmartBigNum(9)) << "an upside-down range gives a";
  (void)hero;
}

TEST_F(SkillEffectsTest, AttackRecordsTakeTheBulletEffects) {
  struct Case {
    const char* what;
    std::int8_t bulletKind;
    float bulletValue;
    std::int8_t specialKind;
    float specialValue;
    int counts;
    int pierces;
    bool scatter;
    int hitBack;
    bool instantKill;
    long long damage;
  };
  // Each case changes one field of the record and expects the others at their defaults, so an
  // effect that spills into a second field fails too. The first two check that one choice was
  // added to a list, not its value. The last multiplies the damage: 100 * 2.5 = 250.
  const Case cases[] = {
      {"more bullets", 1, 3.f, 20, 0.f, 1, 0, false, 0, false, 100},
      {"more pierces", 2, 2.f, 20, 0.f, 0, 1, false, 0, false, 100},
      {"scatter", 3, 1.f, 20, 0.f, 0, 0, true, 0, false, 100},
      {"knock-back", 0, 1.f, 0, 40.f, 0, 0, false, 40, false, 100},
      {"instant kill", 0, 1.f, 16, 0.f, 0, 0, false, 0, true, 100},
      {"damage factor", 0, 1.f, 1, 2.5f, 0, 0, false, 0, false, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkillStaticInfo& row = skillRow(20, 20, SkillTriggerType_Attack, SkillEffectFlag_BulletEffect);
    row.bulletSkillKind = c.bulletKind;
    row.bulletSkillValue = c.bulletValue;
    row.specialKind = c.specialKind;
    row.specialValue = c.specialValue;
    CollideRole* hero = role(CollideForce_Player);
    give(hero, 20, false);
    BulletDynamicInfo record;
    record.damage = 100;
    auto event = SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr);
    event->bulletInfo = &record;
    hero->getSkillManager()->triggerAttack(event);
    EXPECT_EQ(static_cast<int>(record.bulletCountChoices.size()), c.counts);
    EXPECT_EQ(static_cast<int>(record.pierceChoices.size()), c.pierces);
    EXPECT_EQ(record.scatter, c.scatter);
    EXPECT_EQ(record.hitBack, c.hitBack);
    EXPECT_EQ(record.instantKill, c.instantKill);
    EXPECT_EQ(record.damage, SmartBigNum(c.damage));
  }
}

TEST_F(SkillEffectsTest, StatusesGoToTheScopeTheRowNames) {
  SkillStaticInfo& status = skillRow(
      30, 30, SkillTriggerType_Attack | SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time,
      SkillEffectFlag_GiveStatus | SkillEffectFlag_ChangeValue);
  status.skillTimeKind = 1;
  status.skillTimeValue = 5.f;
  struct Case {
    std::int8_t scope;
    bool withTarget;
    int heroes;   // heroes holding the status afterwards
    int enemies;  // enemies holding it
    bool carried;
  };
  // Two roles stand on each side. Scope 0 reaches the holder, 1 its whole side, 2 the event's
  // target, 3 the whole opposing side and 5 everyone. Scope 2 without a target gives the status to
  // no one yet and stores it in the bullet record to be carried along.
  const Case cases[] = {{0, true, 1, 0, false}, {1, true, 2, 0, false}, {2, true, 0, 1, false},
                        {2, false, 0, 0, true}, {3, true, 0, 2, false}, {5, true, 2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scope) * 10 + c.withTarget);
    // The side lists are what a scope reaches and what the counts below run over, so roles of the
    // case before have to leave them.
    m_heroes.clear();
    m_enemies.clear();
    status.targetScope = c.scope;
    CollideRole* hero = role(CollideForce_Player);
    role(CollideForce_Player);
    CollideRole* enemy = role(CollideForce_Enemy);
    role(CollideForce_Enemy);
    give(hero, 30, false);
    BulletDynamicInfo record;
    auto event = SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, c.withTarget ? enemy : nullptr);
    event->bulletInfo = &record;
    hero->getSkillManager()->triggerAttack(event);
    const auto holding = [](const std::vector<CollideRole*>& side) {
      int n = 0;
      for (CollideRole* r : side) n += r->getSkillManager()->findStatus(30) != nullptr ? 1 : 0;
      return n;
    };
    EXPECT_EQ(holding(m_heroes), c.heroes);
    EXPECT_EQ(holding(m_enemies), c.enemies);
    EXPECT_EQ(record.carryStatuses.size(), c.carried ? 1u : 0u);
  }
}

TEST_F(SkillEffectsTest, ReflectionIceWallSummonEscapeAndFreezing) {
  SkillStaticInfo& mirror = skillRow(40, 40, SkillTriggerType_Hurt, 0);
  mirror.specialKind = 3;
  mirror.specialValue = 0.5f;
  CollideRole* hero = role(CollideForce_Player);
  CollideRole* enemy = role(CollideForce_Enemy);
  give(hero, 40, false);
  auto shot = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(battle_test::kBulletRow));
  shot->owner = enemy;
  shot->damage = 200;
  // The hit of 200 lands in full, 1000 to 800, and 0.5 of it, 100, goes back to the shot's owner.
  // The owner therefore has to be set on the record before the hurt event is made.
  hero->doHurt(CollideObjectHurtEvent::createFoeHurtEvent(battle_test::RecordingBullet::make(shot)));
  EXPECT_EQ(hero->hp, SmartBigNum(800));
  EXPECT_EQ(enemy->hp, SmartBigNum(900)) << "half the hit goes back";
  shot->reflectable = false;
  hero->doHurt(CollideObjectHurtEvent::createFoeHurtEvent(battle_test::RecordingBullet::make(shot)));
  EXPECT_EQ(enemy->hp, SmartBigNum(900)) << "an explosion is not reflected";

  SkillStaticInfo& wall = skillRow(1071, 107, SkillTriggerType_Manual, SkillEffectFlag_IceWall);
  (void)wall;
  int blocks = 0;
  SmartBigNum blockHp;
  brio::Node* listener = brio::Node::create();
  m_scene->addChild(listener);
  m_environment->bindBattleEventListener(listener, [&](BattleEvent* e) {
    if (e->type != BattleEventType_AddBlocks) return;
    const auto* payload = static_cast<const SkillGlobalManager::AddBlocksPayload*>(e->data);
    blocks = payload->count;
    blockHp = payload->record->value;
  });
  give(hero, 1071, false);
  // Skills are given by row id, 1071, but triggered by their group, 107.
  hero->getSkillManager()->triggerManual(107);
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(blockHp, SmartBigNum(3000)) << "the attack x 30";

  SkillStaticInfo& escape = skillRow(50, 50, SkillTriggerType_Time, SkillEffectFlag_OnTime);
  escape.specialKind = 10;
  escape.triggerValue = 1.f;
  give(enemy, 50, false);
  // The time of separate steps adds up against the trigger value: 0.6 s is short of 1 s, and 1.2 s
  // is past it.
  enemy->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(0.6f));
  EXPECT_FALSE(enemy->escaping);
  enemy->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(0.6f));
  EXPECT_TRUE(enemy->escaping);

  SkillStaticInfo& summon = skillRow(60, 60, SkillTriggerType_Time, SkillEffectFlag_OnTime | SkillEffectFlag_Summon);
  summon.triggerValue = 0.5f;
  summon.cd = 2.f;
  int summons = 0;
  m_service->hooks().summonEnemies = [&summons](CollideRole*, const SkillStaticInfo*) { ++summons; };
  give(enemy, 60, false);
  // Ten steps of 0.5 s end at 5 s, before a fourth summon could come at 6.5 s.
  for (int i = 0; i < 10; ++i) enemy->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(0.5f));
  EXPECT_EQ(summons, 3) << "armed at 0.5 s, then once every 2 s: 0.5, 2.5 and 4.5";

  SkillStaticInfo& freeze = skillRow(105, 105, SkillTriggerType_Enter | SkillTriggerType_Exit, 0);
  (void)freeze;
  // The row has no effect flags at all, so the freezing follows from its group number, and so does
  // its removal as a debuff.
  auto frost = give(enemy, 105, true);
  EXPECT_TRUE(enemy->frozen);
  EXPECT_TRUE(enemy->noHurtTint);
  enemy->removeDebuffStatus();
  EXPECT_FALSE(enemy->frozen) << "group 105 counts as a debuff";
  EXPECT_FALSE(enemy->noHurtTint);
  (void)frost;
}

TEST_F(SkillEffectsTest, ManualSkillsWithoutTargetOrSourceHitNoOne) {
  SkillStaticInfo& strike = skillRow(9, 9, SkillTriggerType_Manual, SkillEffectFlag_DirectDamage);
  strike.targetScope = 2;
  strike.damageKind = 1;
  strike.damageValue = 2.f;
  CollideRole* fairy = role(CollideForce_Player);
  give(fairy, 9, false);
  // With nobody to pick, the call has to do nothing and must not use the skill up, as the next
  // call has to hit.
  fairy->getSkillManager()->triggerManual(9);  // no enemy on the field
  CollideRole* weak = role(CollideForce_Enemy, 1000);
  CollideRole* strong = role(CollideForce_Enemy, 5000);
  fairy->getSkillManager()->triggerManual(9);
  kri_test::pumpFrames(1);
  EXPECT_EQ(weak->hp, SmartBigNum(1000));
  EXPECT_EQ(strong->hp, SmartBigNum(4800)) << "the enemy with the most hit points, by the attack x 2";

  // The strikes need a row for their effect. The table is static and shared with other tests, so
  // the row is erased again at the end.
  EffectStaticInfo::m_infos[SkillGlobalManager::kNaturlStrikeEffect].id = SkillGlobalManager::kNaturlStrikeEffect;
  SkillStaticInfo& sky = skillRow(10, 10, SkillTriggerType_Kill, SkillEffectFlag_NaturlDamage);
  sky.specialKind = 7;
  sky.specialValue = 5.f;
  sky.targetScope = 3;
  sky.animEffect = {SkillGlobalManager::kNaturlStrikeEffect, 0};
  // The strikes are added to the scene as children, so an unchanged child count shows that none
  // was made.
  const std::size_t before = m_scene->getChildren().size();
  m_service->dealDamage(strong, &sky, 5.f, true, true, nullptr, nullptr);
  EXPECT_EQ(m_scene->getChildren().size(), before) << "natural damage has no source: no strikes";
  m_service->dealDamage(strong, &sky, 5.f, true, true, fairy, nullptr);
  kri_test::pumpFrames(40, 0.1f);
  EXPECT_LT(weak->hp, SmartBigNum(1000)) << "with a source the strikes hit every enemy on screen";
  EffectStaticInfo::m_infos.erase(SkillGlobalManager::kNaturlStrikeEffect);
}

TEST_F(SkillEffectsTest, TheFieldOfHitsPlacesTwelveInFourColumnsOfThree) {
  EffectStaticInfo::m_infos[SkillGlobalManager::kFieldHitEffect].id = SkillGlobalManager::kFieldHitEffect;
  SkillStaticInfo& row = skillRow(70, 70, SkillTriggerType_Enter | SkillTriggerType_Exit, SkillEffectFlag_ChangeValue);
  row.animEffect = {SkillGlobalManager::kFieldHitEffect, 0};
  CollideRole* enemy = role(CollideForce_Enemy);
  m_service->dealGiveStatus(enemy, &row, false, nullptr, true);
  const auto hits = [this]() {
    std::vector<brio::Node*> placed;
    for (brio::Node* child : m_scene->getChildren()) {
      if (child->getName() == "field_hit") placed.push_back(child);
    }
    return placed;
  };
  kri_test::pumpFrames(1, 0.05f);
  EXPECT_TRUE(hits().empty()) << "the first comes after 0.1 s";
  // The hits come between 0.1 s and 1.2 s and each stays 1.7 s. At 1.31 s the last has arrived and
  // the first, due to go at 1.8 s, is still there, so all twelve can be counted at once.
  kri_test::pumpFrames(21, 0.06f);  // to 1.31 s: the last one came at 0.9 + 0.3
  const std::vector<brio::Node*> placed = hits();
  ASSERT_EQ(placed.size(), 12u);
  for (brio::Node* hit : placed) {
    // Rows start at 75 and stand 130 apart, with up to 40 of random shift upwards. Taking the
    // remainder checks all three rows with one range: a hit at y 230 gives 155, then 25.
    const float band = std::fmod(hit->getPositionY() - 75.f, 130.f);
    EXPECT_GE(band, 0.f);
    EXPECT_LE(band, 40.f);
    EXPECT_GT(hit->getPositionX(), 150.f - 104.f);
    EXPECT_LT(hit->getPositionX(), 1130.f + 104.f);
  }
  // These 2 s bring the clock to 3.31 s, past the 2.9 s at which the last hit goes.
  kri_test::pumpFrames(40, 0.05f);
  EXPECT_EQ(hits().size(), 0u) << "each goes 1.7 s after it came";
  EXPECT_NE(enemy->getSkillManager()->findStatus(70), nullptr);
  EffectStaticInfo::m_infos.erase(SkillGlobalManager::kFieldHitEffect);
}

TEST_F(SkillEffectsTest, ACaptureWhoseEnemyGoesFirstGivesInputBack) {
  struct Case {
    float goneAt;  // seconds; 0 keeps the enemy
    bool started;
  };
  for (const Case c : {Case{0.2f, false}, Case{0.35f, false}, Case{0.f, true}}) {
    SCOPED_TRACE(c.goneAt);
    m_enemies.clear();
    m_environment->openWindowCount = 0;
    CollideRole* enemy = role(CollideForce_Enemy);
    // The extra reference keeps the object alive once the scene has dropped it, so the loop can
    // still ask for its parent. The release at the end of the case pairs with it.
    enemy->retain();  // looked at after it left
    enemy->setCanBeCaptured(true);
    bool started = false;
    m_service->hooks().captureStart = [&started](CollideRole*, brio::Node*) { started = true; };
    m_service->startCapture(nullptr);
    EXPECT_FALSE(m_inputOn);
    EXPECT_EQ(m_environment->openWindowCount, 1);
    EXPECT_TRUE(enemy->beingCaptured);
    float t = 0.f;
    while (t < 0.6f) {
      // An enemy that has left has no parent any more, so this test keeps goDie from running a
      // second time on later steps.
      if (c.goneAt > 0.f && t >= c.goneAt && enemy->getParent() != nullptr) {
        enemy->goDie(CollideObjectDieEvent::createSystemDieEvent());
        m_enemies.clear();
      }
      kri_test::pumpFrames(1, 0.05f);
      t += 0.05f;
    }
    EXPECT_EQ(started, c.started);
    if (!c.started) {
      EXPECT_TRUE(m_inputOn);
      EXPECT_EQ(m_environment->openWindowCount, 0);
    } else {
      EXPECT_EQ(m_environment->openWindowCount, 1) << "the capture game takes it over";
    }
    // A started capture leaves input off for its game, so it is switched on by hand before the
    // next check.
    m_inputOn = true;
    enemy->release();
  }
  m_enemies.clear();
  m_service->startCapture(nullptr);
  EXPECT_TRUE(m_inputOn) << "nothing to capture, nothing happens";
}

TEST_F(SkillEffectsTest, AStackingGlobalStatusReportsItsTimeLeft) {
  SkillStaticInfo& row = skillRow(8082, 808, SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time,
                                  SkillEffectFlag_Stacking);
  row.skillTimeKind = 1;
  row.skillTimeValue = 10.f;
  row.stateRes = "icon_double";
  std::shared_ptr<GlobalSkillStatus> announced;
  m_service->hooks().globalStatusOccur = [&announced](const std::shared_ptr<GlobalSkillStatus>& s) { announced = s; };
  CollideRole* god = role(CollideForce_Player);
  give(god, 8082, true);
  ASSERT_NE(announced, nullptr);
  EXPECT_EQ(announced->skillId, 808);
  // The time left is traced as 10 - 4 = 6, then + 10 for landing again and - 1 for the next step,
  // which is 15. A step of 20 s ends at 0 and not below. The shared pointer keeps the announced
  // object readable after the status itself is gone.
  god->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(4.f));
  EXPECT_FLOAT_EQ(announced->remaining, 6.f);
  give(god, 8082, true);
  god->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(1.f));
  EXPECT_FLOAT_EQ(announced->remaining, 15.f);
  god->getSkillManager()->triggerTime(SkillEvent::createTimeEvent(20.f));
  EXPECT_EQ(announced->remaining, 0.f);
  EXPECT_EQ(god->getSkillManager()->findStatus(808), nullptr);
}

}  // namespace

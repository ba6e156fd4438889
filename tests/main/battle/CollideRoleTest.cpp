// The fighting role on stepped frames: attributes and their clamps, readiness, the wind-up, bullet fans, every
// branch of a hit, split thresholds, hurts on the next frame and the self-explosion.
#include "main/battle/CollideRole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SkillFixture.h"
#include "framework/ui/VerinLoadingBar.h"
#include "main/battle/RoleHpBar.h"
#include "support/log_capture.h"

namespace {

using battle_test::kBossRow;
using battle_test::kRoleRow;

// Makes roles with known figures, puts them into one state and checks what a single call or a few
// stepped frames do to them. Most tests call the role directly, with updateAttribute,
// updateOnAlive or doHurt, so no other frame work mixes in; those about delayed effects pump
// frames instead. Shots are read from m_bullets, which is emptied before a new shot is counted.
// Rows, stores, picture frames and environment flags are shared between roles, so they are set
// before the role needs them and put back where they would disturb later ones.
class CollideRoleTest : public battle_test::SkillTest {};

// One row of the table: the value put into the side's store, the one put into the role's own
// store, the dodge rate of the static row, and the attribute they should add up to.
struct AttributeCase {
  const char* what;
  int index;
  float side;
  float own;
  float rowDodge;
  float expected;
};

float attributeOf(const CollideRole& r, int index) {
  switch (index) {
    case SkillRoleAttributeStore::DodgeRate: return r.dodge;
    case SkillRoleAttributeStore::ActionSpeed: return r.actionSpeed;
    case SkillRoleAttributeStore::HitRate: return r.hitRate;
    case SkillRoleAttributeStore::CriticalRate: return r.critRate;
    case SkillRoleAttributeStore::MoveSpeed: return r.moveSpeed;
    // Attack is a big number, so it is read as a multiple of the role's 100 points: 200 gives 2.
    default: return r.attack / SmartBigNum(100);
  }
}

TEST_F(CollideRoleTest, AttributesAddBothStoresToTheRowWithTheirClamps) {
  // Dodge adds up from the row: 0.2 + 0.1 + 0.05 = 0.35, while 0.7 + 0.1 is cut to 0.5. Factors
  // start from 1 and add both stores before multiplying, so an attack of 0.5 and 0.5 gives 2 and
  // not 1.5 x 1.5 = 2.25. Action speed would come to -0.5 and stops at a tiny positive value
  // instead of 0.
  const AttributeCase cases[] = {
      {"dodge capped at 0.5", SkillRoleAttributeStore::DodgeRate, 0.1f, 0.f, 0.7f, 0.5f},
      {"dodge never below 0", SkillRoleAttributeStore::DodgeRate, -0.5f, -0.2f, 0.1f, 0.f},
      {"dodge sums row, side and own", SkillRoleAttributeStore::DodgeRate, 0.1f, 0.05f, 0.2f, 0.35f},
      {"action speed floor", SkillRoleAttributeStore::ActionSpeed, -1.f, -0.5f, 0.f, 0.000001f},
      {"action speed factor", SkillRoleAttributeStore::ActionSpeed, 0.25f, 0.25f, 0.f, 1.5f},
      {"hit rate never below 0", SkillRoleAttributeStore::HitRate, -2.f, 0.f, 0.f, 0.f},
      {"critical rate adds", SkillRoleAttributeStore::CriticalRate, 0.2f, 0.1f, 0.f, 0.3f},
      {"move speed factor", SkillRoleAttributeStore::MoveSpeed, 0.5f, 0.f, 0.f, 75.f},
      {"move speed never below 0", SkillRoleAttributeStore::MoveSpeed, -3.f, 0.f, 0.f, 0.f},
      {"attack factor", SkillRoleAttributeStore::Attack, 0.5f, 0.5f, 0.f, 2.f},
  };
  for (const AttributeCase& c : cases) {
    SCOPED_TRACE(c.what);
    RoleStaticInfo::m_infos[kRoleRow].dodgeRate = c.rowDodge;
    CollideRole* hero = role(CollideForce_Player);
    // The side's store outlives the case, so the attribute of the previous case is cleared before
    // the new one is set.
    m_service->heroStore.reset();
    m_service->heroStore.attributes[c.index] = c.side;
    hero->getSkillManager()->getAttributeStore().attributes[c.index] = c.own;
    // Recalculates at once, after both stores are filled, without waiting for a frame to notice
    // the change.
    hero->updateAttribute(false);
    EXPECT_NEAR(attributeOf(*hero, c.index), c.expected, 1e-4f);
  }
  m_service->heroStore.reset();
  CollideRole* hero = role(CollideForce_Player, 1000, 0);
  EXPECT_EQ(hero->attack, SmartBigNum(1)) << "a zero attack becomes 1";
}

TEST_F(CollideRoleTest, HitPointsKeepTheirFractionWhenTheMaximumChanges) {
  CollideRole* hero = role(CollideForce_Player, 1000);
  hero->hp = 250;
  // An addition of 1 doubles the maximum from 1000 to 2000. The role had 250 of 1000, a quarter,
  // and a quarter of 2000 is 500.
  m_service->heroStore.attributes[SkillRoleAttributeStore::HitPoints] = 1.f;
  // Marks the side's store as changed, so that the pumped frame recalculates the role; nothing
  // calls updateAttribute here.
  m_service->heroStore.changedFrames = 2;
  kri_test::pumpFrames(1);
  EXPECT_EQ(hero->maxHp, SmartBigNum(2000));
  EXPECT_EQ(hero->hp, SmartBigNum(500));
  EXPECT_NEAR(hero->shownHpRate, 0.25f, 1e-4f);
  EXPECT_EQ(hero->getSkillManager()->getAttributeStore().changedFrames, 0) << "own mark cleared";
}

TEST_F(CollideRoleTest, TheHitPointBarShowsTheRateAtTheRowsPlace) {
  // Made before the two pictures are registered. The bar is built together with the role, so a
  // role made later is needed to get one.
  EXPECT_EQ(role(CollideForce_Player)->hpBar, nullptr) << "no bar without its pictures";
  battle_test::addFrame(RoleHpBar::kBackFrame, 16);
  battle_test::addFrame(RoleHpBar::kProgressFrame, 8);
  RoleStaticInfo::m_infos[kRoleRow].hpBarPos = brio::Vec2(5.f, 40.f);
  CollideRole* hero = role(CollideForce_Player, 1000);
  RoleHpBar* bar = hero->hpBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPosition(), brio::Vec2(5.f, 40.f));
  EXPECT_EQ(bar->getParent(), hero);
  // The back is 16 points wide and high, so its middle lies at (8, 8).
  EXPECT_EQ(bar->progress->getPosition(), brio::Vec2(8.f, 8.f)) << "the fill over the middle of the back";
  EXPECT_FLOAT_EQ(bar->getRate(), 1.f) << "full at the start";
  hero->hp = 250;
  hero->refreshHpBar();
  kri_test::pumpFrames(1);
  EXPECT_FLOAT_EQ(bar->getRate(), 0.25f) << "hit points over their maximum";
  hero->flipInX();
  // Flipping mirrors the place of the bar, from 5 to -5, to keep it on the same side of the turned
  // figure.
  EXPECT_EQ(bar->getPositionX(), -5.f);
  // Rates outside 0 to 1 are cut to the ends: 1.5 shows 100 and -0.5 shows 0.
  const struct {
    float rate;
    float percent;
  } cases[] = {{0.f, 0.f}, {1.f, 100.f}, {0.5f, 50.f}, {1.5f, 100.f}, {-0.5f, 0.f}};
  for (const auto& c : cases) {
    bar->setRate(c.rate);
    EXPECT_FLOAT_EQ(bar->progress->getPercentShown(), c.percent) << c.rate;
  }
  // Cached frames and the row stay after the test; left in place, they would give bars to roles
  // that are expected to have none.
  brio::SpriteFrameCache::getInstance().removeSpriteFrames();
  RoleStaticInfo::m_infos[kRoleRow].hpBarPos = brio::Vec2();
}

TEST_F(CollideRoleTest, ReadinessFollowsTheIdleAnimationNames) {
  struct Step {
    bool started;
    const char* name;
    bool idleAfter;
    int readyAfter;
  };
  // The steps run on one role in order, so a row also shows what the one before left behind.
  // Finishing \"attack\" keeps the idle mark set by starting \"trans\", while finishing \"move\"
  // takes it away; starting \"attack\" does not set it.
  const Step steps[] = {
      {false, "stand", false, 2}, {true, "trans", true, 2},   {false, "attack", true, 2},
      {false, "move", false, 2},  {true, "attack", false, 2}, {true, "move", true, 2},
  };
  CollideRole* hero = role(CollideForce_Player);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.started) {
      hero->_onSpineActionStarted(s.name);
    } else {
      hero->_onSpineActionFinished(s.name);
    }
    EXPECT_EQ(hero->idleStarted, s.idleAfter);
    EXPECT_EQ(hero->readyFrames, s.readyAfter);
  }
  // Each update takes one from the readiness, 2 to 1 to 0. At 0 an attack is refused, and the
  // further update below shows that the count does not go negative.
  hero->updateOnAlive(0.f);
  hero->updateOnAlive(0.f);
  EXPECT_EQ(hero->readyFrames, 0) << "two idle frames use the readiness up";
  EXPECT_FALSE(hero->wantAttack(role(CollideForce_Enemy)));
  hero->updateOnAlive(0.f);
  EXPECT_EQ(hero->readyFrames, 0);
}

TEST_F(CollideRoleTest, TheWindUpFiresAfterTheDelayOrJustBeforeTheInterval) {
  struct Case {
    float delay;
    float interval;
    float fires;
  };
  // A delay of 0.5 s would outlast the interval of 0.3 s, so the shot is brought forward to 0.3 -
  // 0.02 = 0.28 s. With 0.2 s and an interval of 1 s the delay stands as it is.
  for (const Case c : {Case{0.5f, 0.3f, 0.28f}, Case{0.2f, 1.f, 0.2f}}) {
    SCOPED_TRACE(c.delay);
    RoleStaticInfo::m_infos[kRoleRow].attackDelay = c.delay;
    RoleStaticInfo::m_infos[kRoleRow].atkInterval = c.interval;
    m_bullets.clear();
    CollideRole* hero = role(CollideForce_Player);
    CollideRole* enemy = role(CollideForce_Enemy);
    ASSERT_TRUE(hero->wantAttack(enemy));
    EXPECT_NEAR(hero->attackWindUp, c.fires, 1e-5f);
    EXPECT_EQ(hero->attackCooldown, c.interval);
    float t = 0.f;
    // Steps of 0.01 s until a bullet appears; the limit of 1 s ends the loop if none does.
    while (m_bullets.empty() && t < 1.f) {
      hero->updateOnAlive(0.01f);
      t += 0.01f;
    }
    // The shot can fall up to one step late, hence a tolerance of one step and a little for
    // rounding.
    EXPECT_NEAR(t, c.fires, 0.011f);
    EXPECT_FALSE(hero->wantAttack(enemy)) << "cool-down and readiness hold the next attack";
  }
}

TEST_F(CollideRoleTest, FansOfThreeAndFourBulletsSpreadBySevenAndAHalfDegrees) {
  struct Case {
    int count;
    std::vector<float> degrees;
  };
  // The first bullet starts (count - 1) / 2 steps below the aim, in whole numbers: 1 step for
  // three and also for four, since 3 / 2 is 1. Four bullets therefore lean to one side, from -7.5
  // to 15 degrees.
  const Case cases[] = {{1, {0.f}}, {3, {-7.5f, 0.f, 7.5f}}, {4, {-7.5f, 0.f, 7.5f, 15.f}}};
  SkillStaticInfo& fan = battle_test::skillRow(9100, 910, SkillTriggerType_Attack, SkillEffectFlag_BulletEffect);
  fan.bulletSkillKind = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    m_bullets.clear();
    CollideRole* hero = role(CollideForce_Player);
    // The value of this skill is the number of bullets, so it is set before the skill is given and
    // the shot is made.
    fan.bulletSkillValue = static_cast<float>(c.count);
    give(hero, 9100, false);
    // Level with the role and to its right, so the middle direction is 0 degrees and the angles
    // can be compared without an offset.
    const brio::Vec2 aim(hero->getPositionX() + 500.f, hero->getPositionY());
    hero->doAttack(aim);
    // Ends the test on a wrong count, as the loop below indexes the bullets by the table's size.
    ASSERT_EQ(m_bullets.size(), c.degrees.size());
    for (std::size_t i = 0; i < c.degrees.size(); ++i) {
      // From the bullet's own position to its target, the line it is sent along.
      const brio::Vec2 d = m_bullets[i]->getTargetPos() - m_bullets[i]->getPosition();
      EXPECT_NEAR(std::atan2(d.y, d.x) * 180.f / 3.14159265f, c.degrees[i], 0.05f);
      // Compares addresses: the bullets of a fan share a single record, so a change made through
      // one of them shows in the others.
      EXPECT_EQ(m_bullets[i]->getInfo(), m_bullets[0]->getInfo()) << "one record for the shot";
    }
  }
}

// A bullet of the given damage from shooter; hit rate 0 always misses.
CollideBullet* bulletOf(CollideRole* shooter, long long damage, float hitRate = 1.f, bool instantKill = false) {
  auto info = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(battle_test::kBulletRow));
  info->owner = shooter;
  info->damage = damage;
  info->hitRate = hitRate;
  info->instantKill = instantKill;
  return battle_test::RecordingBullet::make(info);
}

TEST_F(CollideRoleTest, EveryBranchOfAHit) {
  struct Case {
    const char* what;
    bool hero;
    int row;
    long long startHp;
    long long bulletDamage;  // 0: no bullet, amount below
    long long amount;        // a natural amount (negative heals)
    float hitRate;
    bool instantKill;
    bool lethal;
    bool invincible;
    bool noDamage;
    bool locked;
    bool diesExpected;
    long long hpExpected;
    const char* signExpected;  // the damage sign's kind: "miss", "dead", "num" or "" for none
  };
  // The maximum is 1000 throughout, whatever the starting points. Healing 300 from 900 therefore
  // stops at 1000, and a hit of 300 on 200 leaves 0 when lethal and 1 when not. The boss row turns
  // the kill marker into ordinary damage, 1000 - 300 = 700.
  const Case cases[] = {
      {"a plain hit", false, kRoleRow, 1000, 300, 0, 1.f, false, true, false, false, false, false, 700, "num"},
      {"a miss", false, kRoleRow, 1000, 300, 0, 0.f, false, true, false, false, false, false, 1000, "miss"},
      {"a lethal hit kills", false, kRoleRow, 200, 300, 0, 1.f, false, true, false, false, false, true, 0, "num"},
      {"a non-lethal hit leaves 1", false, kRoleRow, 200, 0, 300, 1.f, false, false, false, false, false, false, 1,
       "num"},
      {"at 1, non-lethal shows nothing", false, kRoleRow, 1, 0, 300, 1.f, false, false, false, false, false, false, 1,
       ""},
      {"healing caps at the maximum", false, kRoleRow, 900, 0, -300, 1.f, false, true, false, false, false, false, 1000,
       "num"},
      {"the marker kills whatever the hit points", false, kRoleRow, 1000, 1, 0, 1.f, true, true, false, false, false,
       true, 1000, "dead"},
      {"a boss takes the damage instead", false, kBossRow, 1000, 300, 0, 1.f, true, true, false, false, false, false,
       700, "num"},
      {"noDamage ignores the marker", false, kRoleRow, 1000, 300, 0, 1.f, true, true, false, true, false, false, 1000,
       ""},
      {"noDamage ignores damage", false, kRoleRow, 1000, 300, 0, 1.f, false, true, false, true, false, false, 1000,
       "num"},
      {"noDamage still heals", false, kRoleRow, 500, 0, -300, 1.f, false, true, false, true, false, false, 800, "num"},
      {"invincible heroes show a miss", true, kRoleRow, 1000, 300, 0, 1.f, false, true, true, false, false, false, 1000,
       "miss"},
      {"invincible heroes are healed", true, kRoleRow, 500, 0, -300, 1.f, false, true, true, false, false, false, 800,
       "num"},
      {"the marker passes invincibility", true, kRoleRow, 1000, 1, 0, 1.f, true, true, true, false, false, true, 1000,
       "dead"},
  };
  battle_test::addFrame("num_miss.png");
  battle_test::addFrame("num_dead.png");
  // The digit 0 alone gets a picture in each colour, which is enough for a test that looks for a
  // new sign and does not read the number.
  for (const char* pattern : {"num_dem_%c.png", "num_injur_%c.png", "num_heal_%c.png"}) {
    char name[32];
    std::snprintf(name, sizeof(name), pattern, '0');
    battle_test::addFrame(name);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag lies in the shared environment, so it is written for every case and switched off
    // after the loop.
    m_environment->heroesInvincible = c.invincible;
    CollideRole* target = role(c.hero ? CollideForce_Player : CollideForce_Enemy, 1000, 100, c.row);
    CollideRole* shooter = role(c.hero ? CollideForce_Enemy : CollideForce_Player);
    // Set after the role is made, so the maximum stays at the 1000 it was created with.
    target->hp = c.startHp;
    target->noDamage = c.noDamage;
    std::shared_ptr<CollideObjectHurtEvent> event;
    if (c.bulletDamage != 0) {
      event = CollideObjectHurtEvent::createFoeHurtEvent(bulletOf(shooter, c.bulletDamage, c.hitRate, c.instantKill));
    } else {
      // The event is made from a positive amount and turned negative afterwards for healing: -300
      // goes in as 300 and is then negated.
      event = CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(c.amount < 0 ? -c.amount : c.amount));
      if (c.amount < 0) {
        event->damage->negate();
      }
    }
    // Overrides whatever the event was created with, so one table can cover lethal and non-lethal
    // hits of both kinds.
    event->lethal = c.lethal;
    // Counted after the roles and the bullet are made, so a child added from here on can only come
    // from the hit. Signs hang on the scene, not on the role.
    const std::size_t before = m_scene->getChildren().size();
    EXPECT_EQ(target->doHurt(event), c.diesExpected);
    EXPECT_EQ(target->alive, !c.diesExpected);
    // Where a role dies with 1000 expected, the marker killed it without counting down its hit
    // points, and they are not compared.
    if (!c.diesExpected || c.hpExpected != 1000) {
      EXPECT_EQ(target->hp, SmartBigNum(c.hpExpected));
    }
    const bool signShown = m_scene->getChildren().size() > before;
    // Asks whether a sign appeared; the kinds written in the table are not told apart here.
    EXPECT_EQ(signShown, std::string(c.signExpected) != "");
  }
  m_environment->heroesInvincible = false;
}

class SplittingRole : public CollideRole {
 public:
  // Counts the calls and reports success, without making any pieces. The role takes that answer as
  // a split that happened and ends itself.
  bool doSplit() override {
    ++splits;
    return true;
  }
  int splits = 0;
};

TEST_F(CollideRoleTest, SplitsOnceTheRateFallsBelowItsThreshold) {
  struct Case {
    int count;
    long long hitBelow;  // a hit that leaves the rate just above the threshold
    long long hitOver;   // one more that takes it below
  };
  // With a count of 1 the hits leave 501, just above half, and then 499. With 2 they leave 667,
  // just above two thirds, and then 665.
  for (const Case c : {Case{1, 499, 2}, Case{2, 333, 2}}) {
    SCOPED_TRACE(c.count);
    // Built by hand, because the split has to land in the counting subclass. Side and pool flag
    // are set before the role is initialised and enters the scene.
    auto* piece = brio::createAutoreleased<SplittingRole>();
    auto record = std::make_shared<CollideRoleRecord>();
    record->row = RoleStaticInfo::getStaticInfoByID(kRoleRow);
    record->hitPoints = 1000;
    record->attackPower = 10;
    piece->force = CollideForce_Enemy;
    piece->pushToPoolOnEnter = false;
    piece->initWithStroingInfo(record);
    m_scene->addChild(piece);
    piece->splitCount = c.count;
    piece->doHurt(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(c.hitBelow)));
    EXPECT_EQ(piece->splits, 0);
    // The hit that crosses the threshold falls while the role is frozen and is not made up for
    // later: thawing alone splits nothing, it takes the next hit.
    piece->frozen = true;
    piece->doHurt(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(c.hitOver)));
    EXPECT_EQ(piece->splits, 0) << "a frozen role does not split";
    piece->frozen = false;
    piece->doHurt(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(c.hitOver)));
    EXPECT_EQ(piece->splits, 1);
    EXPECT_FALSE(piece->alive) << "the split ends the whole role";
  }
}

TEST_F(CollideRoleTest, AHurtForTheNextFrameWaitsAndASecondIsIgnored) {
  CollideRole* enemy = role(CollideForce_Enemy);
  enemy->doHurtNextFrame(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(100)));
  // Ignored, not added and not put in place of the first: 900 remains, where adding would leave
  // 600 and replacing 700.
  enemy->doHurtNextFrame(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(300)));
  EXPECT_EQ(enemy->hp, SmartBigNum(1000));
  kri_test::pumpFrames(2);
  EXPECT_EQ(enemy->hp, SmartBigNum(900));
  enemy->doHurtNextFrame(CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(300)));
  kri_test::pumpFrames(2);
  EXPECT_EQ(enemy->hp, SmartBigNum(600)) << "a later frame takes a new one";
}

TEST_F(CollideRoleTest, TheSelfExplosionNeedsBulletRowTen) {
  CollideRole* enemy = role(CollideForce_Enemy);
  // The damage is this share of the hit points: 0.5 x 1000 = 500.
  enemy->boomFactor = 0.5f;
  {
    // The capture is limited to the first call, made while the bullet row is still absent: it logs
    // once and fires nothing.
    kri_test::LogCapture log;
    enemy->doSelfBoom();
    EXPECT_TRUE(m_bullets.empty());
    EXPECT_EQ(log.count({"CollideRole", "explosion"}), 1);
  }
  // Indexing the map creates the row if needed, and giving it its own number makes it count as
  // present.
  BulletStaticInfo::m_infos[CollideRole::kExplosionBullet].id = CollideRole::kExplosionBullet;
  enemy->doSelfBoom();
  ASSERT_EQ(m_bullets.size(), 1u);
  const BulletDynamicInfo* record = m_bullets[0]->getInfo();
  EXPECT_FALSE(record->reflectable);
  EXPECT_EQ(record->pierceCount, 999);
  EXPECT_EQ(record->damage, SmartBigNum(500));
  // Aimed at the role's own centre, so the explosion is not sent towards a foe.
  EXPECT_EQ(m_bullets[0]->getTargetPos(), enemy->getCenterPos());
}

}  // namespace

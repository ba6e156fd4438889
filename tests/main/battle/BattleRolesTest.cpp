// The four kinds of fighting role on stepped frames with the collision thread running: heroes and the attack phase,
// the last-hero lock, the enemy's dash, turn, attack, escape, dying show and rewards, the split, the fairy's combo
// and hovering, the god. Run under ThreadSanitizer as well (KRI_SANITIZE=thread).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BattleObjectsFixture.h"
#include "engine/core/event_listener_touch.h"
#include "framework/ui/SpriteButton.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideGod.h"
#include "main/data/CalcFormulaRelated.h"
#include "support/log_capture.h"

namespace {

using battle_test::kBossRow;
using battle_test::kRoleRow;

// Places heroes, enemies, the fairy and the god on the stepped field and checks how they move,
// fight, die and pay. Some tests call doHurt, goDie or doDieReward directly; others let step() run
// the movement, the collision thread and the dispatch until something happens. What the roles
// report comes back through hooks: rewards gather in m_rewards, boss-bar closings in
// m_bossBarClosed and bullets in the base's m_bullets. Ranges and drops are set by writing to the
// shared role rows, and the stage by assigning m_stage.
struct Reward {
  int pieces;
  SmartBigNum amount;
  bool diamond;
};

class BattleRolesTest : public battle_test::BattleObjectTest {
 protected:
  void SetUp() override {
    BattleObjectTest::SetUp();
    // Both enemy hooks capture this. The base's TearDown sets them back to null, so this class
    // needs no TearDown of its own.
    CollideEnemy::setRewardHook(
        [this](brio::Node*, const brio::Vec2&, float, int pieces, const SmartBigNum& amount, bool diamond, bool) {
          m_rewards.push_back({pieces, amount, diamond});
        });
    CollideEnemy::setBossBarHook([this](CollideRole* boss, bool, bool) { m_bossBarClosed.push_back(boss); });
    // The stage is read at each call, so a test can change m_stage between two roles.
    m_service->hooks().currentStage = [this] { return m_stage; };
  }

  CollideHero* hero(float x = 200.f, float y = 200.f, long long hp = 1000) {
    CollideHero* made = place(CollideHero::create(record(kRoleRow, hp)), x, y);
    m_heroes.push_back(made);
    return made;
  }

  CollideEnemy* enemy(float x, float y = 200.f, int row = kRoleRow, long long hp = 1000) {
    CollideEnemy* made = place(CollideEnemy::create(record(row, hp)), x, y);
    m_enemies.push_back(made);
    return made;
  }

  // The flag marks the event but does not kill by itself: an amount of 400 leaves a role of 1000
  // hit points at 600.
  std::shared_ptr<CollideObjectHurtEvent> lethal(long long amount) {
    auto event = CollideObjectHurtEvent::createNaturlHurtEvent(SmartBigNum(amount));
    event->lethal = true;
    return event;
  }

  std::vector<Reward> m_rewards;
  // The roles passed to the hook, in the order of the calls; they serve to compare which role was
  // named.
  std::vector<CollideRole*> m_bossBarClosed;
  int m_stage = 1;
};

TEST_F(BattleRolesTest, HeroesAreHurtOnlyInTheAttackPhase) {
  CollideHero* a = hero();
  m_environment->attackPhase = false;
  EXPECT_FALSE(a->doHurt(lethal(400)));
  EXPECT_EQ(a->hp, SmartBigNum(1000)) << "outside the attack phase a hit is ignored";
  m_environment->attackPhase = true;
  a->doHurt(lethal(400));
  EXPECT_EQ(a->hp, SmartBigNum(600));
}

TEST_F(BattleRolesTest, TheLastHeroKeepsOneHitPointUpToStageTwelve) {
  struct Case {
    int stage;
    int alive;
    bool dies;
  };
  // The lock needs both conditions. The last hero survives at stage 12 but dies at stage 13, and
  // with two heroes alive one dies even at stage 5.
  const Case cases[] = {{12, 1, false}, {13, 1, true}, {5, 2, true}};
  m_environment->attackPhase = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", alive " << c.alive);
    m_stage = c.stage;
    // Set by hand, because the heroes of earlier rounds are still lying or standing on the scene.
    m_service->heroAliveCount = c.alive;
    CollideHero* h = hero();
    // 5000 is far more than the hero's 1000 hit points, so the one point left in the locked case
    // comes from the lock and not from the size of the hit.
    h->doHurt(lethal(5000));
    EXPECT_EQ(!h->alive, c.dies);
    if (c.dies) {
      EXPECT_EQ(h->getParent(), m_scene) << "a dead hero lies on the field";
      EXPECT_FALSE(h->hpBar->isVisible());
      EXPECT_EQ(h->skeleton->getColor(), brio::Color3B(100, 100, 100));
      EXPECT_TRUE(h->doRevive());
      EXPECT_TRUE(h->alive);
      EXPECT_TRUE(h->hpBar->isVisible());
    } else {
      EXPECT_EQ(h->hp, SmartBigNum(1));
    }
  }
}

TEST_F(BattleRolesTest, AHeroOfLevelZeroNeverAttacks) {
  RoleStaticInfo::m_infos[kRoleRow].atkRangeHero = 500.f;
  auto zero = record();
  zero->level = 0;
  CollideHero* idle = place(CollideHero::create(zero), 200.f, 200.f);
  // Both heroes have the enemy within the range of 500: it starts 300 from the idle one and about
  // 316 from this one. Distance therefore cannot explain why only one of them shoots.
  CollideHero* shooter = hero(200.f, 300.f);
  enemy(500.f);
  m_enemies.back()->moveSpeed = 0.f;
  ASSERT_TRUE(stepUntil([&] { return !m_bullets.empty(); }));
  for (CollideBullet* b : m_bullets) EXPECT_EQ(b->getOwnerRole(), shooter);
  // Still zero, so the idle hero did not even begin an attack whose bullet might have come later.
  EXPECT_EQ(idle->attackCooldown, 0.f);
}

TEST_F(BattleRolesTest, ATapBeginsOnAHeroOnlyInsideItsImageAndWhileNoButtonIsPressed) {
  CollideHero* h = hero(200.f, 100.f);
  // The skeleton is a plain node without a size here, so the image area for the tap is given by
  // hand.
  h->skeleton->setContentSize(brio::Size(40.f, 60.f));
  int taps = 0;
  h->enableTouchListener([&](CollideHero* tapped) { taps += tapped == h ? 1 : 0; });
  brio::EventListenerTouchOneByOne* listener = h->touchListener;
  h->enableTouchListener(nullptr);
  EXPECT_EQ(h->touchListener, listener) << "once";
  struct Case {
    brio::Vec2 at;
    bool pressed;
    bool begins;
  };
  // The same point begins a tap or not depending on the button mutex alone. The hero's own
  // position (200, 100) does not count as inside the image, nor does a point 50 to its right.
  const Case cases[] = {{{210.f, 130.f}, false, true},
                        {{210.f, 130.f}, true, false},
                        {{200.f, 100.f}, false, false},
                        {{250.f, 130.f}, false, false}};
  for (const Case& c : cases) {
    SpriteButton::setMutexStatus(c.pressed);
    EXPECT_EQ(h->isTouchOnHero(c.at), c.begins) << c.at.x << "," << c.at.y << (c.pressed ? " pressed" : "");
  }
  // The mutex is static and would outlive the test, so it is left released.
  SpriteButton::setMutexStatus(false);
  h->removeFromParent();
  EXPECT_EQ(h->touchListener, nullptr) << "leaving the scene removes it";
}

TEST_F(BattleRolesTest, AnEnemyDashesInTurnsToTheNearestHeroAndAttacksInRange) {
  RoleStaticInfo& row = RoleStaticInfo::m_infos[kRoleRow];
  row.sightRange = 400.f;
  row.atkRangeEnemy = 120.f;
  CollideEnemy* e = enemy(1000.f, 200.f);
  EXPECT_TRUE(e->flipped) << "enemies face left";
  EXPECT_FLOAT_EQ(e->speedBonus, 300.f);
  step(42);  // 0.7 s: the dash has faded out
  EXPECT_NEAR(e->speedBonus, 0.f, 0.01f);
  // The walk gives 0.7 * 50 = 35 points. The dash bonus falls evenly from 300 to 0 and so averages
  // 150, giving 105 more: about 140 in all, with 6 points of leeway for the frame steps.
  EXPECT_NEAR(1000.f - e->getPositionX(), 0.7f * 50.f + 0.7f * 300.f / 2.f, 6.f);
  // After the dash the enemy is near x = 860, about 279 from this hero and so within its sight of
  // 400. From its starting place the distance would have been about 412, out of sight.
  hero(600.f, 100.f);
  ASSERT_TRUE(stepUntil([&] { return e->getPositionY() < 195.f; })) << "it turns to the hero in sight";
  ASSERT_TRUE(stepUntil([&] { return !m_bullets.empty(); }, 1200)) << "and attacks once in range";
  EXPECT_LT(e->opponentDistance, 120.f);
}

TEST_F(BattleRolesTest, AnEscapingEnemyLeavesPastTheEdgeWithoutReward) {
  CollideEnemy* e = enemy(1200.f);
  // The scene's reference goes when the enemy leaves the field. This one keeps it alive for the
  // checks after the loop and is given back at the end.
  e->retain();
  e->startEscape();
  ASSERT_TRUE(stepUntil([&] { return !e->alive; }, 1200));
  EXPECT_GT(e->getPositionX(), GlobalSettings::GS_SCREEN_WIDTH);
  EXPECT_FALSE(e->flipped) << "it faces right";
  EXPECT_EQ(e->deathCause, CollideDieType_System);
  EXPECT_TRUE(m_rewards.empty());
  e->release();
}

TEST_F(BattleRolesTest, DeathRewardsByKindAndFactor) {
  struct Case {
    const char* what;
    int row;
    float factor;
    int minPieces;
    int maxPieces;
    double gold;
  };
  // Dividing by a SmartBigNum of 1 turns the amount into a double. The 7 has to match the m_stage
  // set below, since the reward is worked out from the current stage.
  const double g = CalcFormulaRelated::getEnemyDieRewardGold(7) / SmartBigNum(1);
  const Case cases[] = {
      {"a boss pays 20 times in 30 pieces", kBossRow, 1.f, 30, 30, 20 * g},
      {"a plain enemy in 3 to 10 pieces", kRoleRow, 1.f, 3, 10, g},
      {"a factor above 1 in 6 to 12 pieces", kRoleRow, 2.f, 6, 12, 2 * g},
  };
  m_stage = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number of pieces can vary within its range, so each case is repeated to try more than
    // one draw.
    for (int k = 0; k < 20; ++k) {
      m_rewards.clear();
      CollideEnemy* e = enemy(800.f, 200.f, c.row);
      e->deathRewardFactor = c.factor;
      e->doDieReward();
      ASSERT_EQ(m_rewards.size(), 1u) << "no diamonds without a range";
      EXPECT_FALSE(m_rewards[0].diamond);
      EXPECT_GE(m_rewards[0].pieces, c.minPieces);
      EXPECT_LE(m_rewards[0].pieces, c.maxPieces);
      EXPECT_NEAR(m_rewards[0].amount / SmartBigNum(1), c.gold, 1.0);
    }
  }
  struct Diamonds {
    int low;
    int high;
    int pieces;  // 0: none
  };
  // Equal ends fix the amount, so it can be compared exactly. 40 diamonds still come as 40 but in
  // no more than 30 pieces, while a reversed range or one that does not rise above zero drops
  // none.
  const Diamonds ranges[] = {{2, 2, 2}, {40, 40, 30}, {5, 3, 0}, {-2, 0, 0}};
  for (const Diamonds& d : ranges) {
    SCOPED_TRACE(testing::Message() << "diamonds " << d.low << " to " << d.high);
    RoleStaticInfo::m_infos[kRoleRow].diamondDropMin = d.low;
    RoleStaticInfo::m_infos[kRoleRow].diamondDropMax = d.high;
    m_rewards.clear();
    enemy(800.f)->doDieReward();
    // The gold is reported first in each case; diamonds, if there are any, follow as a second
    // reward.
    ASSERT_EQ(m_rewards.size(), d.pieces == 0 ? 1u : 2u);
    if (d.pieces != 0) {
      EXPECT_TRUE(m_rewards[1].diamond);
      EXPECT_EQ(m_rewards[1].pieces, d.pieces);
      EXPECT_EQ(m_rewards[1].amount, SmartBigNum(d.low));
    }
  }
}

TEST_F(BattleRolesTest, TheDyingShowPaysOnceAndRemovesTheEnemy) {
  CollideEnemy* e = enemy(800.f);
  e->retain();
  e->goDie(CollideObjectDieEvent::createNaturlDieEvent());
  EXPECT_EQ(e->getParent(), m_scene) << "the show plays first";
  EXPECT_EQ(e->actionState, 4);
  // 40 frames are about 0.67 s, enough for the show to pay and take the enemy off the scene.
  step(40);
  EXPECT_EQ(m_rewards.size(), 1u);
  EXPECT_EQ(e->getParent(), nullptr) << "without the death animation it goes once it has paid";
  e->release();
}

TEST_F(BattleRolesTest, ASplitGivesTwoHalfPiecesAndOnlyTheLastClosesTheBossBar) {
  CollideEnemy* boss = enemy(800.f, 200.f, kBossRow, 1000);
  boss->setSplitOwner(2, nullptr);
  m_environment->attackPhase = true;
  // 700 is still above the threshold of about 667, so it is the next hit, down to 600, that sets
  // off the split.
  boss->hp = 700;
  boss->doHurt(lethal(100));  // 600 of 1000 is below 1 - 1/3
  EXPECT_FALSE(boss->alive);
  ASSERT_EQ(boss->splitPieces.size(), 2u);
  EXPECT_TRUE(m_bossBarClosed.empty()) << "the parent that split away closes nothing";
  EXPECT_TRUE(m_rewards.empty());
  std::vector<CollideEnemy*> pieces;
  for (CollideRole* p : boss->splitPieces) pieces.push_back(static_cast<CollideEnemy*>(p));
  for (CollideEnemy* p : pieces) {
    // The split only makes the pieces and lists them in splitPieces. Until they are added to the
    // scene they get no frames, and their protected time does not run.
    m_scene->addChild(p);  // the battle logic's forcedAddOneEnemy
    EXPECT_FLOAT_EQ(p->scaleFactor, 0.75f);
    EXPECT_EQ(p->splitCount, 1);
    EXPECT_EQ(p->maxHp, SmartBigNum(300)) << "half the hit points at the split";
    EXPECT_TRUE(p->noDamage);
    EXPECT_TRUE(p->appearing);
    EXPECT_TRUE(p->isSplitPiece);
  }
  // 20 frames are about 0.33 s, inside the 0.5 s of protection; the 12 after them make about 0.53
  // s, just past it.
  step(20);
  EXPECT_TRUE(pieces[0]->noDamage) << "no damage for the first 0.5 s";
  step(12);
  EXPECT_FALSE(pieces[0]->noDamage);
  EXPECT_FALSE(pieces[0]->appearing);
  pieces[0]->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  EXPECT_TRUE(m_bossBarClosed.empty()) << "one piece of two leaves the bar open";
  pieces[1]->goDie(CollideObjectDieEvent::createFoeDieEvent(nullptr));
  ASSERT_EQ(m_bossBarClosed.size(), 1u);
  // The bar is closed in the name of the boss that split, not of the piece that died last.
  EXPECT_EQ(m_bossBarClosed[0], boss);
  step(40);
  EXPECT_EQ(m_rewards.size(), 1u) << "only the last piece pays";
}

TEST_F(BattleRolesTest, TheFairyIsNeverHurtAndItsFourthQuickAttackIsHeavy) {
  CollideFairy* fairy = place(CollideFairy::create(record()), 100.f, 300.f);
  EXPECT_EQ(fairy->objectType, CollideObjectType_Fairy);
  EXPECT_EQ(fairy->getLocalZOrder(), -10);
  EXPECT_FALSE(fairy->doHurt(lethal(5000)));
  EXPECT_EQ(fairy->hp, SmartBigNum(1000));
  for (int tap = 1; tap <= 3; ++tap) {
    fairy->doActionAttackStand();
    EXPECT_EQ(fairy->actionState, 0) << "quick attack " << tap;
    // No frames run here, so the passing of time between taps is imitated by shortening the window
    // by hand. It must stay open for the next tap to count towards the combo.
    fairy->comboWindow -= 0.1f;
  }
  fairy->doActionAttackStand();
  EXPECT_EQ(fairy->actionState, 1) << "the fourth within the windows is heavy";
  EXPECT_FLOAT_EQ(fairy->heavyLock, 0.4f);
  fairy->doActionStandLoop();
  EXPECT_EQ(fairy->actionState, 1) << "held while the heavy attack locks";
  fairy->heavyLock = 0.f;
  fairy->doActionStandLoop();
  EXPECT_EQ(fairy->actionState, 2);
}

TEST_F(BattleRolesTest, TheFairyHoversOnItsOrbitAndShootsWhenAutomatic) {
  RoleStaticInfo::m_infos[kRoleRow].atkRangeHero = 2000.f;
  CollideFairy* fairy = place(CollideFairy::create(record()), 100.f, 300.f);
  // With the fairy exactly on its anchor the direction between them has no length; normalising it
  // carelessly would turn the position into NaN, which the check after the first frame looks for.
  fairy->anchor = fairy->getPosition();  // on its anchor: the zero direction stays zero
  fairy->orbitRadius = 30.f;
  // The long timer keeps the fairy from choosing a new orbit in the first frame. Setting it to 0
  // afterwards forces the choice in the next one.
  fairy->wanderTimer = 100.f;
  step(1);
  EXPECT_FALSE(std::isnan(fairy->getPositionX()));
  fairy->wanderTimer = 0.f;
  step(1);
  EXPECT_GE(fairy->orbitRadius, 20.f);
  EXPECT_LE(fairy->orbitRadius, 30.f) << "no hero in any slot";
  EXPECT_GE(fairy->wanderTimer, 2.9f);
  // The enemy is well within the range of 2000, so nothing but the switch for automatic attack
  // holds the fire back during the 30 frames.
  enemy(900.f)->moveSpeed = 0.f;
  step(30);
  EXPECT_TRUE(m_bullets.empty()) << "automatic attack off";
  m_environment->fairyAutoAttack = true;
  ASSERT_TRUE(stepUntil([&] { return !m_bullets.empty(); }));
  EXPECT_EQ(m_bullets[0]->getOwnerRole(), fairy);
}

TEST_F(BattleRolesTest, TheGodNeedsRoleRowOneThousandAndOne) {
  {
    kri_test::LogCapture log;
    EXPECT_EQ(ObjectCreator::createGod(), nullptr);
    EXPECT_EQ(log.count({"1001"}), 1);
  }
  // The god is built from a copy of the ordinary role row; the copy carries the old id, so that is
  // set to the god's row as well.
  RoleStaticInfo::m_infos[CollideGod::kGodRow] = RoleStaticInfo::m_infos[kRoleRow];
  RoleStaticInfo::m_infos[CollideGod::kGodRow].id = CollideGod::kGodRow;
  CollideGod* god = ObjectCreator::createGod();
  ASSERT_NE(god, nullptr);
  EXPECT_EQ(god->objectType, CollideObjectType_God);
  EXPECT_FALSE(god->isVisible());
  EXPECT_FALSE(god->pushToPoolOnEnter);
  EXPECT_EQ(god->hpBar, nullptr);
  place(god, 10.f, 10.f);
  step(5);
  EXPECT_EQ(god->getPosition(), brio::Vec2(10.f, 10.f));
  // The role table is static. Left in place, the row would let createGod succeed where its absence
  // is expected.
  RoleStaticInfo::m_infos.erase(CollideGod::kGodRow);
}

}  // namespace

// A role's skill manager: one entry per group with refresh, stacking and replacement order, silence, immunity,
// the time walk with statuses that leave in the middle of it (run under ASan in CI), and which events reach whom.
#include "main/battle/SkillManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "main/battle/SkillEvent.h"

namespace {

using battle_test::skillRow;

// A skill that writes its enter, exit and time steps into a shared journal.
class JournalSkill : public SkillBase {
 public:
  static std::shared_ptr<JournalSkill> make(int rowId, bool status, std::vector<std::string>* journal) {
    auto skill = std::make_shared<JournalSkill>();
    // The journal is set before anything can trigger the skill, because the overrides below write
    // through it without a null check. It must outlive the skill.
    skill->m_journal = journal;
    skill->initWithDynamicInfo(SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(rowId), status));
    return skill;
  }
  void triggerSkillEnter(const std::shared_ptr<SkillEvent>& event) override {
    // Reversed events still go on to the base but leave no line, so an "enter" in the journal
    // stands for a real entry.
    if (!event->reversed) m_journal->push_back("enter " + std::to_string(getRow()->id));
    SkillBase::triggerSkillEnter(event);
  }
  void triggerSkillExit(const std::shared_ptr<SkillEvent>& event) override {
    m_journal->push_back("exit " + std::to_string(getRow()->id));
    SkillBase::triggerSkillExit(event);
  }
  void triggerTime(const std::shared_ptr<SkillEvent>& event) override {
    // Written before the base step, since that step may end the status and write its exit: a
    // status running out gives "time 62" and then "exit 62".
    m_journal->push_back("time " + std::to_string(getRow()->id));
    SkillBase::triggerTime(event);
    ++steps;  // after the step, which may have removed this status: the walk must still hold it
  }
  void triggerAttack(const std::shared_ptr<SkillEvent>& event) override {
    // Does not call the base, so an attack is noted in the journal without any of the skill's own
    // effect.
    m_journal->push_back("attack " + std::to_string(getRow()->id));
  }

  int steps = 0;

 private:
  std::vector<std::string>* m_journal = nullptr;
};

// Gives each test one hero and drives that hero's manager directly. All skills made through add
// write into the one journal, so the order of its lines is the order of calls across skills, and
// most tests compare it whole.
class SkillManagerTest : public battle_test::SkillTest {
 protected:
  void SetUp() override {
    // The base has to run first: role needs the scene and the role row that it prepares.
    SkillTest::SetUp();
    m_hero = role(CollideForce_Player);
    // A plain pointer to an object the hero shares, valid as long as the hero keeps its manager.
    m_manager = m_hero->getSkillManager().get();
  }
  std::shared_ptr<JournalSkill> add(int rowId, bool status) {
    auto skill = JournalSkill::make(rowId, status, &m_journal);
    m_manager->addSkillStatus(skill);
    return skill;
  }
  // A timed status row of the group lasting seconds.
  SkillStaticInfo& statusRow(int id, int group, float seconds) {
    SkillStaticInfo& row = skillRow(id, group, SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time,
                                    SkillEffectFlag_ChangeValue);
    row.skillTimeKind = 1;
    row.skillTimeValue = seconds;
    // Every running status from such a row adds 0.5 to the attack attribute, so ownAttack tells
    // how many are in force: 0.5 for one, 1 for two, 0 when all have taken their share back.
    row.gainRoleAttribute = {{SkillRoleAttributeStore::Attack, 0.5f}};
    return row;
  }
  // Time moves for this manager alone, without a frame of the director, so the steps of a test are
  // exact.
  void step(float dt) { m_manager->triggerTime(SkillEvent::createTimeEvent(dt)); }
  float ownAttack() { return m_manager->getAttributeStore().attributes[SkillRoleAttributeStore::Attack]; }

  CollideRole* m_hero = nullptr;
  SkillManager* m_manager = nullptr;
  std::vector<std::string> m_journal;
};

TEST_F(SkillManagerTest, OneEntryPerGroupWithRefreshStackingAndReplacement) {
  statusRow(11, 1, 2.f);
  statusRow(12, 1, 3.f);
  SkillStaticInfo& stacking = statusRow(21, 2, 2.f);
  stacking.effectMask |= SkillEffectFlag_Stacking;
  skillRow(31, 3, SkillTriggerType_Enter | SkillTriggerType_Exit, 0);
  skillRow(32, 3, SkillTriggerType_Enter | SkillTriggerType_Exit, 0);

  auto first = add(11, true);
  step(1.5f);
  // 1.5 of the 2 seconds are gone, leaving 0.5. Adding the same row again sets the lifetime back
  // to 2, not to 2.5, and the manager keeps the first instance rather than the new one.
  add(11, true);
  EXPECT_EQ(m_manager->findStatus(1), first.get());
  EXPECT_FLOAT_EQ(first->lifetime, 2.f) << "the same row restarts its own duration";
  EXPECT_FLOAT_EQ(ownAttack(), 0.5f) << "and runs no second enter";

  add(12, true);
  // The test's own pointer still holds the replaced instance, so its address cannot have been
  // reused and the comparison means what it says.
  EXPECT_NE(m_manager->findStatus(1), first.get());
  EXPECT_FLOAT_EQ(ownAttack(), 0.5f) << "the old row's share went out, the new one's came in";

  auto stacked = add(21, true);
  step(0.5f);
  add(21, true);
  // 2 - 0.5 = 1.5 seconds were left, and the second add puts 2 on top.
  EXPECT_FLOAT_EQ(stacked->lifetime, 3.5f) << "a stacking status adds the new duration";

  add(31, false);
  add(32, false);
  // Row 12 is already there as a status of group 1, and now it comes in as a skill too. With 32,
  // which replaced 31 in group 3, that makes two skills.
  auto skill = add(12, false);
  EXPECT_EQ(m_manager->getSkills().size(), 2u) << "a skill and a status of one group live side by side";
  const std::vector<std::string> expected = {"enter 11", "time 11",  "enter 12", "enter 21", "time 12",
                                             "time 21",  "enter 31", "exit 31",  "enter 32", "enter 12"};
  std::vector<std::string> withoutReplacedExit;
  // The line "exit 11" is left out of the full comparison and its place is checked on its own
  // below. Were it missing altogether, find would give the end of the journal, which is not before
  // "enter 12", and the test would fail.
  for (const auto& line : m_journal) {
    if (line != "exit 11") withoutReplacedExit.push_back(line);
  }
  EXPECT_EQ(withoutReplacedExit, expected);
  const auto exit11 = std::find(m_journal.begin(), m_journal.end(), "exit 11");
  const auto enter12 = std::find(m_journal.begin(), m_journal.end(), "enter 12");
  EXPECT_LT(exit11, enter12) << "the replaced status leaves before the new one enters";
  (void)skill;
}

TEST_F(SkillManagerTest, SilenceHoldsSkillsBackButNotStatuses) {
  skillRow(41, 4, SkillTriggerType_Enter | SkillTriggerType_Exit, 0);
  skillRow(42, 5, SkillTriggerType_Enter | SkillTriggerType_Exit, 0);
  statusRow(43, 6, 5.f);
  add(41, false);
  // Silencing makes the running skill leave, hence the "exit 41" in the journal. A skill added
  // during the silence is kept but neither enabled nor entered, while status 43 enters as usual.
  m_manager->disableAllSkills();
  auto late = add(42, false);
  EXPECT_FALSE(late->enabled);
  add(43, true);
  EXPECT_EQ(m_journal, (std::vector<std::string>{"enter 41", "exit 41", "enter 43"}));
  m_manager->triggerAttack(SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr));
  EXPECT_EQ(m_journal.size(), 3u) << "silenced skills get no events";
  m_manager->enableAllSkills();
  // Lifting the silence enters both skills in the order they were added: 41 for the second time,
  // 42 for its first.
  EXPECT_EQ(m_journal, (std::vector<std::string>{"enter 41", "exit 41", "enter 43", "enter 41", "enter 42"}));
}

TEST_F(SkillManagerTest, ImmunityChancesDecideWhetherAStatusLands) {
  struct Case {
    bool entry;
    float chance;
    bool lands;
  };
  // The buffState of 3 is the key that addImmune is given below; the chance belongs to that state.
  statusRow(51, 7, 5.f).buffState = 3;
  for (const Case c : {Case{false, 0.f, true}, Case{true, 0.f, true}, Case{true, 1.f, false}}) {
    CollideRole* hero = role(CollideForce_Player);
    if (c.entry) hero->getSkillManager()->addImmune(3, c.chance);
    int landed = 0;
    // Chances of 0 and 1 leave nothing to luck, so all 20 tries must agree. The statuses are
    // removed after each try, so that findStatus cannot see one left from the try before.
    for (int i = 0; i < 20; ++i) {
      m_service->dealGiveStatus(hero, SkillStaticInfo::getStaticInfoByID(51), false, nullptr, false);
      landed += hero->getSkillManager()->findStatus(7) != nullptr ? 1 : 0;
      hero->getSkillManager()->removeAllStatus();
    }
    EXPECT_EQ(landed, c.lands ? 20 : 0) << c.entry << " " << c.chance;
  }
  CollideRole* refusing = role(CollideForce_Player);
  // This switch refuses the status although the role has no immunity entry for state 3.
  refusing->getSkillManager()->setImmunedAllStatus(true);
  m_service->dealGiveStatus(refusing, SkillStaticInfo::getStaticInfoByID(51), false, nullptr, false);
  EXPECT_TRUE(refusing->getSkillManager()->getStatuses().empty());
}

TEST_F(SkillManagerTest, StatusesThatExpireMidWalkLeaveTheRestOfTheWalkWhole) {
  statusRow(61, 10, 0.5f);
  statusRow(62, 20, 0.2f);
  statusRow(63, 30, 0.2f);
  statusRow(64, 40, 5.f);
  // Only the manager holds them: a status that frees itself mid-call would be a use after free.
  add(61, true);
  add(62, true);
  add(63, true);
  add(64, true);
  m_journal.clear();
  // After 0.3 seconds 61 has 0.2 left and 64 has 4.7, while 62 and 63 run out. Those two are
  // neighbours on purpose: a walk that lost its place on removing 62 would skip the step of 63.
  step(0.3f);
  EXPECT_EQ(m_journal, (std::vector<std::string>{"time 61", "time 62", "exit 62", "time 63", "exit 63", "time 64"}));
  EXPECT_EQ(m_manager->getStatuses().size(), 2u);
  // Four statuses gave 4 x 0.5 = 2, and two of them have gone.
  EXPECT_FLOAT_EQ(ownAttack(), 1.f) << "the two that left took their shares";
  // Now 61 runs out as well, and 64 is left to be taken off by removeAllSkillsStatus.
  step(0.3f);
  EXPECT_EQ(m_manager->getStatuses().size(), 1u);
  m_manager->removeAllSkillsStatus();
  EXPECT_FLOAT_EQ(ownAttack(), 0.f);
}

TEST_F(SkillManagerTest, OnlySkillsReceiveAttackHurtKillAndOtherAliveEvents) {
  skillRow(71, 1, SkillTriggerType_Attack, 0);
  SkillStaticInfo& status = statusRow(72, 2, 5.f);
  // The status has the attack bit in its mask too, so it is its being a status, not its mask, that
  // keeps "attack 72" out of the journal.
  status.triggerMask |= SkillTriggerType_Attack;
  add(71, false);
  add(72, true);
  m_journal.clear();
  m_manager->triggerAttack(SkillEvent::createEvent(SkillTriggerType_Attack, nullptr, nullptr));
  EXPECT_EQ(m_journal, (std::vector<std::string>{"attack 71"}));
  m_manager->triggerManual(99);  // no such group: nothing
  // Group 1 does hold skill 71, but the instance passed in is a status, and a removal looks among
  // its own kind.
  EXPECT_EQ(m_manager->removeSkillStatus(JournalSkill::make(71, true, &m_journal)), nullptr)
      << "no status of that group";
}

TEST_F(SkillManagerTest, OtherAliveStepsAreEachSkillsOwn) {
  for (const int id : {81, 82}) {
    // The id doubles as the group, so the second skill joins the first instead of replacing it.
    SkillStaticInfo& row = skillRow(id, id,
                                    SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_OtherAlive,
                                    SkillEffectFlag_ChangeValue);
    row.targetScope = 0;
    row.gainRoleAttribute = {{SkillRoleAttributeStore::HitRate, 0.1f}};
  }
  // role appends to m_heroes as well, but the assignment takes place after the braces have been
  // evaluated, so the list ends up with just these four.
  m_heroes = {m_hero, role(CollideForce_Player), role(CollideForce_Player), role(CollideForce_Player)};
  // The count has to be refreshed before the skill is added, so that its entry already finds the
  // three companions: 3 x 0.1 = 0.3.
  m_service->refreshNowHeroAliveCount();
  add(81, false);
  EXPECT_NEAR(m_manager->getAttributeStore().attributes[SkillRoleAttributeStore::HitRate], 0.3f, 1e-5f)
      << "three companions: three steps";
  add(82, false);
  EXPECT_NEAR(m_manager->getAttributeStore().attributes[SkillRoleAttributeStore::HitRate], 0.6f, 1e-5f);
  m_heroes.pop_back();
  m_service->refreshNowHeroAliveCount();
  // No time passes; the update is there to let the skills take up the new count. Two companions
  // make 0.2 for each skill, 0.4 together. If the skills shared one tally of steps, a single step
  // would go and 0.5 would remain.
  m_manager->update(0.f);
  EXPECT_NEAR(m_manager->getAttributeStore().attributes[SkillRoleAttributeStore::HitRate], 0.4f, 1e-5f)
      << "one companion fewer takes one step off each skill";
  m_manager->removeAllSkills();
  // Each skill takes back the two steps it still has, not the three it entered with.
  EXPECT_NEAR(m_manager->getAttributeStore().attributes[SkillRoleAttributeStore::HitRate], 0.f, 1e-5f);
  m_service->updateOnAlive(0.f);
  m_service->updateOnAlive(0.f);
  EXPECT_EQ(m_service->heroAliveChanged, 0) << "the mark runs out after two advancing frames";
}

}  // namespace

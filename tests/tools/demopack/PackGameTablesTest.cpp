// The pack's fourteen game tables, loaded as the game loads them: in their fixed order, without a logged problem,
// with every row the game names by id, and with every reference between the tables pointing at a row.
#include <set>
#include <string>

#include "PackFixture.h"
#include "framework/platform/PurchaseTable.h"
#include "main/data/data.h"

namespace {

// The load runs before each test and its log lines are kept rather than checked here. Only the
// load test judges them, so a logged warning does not by itself fail the tests on rows and
// references.
class PackGameTablesTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    m_logged = loadGameTables();
  }

  std::vector<std::string> m_logged;
};

template <typename Row>
std::set<int> idsOf() {
  std::set<int> ids;
  for (const auto& entry : Row::m_infos) ids.insert(entry.first);
  return ids;
}

// These three helpers turn a lookup by id into a yes or no: a null pointer means the table has no
// such row.
bool isRole(int id) { return RoleStaticInfo::getStaticInfoByID(id) != nullptr; }
bool isItem(int id) { return ItemStaticInfo::getStaticInfoByID(id) != nullptr; }
bool isSkill(int id) { return SkillStaticInfo::getStaticInfoByID(id) != nullptr; }

TEST_F(PackGameTablesTest, LoadWithoutALoggedProblem) {
  EXPECT_TRUE(m_logged.empty()) << ::testing::PrintToString(m_logged);
  // A braced list evaluates its calls from left to right, so the tables reload in the order
  // written, on top of the load done in set-up. All the calls finish before the loop body runs, so
  // one false result does not keep the later tables from loading.
  for (bool parsed : {GameSettingStaticInfo::reloadStaticInfos(), EffectStaticInfo::reloadStaticInfos(),
                      SkillStaticInfo::reloadStaticInfos(), BulletStaticInfo::reloadStaticInfos(),
                      RoleStaticInfo::reloadStaticInfos(), StageStaticInfo::reloadStaticInfos(),
                      TreasureStaticInfo::reloadStaticInfos(), RechargeStaticInfo::reloadStaticInfos(),
                      ItemStaticInfo::reloadStaticInfos(), CaptureStaticInfo::reloadStaticInfos(),
                      MixFormulaStaticInfo::reloadStaticInfos(), MixResultStaticInfo::reloadStaticInfos(),
                      GiftBoxStaticInfo::reloadStaticInfos(), OpenFuntionStaticInfo::reloadStaticInfos()}) {
    EXPECT_TRUE(parsed);
  }
  // A table can parse well and still hold no rows, so the sizes are checked apart from the results
  // above. The game settings are left out because they are reached through a single pointer, not a
  // map of rows.
  for (std::size_t size :
       {EffectStaticInfo::m_infos.size(), SkillStaticInfo::m_infos.size(), BulletStaticInfo::m_infos.size(),
        RoleStaticInfo::m_infos.size(), StageStaticInfo::m_infos.size(), TreasureStaticInfo::m_infos.size(),
        RechargeStaticInfo::m_infos.size(), ItemStaticInfo::m_infos.size(), CaptureStaticInfo::m_infos.size(),
        MixFormulaStaticInfo::m_infos.size(), MixResultStaticInfo::m_infos.size(), GiftBoxStaticInfo::m_infos.size(),
        OpenFuntionStaticInfo::m_infos.size()}) {
    EXPECT_GT(size, 0u);
  }
}

TEST_F(PackGameTablesTest, EveryRowTheGameNamesIsThere) {
  for (int id :
       {1001, 1002, 1003, 1004, 2001, 2007, 2013, 6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6015, 6023}) {
    EXPECT_TRUE(isRole(id)) << "role " << id;
  }
  EXPECT_EQ(RoleStaticInfo::getStaticInfoByID(6023)->monsterType, 1) << "the boss";
  for (int id : {8082, 8100, 8101, 8110, 8111}) EXPECT_TRUE(isSkill(id)) << "skill " << id;
  EXPECT_EQ(SkillStaticInfo::getStaticInfoByID(8082)->groupId, 808) << "the double-gold status";
  // This lookup goes by group, not by row id, so 999 is a group number here.
  EXPECT_NE(SkillStaticInfo::getSkillsByGroupId(999), nullptr) << "the escape skill";
  // The mask is tested for one bit, so the skill may carry other effect flags as well.
  EXPECT_TRUE(SkillStaticInfo::getStaticInfoByID(1071)->effectMask & SkillEffectFlag_IceWall);
  for (int id : {1003, 1004}) EXPECT_TRUE(isItem(id)) << "item " << id;
  for (int id : {1002, 1006, 1011}) EXPECT_NE(EffectStaticInfo::getStaticInfoByID(id), nullptr) << "effect " << id;
  for (int id : {10, 2014}) EXPECT_NE(BulletStaticInfo::getStaticInfoByID(id), nullptr) << "bullet " << id;

  const GameSettingStaticInfo& settings = *GameSettingStaticInfo::m_gameSettings;
  // Vector equality fixes the order and the count, so a third starting element or a swapped pair
  // fails.
  EXPECT_EQ(settings.initElements, (std::vector<int>{1001, 1002}));
  EXPECT_EQ(settings.rolePosition.size(), 4u) << "one point per team slot";
  EXPECT_FALSE(settings.escapeLv.empty());

  // The set folds stages that share a team into one entry, so its size is the number of different
  // teams.
  std::set<int> teams;
  for (const auto& [id, stage] : StageStaticInfo::m_infos) teams.insert(stage.team);
  EXPECT_GE(teams.size(), 3u) << "three themes";
  // A stage number one past the last comes back to the start of the table's second half. With 10
  // stages, stage 11 must give id 10 / 2 + 1 = 6; with 9, integer division makes stage 10 give id
  // 5.
  EXPECT_EQ(StageStaticInfo::getStageInfoByStage(StageStaticInfo::m_infos.size() + 1)->id,
            int(StageStaticInfo::m_infos.size() / 2 + 1));
}

TEST_F(PackGameTablesTest, EveryReferencePointsAtARow) {
  for (const auto& [id, role] : RoleStaticInfo::m_infos) {
    EXPECT_NE(BulletStaticInfo::getStaticInfoByID(role.bulletID), nullptr) << "bullet of role " << id;
    for (const auto& lib : role.skillLibs.libs) {
      for (const RoleSkillLib& entry : lib) {
        // Group 0 stands for an entry without a skill, so there is nothing to look up.
        if (entry.groupId == 0) continue;
        // Both ends of the range count: an entry from level 1 to 3 needs three rows in its group,
        // and a gap in the middle fails.
        for (int level = entry.lowestLevel; level <= entry.highestLevel; ++level) {
          EXPECT_NE(SkillStaticInfo::getSkillByGroupIdAndLevel(entry.groupId, level), nullptr)
              << "role " << id << " skill group " << entry.groupId << " level " << level;
        }
      }
    }
  }
  for (const auto& [id, bullet] : BulletStaticInfo::m_infos) {
    // Zero gets no exemption here, so each bullet must name a real effect row for all three.
    for (int effect : {bullet.naturalDieAnim, bullet.damageDieAnim, bullet.hitEffect}) {
      EXPECT_NE(EffectStaticInfo::getStaticInfoByID(effect), nullptr) << "effect of bullet " << id;
    }
  }
  for (const auto& [id, stage] : StageStaticInfo::m_infos) {
    for (int role : stage.defenseMonsters) EXPECT_TRUE(isRole(role)) << "stage " << id << " role " << role;
    for (int role : stage.attackMonsterList) EXPECT_TRUE(isRole(role)) << "stage " << id << " role " << role;
    EXPECT_TRUE(isRole(stage.bossId)) << "boss of stage " << id;
  }
  for (const auto& [id, box] : TreasureStaticInfo::m_infos) {
    for (const auto& lib : box.itemLibs.libs) {
      for (const TreasureLibrary& entry : lib) EXPECT_TRUE(isItem(entry.id)) << "box " << id << " item " << entry.id;
    }
    for (const TreasureLibrary& entry : box.roleLibrary) EXPECT_TRUE(isRole(entry.id)) << "box " << id;
    // The map's key is the purchase number, used here only in the messages; the role is required
    // along with the items.
    for (const auto& [count, special] : box.specialTreasures) {
      for (int item : special.items) EXPECT_TRUE(isItem(item)) << "box " << id << " purchase " << count;
      EXPECT_TRUE(isRole(special.roleId)) << "box " << id << " purchase " << count;
    }
  }
  for (const auto& [id, item] : ItemStaticInfo::m_infos) EXPECT_TRUE(isSkill(item.itemSkillId)) << "item " << id;
  for (const auto& [id, capture] : CaptureStaticInfo::m_infos) EXPECT_TRUE(isRole(capture.getRoleId())) << id;
  // The key is the pair of roles mixed and the value is the id of a result row. The loop after
  // this one follows those result rows on to the roles they give.
  for (const auto& [pair, result] : MixFormulaStaticInfo::m_infos) {
    EXPECT_TRUE(isRole(pair.x) && isRole(pair.y)) << pair.x << "," << pair.y;
    EXPECT_NE(MixResultStaticInfo::getStaticInfoByID(result), nullptr) << pair.x << "," << pair.y;
  }
  for (const auto& [id, result] : MixResultStaticInfo::m_infos) {
    for (const MixResultRole& role : result.mixresultGroup) EXPECT_TRUE(isRole(role.roleId)) << "result " << id;
  }
  for (const auto& [id, box] : GiftBoxStaticInfo::m_infos) {
    EXPECT_EQ(box.skillID.size(), 2u) << "gift box " << id;
    for (int skill : box.skillID) EXPECT_TRUE(isSkill(skill)) << "gift box " << id;
  }
  for (const auto& [id, skill] : SkillStaticInfo::m_infos) {
    // An invokeId of 0 means the skill summons nobody; any other value must be a role.
    EXPECT_TRUE(skill.invokeId == 0 || isRole(skill.invokeId)) << "summon of skill " << id;
  }
  const GameSettingStaticInfo& settings = *GameSettingStaticInfo::m_gameSettings;
  for (int role : settings.initElements) EXPECT_TRUE(isRole(role));
  for (int role : settings.initRoles) EXPECT_TRUE(isRole(role));
  for (const auto& [item, count] : settings.initItems) EXPECT_TRUE(isItem(item));
}

TEST_F(PackGameTablesTest, EveryStoreGoodHasItsDiamondOffer) {
  // A paid good's key, read as an int, names the recharge row of its first-purchase bonus.
  PurchaseTable::Goods goods;
  PurchaseTable::load(goods);
  // An empty list would let the loop below pass without checking anything, so the test stops here.
  ASSERT_FALSE(goods.empty());
  for (const auto& [key, good] : goods) {
    // std::stoi throws on a key that does not begin with a number, which fails the test.
    const RechargeStaticInfo* offer = RechargeStaticInfo::getStaticInfoByID(std::stoi(key));
    // The lines below read through the pointer, so a missing row ends the test at once.
    ASSERT_NE(offer, nullptr) << "good " << key;
    EXPECT_EQ(offer->rechargeType, 2) << "good " << key;
    EXPECT_EQ(offer->rewardDiam, good.number) << "good " << key;
    // The offer's price times 100 is compared with the good's fee. The margin of 0.5 absorbs float
    // rounding, so 0.99 matches 99, yet a fee of 98 or 100 would fail.
    EXPECT_NEAR(offer->rechargePrice * 100.f, float(good.feeForCount), 0.5f) << "good " << key;
  }
}

}  // namespace

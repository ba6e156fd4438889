// The owned roles and fairies: adding (uuids, the first free team slot, the capacity), the team's moves, removal,
// every sort method, the fairies, and all of it saved and loaded again, an unreadable record reported and left out.
#include "main/data/RolePackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerDataFixture.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"

namespace {

// The tests share three role rows, two fairy rows and a store that restart() carries over, so
// whatever is read after restart() has come from the saved files. Records held in locals from
// before a restart are the old objects, and the tests ask package() for the new ones.
class RolePackageTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    PlayerDataFixture::SetUp();
    // The arguments are the role id, the highest level, the phyle and the rarity. The three rows
    // differ in both phyle and rarity, so that the sort test can tell those two orders apart.
    addRoleRow(11, 50, 3, 2);
    addRoleRow(12, 50, 1, 4);
    addRoleRow(13, 50, 2, 1);
    addRoleRow(1001);
    addRoleRow(1002);
    restart();  // the fairy catalogue is made with the rows
  }

  // Adds a role of the row and returns its record.
  static RoleStoringInfo::Shared add(int roleId) {
    // The package keeps this same object and does not copy it, so a test can change the returned
    // record and see the change in the package.
    const auto role = makeRole(roleId);
    // EXPECT is used because ASSERT needs a function returning void; a refused role is therefore
    // still returned, and the test goes on with the failure noted.
    EXPECT_TRUE(package().addRole(role));
    return role;
  }

  // Keeps the order of the list, so that a comparison checks the sequence and not just which roles
  // are present.
  static std::vector<int> uuidsOf(const RolePackage::RoleList& roles) {
    std::vector<int> uuids;
    for (const auto& role : roles) uuids.push_back(role->uuid);
    return uuids;
  }
};

// The catalogue and the owned fairies are two views: the first has a level 1 record for each fairy
// row at once, the second stays empty until addFairy is called.
TEST_F(RolePackageTest, AFreshInstallHoldsTheFairyCatalogueOnly) {
  EXPECT_EQ(package().getMaxRolesCount(), 10);
  EXPECT_TRUE(package().getRoles().empty());
  EXPECT_TRUE(package().getFairies().empty());
  EXPECT_EQ(package().getFightingFairy(), nullptr);
  // Fatal on a wrong size, because the at() calls below throw for a missing id.
  ASSERT_EQ(package().getAllFairies().size(), 2u);
  EXPECT_EQ(package().getAllFairies().at(1001)->nowLv.get(), 1);
  EXPECT_EQ(package().getAllFairies().at(1002)->getStaticID(), 1002);
}

TEST_F(RolePackageTest, TheFirstRoleGetsUuidOneAndTheFirstSlot) {
  // Made before the add, so that it sees the whole sequence of events.
  const UcRecorder uc;
  const auto role = add(11);
  EXPECT_EQ(role->uuid, 1);
  EXPECT_EQ(role->fightingPos, 1);
  EXPECT_EQ(package().getFightingRoleByFightingPos(1), role);
  // A record is an event number, an argument and the role or fairy concerned. One add gives three,
  // in this order: 5 for the bag, 7 for the team slot, and 8, here for a role id not owned before.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{5, 1, role}, {7, 1, role}, {8, 1, role}}));
  EXPECT_TRUE(package().isEverOwned(11));
  EXPECT_EQ(package().isRoleOwned(11), role);
  EXPECT_EQ(package().isRoleFighting(11), role);
  EXPECT_EQ(package().isRoleOwned(12), nullptr);
}

TEST_F(RolePackageTest, ABenchedRolePutIntoATakenSlotSendsTheOtherToTheBench) {
  // Four adds fill slots 1 to 4, so the fifth role finds no free slot and gets position 0, which
  // stands for the bench.
  for (int i = 0; i < 4; ++i) add(11);
  const auto benched = add(12);
  EXPECT_EQ(benched->fightingPos, 0);
  const auto second = package().getFightingRoleByFightingPos(2);
  const UcRecorder uc;
  // The return value is the role sent to the bench. It is null when nobody had to leave the team,
  // which covers refused moves as well.
  EXPECT_EQ(package().setRoleFighting(benched, 2), second);
  EXPECT_EQ(second->fightingPos, 0);
  EXPECT_EQ(benched->fightingPos, 2);
  // Event 7 has the argument 2 for leaving the team and 1 for entering it. The leaving role is
  // reported first, so a listener never sees two roles in slot 2.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{7, 2, second}, {7, 1, benched}}));
  EXPECT_EQ(package().setRoleFighting(benched, 2), nullptr) << "already there";
  // Slots run from 1 to 4, so 5 is refused.
  EXPECT_EQ(package().setRoleFighting(second, 5), nullptr);
  // Position 0 asks for the first free slot and does not bench the role; with the team full there
  // is none.
  EXPECT_EQ(package().setRoleFighting(second, 0), nullptr) << "no free slot";
  // Still the two records of the one real move: the three calls without effect reported nothing.
  EXPECT_EQ(uc.records.size(), 2u);
}

// Both roles stay in the team, so the call returns null although a slot was taken. Role 13 goes
// from slot 3 to 1 and role 11 from 1 to 3.
TEST_F(RolePackageTest, ATeamRoleMovedToATakenSlotSwapsWithIt) {
  const auto first = add(11);
  add(12);
  const auto third = add(13);
  const UcRecorder uc;
  EXPECT_EQ(package().setRoleFighting(third, 1), nullptr);
  EXPECT_EQ(third->fightingPos, 1);
  EXPECT_EQ(first->fightingPos, 3);
  // The argument 0 marks a move inside the team. The role that was asked to move comes first, then
  // the one it swapped with.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{7, 0, third}, {7, 0, first}}));
  // After the restart both halves of the swap must be found, so each new position has to be saved.
  restart();
  EXPECT_EQ(package().getFightingRoleByFightingPos(1)->getStaticID(), 13);
  EXPECT_EQ(package().getFightingRoleByFightingPos(3)->getStaticID(), 11);
}

TEST_F(RolePackageTest, AFullBagRefusesAndChangesNothing) {
  // The ids cycle through 11, 12, 13; ten roles reach the starting capacity of 10 exactly.
  for (int i = 0; i < 10; ++i) add(11 + i % 3);
  const UcRecorder uc;
  const auto refused = makeRole(12);
  EXPECT_FALSE(package().addRole(refused));
  // A uuid is given only once the role is accepted, so a refusal neither marks the record nor uses
  // up a number.
  EXPECT_EQ(refused->uuid, 0);
  EXPECT_EQ(package().getRolesCount(), 10);
  package().setMaxRolesCount(8);
  // Ten roles are held against a capacity of 8. Lowering the capacity drops nobody, so the check
  // has to cover a count above the limit and not just one equal to it.
  EXPECT_FALSE(package().addRole(makeRole(12))) << "a bag above its capacity refuses too";
  EXPECT_FALSE(package().addRole(package().getRoles().at(3))) << "a role already held";
  // One record for the whole sequence of three refused adds and one capacity change, and it names
  // no role.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{11, 0, nullptr}}));
  restart();
  EXPECT_EQ(package().getRolesCount(), 10);
}

TEST_F(RolePackageTest, ARemovedRoleLeavesTheTeamTheBagAndTheStore) {
  const auto role = add(11);
  const auto other = add(12);
  const UcRecorder uc;
  package().removeRole(role);
  // The role leaves its team slot before it leaves the bag, so a listener to the team event can
  // still treat it as an owned role.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{7, 2, role}, {5, 2, role}}));
  EXPECT_EQ(role->fightingPos, 0);
  // A role's key is "_R_" and its uuid. After the removal the key reads like one that was never
  // written, so the next start has nothing to load under it.
  EXPECT_EQ(coder()->checkKey("_R_1"), UserFileKeyStatus_NeverSaved);
  package().removeRole(role);
  EXPECT_EQ(uc.records.size(), 2u) << "a role not held changes nothing";
  restart();
  EXPECT_EQ(package().getRolesCount(), 1);
  // The team does not close up: uuid 2 stays in slot 2 although slot 1 became free.
  EXPECT_EQ(package().getFightingRoleByFightingPos(2)->uuid, other->uuid);
  // Uuids 1 and 2 were given out, and the last number is saved apart from the roles, so removing
  // uuid 1 does not free it, even across a restart.
  EXPECT_EQ(add(11)->uuid, 3) << "uuids are never given twice";
  // The new role took the free slot 1 and uuid 2 holds slot 2, which leaves 3 as the first empty
  // one.
  EXPECT_EQ(package().getEmptyFightingPos(), 3);
}

TEST_F(RolePackageTest, EachSortMethodAndItsExactReverse) {
  // uuid: role id, level, growth (phyles 3, 1, 2; rarities 2, 4, 1 by role id 11, 12, 13)
  const int rows[][3] = {{11, 5, 2}, {12, 3, 2}, {13, 5, 1}, {11, 1, 3}, {12, 9, 1}};
  // Added in this order the rows get the uuids 1 to 5, and the first four also get a team slot;
  // slots 3 and 4 are emptied below to have several benched roles.
  for (const auto& r : rows) {
    const auto role = add(r[0]);
    role->setLevel(r[1]);
    role->growth.set(r[2]);
  }
  // The team keeps uuid 1 in slot 1 and uuid 2 in slot 2; uuids 3, 4 and 5 are benched.
  package().removeFightingRoleByFightingPos(3);
  package().removeFightingRoleByFightingPos(4);
  // The expected lists show how ties fall. By level, uuids 1 and 3 both have 5 and stay in uuid
  // order; by growth, uuids 5 and 3 both have 1, yet 5 comes first. By team slot the benched 3, 4
  // and 5 lead, followed by slot 2 and then slot 1.
  const struct {
    RoleSortMaterial type;
    std::vector<int> uuids;
  } cases[] = {
      {RoleSortMaterial::TeamSlot, {3, 4, 5, 2, 1}}, {RoleSortMaterial::Phyle, {2, 5, 3, 1, 4}},
      {RoleSortMaterial::Level, {4, 2, 1, 3, 5}},    {RoleSortMaterial::Growth, {5, 3, 1, 2, 4}},
      {RoleSortMaterial::Rarity, {3, 1, 4, 2, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(uuidsOf(package().getAllRolesBySort({c.type, 0})), c.uuids);
    // The second member of the sort method turns the finished list round, ties included: level
    // gives 4, 2, 1, 3, 5 and then 5, 3, 1, 2, 4. A stable sort with a flipped comparison would
    // keep 1 before 3 and fail here.
    const std::vector<int> reversed(c.uuids.rbegin(), c.uuids.rend());
    EXPECT_EQ(uuidsOf(package().getAllRolesBySort({c.type, 1})), reversed);
  }
  EXPECT_EQ(uuidsOf(package().getAllRolesBySort({static_cast<RoleSortMaterial>(9), 0})),
            (std::vector<int>{1, 2, 3, 4, 5}))
      << "an unknown type leaves the list as it is";
}

TEST_F(RolePackageTest, TheSortChoiceIsSavedAsItsTwoBytes) {
  package().setRoleSortMethod({RoleSortMaterial::Growth, 1});
  // Reads the raw file, so a change to the stored form shows here even if saving and loading still
  // agree with each other.
  EXPECT_EQ(kri_test::readFile(fileOf(RolePackage::kKeySortMethod)).size(), 2u);
  restart();
  EXPECT_EQ(package().getRoleSortMethod(), (RoleSortMethod{RoleSortMaterial::Growth, 1}));
}

TEST_F(RolePackageTest, ASoldRoleIdIsNoLongerFirstOwned) {
  // The row is edited in the loaded table itself and has to outlive restart(), since the second
  // role is drawn from it.
  RoleStaticInfo& row = RoleStaticInfo::m_infos.at(11);
  // An entry is weight, group, lowest level and highest level. Group 7 has weight 0 and can never
  // be drawn, so skill 701 can only come from the first-owned rule and 801 only from a draw.
  row.skillLibs.libs[0] = {{0, 7, 1, 1}, {1, 8, 1, 1}};
  addSkillRow(701, 7, 1);
  addSkillRow(801, 8, 1);
  package().addOriginalRole(11);
  const auto first = package().isRoleOwned(11);
  EXPECT_FALSE(first->newRole);
  EXPECT_EQ(first->skills.front()->id, 701) << "first owned: the first entry, whatever its weight";
  package().removeRole(first);
  // The role is gone by now, so the fact that id 11 was once owned must come from its own saved
  // value.
  restart();
  package().addOriginalRole(11);
  EXPECT_EQ(package().isRoleOwned(11)->skills.front()->id, 801) << "drawn by weight";
}

TEST_F(RolePackageTest, FairiesAreOwnedOnceAndOneFights) {
  const UcRecorder uc;
  EXPECT_TRUE(package().addFairy(1001));
  EXPECT_FALSE(package().addFairy(1001));
  EXPECT_FALSE(package().addFairy(4242)) << "no row";
  EXPECT_TRUE(package().addFairy(1002));
  const auto a = package().isFairyOwned(1001);
  const auto b = package().isFairyOwned(1002);
  EXPECT_EQ(package().getAllFairies().at(1001), a) << "the catalogue shows the owned record";
  EXPECT_EQ(package().setFairyFighting(a), nullptr);
  EXPECT_EQ(package().setFairyFighting(a), nullptr) << "already fighting";
  EXPECT_EQ(package().setFairyFighting(b), a);
  EXPECT_EQ(a->fightingPos, 0);
  EXPECT_EQ(b->fightingPos, 1);
  EXPECT_EQ(package().isFairyFighting(1002), b);
  EXPECT_EQ(package().isFairyFighting(1001), nullptr);
  // Event 9 is a fairy gained; event 10 is a fairy starting (1) or stopping (2) to fight. When b
  // replaces a, the stop of a comes before the start of b. The refused adds and the repeated call
  // for a leave no record.
  EXPECT_EQ(uc.records, (std::vector<UcRecord>{{9, 1, a}, {9, 1, b}, {10, 1, a}, {10, 2, a}, {10, 1, b}}));
  b->setLevel(7);
  package().saveFairy(b);
  restart();
  // Fatal when null, since the following lines use the fairy directly.
  ASSERT_NE(package().getFightingFairy(), nullptr);
  EXPECT_EQ(package().getFightingFairy()->getStaticID(), 1002);
  EXPECT_EQ(package().getFightingFairy()->nowLv.get(), 7);
  EXPECT_EQ(package().getFightingFairy()->fightingPos, 1);
  EXPECT_EQ(package().isFairyOwned(1001)->fightingPos, 0);
}

TEST_F(RolePackageTest, EverythingIsLoadedAgainAtTheNextStart) {
  // Role a is changed after its add and needs saveRole; b is left alone, which shows that addRole
  // saves the record by itself.
  const auto a = add(11);
  const auto b = add(12);
  a->nickname = "Pip \"Quick\" O'Hare";
  a->newRole = false;
  a->setLevel(9);
  package().saveRole(a);
  restart();
  ASSERT_EQ(package().getRolesCount(), 2);
  const auto loaded = package().getRoles().at(a->uuid);
  EXPECT_NE(loaded, a) << "a new record";
  EXPECT_EQ(loaded->nickname, a->nickname);
  EXPECT_FALSE(loaded->newRole);
  EXPECT_TRUE(package().getRoles().at(b->uuid)->newRole);
  EXPECT_EQ(loaded->nowLv.get(), 9);
  EXPECT_EQ(loaded->fightingPos, 1);
  EXPECT_EQ(package().getFightingRoleByFightingPos(1), loaded);
  EXPECT_EQ(package().getEverOwned(), (std::set<int>{11, 12}));
}

TEST_F(RolePackageTest, ALastUuidSavedBelowAHeldOneNeverGivesItAgain) {
  add(11);
  add(12);
  // Uuid 2 can no longer be loaded, yet its file is still there, and a new role with that number
  // would overwrite it.
  kri_test::writeFile(fileOf("_R_2"), "damaged");
  // Taken by itself, a last uuid of 0 would make the next one 1, which is held.
  coder()->saveValue(RolePackage::kKeyLastUuid, 0);
  restart();
  const auto added = add(13);
  EXPECT_EQ(added->uuid, 3) << "uuid 1 is held and uuid 2 still has its record";
  restart();
  // Role 1 must still be the old role 11: a reused number would have replaced its record.
  EXPECT_EQ(package().getRoles().at(1)->getStaticID(), 11);
  EXPECT_EQ(package().getRoles().at(3)->getStaticID(), 13);
}

TEST_F(RolePackageTest, AnUnreadableRoleRecordIsReportedAndTheOthersLoad) {
  add(11);
  add(12);
  add(13);
  kri_test::writeFile(fileOf("_R_2"), "not a record");
  // A record with just an id, a uuid and a nickname is accepted, and numbers may be given as text.
  // The id also changes from 13 to 12, which is no obstacle, as the key depends on the uuid.
  coder()->saveValue("_R_3", std::string("{\"id\": \"12\", \"uuid\": \"3\", \"nickname\": \"ok\"}"));
  // Capturing begins before the restart, because the report is made while the package loads.
  const kri_test::LogCapture log;
  restart();
  EXPECT_EQ(log.count({"RolePackage", "_R_2", "cannot be read"}), 1);
  ASSERT_EQ(package().getRolesCount(), 2);
  EXPECT_EQ(package().getRoles().at(3)->nickname, "ok");
  EXPECT_EQ(package().getFightingRoleByFightingPos(2), nullptr) << "the team entry of the unreadable role is dropped";
  // Dropping the entry of slot 2 does not shift the later ones: uuid 3 keeps slot 3.
  EXPECT_EQ(package().getFightingRoleByFightingPos(3), package().getRoles().at(3));

  ASSERT_TRUE(package().addFairy(1001));
  kri_test::writeFile(fileOf("_F_1001"), "");
  // The content is well formed, but its id 1001 does not match the 1002 in the key, and that
  // counts as unreadable.
  coder()->saveValue("_F_1002", std::string("{\"id\": \"1001\"}"));
  // The id list decides which fairy records are looked up, so 1002, which was never added, has to
  // be named here for its record to be read.
  coder()->saveVector(RolePackage::kKeyFairyIds, std::vector<int>{1001, 1002});
  restart();
  EXPECT_EQ(log.count({"RolePackage", "_F_1001", "cannot be read"}), 1);
  EXPECT_EQ(log.count({"RolePackage", "_F_1002", "cannot be read"}), 1) << "a record of another fairy";
  EXPECT_TRUE(package().getFairies().empty());
}

}  // namespace

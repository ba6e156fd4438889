// The pack's battle resources: every stage's background (one two-part, three night tints), and the role and bullet
// templates' collision shapes, of every form.
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/file_utils.h"
#include "main/data/data.h"

namespace {

// Both tests walk the static m_infos maps, so the tables are loaded afresh from the pack before
// each one.
class PackBattleTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    // The base set-up has to come first, since it installs the resource root, the search paths and
    // the shape maker this load depends on.
    const std::vector<std::string> logged = loadGameTables();
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
  }
  static bool exists(const std::string& path) { return brio::FileUtils::getInstance().isFileExist(path); }
};

TEST_F(PackBattleTest, EveryStageHasItsBackground) {
  std::set<std::string> twoPart, nights;
  for (const auto& [id, stage] : StageStaticInfo::m_infos) {
    const std::string base = "background/" + stage.res;
    // The "_1" picture decides the form: if background/g_scene_4_1.png exists, g_scene_4 must have
    // its "_2" half too, otherwise background/g_scene_4.png must exist.
    const bool split = exists(base + "_1.png");
    EXPECT_TRUE(split ? exists(base + "_2.png") : exists(base + ".png")) << "stage " << id << ": " << stage.res;
    if (split) twoPart.insert(stage.res);
    if (stage.night) nights.insert(stage.res);
  }
  EXPECT_FALSE(twoPart.empty());
  EXPECT_EQ(nights, (std::set<std::string>{"g_scene_4", "g_scene_6", "g_scene_8"})) << "the three night tints";
}

TEST_F(PackBattleTest, RoleAndBulletTemplatesCarryShapesOfEveryForm) {
  std::set<std::size_t> polygonVertices;
  bool circle = false;
  // A failed ASSERT_NE returns from this lambda only, so a row without a shape is reported and the
  // loops below go on to the next row.
  const auto note = [&](const std::shared_ptr<CollideShape>& shape, const std::string& what) {
    ASSERT_NE(shape, nullptr) << what;
    EXPECT_TRUE(shape->hasGeometry()) << what;
    if (shape->getKind() == 1) {
      circle = true;
    } else {
      // Only distinct vertex counts are kept, so a single three-cornered shape would add 3 and
      // break the exact match with 1, 2 and 4.
      polygonVertices.insert(shape->getLocalVertices().size());
    }
  };
  for (const auto& [id, role] : RoleStaticInfo::m_infos) note(role.collideShape, "role " + std::to_string(id));
  for (const auto& [id, bullet] : BulletStaticInfo::m_infos) note(bullet.collideShape, "bullet " + std::to_string(id));
  EXPECT_TRUE(circle);
  EXPECT_EQ(polygonVertices, (std::set<std::size_t>{1, 2, 4})) << "points, segments and boxes";
}

}  // namespace

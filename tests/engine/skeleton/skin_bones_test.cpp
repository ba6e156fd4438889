// Skin-only bones and constraints: a bone marked "skin": true, and its slots, act only while a skin that lists it
// is set; so do the skin-only IK, transform and path constraints a skin lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_runtime.h"
#include "skeleton_draw_fixture.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// A red body at (64, 48) with an optional sword (green) left of it and an optional shield (blue) right of it. The
// knight skin carries the sword, which it aims up at the target; the guard skin carries the shield, which it raises
// onto the target at (64, 80).
const char* kArmouryJson = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 64, "y": 48},
    {"name": "sword", "parent": "body", "x": -30, "skin": true},
    {"name": "shield", "parent": "body", "x": 30, "skin": true},
    {"name": "target", "parent": "root", "x": 64, "y": 80}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "red"},
    {"name": "sword", "bone": "sword", "attachment": "green"},
    {"name": "shield", "bone": "shield", "attachment": "blue"}
  ],
  "ik": [{"name": "aim", "skin": true, "bones": ["sword"], "target": "target"}],
  "transform": [{"name": "raise", "skin": true, "bones": ["shield"], "target": "target", "rotateMix": 0,
                 "scaleMix": 0, "shearMix": 0}],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"red": {"width": 16, "height": 16}},
      "sword": {"green": {"width": 16, "height": 16}},
      "shield": {"blue": {"width": 16, "height": 16}}
    }},
    {"name": "knight", "bones": ["sword"], "ik": ["aim"]},
    {"name": "guard", "bones": ["shield"], "transform": ["raise"]}
  ],
  "animations": {"swing": {"bones": {"sword": {"translate": [{"time": 0, "y": 5}]}}}}
})";

std::shared_ptr<const SkeletonData> loadArmoury(std::shared_ptr<const Atlas> atlas = nullptr) {
  std::string error;
  auto data = SkeletonJson::read(kArmouryJson, std::move(atlas), 1.f, &error);
  EXPECT_NE(data, nullptr) << error;
  return data;
}

TEST(SkinBonesTest, SkinListsSwitchTheirBonesAndConstraintsOnAndOff) {
  auto data = loadArmoury();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->bones[2].skinRequired);
  EXPECT_EQ(data->findSkin("guard")->required().transformConstraints, std::vector<int>{0});
  struct Case {
    const char* skin;  // null: none set
    bool sword, shield;
  };
  const Case cases[] = {
      {nullptr, false, false}, {"knight", true, false}, {"guard", false, true}, {"knight", true, false}};
  Skeleton skeleton(data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin ? c.skin : "no skin");
    if (c.skin) {
      ASSERT_TRUE(skeleton.setSkin(c.skin));
    }
    skeleton.setToSetupPose();
    data->findAnimation("swing")->apply(skeleton, 0.f, false, 1.f, true);
    skeleton.updateWorldTransform();
    const Bone& sword = *skeleton.findBone("sword");
    const Bone& shield = *skeleton.findBone("shield");
    EXPECT_TRUE(skeleton.findBone("body")->isActive()) << "a bone without the mark is always active";
    EXPECT_EQ(sword.isActive(), c.sword);
    EXPECT_EQ(shield.isActive(), c.shield);
    EXPECT_EQ(skeleton.ikConstraints()[0].active, c.sword);
    EXPECT_EQ(skeleton.transformConstraints()[0].active, c.shield);
    EXPECT_FLOAT_EQ(sword.y, c.sword ? 5.f : 0.f) << "animations leave inactive bones alone";
    // The aimed sword points from (34, 53) at the target; the raised shield sits on it.
    EXPECT_NEAR(sword.worldRotationX(), c.sword ? std::atan2(27.f, 30.f) * 180.f / 3.14159265f : 0.f, 1e-3f);
    EXPECT_NEAR(shield.worldY(), c.shield ? 80.f : 48.f, 1e-3f);
    // Bounds take the active slots only: the body spans x 56 to 72, the sword reaches left of it, the raised
    // shield up to y 88.
    const Rect bounds = skeleton.getBounds();
    EXPECT_EQ(bounds.getMinX() < 40.f, c.sword) << bounds.getMinX();
    EXPECT_EQ(bounds.getMaxY() > 87.f, c.shield) << bounds.getMaxY();
  }
}

TEST(SkinBonesTest, SkinListsNamingUnknownBonesOrConstraintsAreRefused) {
  const std::string json = kArmouryJson;
  struct Case {
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
      {R"("bones": ["axe"])", "unknown bone"},
      {R"("ik": ["reach"])", "unknown IK constraint"},
      {R"("transform": [7])", "unknown transform constraint"},
      {R"("path": ["rail"])", "unknown path constraint"},
      {R"("bones": "sword")", "no list of bones"},
  };
  const std::string knightLists = R"("bones": ["sword"], "ik": ["aim"])";
  for (const Case& c : cases) {
    std::string broken = json;
    broken.replace(broken.find(knightLists), knightLists.size(), c.list);
    std::string error;
    EXPECT_EQ(SkeletonJson::read(broken, nullptr, 1.f, &error), nullptr) << c.list;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("skin \"knight\""), std::string::npos) << error;
  }
}

class SkinBonesDrawTest : public test::SkeletonDrawTest {};

TEST_F(SkinBonesDrawTest, OnlyTheSetSkinsOptionalPartsShow) {
  const Image page = test::makeImage(12, 4, [](int x, int) { return x < 4 ? kRed : x < 8 ? kGreen : kBlue; });
  const std::string atlas = test::nearestAtlas("armoury.png", 12, 4, "red 0 0 4 4\ngreen 4 0 4 4\nblue 8 0 4 4");
  SkeletonNode* node = show("armoury", kArmouryJson, atlas, "armoury.png", pngBytes(page), Vec2(0, 0));
  ASSERT_NE(node, nullptr);
  struct Case {
    const char* skin;
    RGBA swordPlace, shieldPlace, raisedPlace;
  };
  const Case cases[] = {
      {nullptr, kBlack, kBlack, kBlack},
      {"knight", kGreen, kBlack, kBlack},
      {"guard", kBlack, kBlack, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin ? c.skin : "no skin");
    if (c.skin) {
      ASSERT_TRUE(node->setSkin(c.skin));
    }
    frame();
    expectPixel(64, 48, kRed);
    expectPixel(34, 48, c.swordPlace);
    expectPixel(94, 48, c.shieldPlace);
    expectPixel(64, 80, c.raisedPlace);
  }
}

}  // namespace
}  // namespace brio

#include "engine/skeleton/skeleton_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture_cache.h"
#include "skeleton_fixture.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// The fixture's atlas with nearest filtering, so that colours do not bleed across region edges.
std::string crispAtlas() {
  std::string atlas = test::kHeroAtlas;
  atlas.replace(atlas.find("Linear,Linear"), 13, "Nearest,Nearest");
  return atlas;
}

// Page image of the fixture: torso (32 x 16 at the top left) red on its left half and blue on its right half;
// hand (8 x 8 at (32, 0)) stored turned counter-clockwise, so the original's yellow top half lies on the left of
// the page rectangle and its green bottom half on the right.
Image heroPage() {
  return test::makeImage(64, 32, [](int x, int y) {
    if (y < 16 && x < 32) return x < 16 ? kRed : kBlue;
    if (y < 8 && x >= 32 && x < 40) return x < 36 ? kYellow : kGreen;
    return RGBA{0, 0, 0, 0};
  });
}

// Writes hero.json, hero.atlas and hero.png into a temp folder.
class HeroFiles {
 public:
  HeroFiles() {
    m_dir.write("hero.json", test::kHeroJson);
    m_dir.write("hero.atlas", crispAtlas());
    EXPECT_TRUE(heroPage().saveToFile(m_dir.file("hero.png")));
  }
  std::string base() const { return m_dir.file("hero"); }
  std::string file(const std::string& name) const { return m_dir.file(name); }
  void write(const std::string& name, const std::string& text) const { m_dir.write(name, text); }

 private:
  kri_test::TempDir m_dir{"kri-skeleton"};
};

class SkeletonNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::resetForTests();
    m_scene = kri_test::runNewScene();
  }
  void TearDown() override {
    Director::resetForTests();
    TextureCache::destroyInstance();
  }
  static void frame(float dt) { kri_test::pumpFrames(1, dt); }

  HeroFiles m_files;
  Scene* m_scene = nullptr;
};

TEST_F(SkeletonNodeTest, LoadsJsonAndAtlasBesideEachOtherAndSharesTheData) {
  SkeletonNode* first = SkeletonNode::createWithFile(m_files.base());
  SkeletonNode* second = SkeletonNode::createWithFile(m_files.base());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(&first->getSkeletonData(), &second->getSkeletonData());
  EXPECT_NE(&first->getSkeleton(), &second->getSkeleton());
  ASSERT_NE(first->getPageTexture(0), nullptr);
  EXPECT_EQ(first->getPageTexture(0), TextureCache::getInstance().getTextureForKey(m_files.file("hero.png")));
  SkeletonNode* half = SkeletonNode::createWithFile(m_files.base(), 0.5f);
  ASSERT_NE(half, nullptr);
  EXPECT_NE(&half->getSkeletonData(), &first->getSkeletonData()) << "another scale is other data";
  EXPECT_FLOAT_EQ(half->getSkeletonData().bones[1].x, 50.f);
}

TEST_F(SkeletonNodeTest, MissingOrMalformedFilesGiveNullAndALogLineNamingTheFile) {
  m_files.write("broken.json", "{\"bones\": [");
  m_files.write("broken.atlas", crispAtlas());
  m_files.write("badatlas.json", test::kHeroJson);
  m_files.write("badatlas.atlas", "size: 1, 1\n");
  m_files.write("noatlas.json", test::kHeroJson);
  struct Case {
    std::string base;
    std::string logged;
  };
  const Case cases[] = {
      {m_files.file("nothing"), "nothing.json not found"},
      {m_files.file("noatlas"), "noatlas.atlas not found"},
      {m_files.file("broken"), "broken.json: JSON parse error"},
      {m_files.file("badatlas"), "badatlas.atlas: atlas line 1"},
  };
  for (const Case& c : cases) {
    const kri_test::LogCapture log;
    EXPECT_EQ(SkeletonNode::createWithFile(c.base), nullptr) << c.base;
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 1u) << c.base;
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
  }
}

TEST_F(SkeletonNodeTest, SchedulerDrivesTheTracksAndListenersMayRemoveTheNode) {
  SkeletonNode* node = SkeletonNode::createWithFile(m_files.base());
  ASSERT_NE(node, nullptr);
  m_scene->addChild(node);
  std::vector<std::string> log;
  node->setStartListener([&](TrackEntry& e) { log.push_back("start:" + e.getAnimationName()); });
  node->setCompleteListener([&](TrackEntry& e) {
    log.push_back("complete:" + e.getAnimationName());
    node->removeFromParent();  // the scene held the last reference
  });
  node->setAnimation(0, "walk", true);
  node->setTimeScale(0.5f);
  frame(0.5f);  // 0.25 s of animation: half way along the body's move
  EXPECT_NEAR(node->getSkeleton().findBone("body")->x, 105.f, 1e-3f);
  frame(0.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"start:walk", "complete:walk"}));
  EXPECT_EQ(m_scene->getChildrenCount(), 0u);
  frame(0.1f);
}

TEST_F(SkeletonNodeTest, BoundsAreInNodeSpaceAndUnknownNamesAreRefused) {
  SkeletonNode* node = SkeletonNode::createWithFile(m_files.base());
  ASSERT_NE(node, nullptr);
  const Rect bounds = node->getSkeletonBounds();
  EXPECT_NEAR(bounds.getMinX(), 92.f, 1e-3f);
  EXPECT_NEAR(bounds.getMaxY(), 78.f, 1e-3f);
  EXPECT_FALSE(node->setSkin("silver"));
  EXPECT_TRUE(node->setSkin("gold"));
  EXPECT_FALSE(node->setMix("walk", "swim", 0.2f));
  EXPECT_EQ(node->setAnimation(0, "swim", true), nullptr);
  EXPECT_EQ(node->getCurrent(0), nullptr);
}

class SkeletonScreenshotTest : public test::RenderTest {
 protected:
  HeroFiles m_files;
};

TEST_F(SkeletonScreenshotTest, DrawsRegionsWhereTheBonesPutThemAndFollowsTheAnimation) {
  SkeletonNode* node = SkeletonNode::createWithFile(m_files.base());
  ASSERT_NE(node, nullptr);
  m_scene->addChild(node);
  frame();
  // Torso centred on (100, 50), turned 90 degrees: the image's left half (red) below, its right half (blue) above.
  EXPECT_TRUE(test::near(pixel(100, 40), kRed)) << pixel(100, 40);
  EXPECT_TRUE(test::near(pixel(100, 60), kBlue)) << pixel(100, 60);
  // Hand on the arm (x axis up): the image's top (yellow) points to -x; the slot tints it by (1, 0.5, 0).
  EXPECT_TRUE(test::near(pixel(98, 74), RGBA{255, 128, 0, 255})) << pixel(98, 74);
  EXPECT_TRUE(test::near(pixel(102, 74), RGBA{0, 128, 0, 255})) << pixel(102, 74);
  EXPECT_TRUE(test::near(pixel(20, 20), kBlack)) << pixel(20, 20);
  EXPECT_TRUE(test::near(pixel(100, 85), kBlack)) << pixel(100, 85);

  node->setAnimation(0, "walk", false);
  Director::getInstance().mainLoop(0.5f);  // the body moves 10 to the right
  EXPECT_TRUE(test::near(pixel(112, 40), kRed)) << pixel(112, 40);
  EXPECT_TRUE(test::near(pixel(94, 40), kBlack)) << pixel(94, 40);

  node->setOpacity(0);
  frame();
  EXPECT_TRUE(test::near(pixel(112, 40), kBlack)) << "an invisible skeleton draws nothing";
}

TEST_F(SkeletonScreenshotTest, ClippingAttachmentCutsTheSlotsUpToItsEndSlot) {
  // A clip slot in front of the others; its polygon keeps x < 100 and it ends after the body slot.
  std::string json = test::kHeroJson;
  json.replace(json.find("\"slots\": ["), 10, R"("slots": [{"name": "clip", "bone": "root", "attachment": "mask"},)");
  json.replace(json.find("\"default\": {"), 12, R"("default": {"clip": {"mask": {"type": "clipping", "end": "body",
      "vertexCount": 4, "vertices": [0, 0, 100, 0, 100, 96, 0, 96]}},)");
  m_files.write("clipped.json", json);
  SkeletonNode* node = SkeletonNode::createWithFiles(m_files.file("clipped.json"), m_files.file("hero.atlas"));
  ASSERT_NE(node, nullptr);
  m_scene->addChild(node);
  frame();
  EXPECT_TRUE(test::near(pixel(96, 40), kRed)) << pixel(96, 40);
  EXPECT_TRUE(test::near(pixel(96, 60), kBlue)) << pixel(96, 60);
  EXPECT_TRUE(test::near(pixel(104, 40), kBlack)) << "cut off: " << pixel(104, 40);
  EXPECT_TRUE(test::near(pixel(104, 60), kBlack)) << "cut off: " << pixel(104, 60);
  EXPECT_TRUE(test::near(pixel(102, 74), RGBA{0, 128, 0, 255}))
      << "the arm comes after the end slot: " << pixel(102, 74);
}

}  // namespace
}  // namespace brio

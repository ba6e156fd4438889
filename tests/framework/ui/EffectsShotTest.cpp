// Screenshots of the effects, drawn headless (128 x 96 pixels, one point a pixel) with frames of a fixed time:
// two presets, and a skeleton in a box shown as it is and in ghost mode, opaque and half faded.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "engine/core/file_utils.h"
#include "engine/render/layer_color.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/ParticleNode.h"
#include "support/file_utils_scope.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

class EffectsShotTest : public brio::test::RenderTest {
 protected:
  void SetUp() override {
    brio::test::RenderTest::SetUp();
    brio::FileUtils::getInstance().setDefaultResourceRootPath(m_dir.folder());
    brio::FileUtils::getInstance().setSearchPaths({});
  }
  void TearDown() override {
    brio::test::RenderTest::TearDown();
    ParticleNode::clearAllKeysTexture();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // A box of the test skeleton with its origin at (x, y).
  GhostSpine* boxes(float x, float y, bool ghost) {
    GhostSpine* node = GhostSpine::create("spine/boxes", brio::Size(32, 32), brio::Vec2(0.5f, 0.f), ghost);
    EXPECT_NE(node->getSpineNode(), nullptr);
    node->setPosition(x, y);
    m_scene->addChild(node);
    return node;
  }

  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_dir{"kri-effects"};
};

// Brightest channel of the drawn pixels in a square around (x, y).
int brightest(int x, int y, int half) {
  int best = 0;
  for (int py = y - half; py <= y + half; ++py) {
    for (int px = x - half; px <= x + half; ++px) {
      const RGBA c = kri_test::readPixel(px, py);
      best = std::max(best, std::max(c.r, std::max(c.g, c.b)));
    }
  }
  return best;
}

TEST_F(EffectsShotTest, PresetsGlowAroundTheirEmitters) {
  const struct {
    ParticleNode::Example example;
    const char* shot;
  } cases[] = {{ParticleNode::Example::Sun, "particle_sun"}, {ParticleNode::Example::BallFire, "particle_ballfire"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    ParticleNode* node = ParticleNode::create(c.example, 0);
    ASSERT_NE(node, nullptr);
    node->setRandomSeed(7);
    m_scene->addChild(node);
    frames(40);
    effects_test::saveShot(c.shot, kWidth, kHeight);
    EXPECT_EQ(node->getPosition(), brio::Vec2(64, 48));
    EXPECT_GT(brightest(64, 48, 3), 200) << "lit at the emitter";
    expectPixel(2, 2, kBlack);
    expectPixel(125, 93, kBlack);
    node->removeFromParent();
  }
}

TEST_F(EffectsShotTest, GhostModeFadesTheSkeletonAsOneFlatImage) {
  effects_test::writeBoxes(m_dir, "spine/boxes");
  m_scene->addChild(brio::LayerColor::create(brio::Color4B(255, 255, 255, 255), kWidth, kHeight));
  GhostSpine* normal = boxes(32, 30, false);
  GhostSpine* ghost = boxes(90, 30, true);
  frames(2);
  effects_test::saveShot("skeleton_opaque", kWidth, kHeight);
  for (const int x : {32, 90}) {
    SCOPED_TRACE(x);
    expectPixel(x - 4, 34, kRed);
    expectPixel(x + 12, 50, kBlue);
    expectPixel(x + 4, 42, kBlue);  // blue over red
    expectPixel(x - 12, 50, kWhite);
    expectPixel(x + 4, 60, kWhite);
  }

  normal->setOpacity(128);
  ghost->setOpacity(128);
  frames(1);
  effects_test::saveShot("skeleton_half", kWidth, kHeight);
  const RGBA halfRed{255, 128, 128, 255};
  const RGBA halfBlue{128, 128, 255, 255};
  expectPixel(28, 34, halfRed, 4);
  expectPixel(86, 34, halfRed, 4);
  expectPixel(44, 50, halfBlue, 4);
  expectPixel(102, 50, halfBlue, 4);
  // Where the boxes overlap, the red shows through the half-faded blue box of the normal skeleton only.
  expectPixel(36, 42, RGBA{128, 64, 191, 255}, 4);
  expectPixel(94, 42, halfBlue, 4);
}

}  // namespace

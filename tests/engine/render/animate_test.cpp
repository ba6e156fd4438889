#include <gtest/gtest.h>

#include "engine/core/action_manager.h"
#include "engine/render/action_flip.h"
#include "engine/render/animate.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace brio {
namespace {

using test::RGBA;

class AnimateTest : public test::RenderTest {
 protected:
  void SetUp() override {
    test::RenderTest::SetUp();
    const Image strip = test::makeImage(16, 4, [](int, int) { return RGBA{255, 255, 255, 255}; });
    Texture2D* texture = TextureCache::getInstance().addImage(strip, "strip");
    for (int i = 0; i < 4; ++i) {
      m_frames[i] = SpriteFrame::createWithTexture(texture, Rect(4.f * i, 0, 4, 4));
      m_frames[i]->retain();
    }
    m_sprite = Sprite::createWithSpriteFrame(m_frames[3]);
    m_scene->addChild(m_sprite);
    frame();  // the scene is running
  }

  void TearDown() override {
    test::RenderTest::TearDown();
    for (SpriteFrame* f : m_frames) f->release();
  }

  // Frames 0, 1, 2 for 1, 2 and 1 delay units of 0.1 s.
  Animation* makeAnimation(unsigned loops, bool restore) {
    Animation* animation = Animation::create(
        {AnimationFrame::create(m_frames[0], 1.f), AnimationFrame::create(m_frames[1], 2.f),
         AnimationFrame::create(m_frames[2], 1.f)},
        0.1f, loops);
    animation->setRestoreOriginalFrame(restore);
    return animation;
  }

  int shownFrame() const {
    for (int i = 0; i < 4; ++i) {
      if (m_sprite->isFrameDisplayed(m_frames[i])) return i;
    }
    return -1;
  }

  SpriteFrame* m_frames[4] = {};
  Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, FramesFollowTheirDelayUnitsOverEveryLoop) {
  Animate* animate = Animate::create(makeAnimation(2, false));
  ASSERT_NE(animate, nullptr);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
  m_sprite->runAction(animate);
  // Steps of 0.07 s: progress within a loop 0.175 per step. Step 10 sits on a frame boundary and is not checked.
  const int expected[] = {0, 1, 1, 1, 2, 0, 0, 1, 1, -2, 2, 2};
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    Director::getInstance().mainLoop(0.07f);
    if (expected[step] >= 0) {
      EXPECT_EQ(shownFrame(), expected[step]);
    }
  }
  EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(shownFrame(), 2) << "without restore the last frame stays";
}

TEST_F(AnimateTest, RestoreBringsBackTheOriginalFrameAndEmptyFramesHideTheSprite) {
  Animation* animation = makeAnimation(1, true);
  animation->addSpriteFrame(SpriteFrame::createWithTexture(nullptr, Rect()));  // the empty closing frame
  m_sprite->setPosition(64, 48);
  m_sprite->setScale(4.f);
  m_sprite->runAction(Animate::create(animation));
  Director::getInstance().mainLoop(0.07f);
  EXPECT_EQ(shownFrame(), 0);
  EXPECT_TRUE(test::near(pixel(64, 48), RGBA{255, 255, 255, 255}));
  for (int i = 0; i < 5; ++i) Director::getInstance().mainLoop(0.08f);  // 0.47 s: on the empty frame
  EXPECT_EQ(shownFrame(), -1);
  EXPECT_TRUE(test::near(pixel(64, 48), RGBA{0, 0, 0, 255})) << "the empty frame draws nothing";
  Director::getInstance().mainLoop(0.1f);
  EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(shownFrame(), 3);
  frame();
  EXPECT_TRUE(test::near(pixel(64, 48), RGBA{255, 255, 255, 255}));
}

TEST_F(AnimateTest, ClonePlaysIndependentlyAndNullAnimationIsRefused) {
  Animate* original = Animate::create(makeAnimation(1, false));
  Animate* copy = original->clone();
  EXPECT_EQ(copy->getAnimation(), original->getAnimation());
  EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
  Sprite* other = Sprite::createWithSpriteFrame(m_frames[3]);
  m_scene->addChild(other);
  m_sprite->runAction(original);
  Director::getInstance().mainLoop(0.15f);
  other->runAction(copy);
  copy->release();
  Director::getInstance().mainLoop(0.05f);
  EXPECT_EQ(shownFrame(), 1);
  EXPECT_TRUE(other->isFrameDisplayed(m_frames[0]));
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, FlipActionsApplyAtTheNextStepAndCloneKeepsTheirValue) {
  m_sprite->runAction(FlipX::create(true));
  m_sprite->runAction(FlipY::create(true));
  EXPECT_FALSE(m_sprite->isFlippedX());
  Director::getInstance().mainLoop(0.016f);
  EXPECT_TRUE(m_sprite->isFlippedX());
  EXPECT_TRUE(m_sprite->isFlippedY());
  FlipX* back = FlipX::create(false);
  back->setTag(-7);
  FlipX* copy = back->clone();
  EXPECT_EQ(copy->getTag(), -7);
  m_sprite->runAction(copy);
  copy->release();
  Director::getInstance().mainLoop(0.016f);
  EXPECT_FALSE(m_sprite->isFlippedX());
  EXPECT_TRUE(m_sprite->isFlippedY());
  Node* plain = Node::create();
  m_scene->addChild(plain);
  plain->runAction(FlipX::create(true));
  Director::getInstance().mainLoop(0.016f);  // not a sprite: nothing happens, nothing breaks
}

}  // namespace
}  // namespace brio

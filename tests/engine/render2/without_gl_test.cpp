// The nodes of this module also serve logic tests that run on the null renderer, without any GL context.
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/gl_test_env.h"
#include "engine/render/motion_streak.h"
#include "engine/render/progress_timer.h"
#include "engine/render/render_texture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_batch_node.h"
#include "engine/render/texture_cache.h"

namespace brio {
namespace {

// Takes the EGL context away from the thread, builds one tree with the module's nodes, runs a few
// frames and checks the state kept on the CPU side. The context has to exist first, because the
// display needed to release it is read from the current binding and is gone once nothing is bound.
TEST(WithoutGLContext, NodesBuildAndVisitOnTheNullRenderer) {
  ASSERT_NE(test::glContext(), nullptr);
  EGLDisplay display = eglGetCurrentDisplay();
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  {
    Director::resetForTests();
    Director::getInstance().setRenderer(nullptr);  // the null renderer
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Image image = test::makeImage(4, 4, [](int, int) { return test::RGBA{255, 255, 255, 255}; });
    Texture2D* texture = TextureCache::getInstance().addImage(image, "no-gl");
    ASSERT_NE(texture, nullptr);
    // GL never generates texture name 0, so 0 here shows that the texture object exists with no GL
    // texture behind it.
    EXPECT_EQ(texture->getName(), 0u);

    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    target->end();
    // Creating the target and pairing begin with end still work, but there are no pixels to read.
    // saveToFile therefore returns false itself, whereas with a context a missing folder gives
    // true and the callback reports the failure.
    EXPECT_FALSE(target->newImage().isValid());
    EXPECT_FALSE(target->saveToFile("/tmp/never.png", true, nullptr));
    scene->addChild(target);

    ClippingNode* clipper = ClippingNode::create(Sprite::createWithTexture(texture));
    clipper->setAlphaThreshold(0.5f);
    clipper->addChild(Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4))));
    scene->addChild(clipper);
    ClippingRectangleNode* scissor = ClippingRectangleNode::create(Rect(0, 0, 8, 8));
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    timer->setPercentage(40.f);
    scissor->addChild(timer);
    scene->addChild(scissor);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    batch->addChild(Sprite::createWithTexture(texture));
    scene->addChild(batch);
    MotionStreak* streak = MotionStreak::create(1.f, 1.f, 2.f, Color3B(255, 255, 255), texture);
    scene->addChild(streak);
    // The streak is moved before each step, so the three frames see it at x = 0, 5 and 10.
    for (int i = 0; i < 3; ++i) {
      streak->setPosition(float(i) * 5.f, 0.f);
      Director::getInstance().mainLoop(1.f / 60.f);
    }
    EXPECT_EQ(batch->getDrawnQuadCount(), 1);
    EXPECT_EQ(streak->getPointCount(), 2u);
    EXPECT_FALSE(timer->getQuads().empty());
    // Teardown runs while no context is current, so releasing these objects is exercised without
    // GL too.
    Director::resetForTests();
    TextureCache::destroyInstance();
  }
  EXPECT_NE(test::glContext(), nullptr);  // current again for the other tests
  EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

}  // namespace
}  // namespace brio

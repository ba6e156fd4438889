// Fixture of the screenshot tests: the director draws with a GLRenderer into the 128 x 96 pbuffer, one point a
// pixel; caches are emptied after each test.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/animation_cache.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "gl_test_env.h"
#include "support/frames.h"

namespace brio::test {

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;

  void SetUp() override {
    ASSERT_NE(glContext(), nullptr) << "no headless EGL context";
    Director::resetForTests();
    Director& director = Director::getInstance();
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
    auto renderer = std::make_unique<GLRenderer>();
    m_renderer = renderer.get();
    director.setRenderer(std::move(renderer));
    m_scene = Scene::create();
    director.runWithScene(m_scene);
  }

  void TearDown() override {
    Director::resetForTests();
    Director::getInstance().setRenderer(nullptr);
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
  }

  // Runs one frame (draws the scene); the renderer must leave no GL error behind.
  void frame() {
    kri_test::pumpFrames(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The drawn pixel at (x, y), y counted from the bottom as in the scene.
  static RGBA pixel(int x, int y) { return kri_test::readPixel(x, y); }

  // Expects the drawn pixel at (x, y) near expected; a failure names the place and the colour found.
  static void expectPixel(int x, int y, const RGBA& expected, int tolerance = 3) {
    EXPECT_TRUE(near(pixel(x, y), expected, tolerance)) << "at " << x << "," << y << ": " << pixel(x, y);
  }
  // The same for the pixel at (x, y) of an image, y counted from the top.
  static void expectImagePixel(const Image& image, int x, int y, const RGBA& expected, int tolerance = 3) {
    EXPECT_TRUE(near(pixelOf(image, x, y), expected, tolerance))
        << "image at " << x << "," << y << ": " << pixelOf(image, x, y);
  }

  Scene* m_scene = nullptr;
  GLRenderer* m_renderer = nullptr;
};

}  // namespace brio::test

// Sprite shader effects drawn headless: pixel colours compared with the effect formulas computed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/render_fixture.h"
#include "engine/render/sprite.h"
#include "framework/util/GameUtils.h"
#include "support/log_capture.h"

namespace {

using brio::test::RGBA;

constexpr int kSpriteX = 20;
constexpr int kSpriteY = 10;

int channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f)); }

class SpriteEffectsTest : public brio::test::RenderTest {
 protected:
  // A sprite of the picture at (kSpriteX, kSpriteY), its bottom-left corner there, drawn one texel a pixel.
  brio::Sprite* addSprite(const brio::Image& picture, const std::string& key) {
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(picture, key);
    texture->setAliasTexParameters();
    brio::Sprite* sprite = brio::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(brio::Vec2(0.f, 0.f));
    sprite->setPosition(kSpriteX, kSpriteY);
    m_scene->addChild(sprite);
    return sprite;
  }
  brio::Sprite* addFlatSprite(const RGBA& colour) {
    return addSprite(brio::test::makeImage(8, 8, [colour](int, int) { return colour; }),
                     "flat" + std::to_string(colour.r) + "_" + std::to_string(colour.g));
  }
  // The drawn pixel of picture texel (col, row), row 0 the top row of a picture `height` texels high.
  RGBA drawnTexel(int col, int row, int height) const { return pixel(kSpriteX + col, kSpriteY + height - 1 - row); }

  void expectNear(const RGBA& actual, const RGBA& expected, const std::string& what, int tolerance = 3) const {
    EXPECT_TRUE(brio::test::near(actual, expected, tolerance)) << what << ": " << actual << " expected " << expected;
  }
};

TEST_F(SpriteEffectsTest, BrightnessScalesTheColourKeepsAlphaAndAppliesTheVertexColour) {
  const RGBA texel{200, 100, 40, 255};
  struct Case {
    float brightness;
    brio::Color3B spriteColour;
  };
  const Case cases[] = {
      {0.5f, {255, 255, 255}},
      {2.0f, {255, 255, 255}},
      {0.f, {255, 255, 255}},
      {1.5f, {255, 128, 0}},
  };
  brio::Sprite* sprite = addFlatSprite(texel);
  for (const Case& c : cases) {
    sprite->setColor(c.spriteColour);
    GameUtils::makeSpriteBrightness(sprite, c.brightness);
    frame();
    const float f = c.brightness;
    const RGBA expected{channel(texel.r / 255.f * f) * c.spriteColour.r / 255,
                        channel(texel.g / 255.f * f) * c.spriteColour.g / 255,
                        channel(texel.b / 255.f * f) * c.spriteColour.b / 255, 255};
    expectNear(drawnTexel(3, 3, 8), expected, "brightness " + std::to_string(f));
  }
  // A later change of the uniform shows in the next frame.
  sprite->setColor(brio::Color3B(255, 255, 255));
  GameUtils::makeSpriteBrightness(sprite, 6.f);
  GameUtils::setSpriteBrightness(sprite, 0.5f);
  frame();
  expectNear(drawnTexel(3, 3, 8), RGBA{100, 50, 20, 255}, "set to 0.5");
  GameUtils::setSpriteBrightness(sprite, 1.f);
  frame();
  expectNear(drawnTexel(3, 3, 8), texel, "back to 1");
}

TEST_F(SpriteEffectsTest, BrightnessOnANodeThatIsNotASpriteIsLoggedAndIgnored) {
  const kri_test::LogCapture errors(brio::LogLevel::Error);
  brio::Node* node = brio::Node::create();
  GameUtils::makeSpriteBrightness(node, 0.5f);
  GameUtils::setSpriteBrightness(node, 0.5f);
  brio::Sprite* plain = addFlatSprite(RGBA{10, 20, 30, 255});
  GameUtils::setSpriteBrightness(plain, 0.5f);  // no effect installed
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(plain->getGLProgramState(), nullptr);
}

TEST_F(SpriteEffectsTest, GreyIgnoresTheVertexColourAndTheNormalLookComesBack) {
  const RGBA texel{240, 120, 30, 255};
  brio::Sprite* sprite = addFlatSprite(texel);
  sprite->setColor(brio::Color3B(255, 0, 0));
  GameUtils::setSpriteIsGray(sprite, true);
  frame();
  const int grey = channel((texel.r + texel.g + texel.b) / 255.f * 0.3333f);
  expectNear(drawnTexel(4, 4, 8), RGBA{grey, grey, grey, 255}, "grey");

  GameUtils::setSpriteIsGray(sprite, false);
  frame();
  expectNear(drawnTexel(4, 4, 8), RGBA{texel.r, 0, 0, 255}, "normal look times the red vertex colour", 4);

  GameUtils::makeSpriteLightly(sprite, 0.5f);
  frame();
  expectNear(drawnTexel(4, 4, 8), RGBA{channel(texel.r / 255.f * 0.5f), 0, 0, 255}, "lightly 0.5");
}

// The blur of texel (col, row) by the weighted box of radius r in steps of r / samples, edges clamped.
RGBA expectedBlur(const brio::Image& picture, int col, int row, float r, float samples) {
  const float step = r / samples;
  float sum[4] = {0, 0, 0, 0};
  float weights = 0.f;
  for (float x = -r; x < r; x += step) {
    for (float y = -r; y < r; y += step) {
      const float weight = (r - std::fabs(x)) * (r - std::fabs(y));
      const int c = std::clamp(col + static_cast<int>(std::lround(x)), 0, picture.getWidth() - 1);
      const int w = std::clamp(row + static_cast<int>(std::lround(y)), 0, picture.getHeight() - 1);
      const RGBA t = brio::test::pixelOf(picture, c, w);
      sum[0] += t.r * weight;
      sum[1] += t.g * weight;
      sum[2] += t.b * weight;
      sum[3] += t.a * weight;
      weights += weight;
    }
  }
  return RGBA{static_cast<int>(std::lround(sum[0] / weights)), static_cast<int>(std::lround(sum[1] / weights)),
              static_cast<int>(std::lround(sum[2] / weights)), static_cast<int>(std::lround(sum[3] / weights))};
}

TEST_F(SpriteEffectsTest, BlurIsTheWeightedAverageOfTheSamplesAround) {
  // Uneven in both directions, so that a swapped axis or a mirrored kernel shows.
  const brio::Image picture = brio::test::makeImage(16, 12, [](int x, int y) {
    return RGBA{(x * 37 + y * 11) % 256, (x * x * 5 + y * 40) % 256, y == 6 ? 255 : 0, 255};
  });
  brio::Sprite* sprite = addSprite(picture, "blur");
  struct Case {
    float radius, samples;
  };
  const Case cases[] = {{2.f, 2.f}, {3.f, 3.f}, {2.f, 1.f}, {0.f, 4.f}};
  const int points[][2] = {{5, 5}, {8, 6}, {10, 3}, {6, 7}};
  for (const Case& c : cases) {
    GameUtils::makeSpriteBlur(sprite, c.radius, c.samples);
    ASSERT_NE(sprite->getGLProgramState(), nullptr);
    const brio::GLProgramState::UniformValue* resolution = sprite->getGLProgramState()->getUniformValue("resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->v[0], 16.f);
    EXPECT_EQ(resolution->v[1], 12.f);
    frame();
    const bool blurs = c.radius > 0.f && c.samples > 1.f;
    for (const auto& p : points) {
      const RGBA expected = blurs ? expectedBlur(picture, p[0], p[1], c.radius, c.samples)
                                  : brio::test::pixelOf(picture, p[0], p[1]);
      expectNear(drawnTexel(p[0], p[1], 12), expected,
                 "radius " + std::to_string(c.radius) + " samples " + std::to_string(c.samples) + " at " +
                     std::to_string(p[0]) + "," + std::to_string(p[1]));
    }
  }
  // A resolution twice the texture's halves the offsets: radius 4 in steps of 2 texels of it is radius 2 in steps
  // of 1 texel of the texture, with the same relative weights.
  GameUtils::makeSpriteBlur(sprite, 4.f, 2.f, brio::Size(32, 24));
  frame();
  expectNear(drawnTexel(8, 6, 12), expectedBlur(picture, 8, 6, 2.f, 2.f), "given resolution");
}

TEST_F(SpriteEffectsTest, OutlineDrawsTheColourAroundTheOpaqueParts) {
  // A 16 x 16 picture, transparent but for an opaque white 4 x 4 block in the middle.
  const brio::Image picture = brio::test::makeImage(16, 16, [](int x, int y) {
    const bool inside = x >= 6 && x < 10 && y >= 6 && y < 10;
    return inside ? RGBA{255, 255, 255, 255} : RGBA{0, 0, 0, 0};
  });
  brio::Sprite* sprite = addSprite(picture, "outline");
  GameUtils::makeSpriteOutline(sprite, brio::Color3B(0, 255, 0), 1.f, 1.f / 16.f);
  frame();
  // Texel (5, 5): its diagonal neighbour (6, 6) is inside, one sample of four, alpha 1 x threshold.
  expectNear(drawnTexel(5, 5, 16), RGBA{0, 255, 0, 255}, "corner of the outline");
  expectNear(drawnTexel(4, 4, 16), RGBA{0, 0, 0, 255}, "two texels off: no sample reaches the block");
  expectNear(drawnTexel(7, 7, 16), RGBA{255, 255, 255, 255}, "the picture itself");
  expectNear(drawnTexel(1, 1, 16), RGBA{0, 0, 0, 255}, "far outside: the cleared background");

  GameUtils::setSpriteIsGrayAndOutline(sprite, brio::Color3B(255, 0, 0), true, 0.5f, 1.f / 16.f);
  frame();
  // One sample of four at threshold 0.5 gives (0.5, 0, 0, 0.5), blended with straight alpha (the picture is not
  // premultiplied) over the opaque black background: red 0.5 x 0.5, alpha 0.5 x 0.5 + 0.5.
  expectNear(drawnTexel(5, 5, 16), RGBA{64, 0, 0, 191}, "half outline", 4);
  expectNear(drawnTexel(7, 7, 16), RGBA{255, 255, 255, 255}, "grey of white is white", 4);
}

TEST_F(SpriteEffectsTest, ReflectionIsFlippedAndFadesOutBelowTheDepth) {
  // Red top half, blue bottom half, 8 texels high; the reflection shows blue on top.
  const brio::Image picture = brio::test::makeImage(4, 8, [](int, int y) {
    return y < 4 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
  });
  brio::Sprite* sprite = addSprite(picture, "reflect");
  struct Case {
    float lightly, depth;
  };
  const Case cases[] = {{0.f, 1.f}, {0.f, 0.5f}, {0.25f, 1.f}};
  for (const Case& c : cases) {
    GameUtils::makeSpriteReflective(sprite, c.lightly, c.depth);
    frame();
    for (int row : {0, 2, 5, 7}) {
      const float v = (row + 0.5f) / 8.f;
      float p = (c.depth - v) / c.depth + c.lightly;
      p = p < 0.f ? 0.f : p * p;
      const float alpha = std::min(p, 1.f);
      // Straight-alpha blending over opaque black: colour x alpha, alpha x alpha + (1 - alpha).
      const int shown = channel(alpha);
      const RGBA expected = row < 4 ? RGBA{0, 0, shown, channel(alpha * alpha + 1.f - alpha)}
                                    : RGBA{shown, 0, 0, channel(alpha * alpha + 1.f - alpha)};
      const std::string what = "lightly " + std::to_string(c.lightly) + " depth " + std::to_string(c.depth) + " row " +
                               std::to_string(row);
      expectNear(drawnTexel(1, row, 8), expected, what);
    }
  }
}

}  // namespace

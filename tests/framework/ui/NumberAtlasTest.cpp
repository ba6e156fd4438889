// The number atlas without pixels: frames per character, the 's' of negative numbers, sprite reuse, spacing, the
// fixed width, counting on a stepped clock, letter atlases, and characters without a frame.
#include "framework/ui/NumberAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using ui_test::Glyph;

constexpr const char* kDigits = "dmg_%c.png";
constexpr brio::test::RGBA kInk{255, 255, 255, 255};

class NumberAtlasTest : public ui_test::UiTest {
 protected:
  // The sheet's sizes are chosen to be told apart: digits are 10 x 12, 's' is narrower and lower,
  // and 'k' is taller at 14. An atlas showing only digits and 's' is still 12 high, so its height
  // comes from the characters shown and not from the whole sheet.
  void SetUp() override {
    UiTest::SetUp();
    std::vector<Glyph> glyphs;
    for (char c = '0'; c <= '9'; ++c) glyphs.push_back({c, 10, 12, kInk});
    glyphs.push_back({'s', 6, 4, kInk});
    glyphs.push_back({'k', 8, 14, kInk});
    ui_test::addGlyphSheet(kDigits, glyphs);
  }

  // The frame name each sprite shows, in text order.
  static std::vector<std::string> shownFrames(const NumberAtlas* atlas) {
    // A sprite holds its frame but not the frame's name, so each name in the cache is looked up
    // and its frame compared by pointer. A sprite whose frame matches none gives "?".
    std::vector<std::string> names;
    for (const brio::Sprite* sprite : atlas->getCharSprites()) {
      const auto* frame = sprite->getSpriteFrame();
      const brio::SpriteFrameCache& cache = brio::SpriteFrameCache::getInstance();
      std::string name = "?";
      for (const std::string& candidate : cache.getSpriteFrameNames()) {
        if (cache.getSpriteFrameByName(candidate) == frame) name = candidate;
      }
      names.push_back(name);
    }
    return names;
  }
};

TEST_F(NumberAtlasTest, NegativeNumbersShowTheirMinusAsS) {
  NumberAtlas* atlas = NumberAtlas::create("", kDigits);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getAnchorPoint(), brio::Vec2(0.5f, 0.5f));
  EXPECT_EQ(atlas->getIntValue(), 0);
  atlas->setIntValue(-25);
  EXPECT_EQ(atlas->getString(), "s25");
  EXPECT_EQ(atlas->getIntValue(), -25);
  EXPECT_EQ(shownFrames(atlas), (std::vector<std::string>{"dmg_s.png", "dmg_2.png", "dmg_5.png"}));
  EXPECT_EQ(atlas->getContentSize(), brio::Size(26.f, 12.f)) << "widths 6 + 10 + 10, the tallest 12";
  // Each character stands on the baseline at its left edge.
  EXPECT_EQ(atlas->getCharSprites()[1]->getPosition(), brio::Vec2(6.f, 0.f));
  EXPECT_TRUE(atlas->getCharSprites()[1]->isIgnoreAnchorPointForPosition());
}

// Sprites are kept by position in the text: the first two are the same objects showing other
// frames, and the surplus ones are removed as children. Each sprite's tag is the code of the
// character it shows, so it must change along with the frame.
TEST_F(NumberAtlasTest, ShorterTextsReuseTheFirstSprites) {
  NumberAtlas* atlas = NumberAtlas::create("1234", kDigits);
  ASSERT_NE(atlas, nullptr);
  const std::vector<brio::Sprite*> before = atlas->getCharSprites();
  ASSERT_EQ(before.size(), 4u);
  atlas->setString("99");
  ASSERT_EQ(atlas->getCharSprites().size(), 2u);
  EXPECT_EQ(atlas->getCharSprites()[0], before[0]);
  EXPECT_EQ(atlas->getCharSprites()[1], before[1]);
  EXPECT_EQ(atlas->getChildrenCount(), 2u) << "the others left the atlas";
  EXPECT_EQ(shownFrames(atlas), (std::vector<std::string>{"dmg_9.png", "dmg_9.png"}));
  EXPECT_EQ(atlas->getCharSprites()[0]->getTag(), '9');
}

// The margin is added after the last character as well: 3 x (10 + 2) gives 36 and not 34. The
// third character starts after two such steps, at 24.
TEST_F(NumberAtlasTest, MarginFollowsEveryCharacter) {
  NumberAtlas* atlas = NumberAtlas::create("123", kDigits);
  ASSERT_NE(atlas, nullptr);
  atlas->setMargin(2.f);
  EXPECT_EQ(atlas->getContentSize().width, 36.f);
  EXPECT_EQ(atlas->getCharSprites()[2]->getPositionX(), 24.f);
  atlas->setString("45");
  EXPECT_EQ(atlas->getContentSize().width, 24.f) << "the margin stays for later texts";
}

// The limit only shrinks. A text 40 wide under a limit of 50 goes back to scale 1 and is not
// stretched to 1.25. The scale asked for is remembered apart from the one applied, so removing the
// limit, or setting a shorter text, can restore it.
TEST_F(NumberAtlasTest, FixedWidthShrinksAndGivesTheScaleBack) {
  NumberAtlas* atlas = NumberAtlas::create("0123456789", kDigits);  // 100 wide
  ASSERT_NE(atlas, nullptr);
  atlas->setFixedWidth(50.f);
  EXPECT_FLOAT_EQ(atlas->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(atlas->getScaleY(), 0.5f);
  atlas->setString("0123");  // 40 wide
  EXPECT_FLOAT_EQ(atlas->getScale(), 1.f);
  atlas->setString("0123456789");
  EXPECT_FLOAT_EQ(atlas->getScale(), 0.5f);
  atlas->setFixedWidth(0.f);
  EXPECT_FLOAT_EQ(atlas->getScale(), 1.f);
  atlas->setString("01234567890123456789");
  EXPECT_FLOAT_EQ(atlas->getScale(), 1.f) << "off stays off";

  atlas->setScaleX(0.8f);  // uniform, and the asked-for scale
  EXPECT_FLOAT_EQ(atlas->getScaleY(), 0.8f);
  atlas->setFixedWidth(-1.f);
  atlas->setFixedWidth(120.f);
  EXPECT_FLOAT_EQ(atlas->getScale(), 0.6f) << "200 wide at 0.8 is 160 > 120: 120 / 200";
}

// getIntValue gives the target at once while the text catches up frame by frame. The expected
// texts fit a step of a fifth of the remaining distance, rounded down, plus 1: 12 / 5 + 1 = 3,
// then 9 / 5 + 1 = 2, down to steps of 1 near the end.
TEST_F(NumberAtlasTest, CountingShowsOneStepAFrameAndSettles) {
  NumberAtlas* atlas = NumberAtlas::create("0", kDigits);
  ASSERT_NE(atlas, nullptr);
  // Counting advances with the frames that are pumped, so this atlas has to be in the scene.
  m_scene->addChild(atlas);
  atlas->setIntValueInStep(12);
  EXPECT_EQ(atlas->getIntValue(), 12);
  EXPECT_EQ(ui_test::countedTexts(atlas), (std::vector<std::string>{"3", "5", "7", "9", "10", "11", "12"}));
  atlas->setIntValue(0);
  atlas->setIntValueInStep(-3);
  EXPECT_EQ(ui_test::countedTexts(atlas), (std::vector<std::string>{"s1", "s2", "s3"}));

  // A new target while counting goes on from the shown value; speed 1 lands at once.
  atlas->setIntValue(0);
  atlas->setIntValueInStep(100);
  // Two frames from 0 towards 100 add 21 and then 79 / 5 + 1 = 16, which makes 37.
  kri_test::pumpFrames(2);
  ASSERT_EQ(atlas->getString(), "37");
  atlas->setOneStepChangeValueSpeed(1);
  atlas->setIntValueInStep(40);
  EXPECT_EQ(ui_test::countedTexts(atlas), (std::vector<std::string>{"40"}));
  atlas->setIntValueInStep(90);
  // Setting a text ends the counting but leaves the integer value alone, so the shown "5" and the
  // value 90 differ from here on.
  atlas->setString("5");
  kri_test::pumpFrames(2);
  EXPECT_EQ(atlas->getString(), "5") << "a text stops the counting";
  EXPECT_EQ(atlas->getIntValue(), 90);
}

// create accepts a pattern if it has a frame for '0' or for 'a', and returns null when it has
// neither. Once created, a character with no frame is no failure: it takes no width and is logged.
TEST_F(NumberAtlasTest, PatternWithoutZeroButWithAMakesALetterAtlas) {
  ui_test::addGlyphSheet("word_%c.png", {{'a', 7, 9, kInk}, {'b', 5, 9, kInk}});
  NumberAtlas* atlas = NumberAtlas::create("ab", "word_%c.png");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getContentSize(), brio::Size(12.f, 9.f));
  const kri_test::LogCapture log;
  atlas->setString("a1");
  EXPECT_EQ(atlas->getContentSize(), brio::Size(7.f, 9.f)) << "a digit without a frame takes no width";
  EXPECT_EQ(log.count({"NumberAtlas", "word_1.png"}), 1);

  EXPECT_EQ(NumberAtlas::create("1", "none_%c.png"), nullptr) << "neither '0' nor 'a'";
}

// The missing 'x' is met four times, in the first text and in the two later ones, yet logged once.
// It still has a sprite, with an empty texture rectangle, so indices into getCharSprites keep
// matching the text, and the '2' after it starts at 10 as if it were not there.
TEST_F(NumberAtlasTest, CharacterWithoutAFrameDrawsNothingAndIsLoggedOnce) {
  const kri_test::LogCapture log;
  NumberAtlas* atlas = NumberAtlas::create("1x2", kDigits);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->getContentSize().width, 20.f);
  ASSERT_EQ(atlas->getCharSprites().size(), 3u);
  EXPECT_EQ(atlas->getCharSprites()[1]->getTextureRect().size, brio::Size());
  EXPECT_EQ(atlas->getCharSprites()[2]->getPositionX(), 10.f);
  atlas->setString("x");
  atlas->setString("2x1x");
  EXPECT_EQ(log.count({"NumberAtlas", "dmg_x.png"}), 1);
  EXPECT_EQ(atlas->getCharSprites()[0]->getSpriteFrame(),
            brio::SpriteFrameCache::getInstance().getSpriteFrameByName("dmg_2.png"))
      << "a sprite that showed nothing takes a frame again";

  // A frame of another texture cannot be batched: it counts as missing.
  ui_test::addFrame("dmg_+.png", 4, 4, [](int, int) { return kInk; });
  atlas->setString("+1");
  EXPECT_EQ(atlas->getContentSize().width, 10.f);
  EXPECT_EQ(log.count({"NumberAtlas", "dmg_+.png"}), 1);
}

// A pattern comes from a layout file: it is never used as a printf format.
TEST_F(NumberAtlasTest, PatternIsTextWithOnePlaceholder) {
  // In the atlas's pattern only %c and %% are replaced, so %s and %n stay as plain characters and
  // the frame found is the one registered here. Two zeros of width 3 give the 6 checked below.
  ui_test::addGlyphSheet("%s%n%_%c.png", {{'0', 3, 3, kInk}});
  NumberAtlas* atlas = NumberAtlas::create("00", "%s%n%%_%c.png");
  ASSERT_NE(atlas, nullptr) << "\"%s%n%%_0.png\" is looked up as it stands, with %% as one %";
  EXPECT_EQ(atlas->getContentSize().width, 6.f);
}

TEST_F(NumberAtlasTest, ColourReachesEveryCharacter) {
  NumberAtlas* atlas = NumberAtlas::create("12", kDigits);
  ASSERT_NE(atlas, nullptr);
  atlas->setTextColor(brio::Color3B(255, 0, 0));
  // The third character is new after the colour was set, so the atlas must pass its colour to
  // sprites added later as well as to those it already had.
  atlas->setString("123");
  for (const brio::Sprite* sprite : atlas->getCharSprites()) EXPECT_EQ(sprite->getColor(), brio::Color3B(255, 0, 0));
  EXPECT_EQ(atlas->getTextColor(), brio::Color3B(255, 0, 0));
  EXPECT_EQ(atlas->getCharMapFormat(), kDigits);
}

}  // namespace

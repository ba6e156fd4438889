// The text label without pixels: factories and settings records, texts by id and the mini-format, the kilo unit,
// counting on a stepped clock, and the fixed width.
#include "framework/ui/VerinLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "framework/lang/LanguageManager.h"
#include "support/frames.h"

namespace {

using VerinLabelTest = ui_test::UiTest;

// Creates labels and reads back their texts, sizes, scales and settings after each change. A
// settings record is applied whole, at creation or through setWithSetting(), while a later
// setFontSize() changes the engine label and leaves the record alone. Counting moves on with the
// frames of a running scene, so those tests add the label to the scene, step the frames by hand
// and compare the text after each. styled() supplies a record whose values are easy to tell from
// the plain ones; its alignments are bare numbers, where 1 comes back as Center and 2 as Bottom.
VerinLabelSetting styled() {
  VerinLabelSetting setting;
  setting.textColor = brio::Color4B(10, 20, 30, 255);
  setting.fontSize = 18.f;
  setting.shadowOffset = brio::Size(2.f, -3.f);
  setting.shadowColor = brio::Color4B(0, 255, 0, 255);
  setting.outlineSize = 2;
  setting.outlineColor = brio::Color4B(0, 0, 255, 255);
  setting.dimensions = brio::Size(120.f, 40.f);
  setting.hAlignment = 1;
  setting.vAlignment = 2;
  return setting;
}

TEST_F(VerinLabelTest, RecordIsAppliedToTheEngineLabel) {
  VerinLabel* label = VerinLabel::create(styled());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/cfont_l.ttf");
  EXPECT_EQ(label->getTTFConfig().fontSize, 18.f);
  EXPECT_EQ(label->getTextColor(), brio::Color4B(10, 20, 30, 255)) << "create(setting) keeps its colour";
  EXPECT_TRUE(label->isShadowEnabled());
  EXPECT_EQ(label->getShadowOffset(), brio::Size(2.f, -3.f));
  EXPECT_EQ(label->getShadowColor(), brio::Color4B(0, 255, 0, 255));
  EXPECT_EQ(label->getOutlineSize(), 2);
  EXPECT_EQ(label->getOutlineColor(), brio::Color4B(0, 0, 255, 255));
  EXPECT_EQ(label->getDimensions(), brio::Size(120.f, 40.f));
  // styled() does not set a line width; it follows from the width of the box.
  EXPECT_EQ(label->getMaxLineWidth(), 120.f);
  EXPECT_EQ(label->getHorizontalAlignment(), brio::TextHAlignment::Center);
  EXPECT_EQ(label->getVerticalAlignment(), brio::TextVAlignment::Bottom);
  EXPECT_EQ(label->getLabelSetting().outlineSize, 2);

  // Back to a plain record: every effect goes, the box goes.
  label->setWithSetting(VerinLabelSetting());
  EXPECT_FALSE(label->isShadowEnabled());
  EXPECT_EQ(label->getOutlineSize(), 0);
  EXPECT_EQ(label->getDimensions(), brio::Size());
  // 28 is the size a fresh record carries, so nothing of the earlier 18 is left.
  EXPECT_EQ(label->getTTFConfig().fontSize, 28.f);
  EXPECT_EQ(label->getHorizontalAlignment(), brio::TextHAlignment::Left);
}

TEST_F(VerinLabelTest, CreateUsesTheClassWideDefaultsInWhite) {
  // The defaults are one object for the whole class, so this change reaches labels created
  // afterwards; the fixture's teardown puts the initial values back.
  VerinLabel::getDefaultSetting().fontSize = 40.f;
  VerinLabel::getDefaultSetting().textColor = brio::Color4B(255, 0, 0, 255);
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getTTFConfig().fontSize, 40.f);
  // Without a record, create() takes the size from the defaults but not their red.
  EXPECT_EQ(label->getTextColor(), brio::Color4B(255, 255, 255, 255));
  EXPECT_EQ(label->getLabelSetting().fontSize, 40.f);

  VerinLabelSetting missingFont;
  missingFont.fontFile = "fonts/none.ttf";
  // A font file that cannot be found gives null and no label in some other font, so callers have
  // to check the result.
  EXPECT_EQ(VerinLabel::create(missingFont), nullptr);
  VerinLabel* systemFont = VerinLabel::createWithNoTTF();
  ASSERT_NE(systemFont, nullptr);
  EXPECT_EQ(systemFont->getLabelSetting().fontFile, "");
}

TEST_F(VerinLabelTest, FontSizeChangesTheLookButNotTheRecord) {
  VerinLabel* label = VerinLabel::create(styled());
  ASSERT_NE(label, nullptr);
  label->setString("Size");
  const float before = label->getContentSize().height;
  // The record goes on saying 18, so code that reads it does not learn the size on show.
  label->setFontSize(36.f);
  EXPECT_GT(label->getContentSize().height, 0.f);
  EXPECT_EQ(label->getTTFConfig().fontSize, 36.f);
  EXPECT_EQ(label->getLabelSetting().fontSize, 18.f);
  EXPECT_EQ(label->getDimensions().height, 40.f) << "the box holds the height: " << before;
}

TEST_F(VerinLabelTest, MiniFormat) {
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  struct Case {
    std::string shown;
    const char* expected;
  };
  // The rows all use the one label. Each result is kept as a string of its own, so the next call
  // does not change the rows before it.
  const auto format = [label](auto... args) {
    label->setStringWithFormat(args...);
    return label->getString();
  };
  // The rules differ from printf: "%%" stays as two signs and a lone "%" at the end is dropped. An
  // unknown "%x" is shown as it stands and uses up no argument, so the 7 goes to the "%d" after
  // it. A "%d" with no argument left writes nothing.
  const Case cases[] = {
      {format("%d/%d", 3, 10), "3/10"}, {format("%s!", "OK"), "OK!"},
      {format("100%%"), "100%%"},       {format("50%"), "50"},
      {format("%f", 2.5), "2.5"},       {format("%f", 1.0 / 3.0), "0.333333"},
      {format("%x%d", 7), "%x7"},       {format("%d and %d", 1), "1 and "},
      {format("%d", -42), "-42"},       {format("plain"), "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST_F(VerinLabelTest, TextsByIdComeFromTheGameLanguage) {
  // The id is the file's name without its extension, so this text is found as "gold".
  m_dir.write("text/gold.atx", "Gold");
  m_dir.write("text/score.atx", "%s: %d");
  LanguageManager::getInstance()->setLanguage("");
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  label->setStringWithID("gold");
  EXPECT_EQ(label->getString(), "Gold");
  EXPECT_EQ(label->getNowStringID(), "gold");
  // The text found by the id is itself the format, here "%s: %d".
  label->setStringWithIDWithFormat("score", "Gold", 12);
  EXPECT_EQ(label->getString(), "Gold: 12");
  EXPECT_EQ(label->getNowStringID(), "score");
  // An unknown id empties the label; the text shown before does not stay.
  label->setStringWithID("no_such_id");
  EXPECT_EQ(label->getString(), "");
}

TEST_F(VerinLabelTest, KiloUnit) {
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  struct Case {
    bool enabled;
    int threshold;
    int value;
    const char* shown;
  };
  // From the threshold on, the value is divided by 1000 and cut, not rounded: 12999 shows "12k",
  // and 800 over a threshold of 500 shows "0k". Negative values stay written out, and zero stays
  // "0" even with a threshold of 0.
  const Case cases[] = {
      {true, 10000, 9999, "9999"},     {true, 10000, 10000, "10k"},
      {true, 10000, 20000, "20k"},     {true, 10000, 12999, "12k"},
      {true, 10000, -20000, "-20000"}, {true, 500, 800, "0k"},
      {false, 10000, 20000, "20000"},  {true, 0, 0, "0"},
  };
  for (const Case& c : cases) {
    label->setKiloUnitEnabled(c.enabled, c.threshold);
    label->setIntValue(c.value);
    EXPECT_EQ(label->getString(), c.shown) << c.value << " over " << c.threshold;
    // The unit shortens the text only; the value keeps its last digits.
    EXPECT_EQ(label->getIntValue(), c.value);
  }
}

TEST_F(VerinLabelTest, CountingShowsOneStepAFrameAndSettles) {
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  m_scene->addChild(label);
  label->setIntValueInStep(100);
  EXPECT_EQ(label->getIntValue(), 100) << "the target from the start";
  // Each frame adds a fifth of the remaining gap, cut to a whole number, plus 1: 0 + 100 / 5 + 1 =
  // 21, then 21 + 79 / 5 + 1 = 37. The extra 1 keeps the count moving once the gap is below 5, so
  // 96 goes up to 100 by ones.
  const std::vector<std::string> expected = {"21", "37", "50", "61", "69", "76", "81", "85",
                                             "89", "92", "94", "96", "97", "98", "99", "100"};
  EXPECT_EQ(ui_test::countedTexts(label), expected);

  // Speed 1 lands on the target in one frame instead of swinging around it.
  label->setOneStepChangeValueSpeed(0);
  // The plain step from 100 would be -97 - 1 = -98, one past the target, so the label has to stop
  // at 3 itself.
  label->setIntValueInStep(3);
  EXPECT_EQ(ui_test::countedTexts(label), std::vector<std::string>{"3"});

  label->setOneStepChangeValueSpeed(5);
  label->setKiloUnitEnabled(true, 1000);
  label->setIntValueInStep(20000);
  kri_test::pumpFrames(1);
  EXPECT_EQ(label->getString(), "4k") << "3 + 19997 / 5 + 1 = 4003 shows in thousands";
}

TEST_F(VerinLabelTest, NewTargetWhileCountingGoesOnFromTheShownValue) {
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  m_scene->addChild(label);
  label->setIntValueInStep(100);
  kri_test::pumpFrames(2);
  ASSERT_EQ(label->getString(), "37");
  label->setIntValueInStep(0);
  // Counting down mirrors counting up, starting at the 37 on show and not at the old target of
  // 100: 37 - 37 / 5 - 1 = 29, and by ones from 4.
  const std::vector<std::string> expected = {"29", "23", "18", "14", "11", "8", "6", "4", "3", "2", "1", "0"};
  EXPECT_EQ(ui_test::countedTexts(label), expected);
}

TEST_F(VerinLabelTest, AnyTextStopsCountingAndOnlyARunningLabelCounts) {
  const brio::RefPtr<VerinLabel> label = VerinLabel::create();  // outlives the frames it spends out of the scene
  ASSERT_NE(label.get(), nullptr);
  label->setIntValueInStep(50);
  kri_test::pumpFrames(3);
  EXPECT_EQ(label->getString(), "") << "not in the scene: paused";
  m_scene->addChild(label.get());
  // 50 / 5 + 1 = 11 is the first step, so the three frames spent outside the scene did not count.
  kri_test::pumpFrames(1);
  EXPECT_EQ(label->getString(), "11");
  label->setString("stop");
  kri_test::pumpFrames(3);
  EXPECT_FALSE(label->isInChangeIntValue());
  EXPECT_EQ(label->getString(), "stop");

  label->setIntValueInStep(60);
  kri_test::pumpFrames(1);
  // Setting a value directly ends the count as a text does; otherwise the next three frames would
  // move on toward 60.
  label->setIntValue(7);
  kri_test::pumpFrames(3);
  EXPECT_EQ(label->getString(), "7");

  // A removal drops the step's timer; counting starts again once the label is back.
  label->setIntValueInStep(8);
  label->removeFromParent();
  m_scene->addChild(label.get());
  // The label still shows 7, as no frame ran for the target 8. Two frames of one step each give 8
  // and 9.
  label->setIntValueInStep(9);
  kri_test::pumpFrames(2);
  EXPECT_EQ(label->getString(), "9");
}

TEST_F(VerinLabelTest, FixedWidthShrinksWideTextsAndGivesTheScaleBack) {
  VerinLabel* label = VerinLabel::create();
  ASSERT_NE(label, nullptr);
  label->setString("A long line of text");
  const float wide = label->getContentSize().width;
  // The limit is 0.4 of the text's width, and both axes shrink alike so that the letters keep
  // their proportions.
  label->setFixedWidth(wide * 0.4f);
  EXPECT_FLOAT_EQ(label->getScaleX(), 0.4f);
  EXPECT_FLOAT_EQ(label->getScaleY(), 0.4f);
  label->setString("A");
  ASSERT_LT(label->getContentSize().width, wide * 0.4f);
  EXPECT_FLOAT_EQ(label->getScale(), 1.f) << "a text that fits goes back to the asked-for scale";

  label->setScale(2.f);
  // The fit is worked out from the unscaled width, so the result is 0.4 and not 0.4 of the
  // asked-for 2.
  label->setString("A long line of text");
  EXPECT_FLOAT_EQ(label->getScale(), 0.4f);
  label->setString("A");
  EXPECT_FLOAT_EQ(label->getScale(), 2.f) << "shrinks below the asked-for scale only";
  label->setString("A long line of text");
  // Zero switches the limit off and gives the scale back at once, without waiting for a new text.
  label->setFixedWidth(0.f);
  EXPECT_FLOAT_EQ(label->getScale(), 2.f);
  label->setString("A long line of text, longer");
  EXPECT_FLOAT_EQ(label->getScale(), 2.f) << "off stays off";
}

}  // namespace

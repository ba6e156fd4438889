// Toast lines on a stepped clock: the stack in the running scene, fading in, staying and fading out, pushing the
// oldest line out, the background, the widths and heights of the stack, and the class-wide settings.
#include "framework/ui/NativeToast.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "UiFixture.h"
#include "engine/core/action.h"
#include "framework/lang/LanguageManager.h"
#include "support/log_capture.h"

namespace {

const brio::Color4B kWhite(255, 255, 255, 255);

class NativeToastTest : public ui_test::UiTest {
 protected:
  // Null when no child has the tag and also when a node of another type holds it. The stack goes
  // away with its last line, so tests ask again after time has passed instead of keeping the
  // pointer.
  NativeToastMap* stack() const {
    return dynamic_cast<NativeToastMap*>(m_scene->getChildByTag(NativeToast::kToastMapTag));
  }
  // The held lines' texts, newest first.
  std::string texts() const {
    // Needs a stack to exist. A space follows every text, the last one included, so expected
    // strings end in a space.
    std::string joined;
    for (const NativeToastUnit* unit : stack()->getToasts()) joined += unit->getLabel()->getString() + " ";
    return joined;
  }
  // Looks for the action by its tag, so it is true only while the fade-out is attached to the
  // line; a line that is still staying doesn't have it yet.
  static bool fadingOut(const NativeToastUnit* unit) {
    return unit->getActionByTag(NativeToastUnit::kFadeOutTag) != nullptr;
  }
};

// The checks close in on the timeline from both sides: about half faded in at 0.15 s, opaque by
// 0.35 s, still opaque at 3.25 s, fading at 3.45 s and gone by 3.75 s. The gaps between bounds
// leave room for whole frames, so a change to the durations has to move these pumps too.
TEST_F(NativeToastTest, LineFadesInStaysFadesOutAndTheStackGoesWithIt) {
  // Set up before the toast is shown, because the line is logged during that call.
  const kri_test::LogCapture log;
  NativeToast::showToast("Saved", brio::Color4B(255, 0, 0, 255));
  NativeToastMap* map = stack();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getLocalZOrder(), INT_MAX);
  // Anchored at its bottom centre, so the stack grows upwards from a point 16 % up the scene as
  // lines are added.
  EXPECT_EQ(map->getAnchorPoint(), brio::Vec2(0.5f, 0.f));
  EXPECT_EQ(map->getNormalizedPosition(), brio::Vec2(0.5f, 0.16f));
  EXPECT_EQ(NativeToast::getNowNativeToastMap(), map);
  EXPECT_EQ(log.count({"NativeToast: Saved"}), 1);
  ASSERT_EQ(map->getToasts().size(), 1u);
  // Owned by the stack, so it must not be used once the last line has gone.
  const NativeToastUnit* line = map->getToasts().front();
  EXPECT_EQ(line->getLabel()->getTextColor(), brio::Color4B(255, 0, 0, 255));
  EXPECT_EQ(line->getContentSize(), line->getLabel()->getContentSize());
  EXPECT_EQ(map->getContentSize(), line->getContentSize());

  EXPECT_EQ(line->getOpacity(), 0);
  EXPECT_EQ(map->getOpacity(), 0) << "the background fades in with the first line";
  pumpSeconds(0.15f);
  EXPECT_GT(line->getOpacity(), 90);
  EXPECT_LT(line->getOpacity(), 165);
  EXPECT_GT(map->getOpacity(), 90);
  pumpSeconds(0.2f);
  EXPECT_EQ(line->getOpacity(), 255);
  EXPECT_EQ(map->getOpacity(), 255);
  pumpSeconds(2.9f);  // 3.25 s
  EXPECT_EQ(line->getOpacity(), 255);
  EXPECT_FALSE(fadingOut(line));
  pumpSeconds(0.2f);  // 3.45 s
  EXPECT_TRUE(fadingOut(line));
  EXPECT_LT(line->getOpacity(), 255);
  // The stack must outlast the line's fade-out and go when that ends, not when it begins.
  ASSERT_EQ(stack(), map);
  pumpSeconds(0.3f);  // 3.75 s
  EXPECT_EQ(stack(), nullptr) << "the last line took the stack with it";
  EXPECT_EQ(NativeToast::getNowNativeToastMap(), nullptr);
}

TEST_F(NativeToastTest, SixthLinePushesTheOldestOut) {
  for (int i = 1; i <= 5; ++i) NativeToast::showToast("line" + std::to_string(i), kWhite);
  // Long enough for the lines to fade in and far too short for their stay to end, so the fade-out
  // seen next can only come from the sixth line.
  pumpSeconds(0.5f);
  const NativeToastUnit* oldest = stack()->getToasts().back();
  EXPECT_FALSE(fadingOut(oldest));
  NativeToast::showToast("line6", kWhite);
  EXPECT_TRUE(fadingOut(oldest)) << "at once";
  // A line pushed out stays in the list until its fade ends, so the stack briefly holds six lines
  // with room for five. It is still there after 0.25 s and gone after 0.35 s.
  EXPECT_EQ(texts(), "line6 line5 line4 line3 line2 line1 ");
  pumpSeconds(0.25f);
  EXPECT_EQ(stack()->getToasts().size(), 6u);
  pumpSeconds(0.1f);
  EXPECT_EQ(texts(), "line6 line5 line4 line3 line2 ");

  // The newest line is the lowest: the flow puts later children below earlier ones.
  stack()->forceDoLayout();
  const auto& lines = stack()->getToasts();
  // Index 0 is the newest line, so y has to rise with the index.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1]->getPositionY(), lines[i]->getPositionY());
  float height = 0.f;
  for (const NativeToastUnit* unit : lines) height += unit->getContentSize().height;
  EXPECT_FLOAT_EQ(stack()->getContentSize().height, height);
}

// The first line starts at 0 s and the second at 1 s. At 3.4 s the first is already fading by
// itself when the third line arrives and exceeds the limit of two.
TEST_F(NativeToastTest, LineFadingOutIsNotFadedOutAgainWhenPushedOut) {
  NativeToast::setMaxLineCount(2);
  NativeToast::showToast("first", kWhite);
  pumpSeconds(1.f);
  NativeToast::showToast("second", kWhite);
  pumpSeconds(2.4f);  // 3.4 s: the first line fades out on its own
  const NativeToastUnit* first = stack()->getToasts().back();
  ASSERT_TRUE(fadingOut(first));
  // Taken before the push, so a fade that started over from full opacity would show up as a higher
  // value in the next check.
  const uint8_t opacity = first->getOpacity();
  NativeToast::showToast("third", kWhite);  // pushes the first out: it keeps its own fade
  pumpSeconds(0.1f);
  EXPECT_LT(first->getOpacity(), opacity);
  pumpSeconds(0.2f);  // 3.7 s: gone once its own fade ended (a new fade would end after 3.7 s)
  EXPECT_EQ(texts(), "third second ");
}

TEST_F(NativeToastTest, MaxLineCountBelowOneCountsAsOne) {
  NativeToast::setMaxLineCount(0);
  EXPECT_EQ(NativeToast::getMaxLineCount(), 1);
  NativeToast::setMaxLineCount(-4);
  NativeToast::showToast("a", kWhite);
  // The limit of -4 acts as 1: the second line pushes the first out, but the newest line itself
  // stays.
  NativeToast::showToast("b", kWhite);
  EXPECT_TRUE(fadingOut(stack()->getToasts().back()));
  EXPECT_FALSE(fadingOut(stack()->getToasts().front()));
  pumpSeconds(0.35f);
  EXPECT_EQ(texts(), "b ");
}

TEST_F(NativeToastTest, BackgroundSwitchesAtOnceAndForLaterStacks) {
  NativeToast::showToast("x", kWhite);
  EXPECT_EQ(stack()->getBackGroundColorType(), brio::Layout::BackGroundColorType::Solid);
  EXPECT_EQ(stack()->getBackGroundColor(), brio::Color3B::black());
  EXPECT_EQ(stack()->getBackGroundColorOpacity(), 128);
  // Changes the stack now on screen as well as the setting that later stacks start from.
  NativeToast::setShowBackground(false);
  EXPECT_EQ(stack()->getBackGroundColorType(), brio::Layout::BackGroundColorType::None);
  // Longer than a line's whole life, so the next toast gets a new stack and the check can't be met
  // by the old one.
  pumpSeconds(4.f);
  ASSERT_EQ(stack(), nullptr);
  NativeToast::showToast("y", kWhite);
  EXPECT_EQ(stack()->getBackGroundColorType(), brio::Layout::BackGroundColorType::None);
  NativeToast::setShowBackground(true);
  EXPECT_EQ(stack()->getBackGroundColorType(), brio::Layout::BackGroundColorType::Solid);
}

TEST_F(NativeToastTest, StackWidthNeverShrinksUntilAFreshStack) {
  NativeToast::showToast("a rather wide line", kWhite);
  const float wide = stack()->getContentSize().width;
  pumpSeconds(3.f);
  // Added at 3 s, while the wide line is still held, so both share one stack. At 4 s the wide line
  // has gone, but the short one, 1 s old, keeps the stack alive at its old width.
  NativeToast::showToast("ok", kWhite);
  pumpSeconds(1.f);  // the wide line is gone
  ASSERT_EQ(texts(), "ok ");
  EXPECT_EQ(stack()->getContentSize().width, wide);
  // The short line is now 4 s old and has taken the stack with it, so the next toast starts
  // measuring from nothing.
  pumpSeconds(3.f);
  ASSERT_EQ(stack(), nullptr);
  NativeToast::showToast("ok", kWhite);
  EXPECT_LT(stack()->getContentSize().width, wide);
  EXPECT_EQ(stack()->getContentSize().width, stack()->getToasts().front()->getContentSize().width);
}

// The limit is a width in points, not a count of characters. The wrapped text is still one toast
// line, and the stack takes on its full height.
TEST_F(NativeToastTest, LongTextWrapsInsideOneLine) {
  NativeToast::setMaxLineLength(200.f);
  NativeToast::showToast("a text that is far too long for one line of two hundred points", kWhite);
  const NativeToastUnit* line = stack()->getToasts().front();
  EXPECT_GE(line->getLabel()->getStringNumLines(), 3);
  EXPECT_LE(line->getContentSize().width, 200.f);
  EXPECT_EQ(stack()->getContentSize().height, line->getContentSize().height);
}

TEST_F(NativeToastTest, LineLabelHasItsOwnRecordAndLeavesTheDefaultsAlone) {
  // The defaults are one shared record returned by reference. Unusual values make it plain if a
  // toast's label reads them, and the last two checks would catch a toast writing its own settings
  // there.
  VerinLabel::getDefaultSetting().fontSize = 50.f;
  VerinLabel::getDefaultSetting().textColor = brio::Color4B(1, 2, 3, 255);
  NativeToast::showToast("own", kWhite);
  const VerinLabel* label = stack()->getToasts().front()->getLabel();
  EXPECT_EQ(label->getLabelSetting().fontSize, 28.f);
  EXPECT_EQ(label->getLabelSetting().fontFile, "fonts/cfont_l.ttf");
  EXPECT_EQ(VerinLabel::getDefaultSetting().fontSize, 50.f);
  EXPECT_EQ(VerinLabel::getDefaultSetting().textColor, brio::Color4B(1, 2, 3, 255));
}

TEST_F(NativeToastTest, TextIdsAndScenesWithoutAStack) {
  // The file's name without its extension is the text id, and its content is what the toast shows.
  m_dir.write("text/no_diamonds.atx", "Not enough diamonds");
  LanguageManager::getInstance()->setLanguage("");
  NativeToast::showToastWithTextID("no_diamonds", kWhite);
  EXPECT_EQ(texts(), "Not enough diamonds ");

  // The stack's tag taken by another node: the toast is dropped, and logged.
  m_scene->removeChildByTag(NativeToast::kToastMapTag);
  // A plain node under the stack's tag: the toast may neither treat it as a stack nor replace it,
  // so it stays the scene's single child.
  m_scene->addChild(brio::Node::create(), 0, NativeToast::kToastMapTag);
  const kri_test::LogCapture log;
  NativeToast::showToast("lost", kWhite);
  EXPECT_EQ(m_scene->getChildrenCount(), 1u);
  EXPECT_EQ(log.count({"NativeToast", "not a toast stack"}), 1);

  brio::Director::resetForTests();  // no running scene: nothing
  // Must return quietly without a scene to attach to, and must not bring one into being.
  NativeToast::showToast("nowhere", kWhite);
  EXPECT_EQ(brio::Director::getInstance().getRunningScene(), nullptr);
}

}  // namespace

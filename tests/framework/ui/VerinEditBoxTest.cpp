// The typed edit box driven the way the host drives it: text through the IME dispatcher, keys through the
// director. Filtering while typing, the end of input (normalising, committing, dirty, the finished callback), the
// enter and escape keys, the shortcut keys with the shared clipboard, the caret, multi-byte text, and the suit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/director.h"
#include "engine/ui/ime_dispatcher.h"
#include "framework/ui/VerinEditBox.h"
#include "framework/ui/VerinEditBoxSuit.h"

namespace {

using brio::KeyCode;
using Mode = VerinEditBox::InputMode;

// Drives typed edit boxes from the start of input to its end and compares the text shown, the text
// committed and what the finished callback hears. setIMEActive(true) opens the input; text then
// comes through the IME dispatcher and keys through the director, until setIMEActive(false), an
// enter or escape key, or another box taking the keyboard ends it. The boxes of a test report into
// one shared list, and the clipboard is static, so it is emptied after each test. The suit tests
// check how the wrapper hands its size, values and taps to the box inside it.
class VerinEditBoxTest : public ui_test::UiTest {
 protected:
  void TearDown() override {
    VerinEditBox::setClipboard("");
    UiTest::TearDown();
  }

  // Each box lands on the same spot, the middle of the 960 x 640 scene, and reports into the one
  // m_finished, so a test with two boxes cannot tell from the list which of them spoke.
  VerinEditBox* addBox(Mode mode = Mode::Any) {
    VerinEditBox* box = VerinEditBox::create();
    EXPECT_NE(box, nullptr);
    box->setInputMode(mode);
    box->setPosition(480.f, 320.f);
    box->setOnInputFinishedExtraCallback([this](const std::string& text) { m_finished.push_back(text); });
    m_scene->addChild(box);
    return box;
  }

  // Hands the whole text over in one insertion, as a paste would; a box must have its input open
  // to receive it.
  static void type(const std::string& text) { brio::ImeDispatcher::getInstance().insertText(text.c_str()); }
  // Makes one insertion for each byte, so it suits ASCII only: a multi-byte character would arrive
  // in pieces.
  static void typeEach(const std::string& text) {
    for (const char c : text) type(std::string(1, c));
  }
  // A full stroke, down and up. press() and release() split it so that ctrl can be held while
  // another key is struck.
  static void key(KeyCode code) {
    brio::Director::getInstance().dispatchKey(code, true);
    brio::Director::getInstance().dispatchKey(code, false);
  }
  static void press(KeyCode code) { brio::Director::getInstance().dispatchKey(code, true); }
  static void release(KeyCode code) { brio::Director::getInstance().dispatchKey(code, false); }

  std::vector<std::string> m_finished;  // texts passed to the input-finished callbacks
};

TEST_F(VerinEditBoxTest, TypingKeepsOnlyTheCharactersTheModeTakes) {
  // The first text comes a character at a time and the second as one block, so the filter is seen
  // on both. For RgbaColour, "ff80zz" leaves "ff80" and "00g" adds "00". The mode made from the
  // bare number 11 takes nothing.
  const struct {
    Mode mode;
    const char* typedOneByOne;
    const char* pasted;
    const char* kept;
  } cases[] = {
      {Mode::UnsignedInteger, "12a", "", "12"},    {Mode::SignedInteger, "-4x2", "", "-42"},
      {Mode::SignedDecimal, "", "-1.5kg", "-1.5"}, {Mode::RgbaColour, "ff80zz", "00g", "ff8000"},
      {Mode::Identifier, "a b", "_é-9", "ab_-9"},  {Mode::Any, "", "né€", "né€"},
      {static_cast<Mode>(11), "abc", "123", ""},
  };
  for (const auto& c : cases) {
    VerinEditBox* box = addBox(c.mode);
    box->setIMEActive(true);
    typeEach(c.typedOneByOne);
    type(c.pasted);
    // Read while the input is still open, because its end rewrites the text: SignedDecimal would
    // turn "-1.5" into "-1.50".
    EXPECT_EQ(box->getString(), c.kept) << "mode " << int(c.mode);
    box->setIMEActive(false);
  }
}

TEST_F(VerinEditBoxTest, InputEndsByNormalisingAndCommittingAndTellsOnlyAChange) {
  // The end of input writes the text in the mode's own form: 300 is capped at 255, 7 becomes the
  // Boolean 1, an empty integer becomes 0, and "abc" is filled up with zeros on the right to six
  // digits.
  const struct {
    Mode mode;
    const char* typed;
    const char* committed;
  } cases[] = {
      {Mode::SignedDecimal, "-1.5", "-1.50"}, {Mode::Byte, "300", "255"},         {Mode::Boolean, "7", "1"},
      {Mode::UnsignedInteger, "", "0"},       {Mode::RgbColour, "abc", "ab0000"},
  };
  for (const auto& c : cases) {
    VerinEditBox* box = addBox(c.mode);
    // The boxes of earlier rows reported into the same list, so it is emptied to hold this row's
    // text alone.
    m_finished.clear();
    box->setIMEActive(true);
    EXPECT_TRUE(box->isIMEActive());
    type(c.typed);
    box->setIMEActive(false);
    EXPECT_FALSE(box->isIMEActive());
    EXPECT_EQ(box->getString(), c.committed) << c.typed;
    EXPECT_EQ(box->getLastString(), c.committed);
    EXPECT_TRUE(box->isDirty());
    EXPECT_EQ(m_finished, std::vector<std::string>{c.committed});
  }
}

TEST_F(VerinEditBoxTest, ATextSetByCodeIsCommittedSoAnUnchangedInputIsNotDirty) {
  VerinEditBox* box = addBox(Mode::UnsignedInteger);
  box->setString("5");
  EXPECT_EQ(box->getLastString(), "5");
  box->setIMEActive(true);
  // Deleting the 5 and typing it again edits the text but ends on the committed value. Dirty
  // depends on comparing the two texts, not on whether keys were used.
  brio::ImeDispatcher::getInstance().deleteBackward();
  type("5");
  box->setIMEActive(false);
  EXPECT_FALSE(box->isDirty());
  EXPECT_TRUE(m_finished.empty());

  // The empty text now stays as it is, and because it differs from the committed "5" it is
  // reported like any other change.
  box->setAllowEmptyInInputMode(true);
  box->setIMEActive(true);
  brio::ImeDispatcher::getInstance().deleteBackward();
  box->setIMEActive(false);
  EXPECT_EQ(box->getString(), "") << "an allowed empty text is not written as 0";
  EXPECT_EQ(m_finished, std::vector<std::string>{""});
}

TEST_F(VerinEditBoxTest, EscapeRestoresTheCommittedTextAndEnterKeysEndInput) {
  VerinEditBox* box = addBox(Mode::UnsignedInteger);
  box->setString("5");
  box->setIMEActive(true);
  // The text stands at "567" until escape puts the committed "5" back. The end of input then finds
  // no change, so the callback stays silent.
  type("67");
  key(KeyCode::KEY_ESCAPE);
  EXPECT_FALSE(box->isIMEActive());
  EXPECT_EQ(box->getString(), "5");
  EXPECT_FALSE(box->isDirty());
  EXPECT_TRUE(m_finished.empty());

  // Each round adds a 1 and keeps it: "51", "511", "5111". Had one of the enter keys restored the
  // text as escape does, a 1 would be missing at the end.
  for (const KeyCode enter : {KeyCode::KEY_ENTER, KeyCode::KEY_KP_ENTER, KeyCode::KEY_DPAD_CENTER}) {
    box->setIMEActive(true);
    type("1");
    key(enter);
    EXPECT_FALSE(box->isIMEActive()) << int(enter);
  }
  EXPECT_EQ(box->getString(), "5111");

  box->setEnterKeyEnabled(false);
  box->setIMEActive(true);
  key(KeyCode::KEY_ENTER);
  key(KeyCode::KEY_ESCAPE);
  EXPECT_TRUE(box->isIMEActive()) << "enter and escape switched off";
  // This newline arrives as text through the dispatcher and not as a key, so the switch for the
  // enter key does not hold it back.
  type("\n");
  EXPECT_FALSE(box->isIMEActive()) << "the return key of the keyboard still ends input";
}

TEST_F(VerinEditBoxTest, ShortcutKeysWorkOnlyWhenSwitchedOnAndOnlyDuringInput) {
  VerinEditBox* box = addBox();
  box->setIMEActive(true);
  key(KeyCode::KEY_UP_ARROW);
  EXPECT_EQ(box->getString(), "") << "off by default";

  box->setArrowKeyEnabled(true);
  // Up and down drop the fraction before they step by one: 2.7 counts as 2 and gives 3 or 1. Left
  // and right step by 0.1 and the page keys by 0.01, End cuts the fraction off, and Home empties
  // the text. 1 and X do nothing here because ctrl is not held.
  const struct {
    const char* before;
    KeyCode key;
    const char* after;
  } cases[] = {
      {"", KeyCode::KEY_PG_UP, "0.01"},      {"2.7", KeyCode::KEY_UP_ARROW, "3"},
      {"2.7", KeyCode::KEY_DOWN_ARROW, "1"}, {"1.25", KeyCode::KEY_END, "1"},
      {"1", KeyCode::KEY_LEFT_ARROW, "0.9"}, {"1", KeyCode::KEY_RIGHT_ARROW, "1.1"},
      {"1", KeyCode::KEY_PG_DOWN, "0.99"},   {"12", KeyCode::KEY_HOME, ""},
      {"12", KeyCode::KEY_1, "12"},          {"12", KeyCode::KEY_X, "12"},
  };
  for (const auto& c : cases) {
    // The input stays open across the rows, so each row puts its own starting text in and does not
    // build on the result before it.
    box->_setString(c.before);
    key(c.key);
    EXPECT_EQ(box->getString(), c.after) << c.before << " key " << int(c.key);
  }
  box->setIMEActive(false);
  box->_setString("4");
  key(KeyCode::KEY_UP_ARROW);
  EXPECT_EQ(box->getString(), "4") << "no input, no keys";
}

TEST_F(VerinEditBoxTest, SteppingAnEmptyFieldCommitsOnlyWhatTheEndOfInputCommits) {
  VerinEditBox* box = addBox(Mode::UnsignedDecimal);
  box->setArrowKeyEnabled(true);
  box->setIMEActive(true);
  key(KeyCode::KEY_PG_UP);
  EXPECT_EQ(box->getString(), "0.01");
  EXPECT_EQ(box->getLastString(), "") << "no stray 0 committed by the key";
  // Unlike an escape back to "5", this one is reported: the end of input writes "0.00", which
  // differs from the empty text committed so far.
  key(KeyCode::KEY_ESCAPE);
  EXPECT_EQ(box->getString(), "0.00") << "escape goes back to the empty text, which the mode writes as its zero";
  EXPECT_EQ(m_finished, std::vector<std::string>{"0.00"});
}

TEST_F(VerinEditBoxTest, CtrlCopiesPastesAndClearsThroughTheClipboardOfEveryBox) {
  VerinEditBox* from = addBox();
  VerinEditBox* to = addBox();
  from->setArrowKeyEnabled(true);
  to->setArrowKeyEnabled(true);
  from->setString("abc");
  from->setIMEActive(true);
  // Ctrl stays down across the next stroke, which is what makes 1 copy, 2 paste and X clear.
  press(KeyCode::KEY_CTRL);
  key(KeyCode::KEY_1);
  release(KeyCode::KEY_CTRL);
  from->setIMEActive(false);
  EXPECT_EQ(VerinEditBox::getClipboard(), "abc");

  // The first box has ended its input by now; the text reaches this one through the static
  // clipboard.
  to->setIMEActive(true);
  key(KeyCode::KEY_2);
  EXPECT_EQ(to->getString(), "") << "without ctrl, 2 is no shortcut";
  press(KeyCode::KEY_CTRL);
  key(KeyCode::KEY_2);
  EXPECT_EQ(to->getString(), "abc");
  key(KeyCode::KEY_X);
  EXPECT_EQ(to->getString(), "");
  release(KeyCode::KEY_CTRL);
  key(KeyCode::KEY_2);
  EXPECT_EQ(to->getString(), "") << "ctrl released";
}

TEST_F(VerinEditBoxTest, ALengthLimitAndDeletingNeverCutACharacterInTwo) {
  VerinEditBox* box = addBox();
  box->setMaxLengthEnabled(true);
  box->setMaxLength(3);
  box->setIMEActive(true);
  // These characters take 1, 2, 3 and 4 bytes in UTF-8, so a limit counted in bytes would split
  // one. Three characters fit, which is six bytes.
  type("aé€😀");
  EXPECT_EQ(box->getString(), "aé€");
  brio::ImeDispatcher::getInstance().deleteBackward();
  EXPECT_EQ(box->getString(), "aé");
  // There is room for one of the two: the first goes in and the second is dropped, so a text that
  // is too long is not refused as a whole.
  type("€€");
  EXPECT_EQ(box->getString(), "aé€");
  box->setArrowKeyEnabled(true);
  // The clipboard itself is not held to the limit. The paste replaces the full "aé€" instead of
  // adding to it, and three of the four characters remain.
  VerinEditBox::setClipboard("😀😀😀😀");
  press(KeyCode::KEY_CTRL);
  key(KeyCode::KEY_2);
  EXPECT_EQ(box->getString(), "😀😀😀") << "a paste is cut at the limit too";
}

TEST_F(VerinEditBoxTest, TheCaretBlinksDuringInputAndFollowsTheText) {
  VerinEditBox* box = addBox();
  VerinEditBoxCursor* caret = box->getCursor();
  EXPECT_FALSE(caret->isVisible());
  box->setIMEActive(true);
  EXPECT_TRUE(caret->isStarted());
  EXPECT_NE(caret->getActionByTag(VerinEditBoxCursor::kBlinkTag), nullptr);
  type("abc");
  // The box still fits itself to its text here, so the end of the text is simply the width of the
  // renderer.
  EXPECT_FLOAT_EQ(caret->getPositionX(), box->getVirtualRenderer()->getContentSize().width);
  EXPECT_FLOAT_EQ(caret->getPositionY(), box->getContentSize().height / 2.f);
  bool seenShown = false;
  bool seenHidden = false;
  // Each frame marks one of the two flags, so it does not matter in which phase the blink starts,
  // only that both turn up.
  for (int i = 0; i < 60; ++i) {
    kri_test::pumpFrames(1);
    (caret->isVisible() ? seenShown : seenHidden) = true;
  }
  EXPECT_TRUE(seenShown && seenHidden) << "a blink in 0.8 s";
  box->setIMEActive(false);
  EXPECT_FALSE(caret->isStarted());
  EXPECT_FALSE(caret->isVisible());

  // With a fixed size of 200 x 40 the alignment decides where the caret stands. An empty text
  // aligned right puts it at 200; a centred text spreads half its width to each side of 100, so a
  // text 20 wide would put it at 110.
  box->ignoreContentAdaptWithSize(false);
  box->setContentSize(brio::Size(200.f, 40.f));
  box->setTextHorizontalAlignment(brio::TextHAlignment::Right);
  box->_setString("");
  EXPECT_FLOAT_EQ(caret->getPositionX(), 200.f);
  box->setTextHorizontalAlignment(brio::TextHAlignment::Center);
  box->_setString("ab");
  EXPECT_FLOAT_EQ(caret->getPositionX(), 100.f + box->getVirtualRenderer()->getContentSize().width / 2.f);
}

TEST_F(VerinEditBoxTest, ADisabledBoxHearsNoKeysAndAnotherFieldTakingTheKeyboardEndsInput) {
  VerinEditBox* first = addBox();
  VerinEditBox* second = addBox();
  first->setString("1");
  first->setIMEActive(true);
  type("2");
  // Opening the second box gives the first a full end of input, with its text committed and
  // reported.
  second->setIMEActive(true);
  EXPECT_FALSE(first->isIMEActive());
  EXPECT_EQ(first->getLastString(), "12");
  EXPECT_EQ(m_finished, std::vector<std::string>{"12"});

  // Disabling silences the keys but does not end the input, so the same escape works once the box
  // is enabled again.
  second->setEnabled(false);
  key(KeyCode::KEY_ESCAPE);
  EXPECT_TRUE(second->isIMEActive()) << "the disabled box's keyboard listener is off";
  second->setEnabled(true);
  key(KeyCode::KEY_ESCAPE);
  EXPECT_FALSE(second->isIMEActive());
}

class VerinEditBoxSuitTest : public ui_test::UiTest {};

TEST_F(VerinEditBoxSuitTest, TheBackgroundTakesTheWholeSizeAndTheBoxTheSizeLessTheMargins) {
  ui_test::addFrame("blank_box.png", 8, 8, [](int, int) { return brio::test::RGBA{255, 255, 255, 255}; });
  VerinEditBoxSuit* suit = VerinEditBoxSuit::create(brio::Size(100.f, 30.f), "blank_box.png");
  ASSERT_NE(suit, nullptr);
  VerinEditBox* box = suit->getEditBox();
  EXPECT_TRUE(box->getBackgroundImage()->hasPicture());
  EXPECT_EQ(box->getBackgroundImage()->getContentSize(), brio::Size(100.f, 30.f));
  // The margin is 6 on each side until set otherwise: 100 - 12 = 88 and 30 - 12 = 18.
  EXPECT_EQ(box->getContentSize(), brio::Size(88.f, 18.f));
  // The margin is taken off twice in each direction: 100 - 120 would be negative, and 30 - 4
  // leaves 26.
  suit->setSideMargin(brio::Size(60.f, 2.f));
  EXPECT_EQ(box->getContentSize(), brio::Size(0.f, 26.f)) << "floored at 0";
  suit->setBackgroundImageFrame("");
  EXPECT_FALSE(box->getBackgroundImage()->hasPicture());
}

TEST_F(VerinEditBoxSuitTest, TypedValuesReadAndWriteTheText) {
  VerinEditBoxSuit* suit = VerinEditBoxSuit::create();
  ASSERT_NE(suit, nullptr);
  // The Boolean does not follow from the integer: "abc" is true although it reads as 0. A fraction
  // is cut toward zero, so "-3.9" gives -3.
  const struct {
    const char* text;
    bool boolean;
    int integer;
  } cases[] = {{"", false, 0}, {"0", false, 0}, {"12", true, 12}, {"abc", true, 0}, {"-3.9", true, -3}};
  for (const auto& c : cases) {
    suit->setString(c.text);
    EXPECT_EQ(suit->getBooleanValue(), c.boolean) << c.text;
    EXPECT_EQ(suit->getIntValue(), c.integer) << c.text;
  }
  suit->setIntValue(-8);
  EXPECT_EQ(suit->getString(), "-8");
  // The second argument is the number of decimals written, so 1.5 is padded to three.
  suit->setFloatValue(1.5f, 3);
  EXPECT_EQ(suit->getString(), "1.500");
  // Clearing commits the empty text too, as the last string shows.
  suit->clearString();
  EXPECT_EQ(suit->getEditBox()->getLastString(), "");
}

TEST_F(VerinEditBoxSuitTest, InCheckBoxModeEachTapFlipsTheValueAndTellsTheCallback) {
  VerinEditBoxSuit* suit = VerinEditBoxSuit::create();
  ASSERT_NE(suit, nullptr);
  suit->setContentSize(brio::Size(40.f, 40.f));
  suit->setAnchorPoint(brio::Vec2());
  suit->setPosition(100.f, 100.f);
  m_scene->addChild(suit);
  // Neither 0 nor 1 on purpose: turning the suit into a check box rewrites the text as its truth
  // value.
  suit->setString("abc");
  std::vector<bool> told;
  suit->convertToCheckBox(true, [&told](bool value) { told.push_back(value); });
  EXPECT_EQ(suit->getString(), "1");
  // Touches count y from the top and the scene from the bottom, hence the subtraction. The point
  // is the middle of the suit, which covers 100 to 140 both ways.
  const brio::Vec2 at(120.f, brio::Director::getInstance().getFrameSize().height - 120.f);
  for (int i = 0; i < 2; ++i) {
    brio::Director::getInstance().dispatchTouchBegan(1, at);
    brio::Director::getInstance().dispatchTouchEnded(1, at);
  }
  // From "1" the first tap gives false and the second true. There is no third entry, so the
  // conversion itself does not call back.
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  EXPECT_EQ(suit->getString(), "1");
  EXPECT_FALSE(suit->isInInput()) << "the check box takes the taps, so the text is not typed";
}

}  // namespace

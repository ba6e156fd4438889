/*
 * Drives text fields through taps and the shared ImeDispatcher, then checks the stored text, the
 * label that draws it and the order of events. A tap inside a field, or a direct attachWithIME(),
 * makes it the dispatcher's attached field. Text and delete keys sent to the dispatcher then reach
 * that field, whose listener appends to m_trace. The dispatcher is a singleton that outlives a
 * test, so tear-down clears the handler a test may have left in it.
 */
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_atlas_cache.h"
#include "engine/ui/ime_dispatcher.h"
#include "ui_fixture.h"

namespace brio {
namespace {

using Trace = std::vector<std::string>;

class TextFieldTest : public test::UiTest {
 protected:
  // The handler goes first because a test's handler can capture a local vector by reference, and
  // that vector is gone by now. Were it still set, a detach during the base tear-down could call
  // into it.
  void TearDown() override {
    ImeDispatcher::getInstance().setKeyboardHandler(nullptr);
    test::UiTest::TearDown();
    FontAtlasCache::purge();
  }

  static ImeDispatcher& ime() { return ImeDispatcher::getInstance(); }

  // A field with its bottom-left corner at origin, 200 x 40, whose events append "<name>:<event>" to m_trace.
  TextField* addField(const std::string& name, const Vec2& origin = Vec2(100, 100)) {
    TextField* field = TextField::create("Name", "", 20.f);
    // Has to be off for the fixed size to hold: when on, the field takes the size of its text, and
    // the taps below could miss it.
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(Size(200, 40));
    // With the anchor at zero, the position is the bottom-left corner: the default origin gives a
    // field from (100, 100) to (300, 140).
    field->setAnchorPoint(Vec2());
    field->setPosition(origin);
    field->addEventListener([this, name](Ref*, TextField::EventType type) {
      // Indexed by the enum's number, so the names must keep the order of the EventType
      // enumerators.
      static const char* const kNames[] = {"attach", "detach", "insert", "delete"};
      m_trace.push_back(name + ":" + kNames[int(type)]);
    });
    m_scene->addChild(field);
    return field;
  }
};

TEST_F(TextFieldTest, TapAttachesAndTypedTextArrivesAsInsertAndDeleteEvents) {
  TextField* field = addField("f");
  tap(Vec2(150, 120));
  EXPECT_TRUE(field->isAttachedWithIME());
  ime().insertText("ab");
  ime().insertText("c");
  EXPECT_EQ(field->getString(), "abc");
  ime().deleteBackward();
  EXPECT_EQ(field->getString(), "ab");
  ime().deleteBackward();
  ime().deleteBackward();
  ime().deleteBackward();  // empty: no event
  ime().insertText("\n");  // the return key
  EXPECT_FALSE(field->isAttachedWithIME());
  ime().insertText("x");  // nothing attached
  EXPECT_EQ(field->getString(), "");
  // Four delete keys give three events, for "abc" to "ab", "a" and "". The return key shows up
  // only as the detach, not as an insert.
  EXPECT_EQ(m_trace, (Trace{"f:attach", "f:insert", "f:insert", "f:delete", "f:delete", "f:delete", "f:detach"}));
}

TEST_F(TextFieldTest, NoAttachForTapsOutsideOrOnADisabledField) {
  TextField* field = addField("f");
  // One point left of the field's edge at x = 100. The second tap is well inside, so there only
  // the disabled state can keep the field from attaching.
  tap(Vec2(99, 120));
  field->setEnabled(false);
  tap(Vec2(150, 120));
  EXPECT_FALSE(field->isAttachedWithIME());
  EXPECT_TRUE(m_trace.empty());
}

TEST_F(TextFieldTest, MaxLengthCountsCharactersAndDropsTheRest) {
  TextField* field = addField("f");
  field->setMaxLengthEnabled(true);
  field->setMaxLength(3);
  field->attachWithIME();
  // Drops the "f:attach" entry, so the trace below holds nothing but the typing.
  m_trace.clear();
  struct Step {
    const char* typed;
    const char* expected;
  };
  const Step steps[] = {{"h\xC3\xA9", "h\xC3\xA9"},  // two characters, three bytes
                        {"llo", "h\xC3\xA9l"},       // one more fits
                        {"x", "h\xC3\xA9l"}};        // full: nothing, no event
  for (const Step& step : steps) {
    ime().insertText(step.typed);
    EXPECT_EQ(field->getString(), step.expected) << step.typed;
  }
  // Three characters held in four bytes, so a length counted in bytes would fail here.
  EXPECT_EQ(field->getStringLength(), 3);
  EXPECT_EQ(m_trace, (Trace{"f:insert", "f:insert"}));
  ime().deleteBackward();  // the whole two-byte character goes with one key
  // The first key took the "l"; this one takes both bytes of the accented letter, as removing just
  // one would leave broken UTF-8.
  ime().deleteBackward();
  EXPECT_EQ(field->getString(), "h");

  field->setString("abcdef");  // code cuts too
  EXPECT_EQ(field->getString(), "abc");
  // Lowering the limit trims the text already held, from "abc" to "ab", without another
  // setString().
  field->setMaxLength(2);
  EXPECT_EQ(field->getString(), "ab");
  field->setMaxLengthEnabled(false);
  field->setString("abcdef");
  EXPECT_EQ(field->getString(), "abcdef");
}

TEST_F(TextFieldTest, PlaceholderShowsWhileEmptyInItsColour) {
  TextField* field = addField("f");
  field->setPlaceHolderColor(Color4B(10, 20, 30, 255));
  field->setTextColor(Color4B(200, 100, 0, 255));
  // Fetched once and read after each change, so the test relies on the field using one label for
  // placeholder, text and password stars.
  Label* label = field->getVirtualRenderer();
  EXPECT_TRUE(field->isShowingPlaceHolder());
  EXPECT_EQ(label->getString(), "Name");
  EXPECT_EQ(label->getTextColor(), Color4B(10, 20, 30, 255));

  field->setString("Ann");
  EXPECT_EQ(label->getString(), "Ann");
  EXPECT_EQ(label->getTextColor(), Color4B(200, 100, 0, 255));
  // Masking changes what the label draws, one star per character; the field's own string stays
  // readable.
  field->setPasswordEnabled(true);
  EXPECT_EQ(label->getString(), "***");
  EXPECT_EQ(field->getString(), "Ann");

  // Password mode is still on, yet the placeholder has to appear as "Name" and not as four stars.
  field->setString("");
  EXPECT_EQ(label->getString(), "Name");
}

TEST_F(TextFieldTest, AnotherFieldTakingTheKeyboardDetachesTheFirst) {
  std::vector<bool> keyboard;
  ime().setKeyboardHandler([&keyboard](bool open) { keyboard.push_back(open); });
  TextField* first = addField("a");
  // Covers (100, 300) to (300, 340), clear of the first field, so each tap below hits exactly one
  // of them.
  TextField* second = addField("b", Vec2(100, 300));
  tap(Vec2(150, 120));
  tap(Vec2(150, 320));
  EXPECT_FALSE(first->isAttachedWithIME());
  EXPECT_TRUE(second->isAttachedWithIME());
  ime().insertText("z");
  EXPECT_EQ(first->getString(), "");
  EXPECT_EQ(second->getString(), "z");
  second->detachWithIME();
  EXPECT_EQ(m_trace, (Trace{"a:attach", "a:detach", "b:attach", "b:insert", "b:detach"}));
  // A hand-over that closed and reopened the keyboard would give true, false, true, false instead.
  EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));  // stayed open across the hand-over
}

TEST_F(TextFieldTest, LeavingTheSceneDetachesAndADestroyedFieldIsForgotten) {
  TextField* field = addField("f");
  field->attachWithIME();
  field->removeFromParent();  // exits, then the pool frees it
  // From here the checks go through the dispatcher and the trace, because the field pointer may no
  // longer be used.
  EXPECT_EQ(ime().getAttached(), nullptr);
  EXPECT_EQ(m_trace, (Trace{"f:attach", "f:detach"}));

  // Never gets a parent, so no scene exit can detach it; its destruction alone has to clear the
  // dispatcher's pointer.
  TextField* loose = TextField::create();
  loose->attachWithIME();
  director()->mainLoop(0.f);  // frees the field while it is attached
  EXPECT_EQ(ime().getAttached(), nullptr);
  // Has no expectation of its own: with a stale pointer left behind, this call would reach a freed
  // field.
  ime().insertText("x");
}

TEST_F(TextFieldTest, TextIsPlacedInTheFieldByItsAlignment) {
  TextField* field = addField("f");
  Label* label = field->getVirtualRenderer();
  // Anchor and position go together and follow from the 200 x 40 field with y up: centred text
  // sits at (200 / 2, 40 / 2) = (100, 20), top-left text at (0, 40).
  const struct {
    TextHAlignment h;
    TextVAlignment v;
    Vec2 anchor;
    Vec2 position;
  } cases[] = {
      {TextHAlignment::Left, TextVAlignment::Top, Vec2(0, 1), Vec2(0, 40)},
      {TextHAlignment::Center, TextVAlignment::Center, Vec2(0.5f, 0.5f), Vec2(100, 20)},
      {TextHAlignment::Right, TextVAlignment::Bottom, Vec2(1, 0), Vec2(200, 0)},
  };
  for (const auto& c : cases) {
    field->setTextHorizontalAlignment(c.h);
    field->setTextVerticalAlignment(c.v);
    EXPECT_EQ(label->getAnchorPoint(), c.anchor);
    EXPECT_EQ(label->getPosition(), c.position);
  }

  // Comes after the cases, since they need the fixed size that this gives up.
  field->ignoreContentAdaptWithSize(true);  // the field takes the text's size
  EXPECT_EQ(field->getContentSize(), label->getContentSize());
  const float placeholderWidth = field->getContentSize().width;
  field->setString("A much longer name");
  EXPECT_GT(field->getContentSize().width, placeholderWidth);
}

}  // namespace
}  // namespace brio

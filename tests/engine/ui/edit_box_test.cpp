#include "engine/ui/edit_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_atlas_cache.h"
#include "engine/render/render_fixture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ime_dispatcher.h"
#include "ui_fixture.h"

namespace brio {
namespace {

using Trace = std::vector<std::string>;

// Records every delegate call as "<box name>:<call>[:text]".
class RecordingDelegate : public EditBoxDelegate {
 public:
  explicit RecordingDelegate(Trace* trace) : m_trace(trace) {}
  void editBoxEditingDidBegin(EditBox* box) override { m_trace->push_back(box->getName() + ":begin"); }
  void editBoxTextChanged(EditBox* box, const std::string& text) override {
    m_trace->push_back(box->getName() + ":changed:" + text);
  }
  void editBoxEditingDidEnd(EditBox* box) override { m_trace->push_back(box->getName() + ":end"); }
  void editBoxReturn(EditBox* box) override { m_trace->push_back(box->getName() + ":return"); }

 private:
  Trace* m_trace;
};

class EditBoxTest : public test::UiTest {
 protected:
  void TearDown() override {
    test::UiTest::TearDown();
    TextureCache::destroyInstance();
    FontAtlasCache::purge();
  }

  static ImeDispatcher& ime() { return ImeDispatcher::getInstance(); }

  static Scale9Sprite* background(const std::string& key) {
    const Image grey = test::makeImage(6, 6, [](int, int) { return test::RGBA{90, 90, 90, 255}; });
    Texture2D* texture = TextureCache::getInstance().addImage(grey, key);
    return Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 6, 6)));
  }

  // A 200 x 40 box with its bottom-left corner at origin, reporting to m_delegate.
  EditBox* addBox(const std::string& name, const Vec2& origin = Vec2(100, 100)) {
    EditBox* box = EditBox::create(Size(200, 40), background("normal"), background("pressed"), background("disabled"));
    box->setName(name);
    box->setAnchorPoint(Vec2());
    box->setPosition(origin);
    box->setDelegate(&m_delegate);
    m_scene->addChild(box);
    return box;
  }

  RecordingDelegate m_delegate{&m_trace};
};

TEST_F(EditBoxTest, DelegateHearsBeginChangesEndAndReturnInOrder) {
  EditBox* box = addBox("e");
  tap(Vec2(150, 120));
  EXPECT_TRUE(box->isEditing());
  ime().insertText("ab");
  ime().deleteBackward();
  ime().insertText("\n");
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(box->getText(), "a");
  EXPECT_EQ(m_trace, (Trace{"e:begin", "e:changed:ab", "e:changed:a", "e:end", "e:return"}));
}

TEST_F(EditBoxTest, EditsEndWithoutReturnWhenClosedOrTakenOver) {
  EditBox* first = addBox("a");
  EditBox* second = addBox("b", Vec2(100, 300));
  first->openKeyboard();
  first->openKeyboard();  // already editing: nothing
  second->openKeyboard();
  EXPECT_FALSE(first->isEditing());
  second->closeKeyboard();
  second->closeKeyboard();
  first->openKeyboard();
  first->setEnabled(false);
  EXPECT_EQ(m_trace, (Trace{"a:begin", "a:end", "b:begin", "b:end", "a:begin", "a:end"}));

  m_trace.clear();
  tap(Vec2(150, 120));  // disabled: no edit
  second->openKeyboard();
  second->removeFromParent();  // leaving the scene ends the edit
  EXPECT_EQ(ime().getAttached(), nullptr);
  EXPECT_EQ(m_trace, (Trace{"b:begin", "b:end"}));
}

TEST_F(EditBoxTest, TypedTextIsFilteredByModeAndCutAtMaxLength) {
  struct Case {
    EditBox::InputMode mode;
    int maxLength;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {EditBox::InputMode::Any, 0, "Ab 1\xC3\xA9", "Ab 1\xC3\xA9"},
      {EditBox::InputMode::Any, 4, "abcdef", "abcd"},
      {EditBox::InputMode::Any, 2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
      {EditBox::InputMode::Numeric, 0, "1a2-3.", "123"},
      {EditBox::InputMode::Decimal, 0, "-1.5x", "-1.5"},
      {EditBox::InputMode::SingleLine, 0, "one\ntwo", "onetwo"},
  };
  EditBox* box = addBox("e");
  for (const Case& c : cases) {
    box->setText("");
    box->setInputMode(c.mode);
    box->setMaxLength(c.maxLength);
    box->openKeyboard();
    ime().insertText(c.typed);
    EXPECT_EQ(box->getText(), c.expected) << c.typed;
    box->closeKeyboard();
  }
  m_trace.clear();
  box->setMaxLength(3);
  box->setText("abcdef");
  EXPECT_EQ(box->getText(), "abc");
  box->openKeyboard();
  ime().insertText("x");  // full: no change reported
  EXPECT_EQ(m_trace, (Trace{"e:begin"}));
}

TEST_F(EditBoxTest, PlaceholderShowsWhileEmptyAndPasswordsAreMasked) {
  EditBox* box = addBox("e");
  box->setPlaceHolder("Your name");
  box->setPlaceholderFontColor(Color3B(1, 2, 3));
  box->setFontColor(Color3B(200, 0, 0));
  EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
  EXPECT_FALSE(box->getTextLabel()->isVisible());
  EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Your name");
  EXPECT_EQ(box->getPlaceholderLabel()->getTextColor(), Color4B(1, 2, 3, 255));

  box->setText("Bo");
  EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
  EXPECT_TRUE(box->getTextLabel()->isVisible());
  EXPECT_EQ(box->getTextLabel()->getString(), "Bo");
  EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B(200, 0, 0, 255));

  box->setInputFlag(EditBox::InputFlag::Password);
  EXPECT_EQ(box->getTextLabel()->getString(), "**");
  EXPECT_EQ(box->getText(), "Bo");
}

TEST_F(EditBoxTest, TextIsAlignedInsideThePadding) {
  EditBox* box = addBox("e");
  box->setText("x");
  Label* label = box->getTextLabel();
  const struct {
    TextHAlignment alignment;
    float anchorX;
    float x;
  } cases[] = {{TextHAlignment::Left, 0.f, EditBox::kTextPadding},
               {TextHAlignment::Center, 0.5f, 100.f},
               {TextHAlignment::Right, 1.f, 200.f - EditBox::kTextPadding}};
  for (const auto& c : cases) {
    box->setTextHorizontalAlignment(c.alignment);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(c.anchorX, 0.5f));
    EXPECT_EQ(label->getPosition(), Vec2(c.x, 20.f));
  }
}

TEST_F(EditBoxTest, BackgroundFollowsPressAndEnabledStates) {
  EditBox* box = addBox("e");
  Node* normal = box->getChildren()[0];
  Node* pressed = box->getChildren()[1];
  Node* disabled = box->getChildren()[2];
  EXPECT_EQ(normal->getContentSize(), Size(200, 40));
  EXPECT_TRUE(normal->isVisible());
  touchBegan(Vec2(150, 120));
  EXPECT_TRUE(pressed->isVisible());
  EXPECT_FALSE(normal->isVisible());
  touchEnded(Vec2(150, 120));
  EXPECT_TRUE(normal->isVisible());
  box->setEnabled(false);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(normal->isVisible());
  EXPECT_FALSE(pressed->isVisible());
}

TEST_F(EditBoxTest, BoxWithAMissingPictureStillEdits) {
  EditBox* box = EditBox::create(Size(100, 30), "no-such-box.png", Widget::TextureResType::Plist);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentSize(), Size(100, 30));
  m_scene->addChild(box);
  box->openKeyboard();
  ime().insertText("ok");
  EXPECT_EQ(box->getText(), "ok");
  EXPECT_EQ(EditBox::create(Size(10, 10), nullptr), nullptr);
}

// ---- drawing ----

class EditBoxDrawTest : public test::RenderTest {
 protected:
  void TearDown() override {
    m_scene->removeAllChildren();
    test::RenderTest::TearDown();
    FontAtlasCache::purge();
  }

  // Pixels of the last frame inside [x0, x1) x [y0, y1) brighter than the grey background on every channel.
  static int brightPixels(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const test::RGBA c = pixel(x, y);
        if (c.r > 160 && c.g > 160 && c.b > 160) ++count;
      }
    }
    return count;
  }
};

TEST_F(EditBoxDrawTest, TextOrPlaceholderIsDrawnOverTheBackgroundInsideTheBox) {
  const Image grey = test::makeImage(6, 6, [](int, int) { return test::RGBA{60, 60, 60, 255}; });
  Texture2D* texture = TextureCache::getInstance().addImage(grey, "box");
  SpriteFrame* picture = SpriteFrame::createWithTexture(texture, Rect(0, 0, 6, 6));
  EditBox* box = EditBox::create(Size(100, 30), Scale9Sprite::createWithSpriteFrame(picture));
  box->setAnchorPoint(Vec2());
  box->setPosition(10, 30);
  box->setFontSize(18.f);
  box->setPlaceholderFontSize(18.f);
  box->setPlaceHolder("HHH");
  box->setPlaceholderFontColor(Color3B(255, 255, 255));
  m_scene->addChild(box);
  frame();
  EXPECT_TRUE(test::near(pixel(100, 35), test::RGBA{60, 60, 60, 255})) << pixel(100, 35);  // background, no text
  const int placeholderInk = brightPixels(10, 30, 110, 60);
  EXPECT_GT(placeholderInk, 20);
  EXPECT_EQ(brightPixels(0, 0, 128, 30) + brightPixels(0, 60, 128, 96), 0);

  box->setText("HHHHHH");  // white text replaces the placeholder: twice the letters
  frame();
  EXPECT_GT(brightPixels(10, 30, 110, 60), placeholderInk * 3 / 2);
  EXPECT_EQ(brightPixels(0, 0, 128, 30) + brightPixels(0, 60, 128, 96), 0);
}

}  // namespace
}  // namespace brio

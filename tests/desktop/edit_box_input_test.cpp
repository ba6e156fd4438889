// The typed edit box played through the desktop host's input forwarding: a click opens it, SDL text input types
// into it (filtered by its mode, UTF-8 kept whole), backspace deletes, return commits, and the host's keys reach its
// shortcut keys and escape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "desktop/frame_fit.h"
#include "desktop/key_mapping.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/font_atlas_cache.h"
#include "framework/ui/VerinEditBox.h"
#include "support/frames.h"

namespace kri {
namespace {

// Window, frame and design have the same size, so a window pixel is one design unit and no bars
// shift a click.
constexpr int kWidth = 960;
constexpr int kHeight = 640;

class EditBoxInputTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    brio::Director& director = brio::Director::getInstance();
    // No renderer is set: the input path is tested without drawing.
    director.setRenderer(nullptr);
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(kWidth, kHeight, brio::ResolutionPolicy::ExactFit);
    brio::Scene* scene = kri_test::runNewScene();
    m_box = VerinEditBox::create();
    ASSERT_NE(m_box, nullptr);
    m_box->ignoreContentAdaptWithSize(false);
    m_box->setContentSize(brio::Size(200.f, 40.f));
    m_box->setPosition(480.f, 320.f);  // window pixels 380..580 x 300..340
    scene->addChild(m_box);
  }

  void TearDown() override {
    // The director, and with it the scene holding the box, goes before the font atlases.
    brio::Director::resetForTests();
    brio::FontAtlasCache::purge();
  }

  void click() {
    SDL_Event event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 480;
    // The window counts y from the top and the design from the bottom; 320 is the middle of 640
    // either way, so the click hits the box's centre.
    event.button.y = 320;
    event.type = SDL_MOUSEBUTTONDOWN;
    m_input.handle(event);
    event.type = SDL_MOUSEBUTTONUP;
    m_input.handle(event);
  }

  void text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the event starts zeroed, so the text
    // stays terminated.
    std::strncpy(event.text.text, typed, sizeof(event.text.text) - 1);
    m_input.handle(event);
  }

  void key(SDL_Keycode code) {
    SDL_Event event{};
    event.key.keysym.sym = code;
    event.type = SDL_KEYDOWN;
    m_input.handle(event);
    event.type = SDL_KEYUP;
    m_input.handle(event);
  }

  // Declared before m_input, whose initialiser uses it.
  const FrameFit m_fit = FrameFit::of(kWidth, kHeight, kWidth, kHeight);
  InputForwarder m_input{nullptr, m_fit};
  VerinEditBox* m_box = nullptr;
};

TEST_F(EditBoxInputTest, TheHostTypesIntoTheBoxAndItsKeysEndOrStepTheInput) {
  m_box->setInputMode(VerinEditBox::InputMode::UnsignedInteger);
  click();
  ASSERT_TRUE(m_box->isIMEActive()) << "a click opens the box";
  // The mode drops the letter and keeps the digits around it.
  text("12a3");
  EXPECT_EQ(m_box->getString(), "123");
  key(SDLK_BACKSPACE);
  EXPECT_EQ(m_box->getString(), "12");
  key(SDLK_RETURN);
  EXPECT_FALSE(m_box->isIMEActive());
  EXPECT_EQ(m_box->getLastString(), "12");

  m_box->setArrowKeyEnabled(true);
  click();
  key(SDLK_UP);
  key(SDLK_UP);
  EXPECT_EQ(m_box->getString(), "14");
  // Escape drops the stepped 14 and goes back to the 12 that return committed.
  key(SDLK_ESCAPE);
  EXPECT_FALSE(m_box->isIMEActive());
  EXPECT_EQ(m_box->getString(), "12");
}

TEST_F(EditBoxInputTest, MultiByteTextArrivesWholeAndBackspaceTakesAWholeCharacter) {
  m_box->setMaxLengthEnabled(true);
  // The limit counts characters, not bytes: a, ñ, € and 😀 make 4 characters in 1 + 2 + 3 + 4 = 10
  // bytes, and the x would be the fifth.
  m_box->setMaxLength(4);
  click();
  text("añ€");
  text("😀x");
  EXPECT_EQ(m_box->getString(), "añ€😀");
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  EXPECT_EQ(m_box->getString(), "añ");
  key(SDLK_KP_ENTER);
  EXPECT_EQ(m_box->getLastString(), "añ");
}

}  // namespace
}  // namespace kri

// The normal, pressed and disabled looks of every button kind, drawn headless: six buttons in a 3 x 2 grid, one
// frame a look ("buttons_normal", "buttons_pressed", "buttons_disabled" under KRI_SHOT_DIR).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/SpriteButtonZooming.h"
#include "framework/ui/StretchButton.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

constexpr RGBA kGreenish{0, 160, 0, 255};
constexpr RGBA kAmber{255, 200, 0, 255};
constexpr RGBA kDim{100, 100, 100, 255};
constexpr RGBA kLavender{100, 100, 200, 255};
// Each channel is kLavender's times 1.2: 100 gives 120 and 200 gives 240. All stay below 255, so
// nothing is clipped and the probe sees the exact factor.
constexpr RGBA kLavenderLit{120, 120, 240, 255};  // x 1.2
constexpr RGBA kBrick{200, 80, 80, 255};
constexpr RGBA kMagenta{200, 0, 200, 255};
constexpr RGBA kTeal{0, 150, 150, 255};
constexpr RGBA kOrange{255, 128, 0, 255};

// Cell centres: top row y 72, bottom row y 24; columns x 21, 63, 105.
const brio::Vec2 kFramed(21, 72);
// Columns are 42 apart and the widest button is 36, so at least 6 points of background separate
// neighbours and a probe just past an edge cannot hit the next button.
const brio::Vec2 kLightly(63, 72);
const brio::Vec2 kScaled(105, 72);
const brio::Vec2 kStretch(21, 24);
const brio::Vec2 kZooming(63, 24);
const brio::Vec2 kBadge(105, 24);

// The lambda captures the colour by value, so it does not depend on the caller's object.
void solidFrame(const std::string& name, int w, int h, const RGBA& colour) {
  ui_test::addFrame(name, w, h, [colour](int, int) { return colour; });
}

// A 9 x 9 frame with a 3-pixel border of the colour around a white centre.
void borderedFrame(const std::string& name, const RGBA& border) {
  ui_test::addFrame(name, 9, 9, [border](int x, int y) {
    // Pixels 3, 4 and 5 on each axis form the centre; 2 and 6 already belong to the border.
    const bool centre = x >= 3 && x < 6 && y >= 3 && y < 6;
    return centre ? kWhite : border;
  });
}

enum class Look { Normal, Pressed, Disabled };

// Every frame is a flat colour or a bordered square, so a single pixel tells which frame was drawn
// and how far it reaches.
class ButtonShotTest : public ui_test::UiShotTest {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    solidFrame("framed_n", 24, 12, kGreenish);
    solidFrame("framed_p", 24, 12, kAmber);
    // Three buttons share this disabled frame. At 24 x 12 it is larger than the 20 x 10 of
    // "scaled_n", so that button changes size when disabled.
    solidFrame("dim", 24, 12, kDim);
    solidFrame("lightly_n", 24, 12, kLavender);
    solidFrame("scaled_n", 20, 10, kBrick);
    solidFrame("zooming_n", 20, 10, kMagenta);
    solidFrame("badge_n", 24, 12, kTeal);
    solidFrame("badge_dot", 6, 6, kRed);
    borderedFrame("stretch_n", kBlue);
    borderedFrame("stretch_p", kOrange);
    borderedFrame("stretch_d", kDim);
  }

  void TearDown() override {
    // Drops the references held here before the base class tears the scene down, so no button
    // outlives it through this list.
    m_buttons.clear();
    UiShotTest::TearDown();
  }

  // Hands back the pointer it was given, so callers can go on setting up the button once it is in
  // the scene and in m_buttons.
  SpriteButton* add(SpriteButton* button, const brio::Vec2& centre) {
    EXPECT_NE(button, nullptr);
    button->setPosition(centre);
    m_scene->addChild(button);
    m_buttons.emplace_back(button);
    return button;
  }

  // The six kinds, each in the look.
  void addAll(Look look) {
    add(SpriteButton::create("framed_n", "framed_p", "dim"), kFramed);
    SpriteButton* lightly = add(SpriteButton::create("lightly_n", "", "dim"), kLightly);
    // Without a press frame the shader shows the press; a press frame would take its place.
    lightly->setToLightlyButton(true);
    add(SpriteButton::create("scaled_n", "", "dim"), kScaled);
    SpriteButton* stretch = add(StretchButton::create("stretch_n", "stretch_p", "stretch_d"), kStretch);
    // Stretches the 9 x 9 frame to 36 x 18. The border keeps its 3 points and only the middle
    // grows, which the probes check.
    stretch->setContentSize(brio::Size(36, 18));
    add(SpriteButtonZooming::create("zooming_n", 1.f, 0.4f, 0.f), kZooming);
    // The cast is valid because add returns the same pointer that SpriteButtonRedPoint::create
    // produced.
    auto* badge = static_cast<SpriteButtonRedPoint*>(add(SpriteButtonRedPoint::create("badge_n", "badge_dot"), kBadge));
    // The badge is shown before the look is applied, so the disabled shot proves that disabling
    // hides it.
    badge->showRedPoint();
    // Runs once all six are set up. Look::Normal matches neither test and leaves the buttons as
    // made.
    for (const auto& button : m_buttons) {
      if (look == Look::Pressed) button->switchToPress();
      if (look == Look::Disabled) button->setEnabled(false);
    }
    // At 1/60 s a frame, 8 frames are about 0.13 s, so the zoom has reached its end before the
    // shot.
    for (int i = 0; i < 8; ++i) frame();  // the press zoom takes 0.1 s
  }

  // One expected pixel: at a button's centre plus (dx, dy).
  struct Probe {
    brio::Vec2 centre;
    int dx, dy;
    RGBA colour;
    const char* what;
  };

  // Draws the six buttons in the look, keeps the shot, and checks the probes.
  void drawAndProbe(Look look, const std::string& shot, std::initializer_list<Probe> probes) {
    addAll(look);
    saveShot(shot);
    for (const Probe& p : probes) {
      // All probes fail at the same source line, so the trace is what names the one that missed.
      SCOPED_TRACE(p.what);
      // The cell centres are whole numbers, so the casts lose nothing: (-18, -9) from kStretch is
      // pixel (3, 15).
      expectPixel(int(p.centre.x) + p.dx, int(p.centre.y) + p.dy, p.colour, 4);
    }
  }

 private:
  std::vector<brio::RefPtr<SpriteButton>> m_buttons;
};

// An even width w covers dx from -w/2 to w/2 - 1. For the 20 wide button that is -10 to 9, so 9 is
// its last pixel and 10 is background; 36 x 18 ends at 17 and 8. The stretch border takes dx -18
// to -16, which makes -15 the first white pixel.
TEST_F(ButtonShotTest, NormalLooks) {
  drawAndProbe(Look::Normal, "buttons_normal",
               {
                   {kFramed, 0, 0, kGreenish, "framed"},
                   {kLightly, 0, 0, kLavender, "lightly at brightness 1"},
                   {kScaled, 9, 0, kBrick, "scaled, 20 wide"},
                   {kScaled, 10, 0, kBlack, "scaled, nothing beyond"},
                   {kStretch, -18, -9, kBlue, "stretch corner"},
                   {kStretch, 17, 8, kBlue, "stretch opposite corner, 36 x 18"},
                   {kStretch, 0, 0, kWhite, "stretch centre"},
                   {kStretch, -15, 0, kWhite, "stretch centre reaches the 3-point border"},
                   {kZooming, 0, 0, kMagenta, "zooming"},
                   {kBadge, 0, 0, kRed, "badge shown"},
                   {kBadge, 8, 0, kTeal, "badge button"},
               });
}

// 20 x 1.1 = 22 covers dx -11 to 10, so pixel 10, black in the normal shot, now has the button's
// colour, and 12 is still outside. The badge button grows from 24 to 26.4 wide, about 13 each
// side, so 12 falls inside it.
TEST_F(ButtonShotTest, PressedLooks) {
  drawAndProbe(Look::Pressed, "buttons_pressed",
               {
                   {kFramed, 0, 0, kAmber, "press frame"},
                   {kLightly, 0, 0, kLavenderLit, "brightness 1.2"},
                   {kScaled, 10, 0, kBrick, "scaled by 1.1: 22 wide"},
                   {kScaled, 12, 0, kBlack, "scaled, nothing beyond"},
                   {kStretch, -18, -9, kOrange, "stretch press frame, same size"},
                   {kStretch, 17, 8, kOrange, "stretch opposite corner"},
                   {kZooming, 10, 0, kMagenta, "zoomed to 1.1: 22 wide"},
                   {kZooming, 12, 0, kBlack, "zoomed, nothing beyond"},
                   {kBadge, 0, 0, kRed, "badge on the pressed button"},
                   {kBadge, 12, 0, kTeal, "badge button scaled by 1.1: 26 wide"},
               });
}

// The zooming and badge buttons were made without a disabled frame, so they keep their normal
// colour. For the badge, teal at the centre, where the normal shot has red, shows that the dot is
// gone.
TEST_F(ButtonShotTest, DisabledLooks) {
  drawAndProbe(Look::Disabled, "buttons_disabled",
               {
                   {kFramed, 0, 0, kDim, "disabled frame"},
                   {kLightly, 0, 0, kDim, "disabled frame"},
                   {kScaled, 0, 0, kDim, "disabled frame, its own 24 x 12"},
                   {kStretch, -18, -9, kDim, "stretch disabled frame, same size"},
                   {kStretch, 0, 0, kWhite, "stretch centre"},
                   {kZooming, 0, 0, kMagenta, "no disabled frame: the normal one stays"},
                   {kBadge, 0, 0, kTeal, "badge hidden on a disabled button"},
               });
}

}  // namespace

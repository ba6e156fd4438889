// The tutorial overlay drawn headless over a white screen: the dark mask with a hole cut from the step's own
// rectangle and a raised target drawn above it ("guide_hole" under KRI_SHOT_DIR), and the whole-screen area whose
// full-size hole takes the mask away ("guide_whole").
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/net/http_client.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "framework/net/HttpSender.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"

namespace {

using brio::test::RGBA;
using namespace brio::test::colors;

constexpr RGBA kMaskedWhite{95, 95, 95, 255};  // white under black at opacity 160
constexpr RGBA kMaskedBlue{0, 0, 95, 255};

class NoviceGuideShotTest : public ui_test::UiShotTest {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    HttpSender::getInstance()->setWebTimeURL("http://127.0.0.1:9/ts.php");
    m_scene->addChild(brio::LayerColor::create(brio::Color4B(255, 255, 255, 255), float(kWidth), float(kHeight)));
    addSquare("target", brio::Vec2(80.f, 40.f), brio::Color3B(255, 0, 0));
    addSquare("other", brio::Vec2(80.f, 70.f), brio::Color3B(0, 0, 255));
    frame();  // the scene starts running
  }

  void TearDown() override {
    NoviceGuide::destroyInstance();
    GameUtils::destroyInstance();
    brio::HttpClient::destroyInstance();
    UiShotTest::TearDown();
  }

  // A plain 20 x 20 square of the colour, its lower-left corner at corner.
  void addSquare(const std::string& name, const brio::Vec2& corner, const brio::Color3B& colour) {
    brio::Sprite* square = brio::Sprite::create();
    square->setTextureRect(brio::Rect(0.f, 0.f, 20.f, 20.f));
    square->setColor(colour);
    square->setAnchorPoint(brio::Vec2());
    square->setPosition(corner);
    square->setName(name);
    m_scene->addChild(square);
  }

  // Runs a step that raises "target", with the area mode and the step's rectangle, and draws it.
  void runAndDraw(int areaMode, const brio::Rect& rect) {
    NoviceGuideInfo step;
    step.id = 1;
    step.runWhenClosed = true;
    step.targetMode = 0;
    step.targetName = "target";
    step.areaMode = areaMode;
    step.touchRect = rect;
    step.holeRect = rect;
    NoviceGuide* guide = NoviceGuide::getInstance();
    guide->insertStep(step);
    ASSERT_TRUE(guide->runStepByID(1, false));
    frame();
    frame();
  }
};

TEST_F(NoviceGuideShotTest, TheMaskDarkensAllButItsHoleAndTheRaisedTarget) {
  runAndDraw(3, brio::Rect(10.f, 10.f, 30.f, 30.f));
  saveShot("guide_hole");
  expectPixel(25, 25, kWhite);  // inside the hole
  expectPixel(11, 11, kWhite);  // its corners
  expectPixel(38, 38, kWhite);
  expectPixel(5, 5, kMaskedWhite);  // beside it
  expectPixel(42, 25, kMaskedWhite);
  expectPixel(100, 90, kMaskedWhite);
  expectPixel(90, 50, kRed);         // the raised target, above the mask
  expectPixel(90, 80, kMaskedBlue);  // a node not raised stays under it
}

TEST_F(NoviceGuideShotTest, TheWholeAreaTakesTheMaskAway) {
  runAndDraw(1, brio::Rect());
  saveShot("guide_whole");
  expectPixel(5, 5, kWhite);
  expectPixel(100, 90, kWhite);
  expectPixel(90, 80, kBlue);
}

}  // namespace

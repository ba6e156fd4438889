// Nodes from node maps: every type of the type table, the common keys and their order, editor-only maps, types
// that make no node, the image-source rule and the small conversions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../framework/ui/EffectsFixture.h"
#include "LayoutFixture.h"
#include "editor/actions/EditorActionSetting.h"
#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/motion_streak.h"
#include "engine/render/scale9_sprite.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/SpriteButtonZooming.h"
#include "framework/ui/StretchButton.h"
#include "framework/ui/VerinLoadingBar.h"
#include "support/log_capture.h"

namespace {

using brio::test::colors::kRed;

// Provides the pictures, digits and skeleton files that the node lines below refer to. They have
// to exist before a line is built, since several types make no node or an empty one without their
// resource.
class NodeBuildTest : public layout_test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    // 8 x 6 is the size that buttons of a fixed size must take from their picture in the tests
    // below.
    ui_test::addFrame("pic", 8, 6, [](int, int) { return kRed; });
    ui_test::addGlyphSheet("num_%c.png", {{'0', 3, 5, kRed}, {'1', 3, 5, kRed}, {'2', 3, 5, kRed}});
    // The width of 4 comes back as the stroke of the motion streak, so the image is wider than
    // high to tell the two apart.
    const brio::Image image = brio::test::makeImage(4, 2, [](int, int) { return kRed; });
    ASSERT_TRUE(image.saveToFile(m_dir.makeFolder("img") + "streak.png"));
    effects_test::writeBoxes(m_dir, "spine/boxes");
  }
};

// One row of the type table: a node line and what the node must be.
struct TypeCase {
  const char* line;
  // Gets the built node, or null if the line made none, so it has to check the type before it
  // reads anything else.
  std::function<bool(brio::Node*)> is;
};

// A cast of null gives null, so a line that built nothing fails its check without a crash. Derived
// classes pass as well, which is why the row for the plain "Node" compares typeid instead.
template <class T>
std::function<bool(brio::Node*)> kind() {
  return [](brio::Node* node) { return dynamic_cast<T*>(node) != nullptr; };
}

TEST_F(NodeBuildTest, EveryTypeOfTheTableMakesItsNode) {
  // The SpriteButton row captures this size by reference, so it has to outlive the table.
  const brio::Size frameSize(8, 6);
  const std::vector<TypeCase> cases{
      {"Sprite s FN=pic SW=8 SH=6",
       [](brio::Node* n) { return kind<brio::Sprite>()(n) && static_cast<brio::Sprite*>(n)->getTexture() != nullptr; }},
      {"Scale9Sprite s FN=pic SW=20 SH=10", kind<brio::Scale9Sprite>()},
      {"SpriteButton b FN=pic",
       [&](brio::Node* n) { return kind<SpriteButton>()(n) && n->getContentSize() == frameSize; }},
      {"StretchButton b FN=pic SW=30 SH=12",
       [](brio::Node* n) { return kind<StretchButton>()(n) && n->getContentSize() == brio::Size(30, 12); }},
      {"SpriteButtonRedPoint b FN=pic", kind<SpriteButtonRedPoint>()},
      {"StretchButtonRedPoint b FN=pic", kind<StretchButtonRedPoint>()},
      {"NumberAtlas n FN=num_0.png ET=12",
       [](brio::Node* n) {
         auto* atlas = dynamic_cast<NumberAtlas*>(n);
         // The key names the picture of a single digit; the builder turns "num_0.png" into the
         // pattern "num_%c.png" and then sets the text "12".
         return atlas != nullptr && atlas->getCharMapFormat() == "num_%c.png" && atlas->getString() == "12";
       }},
      {"LoadingBar l FN=pic",
       [](brio::Node* n) {
         auto* bar = dynamic_cast<brio::LoadingBar*>(n);
         // The line has no percentage, and the bar starts empty, not full.
         return bar != nullptr && bar->getSpriteFrame() != nullptr && bar->getPercent() == 0.f;
       }},
      {"VerinLoadingBar l FN=pic", kind<VerinLoadingBar>()},
      {"VerinLoadingBar l", kind<VerinLoadingBar>()},
      {"EditBox e FN=pic SW=50 SH=20", kind<brio::EditBox>()},
      {"ClippingNode c FN=pic SW=20 SH=10",
       [](brio::Node* n) {
         auto* clip = dynamic_cast<brio::ClippingNode*>(n);
         // The stencil is a nine-slice put in the middle of the node's 20 x 10 size, hence (10,
         // 5).
         return clip != nullptr && dynamic_cast<brio::Scale9Sprite*>(clip->getStencil()) != nullptr &&
                clip->getStencil()->getPosition() == brio::Vec2(10, 5);
       }},
      {"MotionStreak m TN=img/streak.png",
       [](brio::Node* n) {
         auto* streak = dynamic_cast<brio::MotionStreak*>(n);
         // The stroke is the width of the 4 x 2 image. No key in the line gives the fade time or
         // the segment length, so these two are the builder's own values.
         return streak != nullptr && streak->getStroke() == 4.f && streak->getFadeTime() == 0.3f &&
                streak->getMinSegment() == 3.f;
       }},
      {"Node n", [](brio::Node* n) { return n != nullptr && typeid(*n) == typeid(brio::Node); }},
      {"VerinLabel al ET=Hi",
       [](brio::Node* n) {
         auto* label = dynamic_cast<VerinLabel*>(n);
         return label != nullptr && label->getString() == "Hi";
       }},
      {"Layout l", kind<brio::Layout>()},
      {R"(SpineNode s EX.S={"P":"spine/boxes"})", kind<SpineNode>()},
      {"GhostSpine g", kind<GhostSpine>()},
      {R"(ParticleNode p EX.P={"maxParticles":"12"})", kind<ParticleNode>()},
      {"ClippingRectangleNode c SW=20 SH=10",
       [](brio::Node* n) {
         auto* clip = dynamic_cast<brio::ClippingRectangleNode*>(n);
         // The clipping region takes its size from SW and SH; without them there would be nothing
         // to compare.
         return clip != nullptr && clip->getClippingRegion().size == brio::Size(20, 10);
       }},
      {"SpriteButton:SpriteButtonZooming z FN=pic", kind<SpriteButtonZooming>()},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Each build writes the layer "t" anew and reloads the group, so the rows do not affect each
    // other, and the reference keeps the node alive for its check.
    const brio::RefPtr<brio::Node> node = build(c.line);
    EXPECT_TRUE(c.is(node.get()));
  }
  EXPECT_EQ(EditorOverrideSetting::getEditorRealTypeID("ClippingRectangleNode"), 1070);
  // Type names are compared with their case: "Sprite" is in the table, "sprite" is unknown and
  // gives -1.
  EXPECT_EQ(EditorOverrideSetting::getEditorRealTypeID("sprite"), -1);
}

TEST_F(NodeBuildTest, MapsWithoutANodeLogAndTheirParentGoesOnWithItsNextChild) {
  struct Case {
    const char* line;
    const char* logged;  // the failed check, or null for a silent one
  };
  const std::vector<Case> cases{
      {"EditorRes r", "Classes/editor/EditorOverrideSetting function:methodForCreateNode line:216"},
      {"EPoint p", "Classes/editor/EditorOverrideSetting function:methodForCreateNode line:216"},
      {"Widget w", "Classes/editor/EditorOverrideSetting function:methodForCreateNode line:216"},
      {"Node:SpriteButtonPulsing u", "Classes/editor/EditorOverrideSetting function:methodForCreateNode line:75"},
      {"MotionStreak m", nullptr},
      {"SpineNode s", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const kri_test::LogCapture log;
    // The line that fails stands between two good ones. If the build stopped at it, "third" would
    // be missing; if it left a null child, the count would be off.
    const brio::RefPtr<brio::Node> parent = build(std::string("Node parent\n  Node first\n  ") + c.line +
                                                  "\n  Node third\n");
    ASSERT_NE(parent.get(), nullptr);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildren()[1]->getName(), "third");
    // The last two rows lack the resource their type needs, a texture and a skeleton. They give no
    // failed check to look for, so the log is not examined for them.
    if (c.logged != nullptr) {
      EXPECT_EQ(log.count({"check: ", c.logged}), 1);
      // The node's name is what follows the first space: "Node:SpriteButtonPulsing u" gives "u".
      const std::string name = std::string(c.line).substr(std::string(c.line).find(' ') + 1);
      EXPECT_EQ(log.count({"EditorOverrideSetting: node \"" + name + "\""}), 1) << "the extra line names the node";
    }
  }
  // A user type that could not be made falls back to the real type.
  EXPECT_NE(dynamic_cast<SpriteButton*>(build("SpriteButton:SpriteButtonZooming z").get()), nullptr);
}

TEST_F(NodeBuildTest, CommonKeysApplyInTheirOrderBeforeThePerTypeKeys) {
  const brio::RefPtr<brio::Node> node = build(
      "Node n Tag=7 AX=0 AY=1 X=12.5 Y=-3 Z=4 SW=30 SH=20 OP=300 AG=45 ZX=2 ZY=0.5 CR=1 CG=258 CB=3 VB=0");
  EXPECT_EQ(node->getName(), "n");
  EXPECT_EQ(node->getTag(), 7);
  EXPECT_EQ(node->getAnchorPoint(), brio::Vec2(0, 1));
  EXPECT_EQ(node->getPosition(), brio::Vec2(12.5f, -3));
  EXPECT_EQ(node->getLocalZOrder(), 4);
  EXPECT_EQ(node->getContentSize(), brio::Size(30, 20));
  // The value is cut and not clamped: 300 becomes 44, where a clamp would give 255.
  EXPECT_EQ(node->getOpacity(), 300 & 0xff) << "low 8 bits";
  EXPECT_EQ(node->getRotation(), 45.f);
  EXPECT_EQ(node->getScaleX(), 2.f);
  EXPECT_EQ(node->getScaleY(), 0.5f);
  // Colour parts are cut in the same way: CG=258 becomes 2.
  EXPECT_EQ(node->getColor(), brio::Color3B(1, 2, 3));
  EXPECT_FALSE(node->isVisible());

  // The size keys come first: a button of a fixed size takes its picture's size, a nine-slice one keeps its own.
  EXPECT_EQ(build("SpriteButton b FN=pic SW=30 SH=20")->getContentSize(), brio::Size(8, 6));
  // Both lines have the same size keys. The picture set afterwards resizes the first button to 8 x
  // 6, while the nine-slice one is stretched to the size it already has.
  EXPECT_EQ(build("StretchButton b FN=pic SW=30 SH=20")->getContentSize(), brio::Size(30, 20));
  // A motion streak takes neither opacity nor rotation.
  const brio::RefPtr<brio::Node> streak = build("MotionStreak m TN=img/streak.png OP=10 AG=30 ZX=3");
  // The line asks for opacity 10 and rotation 30, and both keep their starting values. The scale
  // on the last line shows that the other common keys still reach a streak.
  EXPECT_EQ(streak->getOpacity(), 255);
  EXPECT_EQ(streak->getRotation(), 0.f);
  EXPECT_EQ(streak->getScaleX(), 3.f);
}

TEST_F(NodeBuildTest, ActionScriptsComeWithTheNode) {
  // The script has two entries: the first carries the tag 10, under which it is looked up below,
  // and the second has no tag.
  const brio::RefPtr<brio::Node> node = build(
      R"(Node n EX.A={"A":{"0":{"P":"1","ID":"1","M":"2","T":"10","D":"1","0":"5","1":"0"},"1":{"P":"2","ID":"5"}}})");
  EXPECT_NE(EditorActionSetting::getEditorActionByTag(node.get(), 10), nullptr) << "stored";
  // A single running action proves both halves: the entry without a tag was started, and the
  // stored one was not started with it.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the hide runs, the stored move waits";
}

TEST_F(NodeBuildTest, AMarkedNodeSkipsThePerTypeKeysOnce) {
  const VerinValueMap map = mapOf("VerinLabel al X=3 ET=Hi");
  brio::RefPtr<VerinLabel> label = VerinLabel::create();
  // The mark has to be set before the load, which uses it up: the first load skips "ET", the
  // second one with the same map applies it.
  EditorUserType::enableNodeDoNotExtendFromBaseNode(label.get());
  EditorNodeSetting::loadFromDataMap(label.get(), map, false, true, nullptr, false);
  EXPECT_EQ(label->getPositionX(), 3.f) << "the common keys still apply";
  // The map holds ET=Hi, so an empty text means that the per-type keys were passed over.
  EXPECT_EQ(label->getString(), "");
  // Nothing of the mark stays behind in the label's user data, which is free for other use again.
  EXPECT_EQ(label->getUserData(), nullptr);
  EditorNodeSetting::loadFromDataMap(label.get(), map, false, true, nullptr, true);
  EXPECT_EQ(label->getString(), "Hi");
}

TEST_F(NodeBuildTest, EditorOnlyMapsAreBuiltOnlyOnAskAndNeverAsChildren) {
  const VerinValueMap map = mapOf("Node top OE=1\n  Node shown\n  Node hidden OE=1\n");
  // The last argument admits an editor-only node; without it the map gives null, whatever its
  // children are.
  EXPECT_EQ(EditorNodeSetting::createNodeFromDataMap(map, true, false), nullptr);
  const brio::RefPtr<brio::Node> top = EditorNodeSetting::createNodeFromDataMap(map, true, true);
  ASSERT_NE(top.get(), nullptr);
  // That permission covers the node asked for and is not handed down, so "hidden" is left out even
  // though "top" was admitted.
  ASSERT_EQ(top->getChildrenCount(), 1u);
  EXPECT_EQ(top->getChildren()[0]->getName(), "shown");
  // With the second argument false the child that would be shown is left out too.
  EXPECT_EQ(EditorNodeSetting::createNodeFromDataMap(map, false, true)->getChildrenCount(), 0u);
}

TEST_F(NodeBuildTest, ViewsThatAreNoJsonMapMakeNothing) {
  brio::ValueMap engineMap{{"Type", brio::Value("Node")}};
  const brio::Value engineValue(engineMap);
  // The map has a valid type, so the refusal comes from its kind: nodes are built from JSON maps
  // and not from engine variant maps.
  EXPECT_EQ(EditorNodeSetting::createNodeFromDataMap(VerinValueMap(engineValue), true, true), nullptr);
  EXPECT_EQ(EditorNodeSetting::createNodeFromDataMap(VerinValueMap(), true, true), nullptr);
  // The "Name" entry of a good node map is a string, so this view has a value but is no map.
  EXPECT_EQ(EditorNodeSetting::createNodeFromDataMap(mapOf("Node n")["Name"], true, true), nullptr);
  brio::RefPtr<brio::Node> node = brio::Node::create();
  EditorNodeSetting::loadFromDataMap(node.get(), VerinValueMap(engineValue), true, true, nullptr, false);
  // Loading from such a map changes nothing, and the node keeps the tag it was created with.
  EXPECT_EQ(node->getTag(), brio::Node::kInvalidTag);
}

TEST_F(NodeBuildTest, ImageSourceRule) {
  struct Case {
    const char* keys;
    // 1 when the frame name is used, 2 when the file name is used, 0 when the chosen source has no
    // name.
    int answer;
    std::string chosen;
  };
  // ISP picks the source and there is no fallback: ISP=1 with just a file name, or ISP=0 with just
  // a frame name, ends in 0 although the other name is there.
  for (const Case& c : std::vector<Case>{{"ISP=1 FN=f.png TN=t.png", 1, "f.png"},
                                         {"ISP=1 TN=t.png", 0, ""},
                                         {"ISP=0 FN=f.png TN=t.png", 2, "t.png"},
                                         {"ISP=0 FN=f.png", 0, ""}}) {
    SCOPED_TRACE(c.keys);
    std::string chosen;
    bool none = false;
    // The callbacks are for a frame, a file and no image, in this order. The first two write to
    // the same string, and the answer tells which of them ran.
    const int answer = EditorNodeSetting::setByResSetting(
        mapOf(std::string("Node n ") + c.keys), [&](const std::string& f) { chosen = f; },
        [&](const std::string& f) { chosen = f; }, [&] { none = true; });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(none, c.answer == 0);
  }
  // -1 keeps a view without a map apart from 0, a map without a usable image name.
  EXPECT_EQ(EditorNodeSetting::setByResSetting(VerinValueMap(), nullptr, nullptr, nullptr), -1);
  // A sprite whose frame name is empty is made empty: its file is not looked at.
  auto* empty = dynamic_cast<brio::Sprite*>(build("Sprite s ISP=1 TN=img/streak.png").get());
  ASSERT_NE(empty, nullptr);
  // The file named by TN exists, so the empty texture follows from ISP=1 and not from a failed
  // load.
  EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(NodeBuildTest, PointsAndFileNames) {
  EXPECT_EQ(EditorNodeSetting::convertSringToPoint("12.5:-3"), brio::Vec2(12.5f, -3));
  // Without a colon the text is no point, and the result is the zero point, not (7, 0).
  EXPECT_EQ(EditorNodeSetting::convertSringToPoint("7"), brio::Vec2());
  // Two decimals are written, so finer positions are rounded in the text form.
  EXPECT_EQ(EditorNodeSetting::convertPointToString(brio::Vec2(1, 2.5f)), "1.00:2.50");
  std::map<int, brio::Vec2> points{{2, brio::Vec2(9, 9)}};
  // "0" is new and is added; "2" is in the map already, so its (9, 9) stays and the "1:1" of the
  // node map is dropped.
  EditorNodeSetting::getPointsMapFromNodeDataMap(points, mapOf(R"(Node n P={"2":"1:1","0":"5:6"})"));
  EXPECT_EQ(points, (std::map<int, brio::Vec2>{{0, brio::Vec2(5, 6)}, {2, brio::Vec2(9, 9)}}))
      << "an index already there keeps its point";
  // The character before the extension is replaced, so any digit's picture leads to the same
  // pattern. A name without that form gives an empty string.
  for (const auto& [name, pattern] : std::map<std::string, std::string>{
           {"gold_num_5.png", "gold_num_%c.png"}, {"num_0.png", "num_%c.png"}, {"digits", ""}}) {
    EXPECT_EQ(EditorNodeSetting::_convertResFileNameToAtlasFileName(name), pattern) << name;
  }
}

}  // namespace

// The per-type "User" and "EX" keys of every type that has them, and the frame animations of sprites and buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../../framework/ui/EffectsFixture.h"
#include "LayoutFixture.h"
#include "engine/render/animation.h"
#include "engine/render/animation_cache.h"
#include "engine/render/clipping_node.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/SpriteButtonZooming.h"

namespace {

using brio::test::colors::kBlue;
using brio::test::colors::kRed;

// Adds to the layout fixture a typed build and maps from raw JSON. Together they cover both ways a
// key can be absent: the authoring tool fills in some keys that a line leaves out, while raw JSON
// reaches the loader exactly as written.
class TypeKeysTest : public layout_test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    for (const char* name : {"pic", "pic_p"}) ui_test::addFrame(name, 8, 6, [](int, int) { return kRed; });
    // 10 x 4 against the frames' 8 x 6, so the size of a button tells whether the whole image or a
    // frame became its look.
    const brio::Image image = brio::test::makeImage(10, 4, [](int, int) { return kBlue; });
    ASSERT_TRUE(image.saveToFile(m_dir.makeFolder("img") + "d.png"));
  }
  void TearDown() override {
    // The default is shared by the whole class and would carry over into the next test, so it is
    // put back even for tests that never touch it.
    SpriteButton::setDefaultSmoothScalingEnabled(false);
    LayoutTest::TearDown();
  }

  // Builds the first node of the lines and returns it as a T. A node of another type records a
  // failure and comes back as null.
  template <class T>
  brio::RefPtr<T> buildAs(const std::string& line) {
    brio::RefPtr<brio::Node> node = build(line);
    T* typed = dynamic_cast<T*>(node.get());
    EXPECT_NE(typed, nullptr) << line;
    // The returned reference is made before the local one is released, so the node is not freed in
    // between.
    return typed;
  }

  // A node map of JSON text (kept by the fixture), for maps the authoring tool would complete.
  VerinValueMap jsonMap(const std::string& json) {
    // Each document has its own allocation, so growing the vector does not move one that an
    // earlier map still refers to.
    m_documents.push_back(std::make_unique<rapidjson::Document>());
    m_documents.back()->Parse(json.c_str());
    // The cast makes the map a read-only view of the document's root instead of a copy of it.
    return VerinValueMap(static_cast<const rapidjson::Value&>(*m_documents.back()));
  }

 private:
  // Keeps the JSON behind the maps of jsonMap alive until the fixture goes away.
  std::vector<std::unique_ptr<rapidjson::Document>> m_documents;
};

TEST_F(TypeKeysTest, LabelKeys) {
  const brio::RefPtr<VerinLabel> label = buildAs<VerinLabel>(
      "VerinLabel al SW=100 SH=40 ET=Hello ETH=Right ETV=B EFS=20 ETC=FF000080 F_TShwX=2 F_TShwY=-2 "
      "C4_ShwC=00FF00FF U_LineS=1 C4_LineC=0000FFFF B_NOSL=1 B_WRAP=0 F_TMaxW=50 F_TMarX=1.5 F_TMarY=3 "
      "B_TUSW=1 B_TUSH=1 F_TNorX=0.25");
  const VerinLabelSetting& s = label->getLabelSetting();
  EXPECT_EQ(label->getString(), "Hello");
  // The line names no font; the path is in the file because the tool writes the text keys itself.
  EXPECT_EQ(s.fontFile, "fonts/cfont_l.ttf");
  EXPECT_EQ(s.fontSize, 20.f);
  // Eight hex digits are red, green, blue and alpha: FF000080 gives 255, 0, 0 and 0x80 = 128.
  EXPECT_EQ(s.textColor, brio::Color4B(255, 0, 0, 128));
  // Alignments are stored as 0, 1 and 2 for left or top, centre, and right or bottom.
  EXPECT_EQ(s.hAlignment, 2);
  EXPECT_EQ(s.vAlignment, 2);
  EXPECT_EQ(s.shadowOffset, brio::Size(2, -2));
  EXPECT_EQ(s.shadowColor, brio::Color4B(0, 255, 0, 255));
  EXPECT_EQ(s.outlineSize, 1);
  EXPECT_EQ(s.outlineColor, brio::Color4B(0, 0, 255, 255));
  EXPECT_TRUE(label->isLineBreakWithoutSpace());
  EXPECT_FALSE(label->isWrapEnabled());
  EXPECT_EQ(label->getMaxLineWidth(), 50.f);
  EXPECT_EQ(label->getAdditionalKerning(), 1.5f);
  EXPECT_EQ(label->getLineSpacing(), 3.f);
  // F_TMaxW=50 is stored as the line width above and does not narrow the 100 x 40 box, which comes
  // from SW and SH with B_TUSW and B_TUSH on.
  EXPECT_EQ(label->getDimensions(), brio::Size(100, 40)) << "the node map's size";
  EXPECT_EQ(label->getNormalizedPosition().x, 0.25f);
}

TEST_F(TypeKeysTest, AlignmentsGoByTheFirstCharacterAndAbsentTextKeysStillApply) {
  struct Case {
    const char* h;
    const char* v;
    int hAlignment, vAlignment;
  };
  // The first letter counts with its case: "Centre" gives 1, but "center" and "b" are not
  // recognised and fall back to 0.
  for (const Case& c : std::vector<Case>{
           {"Centre", "Centre", 1, 1}, {"center", "center", 0, 0}, {"R", "Bottom", 2, 2}, {"L", "b", 0, 0}}) {
    SCOPED_TRACE(c.h);
    const brio::RefPtr<VerinLabel> label = buildAs<VerinLabel>(std::string("VerinLabel al ETH=") + c.h + " ETV=" + c.v);
    EXPECT_EQ(label->getLabelSetting().hAlignment, c.hAlignment);
    EXPECT_EQ(label->getLabelSetting().vAlignment, c.vAlignment);
  }
  // A map without the text keys (the tool always writes them): empty font file, left and top, no colour.
  VerinLabel* label = VerinLabel::create();
  // The label is centred beforehand, so the 0 found after the load proves that an absent key
  // resets the alignment and does not leave it alone.
  label->setWithSetting([] {
    VerinLabelSetting centred;
    centred.hAlignment = 1;
    return centred;
  }());
  // The JSON goes in directly because a layer written by the tool would already contain the keys
  // that are to be absent.
  EditorNodeSetting::loadFromDataMap(label, jsonMap(R"({"Type": "VerinLabel", "EX": {"ET": "x"}})"), false, true,
                                     nullptr, false);
  EXPECT_EQ(label->getLabelSetting().fontFile, "");
  EXPECT_EQ(label->getLabelSetting().hAlignment, 0);
  // An absent text colour ends as all zeros, which is fully transparent.
  EXPECT_EQ(label->getLabelSetting().textColor, brio::Color4B(0, 0, 0, 0));
  EXPECT_FALSE(label->isCascadeOpacityEnabled()) << "no B_CCAP: cascade opacity off";
}

TEST_F(TypeKeysTest, ButtonLooksTitleAndBehaviour) {
  // The pressed look gets an image and a frame name, the disabled look just an image. This shows
  // both ways in which a look is chosen.
  const brio::RefPtr<SpriteButton> button = buildAs<SpriteButton>(
      "SpriteButton b FN=pic EIT1=img/d.png EIF1=pic_p EIT2=img/d.png ET=OK B_LTLY=1 F_PSca=0.3 B_SCOR=1 B_CCAP=1");
  auto& frames = brio::SpriteFrameCache::getInstance();
  EXPECT_EQ(button->getNormalSpriteFrame(), frames.getSpriteFrameByName("pic"));
  // With both given, the frame is used and the image is not.
  EXPECT_EQ(button->getPressSpriteFrame(), frames.getSpriteFrameByName("pic_p"));
  ASSERT_NE(button->getDisabledSpriteFrame(), nullptr);
  EXPECT_EQ(button->getDisabledSpriteFrame()->getTexture(),
            brio::TextureCache::getInstance().getTextureForKey("img/d.png"))
      << "the whole extra image, loaded by the build";
  VerinLabel* title = button->getTitleLabel();
  EXPECT_EQ(title->getString(), "OK");
  // The middle of the 8 x 6 button, so the title is placed after the picture has set the button's
  // size.
  EXPECT_EQ(title->getPosition(), brio::Vec2(4, 3));
  // Titles get the bold font by default, where a label of its own gets the light one.
  EXPECT_EQ(title->getLabelSetting().fontFile, "fonts/cfont_b.ttf");
  EXPECT_EQ(title->getLabelSetting().hAlignment, 1);
  EXPECT_TRUE(button->isLightlyButton());
  EXPECT_FLOAT_EQ(button->getScaleDiff(), 0.3f);
  EXPECT_TRUE(button->isInScrollContainer());
  EXPECT_TRUE(button->isCascadeOpacityEnabled());

  // A frame name without its image gives no pressed look; a whole image is the normal look without ISP.
  const brio::RefPtr<SpriteButton> plain = buildAs<SpriteButton>("SpriteButton b ISP=0 TN=img/d.png EIF1=pic_p");
  // EIF1 is set and its frame exists, but without EIT1 it is not looked at.
  EXPECT_EQ(plain->getPressSpriteFrame(), nullptr);
  ASSERT_NE(plain->getNormalSpriteFrame(), nullptr);
  // The size of the whole image, 10 x 4, since ISP=0 chooses the file.
  EXPECT_EQ(plain->getContentSize(), brio::Size(10, 4));
  EXPECT_EQ(plain->getTitleLabel()->getString(), "") << "no title keys: the label made here is empty";

  // A user type's node takes the per-type keys of its real type.
  const brio::RefPtr<SpriteButtonZooming> zooming = buildAs<SpriteButtonZooming>(
      "SpriteButton:SpriteButtonZooming z FN=pic ET=Go");
  // The "ET" key belongs to SpriteButton, the type before the colon; the object made is the class
  // named after it.
  EXPECT_EQ(zooming->getTitleLabel()->getString(), "Go");
}

TEST_F(TypeKeysTest, EasedPressScalingByKeyOrClassDefault) {
  struct Case {
    const char* keys;
    bool classDefault;
    bool smooth;
  };
  // The key wins over the class default in both directions, and the default decides when the key
  // is absent.
  for (const Case& c :
       std::vector<Case>{{"B_SMSC=1", false, true}, {"B_SMSC=0", true, false}, {"", true, true}, {"", false, false}}) {
    SCOPED_TRACE(std::string(c.keys) + (c.classDefault ? " default on" : " default off"));
    // Set before the build, so that a map without B_SMSC can pick it up.
    SpriteButton::setDefaultSmoothScalingEnabled(c.classDefault);
    const brio::RefPtr<SpriteButton> button = buildAs<SpriteButton>(std::string("SpriteButton b FN=pic ZX=2 ") +
                                                                    c.keys);
    EXPECT_EQ(button->isSmoothScaling(), c.smooth);
    if (c.smooth) {
      // ZX=2 is a common key and is applied earlier, so easing starts from the node's scale of 2.
      // Taking the base before that would shrink the button on its first press.
      EXPECT_EQ(button->getSmoothBaseScaleX(), 2.f);
    }
  }
}

TEST_F(TypeKeysTest, BadgeButtonTakesItsRedPointChildOnTheNextFrame) {
  const brio::RefPtr<SpriteButtonRedPoint> button = buildAs<SpriteButtonRedPoint>(
      "SpriteButtonRedPoint b FN=pic\n  Sprite red_point FN=pic SW=8 SH=6\n");
  m_scene->addChild(button.get());
  // The child is already there and the button is in the scene, but it is taken as the badge on a
  // later frame, so code that needs it has to wait.
  EXPECT_EQ(button->getRedPoint(), nullptr);
  kri_test::pumpFrames(2);
  EXPECT_EQ(button->getRedPoint(), button->getChildByName("red_point"));
  // Two nulls would satisfy the comparison above, so the badge is also checked to exist.
  EXPECT_NE(button->getRedPoint(), nullptr);
  const brio::RefPtr<SpriteButtonRedPoint> bare = buildAs<SpriteButtonRedPoint>("SpriteButtonRedPoint b FN=pic");
  m_scene->addChild(bare.get());
  kri_test::pumpFrames(2);
  // Waiting alone produces no badge: without a child of that name the pointer stays null.
  EXPECT_EQ(bare->getRedPoint(), nullptr);
}

TEST_F(TypeKeysTest, NumberAtlasEditBoxClippingAndLayoutKeys) {
  ui_test::addGlyphSheet("num_%c.png", {{'0', 3, 5, kRed}, {'1', 3, 5, kRed}});
  const brio::RefPtr<NumberAtlas> atlas = buildAs<NumberAtlas>(
      "NumberAtlas n FN=num_0.png ETC=FF8000 ET=10 F_TMarg=2 F_TMaxW=4");
  // Six hex digits are enough here, as an atlas colour has no alpha: FF8000 gives 255, 128, 0.
  EXPECT_EQ(atlas->getTextColor(), brio::Color3B(255, 128, 0));
  EXPECT_EQ(atlas->getString(), "10");
  EXPECT_EQ(atlas->getMargin(), 2.f);
  EXPECT_EQ(atlas->getFixedWidth(), 4.f);

  const brio::RefPtr<brio::EditBox> box = buildAs<brio::EditBox>(
      "EditBox e FN=pic SW=50 SH=20 ET=abc EFS=18 ETC=00FF00FF U_TMaxW=8 S_PhT=name C4_PhC=FF0000FF U_IputM=2 "
      "U_IputF=0");
  EXPECT_EQ(box->getText(), "abc");
  EXPECT_EQ(box->getFontSize(), 18.f);
  EXPECT_EQ(box->getFontColor(), brio::Color4B(0, 255, 0, 255));
  EXPECT_EQ(box->getMaxLength(), 8);
  EXPECT_EQ(box->getPlaceHolder(), "name");
  EXPECT_EQ(box->getPlaceholderFontColor(), brio::Color4B(255, 0, 0, 255));
  EXPECT_EQ(box->getInputMode(), brio::EditBox::InputMode::Numeric);
  // The flag's value is 0, which is a real choice here and must not be treated as an absent key.
  EXPECT_EQ(box->getInputFlag(), brio::EditBox::InputFlag::Password);
  // A box made without any map supplies the value to compare with, so the test does not depend on
  // what the default mode is.
  const brio::EditBox::InputMode fresh =
      brio::EditBox::create(brio::Size(1, 1), "pic", brio::Widget::TextureResType::Plist)->getInputMode();
  EXPECT_EQ(buildAs<brio::EditBox>("EditBox e FN=pic U_IputM=9")->getInputMode(), fresh)
      << "a mode outside the numbering is left out";

  const brio::RefPtr<brio::ClippingNode> clip = buildAs<brio::ClippingNode>(
      "ClippingNode c FN=pic SW=20 SH=10 F_ALTD=0.5 B_INVT=1 B_SC9=1");
  EXPECT_EQ(clip->getAlphaThreshold(), 0.5f);
  EXPECT_TRUE(clip->isInverted());
  // The stencil is stretched to the node's 20 x 10 and does not keep the picture's 8 x 6.
  EXPECT_EQ(clip->getStencil()->getContentSize(), brio::Size(20, 10));

  const brio::RefPtr<brio::Layout> layout = buildAs<brio::Layout>(
      "Layout l C4_BgC=10203040 B_DCLP=1 B_CLIP=1 B_TOCH=1");
  EXPECT_EQ(layout->getBackGroundColorType(), brio::Layout::BackGroundColorType::Solid);
  // One key feeds two properties: 10203040 gives the colour 16, 32, 48, and its last two digits,
  // 0x40 = 64, become the opacity checked next.
  EXPECT_EQ(layout->getBackGroundColor(), brio::Color3B(16, 32, 48));
  EXPECT_EQ(layout->getBackGroundColorOpacity(), 64);
  EXPECT_EQ(layout->getClippingType(), brio::Layout::ClippingType::Scissor);
  EXPECT_TRUE(layout->isClippingEnabled());
  EXPECT_TRUE(layout->isTouchEnabled());
  const brio::RefPtr<brio::Layout> untouched = buildAs<brio::Layout>("Layout l B_CLIP=0 B_TOCH=0");
  // No background key leaves the type at None, where the key above also switched it to a solid
  // colour.
  EXPECT_EQ(untouched->getBackGroundColorType(), brio::Layout::BackGroundColorType::None);
  EXPECT_FALSE(untouched->isClippingEnabled());
}

TEST_F(TypeKeysTest, SpriteBlendAndFilteringKeys) {
  EXPECT_EQ(buildAs<brio::Sprite>("Sprite s FN=pic U_Ble=3")->getBlendFunc(), brio::BlendFunc::kAdditive);
  EXPECT_EQ(buildAs<brio::Sprite>("Sprite s FN=pic U_Ble=0")->getBlendFunc(), brio::BlendFunc::kDisable);
  // A sprite made without the loader shows the usual blending of this picture, which a U_Ble of 5
  // has to leave in place.
  const brio::BlendFunc usual = brio::Sprite::createWithSpriteFrameName("pic")->getBlendFunc();
  EXPECT_EQ(buildAs<brio::Sprite>("Sprite s FN=pic U_Ble=5")->getBlendFunc(), usual);
  EXPECT_NE(buildAs<brio::Sprite>("Sprite s FN=pic B_AAT=1 U_Ble=7").get(), nullptr);
}

TEST_F(TypeKeysTest, ParticleAndSkeletonKeys) {
  struct Case {
    const char* type;
    brio::ParticleSystem::PositionType position;
  };
  // The numbers start at 1 for Relative and follow the order of this table.
  for (const Case& c : std::vector<Case>{{"1", brio::ParticleSystem::PositionType::Relative},
                                         {"2", brio::ParticleSystem::PositionType::Grouped},
                                         {"3", brio::ParticleSystem::PositionType::Free}}) {
    const brio::RefPtr<ParticleNode> node = buildAs<ParticleNode>(
        std::string(R"(ParticleNode p EX.P={"maxParticles":"12"} B_AREM=1 U_PTYP=)") + c.type);
    EXPECT_EQ(node->getPositionType(), c.position) << c.type;
    EXPECT_TRUE(node->isAutoRemoveOnFinish());
  }

  effects_test::writeBoxes(m_dir, "spine/boxes");
  // The order keys are out of sequence, and "1 " reads as 1 a second time. Sorted, "walk" (0)
  // starts, "idle" (1) replaces it on the same track, the second record for 1 is dropped, and the
  // last "walk" (2) is queued behind. Going by file order, or keeping the duplicate, would leave
  // "walk" playing instead of "idle".
  const char* list = R"({"1":{"T":"0","N":"idle","R":"1"},"0":{"T":"0","N":"walk"},"1 ":{"T":"0","N":"walk"},)"
                     R"("2":{"T":"0","N":"walk","A":"1","D":"0.5"}})";
  const brio::RefPtr<SpineNode> skeleton = buildAs<SpineNode>(
      std::string(R"(SpineNode s EX.S={"P":"spine/boxes","L":)") + list + "}");
  ASSERT_NE(skeleton->getCurrent(0), nullptr);
  EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "idle") << "records by order; a taken order is dropped";
  ASSERT_NE(skeleton->getCurrent(0)->getNext(), nullptr);
  // The record with "A" set is added after the running animation; without it the record would
  // replace "idle".
  EXPECT_EQ(skeleton->getCurrent(0)->getNext()->getAnimationName(), "walk");

  const brio::RefPtr<GhostSpine> ghost = buildAs<GhostSpine>(
      std::string(R"(GhostSpine g SW=24 SH=24 B_GHO=1 EX.S={"P":"spine/boxes","L":)") + list + "}");
  ASSERT_NE(ghost->getSpineNode(), nullptr);
  // The ghost passes the same list on to the skeleton inside it, so the order rules hold there
  // too.
  EXPECT_EQ(ghost->getSpineNode()->getCurrent(0)->getAnimationName(), "idle");
  EXPECT_TRUE(ghost->isGhostEnabled());
}

// --- Frame animations ------------------------------------------------------------------------------------------------

class FrameAnimationTest : public TypeKeysTest {
 protected:
  void SetUp() override {
    TypeKeysTest::SetUp();
    // The registered names have no leading zeros and end at 12; the tests use both facts.
    for (int n = 1; n <= 12; ++n) {
      ui_test::addFrame("hero_run_" + std::to_string(n) + ".png", 2, 2, [](int, int) { return kRed; });
    }
  }

  // The frame numbers of an animation.
  static std::vector<int> numbersOf(const brio::Animation* animation) {
    std::vector<int> numbers;
    for (const brio::AnimationFrame* frame : animation->getFrames()) {
      for (int n = 1; n <= 12; ++n) {
        const std::string name = "hero_run_" + std::to_string(n) + ".png";
        // Frames are recognised by being the same object as the one in the cache, so the numbers
        // have to be read while the cache still holds them.
        if (frame->getSpriteFrame() == brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
          numbers.push_back(n);
        }
      }
    }
    return numbers;
  }
};

TEST_F(FrameAnimationTest, FrameListsCountUpAndDownUntilAMissingFrame) {
  // "hero_run_05.png" is not a registered frame. It just gives the pattern: its number is replaced
  // by each one in the list, written without the leading zero.
  const char* line = "Sprite s FN=hero_run_05.png S_Anim=1,3,5-9,12-10 F_AnimI=0.1";
  brio::Animation* animation = EditorNodeSetting::loadAnimFromDataMap(mapOf(line));
  ASSERT_NE(animation, nullptr);
  // Ranges include both ends and may run down: 5-9 gives five frames and 12-10 gives 12, 11, 10.
  EXPECT_EQ(numbersOf(animation), (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 12, 11, 10}));
  EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
  EXPECT_EQ(animation->getLoops(), 1u);
  EXPECT_FALSE(animation->getRestoreOriginalFrame());

  brio::SpriteFrameCache::getInstance().removeSpriteFrameByName("hero_run_7.png");
  // A gap ends its own range: 5-9 stops after 6, although 8 and 9 exist, and the next entry of the
  // list goes on as usual.
  EXPECT_EQ(numbersOf(EditorNodeSetting::loadAnimFromDataMap(mapOf(line))), (std::vector<int>{1, 3, 5, 6, 12, 11, 10}));

  // In turn these lack the frame name, the frame list and the interval, and the last has a list
  // without a number. Each one gives null and not an empty animation.
  for (const char* without : {"Sprite s S_Anim=1 F_AnimI=0.1", "Sprite s FN=hero_run_1.png F_AnimI=0.1",
                              "Sprite s FN=hero_run_1.png S_Anim=1", "Sprite s FN=hero_run_1.png S_Anim=, F_AnimI=1"}) {
    EXPECT_EQ(EditorNodeSetting::loadAnimFromDataMap(mapOf(without)), nullptr) << without;
  }
}

TEST_F(FrameAnimationTest, SpritesRunTheirAnimationSharedByName) {
  const brio::RefPtr<brio::Sprite> first = buildAs<brio::Sprite>(
      "Sprite s FN=hero_run_1.png SW=2 SH=2 S_Anim=1-3 F_AnimI=0.1 S_AnimN=run I_AnimT=5");
  // I_AnimT is the tag of the running action, so code can find it or stop it later.
  EXPECT_NE(first->getActionByTag(5), nullptr);
  brio::Animation* shared = brio::AnimationCache::getInstance().getAnimation("run");
  ASSERT_NE(shared, nullptr);
  // The cache is asked first: this line has another frame list and no interval, which alone would
  // give null, and still gets the shared animation.
  EXPECT_EQ(EditorNodeSetting::loadAnimFromDataMap(mapOf("Sprite s FN=hero_run_1.png S_Anim=9 S_AnimN=run")), shared)
      << "the second map of a name takes the first one's animation";

  const brio::RefPtr<brio::Sprite> prepared = buildAs<brio::Sprite>(
      "Sprite s FN=hero_run_1.png S_Anim=4-6 F_AnimI=0.1 S_AnimN=idle B_OLCA=1");
  // B_OLCA=1 loads the animation into the cache without starting it on the sprite.
  EXPECT_EQ(prepared->getNumberOfRunningActions(), 0u);
  EXPECT_NE(brio::AnimationCache::getInstance().getAnimation("idle"), nullptr) << "prepared and shared, not run";

  // All frames missing: an animation without frames, still run.
  const brio::RefPtr<brio::Sprite> empty = buildAs<brio::Sprite>("Sprite s FN=hero_run_1.png S_Anim=40-42 F_AnimI=0.1");
  // None of the frames 40 to 42 exists, but the list itself is valid, so an animation is made and
  // started, unlike the null for a list without numbers.
  EXPECT_EQ(empty->getNumberOfRunningActions(), 1u);
  kri_test::pumpFrames(2);
}

}  // namespace

// The status icon row: one icon per name, centred slots, the fading last icon taken over by a new one, and names
// without a frame or not shown leaving the row as it is.
#include "main/battle/SkillBuffStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "engine/render/scale9_sprite.h"

namespace {

// Adds and removes statuses by bare name on a SkillBuffStatus, then reads the result back from its
// icon row, its background and isPendingRemoval. SetUp registers the frames before it creates the
// row and adds it to the scene; buff_none is left out there and so serves as the name without a
// frame. The first two tests drive the row directly, with pumpFrames letting delayed work run. The
// last one goes through a role instead: a status whose row names buff_c puts a sign on the role,
// and the sign leaves when the status runs out.
class SkillBuffStatusTest : public battle_test::SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    for (const char* name : {"buff_a.png", "buff_b.png", "buff_c.png", "game_bg_buff_3.png"}) {
      battle_test::addFrame(name);
    }
    m_row = SkillBuffStatus::create();
    m_scene->addChild(m_row);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> shown;
    for (brio::Node* icon : m_row->getIconRow()->getChildren()) shown.push_back(icon->getName());
    return shown;
  }
  SkillBuffStatus* m_row = nullptr;
};

TEST_F(SkillBuffStatusTest, IconsSitInCentredSlotsOverAStretchedBackground) {
  struct Step {
    bool add;
    const char* name;
    std::vector<std::string> shown;
    float rowX;
    float width;
  };
  // Slots are 34 apart and the row moves left by half a slot for each icon after the first. With n
  // icons rowX is -17 * (n - 1) and the width is 40 + 34 * (n - 1), so three icons give -34 and
  // 108.
  const Step steps[] = {
      {true, "buff_a", {"buff_a"}, 0.f, 40.f},
      {true, "buff_a", {"buff_a"}, 0.f, 40.f},  // shown already
      {true, "buff_b", {"buff_a", "buff_b"}, -17.f, 74.f},
      {true, "buff_none", {"buff_a", "buff_b"}, -17.f, 74.f},  // no frame
      {true, "buff_c", {"buff_a", "buff_b", "buff_c"}, -34.f, 108.f},
      {false, "buff_x", {"buff_a", "buff_b", "buff_c"}, -34.f, 108.f},  // not shown
      {false, "buff_b", {"buff_a", "buff_c"}, -17.f, 74.f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.add ? "add " : "remove ") + s.name);
    if (s.add) {
      m_row->addBuffStatus(s.name);
    } else {
      m_row->removeBuffStatus(s.name);
    }
    EXPECT_EQ(names(), s.shown);
    EXPECT_FLOAT_EQ(m_row->getIconRow()->getPositionX(), s.rowX);
    EXPECT_FLOAT_EQ(m_row->getBackground()->getContentSize().width, s.width);
    EXPECT_FLOAT_EQ(m_row->getBackground()->getContentSize().height, 38.f);
  }
  // After buff_b leaves, buff_c has to move up into the second slot, at 34 inside a row that
  // itself stands at -17.
  EXPECT_FLOAT_EQ(m_row->getIconRow()->getChildren().back()->getPositionX(), 34.f);
  EXPECT_FLOAT_EQ(m_row->getIconRow()->getChildren().back()->getScale(), 0.5f);
}

TEST_F(SkillBuffStatusTest, TheFadingLastIconIsReusedWithinItsDelay) {
  m_row->addBuffStatus("buff_a");
  m_row->removeBuffStatus("buff_x");
  EXPECT_EQ(names(), (std::vector<std::string>{"buff_a"})) << "another name does not shrink the row";
  EXPECT_FALSE(m_row->isPendingRemoval());
  m_row->removeBuffStatus("buff_a");
  EXPECT_TRUE(m_row->isPendingRemoval());
  EXPECT_EQ(names(), (std::vector<std::string>{SkillBuffStatus::kFadingName}));
  brio::Node* fading = m_row->getIconRow()->getChildren().front();
  kri_test::pumpFrames(12);  // 0.2 s
  m_row->addBuffStatus("buff_b");
  EXPECT_EQ(names(), (std::vector<std::string>{"buff_b"}));
  EXPECT_EQ(m_row->getIconRow()->getChildren().front(), fading) << "the same sprite, a new image";
  // Long enough for a removal left over from buff_a to fire: the same 30 frames are enough to
  // empty the row further down.
  kri_test::pumpFrames(30);
  EXPECT_EQ(names(), (std::vector<std::string>{"buff_b"})) << "the delayed removal does nothing now";

  m_row->removeBuffStatus("buff_b");
  kri_test::pumpFrames(30);
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(m_row->isPendingRemoval());
  EXPECT_FLOAT_EQ(m_row->getBackground()->getContentSize().height, 0.f);
}

TEST_F(SkillBuffStatusTest, AStatusSignShowsOverItsRoleWhileTheStatusLasts) {
  SkillStaticInfo& row = battle_test::skillRow(
      12, 12, SkillTriggerType_Enter | SkillTriggerType_Exit | SkillTriggerType_Time, SkillEffectFlag_ChangeValue);
  row.skillTimeKind = 1;
  row.skillTimeValue = 1.f;
  row.stateRes = "buff_c";
  CollideRole* hero = role(CollideForce_Player);
  give(hero, 12, true);
  ASSERT_NE(hero->getStatusSigns(), nullptr);
  EXPECT_EQ(hero->getStatusSigns()->getParent(), hero->getStatusNode());
  EXPECT_NE(hero->getStatusSigns()->getIconRow()->getChildByName("buff_c"), nullptr);
  // The status lasts 1 s and 90 frames are 1.5 s, which leaves room for the fade of the last icon
  // after the status itself has ended.
  kri_test::pumpFrames(90);
  EXPECT_TRUE(hero->getStatusSigns()->getIconRow()->getChildren().empty()) << "gone with its status";
}

}  // namespace

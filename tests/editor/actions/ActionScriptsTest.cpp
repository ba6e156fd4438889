// Layout action scripts: kinds built into engine actions, modes at top level and nested, sequences by tag, the
// circle tween, repeats, eases, trigger scripts, and the trigger bodies that firing runs.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ActionsFixture.h"
#include "editor/actions/EditorActionSetting.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "support/frames.h"

namespace {

// The tests here share one pattern: a node's named callbacks write into m_calls, a script is
// loaded on the node, frames are pumped, and then the recorded letters or the node's position are
// compared. m_calls belongs to the test and not to one node, so callbacks of several nodes add to
// the same string.
class ActionScriptsTest : public ActionsTest {
 protected:
  // A node of the running scene at position, whose callbacks "a" to "e" append their letter to m_calls.
  brio::Node* addNode(const brio::Vec2& position = brio::Vec2()) {
    brio::Node* node = brio::Node::create();
    node->setPosition(position);
    m_scene->addChild(node);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      // The lambda copies the pointer and not the text. That holds because the names are string
      // literals, which outlive the loop and the node.
      EditorActionSetting::setEditorCallFunc(node, name, [this, name] { m_calls += name; });
    }
    return node;
  }

  // Loads the scripts (members of an "EX"."A"."A" object) on the node.
  void load(brio::Node* node, const std::string& scripts) {
    // The loader gets the object that sits at "EX"."A" of a node map, hence the one extra "A"
    // around the scripts. json() keeps the document until the test ends, so actions that start
    // frames later can still read from it.
    EditorActionSetting::loadEditorActionsFromDataMap(node, json(R"({"A": )" + scripts + "}"));
  }

  // The added 0.5 rounds to the nearest frame, since a float quotient just below a whole number
  // would otherwise lose a frame. So seconds(0.3f) pumps 6 frames of 0.05 s.
  static void seconds(float s) { kri_test::pumpFrames(int(s / 0.05f + 0.5f), 0.05f); }

  // It is not cleared within a test, so a later expectation includes the letters of the earlier
  // ones.
  std::string m_calls;
};

// A CallFunc map of callback name, tag and mode.
std::string callFunc(const char* name, int tag, int mode = 0) {
  // The numbers are written as JSON strings, like those in the other scripts here: callFunc("c",
  // 3) gives "P" 2, "ID" 1, "M" 0, "T" 3 and "0" c. The name is pasted in unescaped, so it must
  // not hold a quote or a backslash.
  return R"({"P": "2", "ID": "1", "M": ")" + std::to_string(mode) + R"(", "T": ")" + std::to_string(tag) +
         R"(", "0": ")" + name + R"("})";
}

// The members x, y, z carry the tags 3, 1, 2, so running them in member order would give "cab" and
// only sorting by tag gives "abc". The fourth has tag 0 and would come first, but its mode 2 keeps
// it out of the sequence.
TEST_F(ActionScriptsTest, ASequenceRunsItsStepsByTagAndLeavesOutNestedStoredOnes) {
  brio::Node* node = addNode();
  load(node, R"({"s": {"P": "32", "ID": "0", "M": "0", "T": "0", "CH": {"x": )" + callFunc("c", 3) + R"(, "y": )" +
                 callFunc("a", 1) + R"(, "z": )" + callFunc("b", 2) + R"(, "w": )" + callFunc("d", 0, 2) + "}}}");
  seconds(0.1f);
  EXPECT_EQ(m_calls, "abc");
}

// "M" decides what loading does with a top-level script: 0 runs it, 1 runs and stores it, 2 only
// stores it. Each script moves the node by its own amount, so the position shows which ones ran.
TEST_F(ActionScriptsTest, TopLevelModesRunStoreOrBoth) {
  brio::Node* node = addNode();
  load(node, R"({"run": {"P": "1", "ID": "1", "M": "0", "T": "4", "D": "1", "0": "10", "1": "0"},
                 "both": {"P": "1", "ID": "1", "M": "1", "T": "7", "D": "1", "0": "0", "1": "10"},
                 "kept": {"P": "1", "ID": "1", "M": "2", "T": "5", "D": "1", "0": "100", "1": "0"}})");
  // These are "run" and "both"; "kept" is stored without being started.
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  EXPECT_EQ(EditorActionSetting::getEditorActionByTag(node, 4), nullptr) << "mode 0 is not stored";
  EXPECT_NE(EditorActionSetting::getEditorActionByTag(node, 7), nullptr);
  ASSERT_NE(EditorActionSetting::getEditorActionByTag(node, 5), nullptr);
  seconds(1.f);
  EXPECT_NEAR(node->getPositionX(), 10, 0.5);
  EXPECT_NEAR(node->getPositionY(), 10, 0.5);
  // The first run has ended by now, but the holder still has the action, so it can be replayed.
  // Both moves are relative: x goes from 10 by 100 to 110, and y from 10 by 10 to 20.
  EXPECT_NE(EditorActionSetting::runEditorActionByTag(node, 7), nullptr);
  EditorActionSetting::runEditorActionByTag(node, 5);
  seconds(1.f);
  EXPECT_NEAR(node->getPositionX(), 110, 0.5);
  EXPECT_NEAR(node->getPositionY(), 20, 0.5) << "the stored one ran again from its start";
}

TEST_F(ActionScriptsTest, KindsTakeTheirArguments) {
  struct Case {
    const char* map;
    std::function<bool(brio::Node*)> after;  // checked after 0.2 s
  };
  // Some results depend on how an argument is converted. An empty second scale takes the first one
  // for both axes. Opacity is cut to a whole number and then to eight bits, so 127.9 gives 127 and
  // 300 gives 300 - 256 = 44. The repeat makes three moves of 10, which ends at 30, and the ease
  // changes the pace of its move but not its end.
  const std::vector<Case> cases{
      {R"({"P": "1", "ID": "2", "D": "0.1", "0": "2", "1": ""})",
       [](brio::Node* n) { return n->getScaleX() == 2.f && n->getScaleY() == 2.f; }},
      {R"({"P": "1", "ID": "2", "D": "0.1", "0": "2", "1": "0.5"})",
       [](brio::Node* n) { return n->getScaleX() == 2.f && n->getScaleY() == 0.5f; }},
      {R"({"P": "1", "ID": "4", "D": "0.1", "0": "300"})", [](brio::Node* n) { return n->getOpacity() == 44; }},
      {R"({"P": "1", "ID": "4", "D": "0.1", "0": "127.9"})", [](brio::Node* n) { return n->getOpacity() == 127; }},
      {R"({"P": "2", "ID": "0", "0": ""})", [](brio::Node* n) { return n->getParent() == nullptr; }},
      {R"({"P": "2", "ID": "0", "0": "0"})", [](brio::Node* n) { return n->getParent() == nullptr; }},
      {R"({"P": "2", "ID": "5"})", [](brio::Node* n) { return !n->isVisible(); }},
      {R"({"P": "2", "ID": "3", "0": "4", "1": "5"})",
       [](brio::Node* n) { return n->getPosition() == brio::Vec2(4, 5); }},
      {R"({"P": "8", "ID": "0", "0": "3", "CH": {"0": {"P": "1", "ID": "1", "D": "0.05", "0": "10", "1": "0"}}})",
       [](brio::Node* n) { return std::abs(n->getPositionX() - 30) < 0.5f; }},
      {R"({"P": "4", "ID": "15", "0": "2", "CH": {"0": {"P": "1", "ID": "1", "D": "0.1", "0": "10", "1": "0"}}})",
       [](brio::Node* n) { return std::abs(n->getPositionX() - 10) < 0.5f; }},
      {R"({"P": "32", "ID": "1", "CH": {"a": {"P": "1", "ID": "1", "D": "0.1", "0": "10", "1": "0"},
                                        "b": {"P": "1", "ID": "1", "D": "0.1", "0": "0", "1": "10"}}})",
       [](brio::Node* n) {
         return std::abs(n->getPositionX() - 10) < 0.5f && std::abs(n->getPositionY() - 10) < 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // The reference is needed by the cases that take the node off its parent: the check still
    // reads the node after the scene has let go of it.
    const brio::RefPtr<brio::Node> node = addNode();
    // No separate run call follows, so the loader itself must also have started the action for the
    // check to pass.
    ASSERT_NE(EditorActionSetting::_loadEachActionForNodeRecursively(true, json(c.map), node.get()), nullptr);
    seconds(0.2f);
    EXPECT_TRUE(c.after(node.get()));
  }
}

// A map that can't be built gives null instead of a partly built action. All of them are tried on
// one node, so the count of running actions afterwards shows that none left anything behind.
TEST_F(ActionScriptsTest, MapsThatMakeNoAction) {
  brio::Node* node = addNode();
  for (const char* map : {
           R"({"P": "64", "ID": "0"})",                                     // no such class
           R"({"P": "1", "ID": "20", "D": "1"})",                           // no such kind
           R"({"P": "1", "ID": "8", "D": "1", "0": "none"})",               // no shared animation of that name
           R"({"P": "4", "ID": "0"})",                                      // an ease without its child
           R"({"P": "4", "ID": "0", "CH": {"0": {"P": "2", "ID": "4"}}})",  // an instant child of an ease
           R"({"P": "32", "ID": "0", "CH": {"0": {"P": "64"}}})",           // a sequence of nothing
           R"({"P": "32", "ID": "2", "0": "t", "1": "1"})",                 // a trigger without a body
       }) {
    EXPECT_EQ(EditorActionSetting::_loadEachActionForNodeRecursively(true, json(map), node), nullptr) << map;
  }
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // This function takes the map of a whole node and finds the scripts under "EX"."A"."A" itself,
  // whereas load() passes the inner object.
  const VerinValueMap nodeMap = json(R"({"EX": {"A": {"A": {"a": {"P": "1", "ID": "7", "D": "1", "T": "3"},
                                                          "b": {"P": "1", "ID": "7", "D": "2", "T": "9"}}}}})");
  // Tag 9 belongs to the second script, so the duration of 2 shows that the choice went by tag and
  // not by position. INT_MIN matches no tag here yet still yields the first script, while an
  // ordinary tag without a match, such as 4, yields null.
  auto* delay = dynamic_cast<brio::DelayTime*>(EditorActionSetting::createActionFromNodeDataMap(nodeMap, 9));
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->getDuration(), 2.f);
  EXPECT_EQ(EditorActionSetting::createActionFromNodeDataMap(nodeMap, INT_MIN)->getTag(), 3);
  EXPECT_EQ(EditorActionSetting::createActionFromNodeDataMap(nodeMap, 4), nullptr);
}

// "0" and "1" give the centre, "2" the degrees and the optional "3" a stretch along x. Of the 6
// frames pumped first, one goes to starting the tween, which leaves 0.25 s of a 1 s turn, or 90
// degrees: from (100, 0) to (0, -100).
TEST_F(ActionScriptsTest, CircleByTurnsClockwiseAroundItsCentre) {
  brio::Node* node = addNode(brio::Vec2(100, 0));
  load(node, R"({"c": {"P": "1", "ID": "17", "D": "1", "T": "2", "0": "0", "1": "0", "2": "360"}})");
  seconds(0.3f);  // the tween starts on the frame after its call
  EXPECT_NEAR(node->getPositionX(), 0, 2);
  EXPECT_NEAR(node->getPositionY(), -100, 2) << "a quarter turn clockwise";
  // With these 16 frames the tween has had 1.05 s, more than its duration, so the node must rest
  // where the full turn ends.
  seconds(0.8f);
  EXPECT_NEAR(node->getPositionX(), 100, 2);
  EXPECT_NEAR(node->getPositionY(), 0, 2);

  // After the starting frame 0.05 s remain, which is 18 degrees. The x radius is 2 * 100, so x is
  // about 200 * 0.95 = 190, beyond the reach of the plain circle.
  brio::Node* wide = addNode(brio::Vec2(100, 0));
  load(wide, R"({"c": {"P": "1", "ID": "17", "D": "1", "0": "0", "1": "0", "2": "360", "3": "2"}})");
  seconds(0.1f);
  EXPECT_GT(wide->getPositionX(), 180) << "onto the ellipse twice as wide";
}

TEST_F(ActionScriptsTest, ANestedRepeatForeverStartsAndTheSequenceGoesOn) {
  brio::Node* node = addNode();
  load(node, R"({"s": {"P": "32", "ID": "0", "CH": {
      "a": {"P": "16", "ID": "0", "T": "1", "CH": {"0": {"P": "1", "ID": "6", "D": "1", "0": "90"}}},
      "b": )" + callFunc("e", 2) +
                 "}}}");
  seconds(0.5f);
  EXPECT_EQ(m_calls, "e");
  EXPECT_NEAR(node->getRotation(), 45, 5) << "started on the frame after the sequence reached it";
  seconds(2.f);
  EXPECT_NEAR(node->getRotation(), 225, 5) << "for ever";
}

TEST_F(ActionScriptsTest, TriggerScriptsBindAtLoadOrWhenTheirStoredActionRuns) {
  // The member "b" has mode 2, so a firing must not run it, and no "b" may ever show up in
  // m_calls.
  const std::string body = R"({"x": )" + callFunc("a", 0) + R"(, "y": )" + callFunc("b", 0, 2) + "}";
  brio::Node* repeating = addNode();
  brio::Node* once = addNode();
  brio::Node* later = addNode();
  load(repeating,
       R"({"t": {"P": "32", "ID": "2", "M": "0", "T": "1", "0": "StartPlot", "1": "1", "CH": )" + body + "}}");
  load(once, R"({"t": {"P": "32", "ID": "2", "M": "1", "T": "1", "0": "StartPlot", "1": "0", "CH": )" + body + "}}");
  load(later, R"({"t": {"P": "32", "ID": "2", "M": "2", "T": "3", "0": "StartPlot", "1": "1", "CH": )" + body + "}}");
  EXPECT_EQ(repeating->getNumberOfRunningActions(), 0u) << "a trigger script is never run at load";
  EXPECT_NE(EditorActionSetting::getEditorActionByTag(once, 1), nullptr);

  // The modes 0 and 1 bound their bodies at load, so two nodes answer and each adds one "a". The
  // node with mode 2 has only stored its trigger action. The second firing reaches the repeating
  // node alone.
  EditorActionSetting::callTrigger("StartPlot");
  seconds(0.05f);
  EXPECT_EQ(m_calls, "aa") << "both bound bodies ran, without their stored member";
  EditorActionSetting::callTrigger("StartPlot");
  seconds(0.05f);
  EXPECT_EQ(m_calls, "aaa") << "only the repeating one is still bound";

  // A script cannot send the trigger event with a node as its data.
  load(later, R"({"d": {"P": "2", "ID": "2", "0": "_EATE"}})");
  seconds(0.05f);
  EXPECT_EQ(m_calls, "aaa");

  // Running the stored action only binds the body, and the pumped frame lets that happen before
  // the trigger fires. The firing then adds two letters to "aaa", one from the repeating node and
  // one from this one.
  EditorActionSetting::runEditorActionByTag(later, 3);
  seconds(0.05f);
  EditorActionSetting::callTrigger("StartPlot");
  seconds(0.05f);
  EXPECT_EQ(m_calls, "aaaaa") << "bound once its stored action ran";
}

}  // namespace

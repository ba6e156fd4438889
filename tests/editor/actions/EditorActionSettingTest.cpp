// Stored actions replayed by tag, named callbacks, and trigger bindings on nodes of the running scene.
#include "editor/actions/EditorActionSetting.h"

#include <gtest/gtest.h>

#include "ActionsFixture.h"

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "support/frames.h"

namespace {

// These tests call the runtime directly, with actions and trigger bodies made in code, so storing,
// replaying and binding are checked apart from the loading of scripts.
class EditorActionSettingTest : public ActionsTest {
 protected:
  // The scene holds the reference that keeps the node alive, so the plain pointer is good for the
  // length of the test.
  brio::Node* addNode() {
    brio::Node* node = brio::Node::create();
    m_scene->addChild(node);
    return node;
  }

  // A trigger body: a JSON object of action maps, kept only as long as the caller keeps the document.
  static std::unique_ptr<rapidjson::Document> bodyDocument(const char* json) {
    // The fixture's json() would keep the document until the test ends. Here the caller owns it
    // and can destroy it early, which the trigger test does to show that a binding has its own
    // copy.
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(json);
    return document;
  }

  // A name counts as bound while the node's holder has a body for it. Asking can itself attach an
  // empty holder to a node that has none.
  static bool bound(brio::Node* node, const std::string& name) {
    return EditorActionSetting::getOrCreateNodeEditorActionHolder(node)->getTriggerBody(name) != nullptr;
  }
};

// The stored move covers 100 in 1 s. Ten frames bring it to 50, the replay starts again from
// there, and the next 30 frames are enough for the whole move, so it ends at 150. Had the first
// run simply gone on, it would have ended at 100.
TEST_F(EditorActionSettingTest, StoredActionsReplayByTagFromTheirStart) {
  brio::Node* node = addNode();
  EditorActionSetting::setEditorActionWithTag(node, 7, brio::MoveBy::create(1.f, brio::Vec2(100, 0)));
  EXPECT_EQ(EditorActionSetting::getEditorActionByTag(node, 8), nullptr);
  EXPECT_EQ(EditorActionSetting::runEditorActionByTag(node, 8), nullptr);
  auto* move = static_cast<brio::MoveBy*>(EditorActionSetting::runEditorActionByTag(node, 7));
  ASSERT_NE(move, nullptr);
  kri_test::pumpFrames(10, 0.05f);
  EXPECT_NEAR(node->getPositionX(), 50, 1);
  // The stored object itself is run, not a copy, so its current run has to stop before it can
  // start again. That is why the same pointer comes back and the count of running actions stays at
  // one.
  EXPECT_EQ(EditorActionSetting::runEditorActionByTag(node, 7), move) << "restarted, not a second run";
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  kri_test::pumpFrames(30, 0.05f);
  EXPECT_NEAR(node->getPositionX(), 150, 1) << "a full second from where it was restarted";

  // A clone is a separate object, so it can run without touching the stored action. It carries the
  // tag over, and a tag with nothing stored gives null.
  brio::Action* clone = EditorActionSetting::runEditorActionCloneByTag(node, 7);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, move);
  EXPECT_EQ(clone->getTag(), 7);
  EXPECT_EQ(EditorActionSetting::runEditorActionCloneByTag(node, 9), nullptr);

  // A node whose user object is something else gets an empty holder in its place.
  brio::Node* other = addNode();
  brio::Ref* something = brio::Node::create();
  other->setUserObject(something);
  EXPECT_EQ(EditorActionSetting::runEditorActionByTag(other, 7), nullptr);
  EXPECT_NE(dynamic_cast<EditorActionHolder*>(other->getUserObject()), nullptr);
}

// Registering a name again replaces its callback, so only "f2" is recorded. An unknown name, an
// empty callback and a null node are each passed over without a call, which leaves the record
// unchanged.
TEST_F(EditorActionSettingTest, ANamedCallbackIsTheLastOneRegistered) {
  brio::Node* node = addNode();
  std::string called;
  EditorActionSetting::setEditorCallFunc(node, "done", [&] { called += "f1"; });
  EditorActionSetting::setEditorCallFunc(node, "done", [&] { called += "f2"; });
  EditorActionSetting::_publicCallFunc(node, "done");
  EXPECT_EQ(called, "f2");
  EditorActionSetting::_publicCallFunc(node, "other");
  EditorActionSetting::setEditorCallFunc(node, "empty", nullptr);
  EditorActionSetting::_publicCallFunc(node, "empty");
  EditorActionSetting::_publicCallFunc(nullptr, "done");
  EXPECT_EQ(called, "f2");
  EXPECT_EQ(EditorActionSetting::getEditorCallFuncByName(node, "other"), nullptr);
}

// No frame is pumped in this test, so whatever a firing does to the bindings must be done when
// callTrigger returns.
TEST_F(EditorActionSettingTest, TriggersFireOnEveryBindingNodeAndEndUnlessTheyRepeat) {
  brio::Node* repeating = addNode();
  brio::Node* once = addNode();
  brio::Node* offStage = brio::Node::create();
  // This node has no parent to hold it, so the test keeps a reference itself.
  const brio::RefPtr<brio::Node> keep(offStage);
  auto body = bodyDocument(R"({"0": {"P": "1", "ID": "7", "D": "1"}})");
  EditorActionSetting::_publicBindTrigger(repeating, "StartPlot", VerinValueMap(*body), true);
  // This binding asks not to repeat but still outlasts its own firing below. Repeating belongs to
  // the node's listener, which the "StartPlot" binding already set up as repeating.
  EditorActionSetting::_publicBindTrigger(repeating, "Other", VerinValueMap(*body), false);
  EditorActionSetting::_publicBindTrigger(once, "StartPlot", VerinValueMap(*body), false);
  EditorActionSetting::_publicBindTrigger(offStage, "StartPlot", VerinValueMap(*body), false);
  // The lookup that follows would read freed memory if a binding had kept only the view it was
  // given.
  body.reset();  // the bindings keep copies
  EXPECT_EQ(EditorActionSetting::getOrCreateNodeEditorActionHolder(repeating)
                ->getTriggerBody("StartPlot")
                ->view["0"]["ID"]
                .asString(),
            "7");

  EditorActionSetting::callTrigger("StartPlot");
  EXPECT_TRUE(bound(repeating, "StartPlot"));
  EXPECT_TRUE(bound(repeating, "Other")) << "the listener keeps the first binding's repeat";
  EXPECT_FALSE(bound(once, "StartPlot"));
  EXPECT_TRUE(bound(offStage, "StartPlot")) << "a node outside the running scene does not listen";
  EditorActionSetting::callTrigger("Other");
  EXPECT_TRUE(bound(repeating, "Other"));
  // No node has bound this name, and firing it must simply return.
  EditorActionSetting::callTrigger("Nobody");

  // The first body of a name wins.
  auto first = bodyDocument(R"({"a": {"T": "1"}})");
  // The two bodies use different member names, so the "1" read under "a" can come only from the
  // first. A second binding neither replaces the body nor merges into it.
  auto second = bodyDocument(R"({"b": {"T": "2"}})");
  EditorActionSetting::_publicBindTrigger(once, "Again", VerinValueMap(*first), true);
  EditorActionSetting::_publicBindTrigger(once, "Again", VerinValueMap(*second), true);
  EXPECT_EQ(
      EditorActionSetting::getOrCreateNodeEditorActionHolder(once)->getTriggerBody("Again")->view["a"]["T"].asString(),
      "1");
}

}  // namespace

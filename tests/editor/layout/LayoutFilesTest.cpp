// Layer and project files, nodes built by name from the layer group, name paths inside one file, and the name
// matcher of built trees.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "LayoutFixture.h"
#include "engine/core/director.h"
#include "framework/ui/SpriteButton.h"
#include "support/log_capture.h"

namespace {

// A layer "set_1" of 400 x 200 with a window and its controls, and one of an unknown type between them.
const char* const kWindowLayer = R"(layer set_1 Tag=3 SW=400 SH=200
Node w_window X=10
  VerinLabel al_title ET=Title
  Node Node_body
    SpriteButton l_button
    Widget l_unknown
    Node l_after
  Node l_button Tag=99
Node w_second OE=1
)";

// Both layer files are on disk before each test, but the group starts empty: a test adds layers
// itself, or calls the static loaders, which read the files without the group. The name "w_window"
// stands in both layers on purpose, and a second "l_button" sits beside "Node_body", so that the
// rules for shared names can be checked.
class LayoutFilesTest : public layout_test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    writeLayer("set_1", kWindowLayer);
    // This "w_window" has Tag=2 and the one in "set_1" has no Tag, so the tag of a built window
    // tells which layer it came from.
    writeLayer("set_2", "layer set_2\nNode w_window Tag=2\nNode w_other\n  Node l_inner\n");
  }
};

TEST_F(LayoutFilesTest, TheGroupBuildsNodesByNameAndForgetsThemOnClear) {
  const kri_test::LogCapture log;
  m_group.addLayer("set_1");
  m_group.addLayer("set_2");
  const brio::RefPtr<brio::Node> window = m_group.createNode("w_window", true, true);
  ASSERT_NE(window.get(), nullptr);
  // -1 is the tag of the window in "set_1"; taking the later layer would give 2.
  EXPECT_EQ(window->getTag(), -1) << "the layer added first keeps a shared name";
  ASSERT_EQ(window->getChildrenCount(), 3u);
  const brio::Node* body = window->getChildByName("Node_body");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->getChildrenCount(), 2u) << "the unknown type is left out, its siblings are built";
  EXPECT_EQ(body->getChildren()[1]->getName(), "l_after");
  // A path logged through the group starts at the top node. The layer loader, tested below, puts
  // the file's path in front of it. The count is one because this window has been built once with
  // its children so far.
  EXPECT_EQ(log.count({"node \"l_unknown\" (w_window/Node_body/l_unknown): no node of type \"Widget\""}), 1);
  // The second argument decides about children: with false the three nodes under the window are
  // left out.
  EXPECT_EQ(m_group.createNode("w_window", false, true)->getChildrenCount(), 0u);
  // "l_inner" is a child of "w_other" in the second layer, so the group finds names at any depth
  // and not just among the top nodes.
  EXPECT_EQ(m_group.createNode("l_inner", true, true)->getName(), "l_inner");
  // The third argument admits editor-only nodes. "w_second" has OE=1, so it gives null here and a
  // node on the next line.
  EXPECT_EQ(m_group.createNode("w_second", true, false), nullptr) << "editor-only";
  EXPECT_NE(m_group.createNode("w_second", true, true), nullptr);
  EXPECT_EQ(m_group.createNode("nothing", true, true), nullptr);

  const brio::RefPtr<brio::Node> layer = m_group.createLayer("set_1");
  ASSERT_NE(layer.get(), nullptr);
  EXPECT_EQ(layer->getContentSize(), brio::Size(400, 200));
  EXPECT_EQ(layer->getTag(), 3);
  EXPECT_EQ(layer->getChildrenCount(), 1u) << "the editor-only window is not built";

  // Applying a map to an existing node, and no change for a name the group does not hold.
  brio::RefPtr<brio::Node> target = brio::Node::create();
  // loadNode returns the node map it applied, so the caller can read further keys from it. The
  // third argument builds the children too, here "l_inner".
  EXPECT_EQ(m_group.loadNode(target.get(), "w_other", true, nullptr)["Name"].asString(), "w_other");
  EXPECT_EQ(target->getName(), "w_other");
  EXPECT_EQ(target->getChildrenCount(), 1u);
  brio::RefPtr<brio::Node> untouched = brio::Node::create();
  // A miss comes back as a map in error instead of null, so hasError() is the test for it.
  EXPECT_TRUE(m_group.loadNode(untouched.get(), "nothing", true, nullptr).hasError());
  EXPECT_EQ(untouched->getName(), "");
  // A type name given to loadNode decides the per-type keys; keys of a type the node is not are left out.
  m_group.loadNode(untouched.get(), "al_title", false, "VerinLabel");
  // A plain node is no VerinLabel, yet it takes the common keys such as the name.
  EXPECT_EQ(untouched->getName(), "al_title");

  m_group.clear();
  // The window built earlier is still held by its own reference; what clear() drops is the group's
  // knowledge of names and layers.
  EXPECT_EQ(m_group.createNode("w_window", true, true), nullptr);
  EXPECT_EQ(m_group.createLayer("set_1"), nullptr);
}

TEST_F(LayoutFilesTest, LayerFilesAndTheirRootKeys) {
  const kri_test::LogCapture log;
  const brio::RefPtr<brio::Node> layer = EditorNodeSetting::createLayerFromJsonFile("set_1");
  ASSERT_NE(layer.get(), nullptr);
  EXPECT_EQ(layer->getName(), "set_1");
  EXPECT_EQ(layer->getContentSize(), brio::Size(400, 200));
  EXPECT_EQ(log.count({"(res/editor/set_1.aet/w_window/Node_body/l_unknown)"}), 1) << "the file and the node path";
  // Only "SW" (written without the tool): the visible screen size is kept.
  DataCoder::getInstance()->writeStringToEncodeFile(m_dir.folder() + "res/editor/half.aet",
                                                    R"({"Name": "half", "SW": "10", "CHD": {}})");
  DataCoder::getInstance()->writeStringToEncodeFile(m_dir.folder() + "res/editor/broken.aet", R"({"Name": )");
  DataCoder::getInstance()->writeStringToEncodeFile(m_dir.folder() + "res/editor/array.aet", R"([])");
  // These files were written directly and not through writeLayout, which purges the cached entries
  // itself, so it has to be done here before they are looked up.
  brio::FileUtils::getInstance().purgeCachedEntries();
  // A width of 10 without "SH" changes neither dimension; the size is taken when both keys are
  // there.
  EXPECT_EQ(EditorNodeSetting::createLayerFromJsonFile("half")->getContentSize(),
            brio::Director::getInstance().getVisibleSize());
  // The three ways to fail: JSON that is cut off, valid JSON whose root is no object, and a file
  // that does not exist.
  for (const char* bad : {"broken", "array", "missing"}) {
    EXPECT_EQ(EditorNodeSetting::createLayerFromJsonFile(bad), nullptr) << bad;
  }
}

TEST_F(LayoutFilesTest, ProjectFilesBuildTheirResourcesAndLayers) {
  const kri_test::LogCapture quiet;
  layout_test::writeLayout(m_dir, "demo", "project\nuse set_2\nuse missing\nuse set_1\nSprite a_res\nNode a_node\n",
                           layout_source::Kind::Project);
  std::vector<brio::RefPtr<brio::Node>> layers;
  std::vector<brio::RefPtr<brio::Node>> resources;
  EditorNodeSetting::createLayersFromProjectFile("demo", layers, &resources);
  ASSERT_EQ(layers.size(), 2u) << "a missing layer is left out";
  // Layers keep the order of the project's "use" lines, so "set_2" comes before "set_1", and the
  // gap left by "missing" is closed.
  EXPECT_EQ(layers[0]->getName(), "set_2");
  EXPECT_EQ(layers[1]->getName(), "set_1");
  // The nodes written in the project itself, "a_res" and "a_node", go to their own list and are
  // not mixed with the layers.
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[1]->getName(), "a_node");
  layers.clear();
  // A null resource list is allowed and just means that the caller does not want those nodes.
  EditorNodeSetting::createLayersFromProjectFile("demo", layers, nullptr);
  EXPECT_EQ(layers.size(), 2u);
  // An unknown project leaves the list as it was: the two layers of the call before are still
  // there.
  EditorNodeSetting::createLayersFromProjectFile("nothing", layers, &resources);
  EXPECT_EQ(layers.size(), 2u);
}

TEST_F(LayoutFilesTest, NamePathsWalkOneFile) {
  using Path = EditorNodeSetting::NamePath;
  const kri_test::LogCapture quiet;
  // Each name is looked up among the direct children of the node before it. The path through
  // "Node_body" therefore gives the SpriteButton and not the plain node of the same name directly
  // under "w_window".
  const brio::RefPtr<brio::Node> button = EditorNodeSetting::createNodeByNameFromLayerJsonFile(
      "set_1", true, Path{"w_window", "Node_body", "l_button"});
  ASSERT_NE(dynamic_cast<SpriteButton*>(button.get()), nullptr) << "the first of the name among the children";
  // For a layer file the empty path means the layer itself. For a node map, further down, it is an
  // error.
  EXPECT_EQ(EditorNodeSetting::createNodeByNameFromLayerJsonFile("set_1", true, Path{})->getName(), "set_1");
  EXPECT_EQ(EditorNodeSetting::createNodeByNameFromLayerJsonFile("set_1", true, Path{"l_button"}), nullptr)
      << "a path starts at the top nodes";
  EXPECT_EQ(EditorNodeSetting::createNodeByNameFromLayerJsonFile("nothing", true, Path{}), nullptr);

  // The caller supplies the document because the returned map is a view of its JSON; it has to
  // live as long as "body" is used.
  rapidjson::Document document;
  const VerinValueMap body = EditorNodeSetting::createDataMapByNameFromLayerJsonFile(document, "set_1",
                                                                                     Path{"w_window", "Node_body"});
  EXPECT_EQ(body["Name"].asString(), "Node_body");
  // A path from a map starts at that map's children, so "Node_body" itself is not named again.
  EXPECT_EQ(EditorNodeSetting::createDataMapByNameFromDataMap(body, Path{"l_after"})["Name"].asString(), "l_after");
  EXPECT_TRUE(EditorNodeSetting::createDataMapByNameFromDataMap(body, Path{}).hasError());
  EXPECT_EQ(EditorNodeSetting::createNodeByNameFromDataMap(body, true, Path{}), nullptr);
  // "l_after" has no children, so the second step finds nothing and the whole path fails.
  EXPECT_TRUE(EditorNodeSetting::createDataMapByNameFromDataMap(body, Path{"l_after", "deeper"}).hasError());

  // Engine variant maps are walked too (an entry without "Name" does not match), but never built.
  brio::ValueMap child{{"Type", brio::Value("Node")}};
  brio::ValueMap named{{"Name", brio::Value("x")}, {"Type", brio::Value("Node")}};
  // The keys "a" and "b" play no part in the search: "x" is found through the "Name" of the second
  // entry.
  brio::ValueMap children{{"a", brio::Value(child)}, {"b", brio::Value(named)}};
  const brio::Value root(brio::ValueMap{{"CHD", brio::Value(children)}});
  EXPECT_EQ(EditorNodeSetting::createDataMapByNameFromDataMap(VerinValueMap(root), Path{"x"})["Type"].asString(),
            "Node");
  // Entry "a" has no "Name"; an empty name in the path must not be taken as equal to that absent
  // one.
  EXPECT_TRUE(EditorNodeSetting::createDataMapByNameFromDataMap(VerinValueMap(root), Path{""}).hasError());
  // The same path was found as a map above, so it is the building that refuses an engine variant
  // map.
  EXPECT_EQ(EditorNodeSetting::createNodeByNameFromDataMap(VerinValueMap(root), true, Path{"x"}), nullptr);
}

TEST_F(LayoutFilesTest, TheMatcherFindsBuiltNodesFirstComeFirstKept) {
  m_group.addLayer("set_1");
  brio::RefPtr<brio::Node> window;
  {
    // Building the window logs the unknown type. The block ends this capture before the next one
    // starts, which has to be empty at first.
    const kri_test::LogCapture quiet;
    window = m_group.createNode("w_window", true, true);
  }
  EditorNodeMatcher matcher;
  matcher.addNameMatchNode(window.get());
  SpriteButton* button = nullptr;
  // The window's tree holds two nodes of this name. If the later, plain one were kept, the match
  // would fail, because it is no SpriteButton.
  ASSERT_TRUE(matcher.match("l_button", &button, true));
  EXPECT_EQ(button->getParent()->getName(), "Node_body") << "pre-order: the deeper one comes first";
  VerinLabel* title = nullptr;
  EXPECT_TRUE(matcher.match("al_title", &title, true));

  const kri_test::LogCapture log;
  brio::Node* kept = window.get();
  // The last argument asks for a log on a miss. Either way a miss leaves the caller's pointer as
  // it was, which is why "kept" starts with a real node.
  EXPECT_FALSE(matcher.match("l_missing", &kept, false));
  EXPECT_EQ(kept, window.get());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(matcher.match("l_missing", &kept, true));
  // The log text is compared as a whole, with the place named inside it, so a change to the
  // wording in match() has to be made here too.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"EditorNodeMatcher: l_missing",
                                                   "check: Classes/editor/EditorNodeSetting function:match line:929"}));
  VerinLabel* wrongKind = nullptr;
  EXPECT_FALSE(matcher.match("Node_body", &wrongKind, false)) << "a node of another kind is a miss";
  EXPECT_EQ(wrongKind, nullptr);
  // find() gives the plain node without a type check, so it succeeds where the typed match just
  // failed.
  EXPECT_EQ(matcher.find("Node_body")->getName(), "Node_body");
  matcher.clear();
  // Clearing forgets the names and leaves the nodes alone; the window is used again below.
  EXPECT_EQ(matcher.find("Node_body"), nullptr);

  brio::Node* slotA = nullptr;
  brio::Node* slotB = nullptr;
  EditorNodeSetting::NameMap found;
  EditorNodeSetting::getNodeAndChildrenNameMap(window.get(), found);
  // "al_title" is entered beforehand with the wrong node on purpose: if the call replaced entries,
  // the last check would see the label here.
  EditorNodeSetting::NameMap matched{{"al_title", window.get()}};
  // The result counts the slots that were filled: "al_title" is in the map and "none" is not, so
  // it is 1 and the second slot stays null.
  EXPECT_EQ(
      EditorNodeSetting::setNodePointerWithMatchedNameMap({{"al_title", &slotA}, {"none", &slotB}}, found, &matched),
      1);
  EXPECT_EQ(slotA, title);
  EXPECT_EQ(slotB, nullptr);
  EXPECT_EQ(matched.at("al_title"), window.get()) << "a matched name keeps its node";
}

}  // namespace

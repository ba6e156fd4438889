/*
 * Small layer files are written in coded form to a temporary folder, loaded into a group by name,
 * and then looked up again. Loading a layer indexes the named maps below its root, and both this
 * index and the search below a given map go depth first. A name that is not found gives a map with
 * an error, which is how the tests tell that something was not indexed. A layer must be written
 * before it is added, because a name that has loaded once is not read again.
 */
#include "editor/layout/EditorJsonMapGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_utils.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/temp_dir.h"

namespace {

class EditorJsonMapGroupTest : public testing::Test {
 protected:
  // The temporary folder is the sole search path, so a layer name can only lead to a file that the
  // test wrote.
  void SetUp() override { brio::FileUtils::getInstance().setSearchPaths({m_dir.folder()}); }

  // Writes the coded layer file "res/editor/<name>.aet".
  void writeLayer(const std::string& name, const std::string& json) const {
    kri_test::writeFile(m_dir.makeFolder("res/editor") + name + ".aet", CodedText::resource(json, true));
    // Without this, file lookups could be answered from before the write. It also matters when a
    // layer is rewritten: the old tag must then come from the group and not from a stale lookup.
    brio::FileUtils::getInstance().purgeCachedEntries();
  }
  std::string tagOf(const std::string& node) const { return m_group.getNodeDataMap(node)["Tag"].asString(); }

  EditorJsonMapGroup m_group;

 private:
  const kri_test::FileUtilsScope m_files;
  const kri_test::TempDir m_dir{"kri-layout"};
};

// Several maps share a name and differ in "Tag", so the tag shows which one was kept. The button
// inside the window has tag 2 and is reached before the window's sibling with tag 5. A map with an
// empty name is not indexed itself, but the walk still goes on into its children.
TEST_F(EditorJsonMapGroupTest, NodeMapsAreIndexedByNameFirstComeFirstKept) {
  writeLayer("set_1", R"({"Name": "set_1", "CHD": {
    "a": {"Name": "w_window", "Tag": "1", "CHD": {
      "a": {"Name": "l_button", "Tag": "2"},
      "b": {"Name": "", "Tag": "3", "CHD": {"a": {"Name": "l_inner", "Tag": "4"}}}}},
    "b": {"Name": "l_button", "Tag": "5"}}})");
  writeLayer("set_2", R"({"Name": "set_2", "CHD": {"a": {"Name": "w_window", "Tag": "6"},
    "b": {"Name": "w_other", "Tag": "7"}}})");
  m_group.addLayer("set_1");
  m_group.addLayer("set_2");
  EXPECT_EQ(tagOf("w_window"), "1") << "the layer added first keeps a shared name";
  EXPECT_EQ(tagOf("l_button"), "2") << "a parent's children come before its later siblings";
  EXPECT_EQ(tagOf("l_inner"), "4") << "below a node without a name";
  EXPECT_EQ(tagOf("w_other"), "7");
  EXPECT_TRUE(m_group.getNodeDataMap("").hasError());
  EXPECT_TRUE(m_group.getNodeDataMap("set_1").hasError()) << "the layer root is not indexed";
  EXPECT_EQ(m_group.getLayerDataMap("set_2")["Name"].asString(), "set_2");

  m_group.clear();
  EXPECT_TRUE(m_group.getNodeDataMap("w_window").hasError());
  EXPECT_TRUE(m_group.getLayerDataMap("set_1").hasError());
}

TEST_F(EditorJsonMapGroupTest, ALayerLoadsOnceAndBadFilesAddNothing) {
  writeLayer("set_1", R"({"Name": "set_1", "CHD": {"a": {"Name": "w_a", "Tag": "1"}}})");
  m_group.addLayer("set_1");
  // The second version changes a tag and adds a node. Neither may show, since adding a loaded
  // layer again does nothing.
  writeLayer("set_1", R"({"Name": "set_1", "CHD": {"a": {"Name": "w_a", "Tag": "2"}, "b": {"Name": "w_b"}}})");
  m_group.addLayer("set_1");
  EXPECT_EQ(tagOf("w_a"), "1");
  EXPECT_TRUE(m_group.getNodeDataMap("w_b").hasError());

  // The first text breaks off inside a string, the second has an array as its root, and the third
  // is valid but has a string where its children should be. Only the third yields a layer, with
  // nothing indexed from it.
  writeLayer("broken", R"({"Name": "broken", "CHD": {"a": {"Name": "w_c")");
  writeLayer("array", R"([{"Name": "w_d"}])");
  writeLayer("flat", R"({"Name": "flat", "CHD": "none"})");
  for (const char* name : {"missing", "broken", "array", "flat"}) m_group.addLayer(name);
  EXPECT_TRUE(m_group.getNodeDataMap("w_c").hasError());
  EXPECT_TRUE(m_group.getLayerDataMap("broken").hasError());
  EXPECT_TRUE(m_group.getLayerDataMap("array").hasError());
  EXPECT_FALSE(m_group.getLayerDataMap("flat").hasError()) << "a layer without node maps still loads";
}

// The search enters "body" before it looks at the sibling after it, so the deeper "g" is found
// first. A search level by level would return "second child".
TEST_F(EditorJsonMapGroupTest, SearchBelowANodeMapIsDepthFirst) {
  writeLayer("set_1", R"({"Name": "set_1", "CHD": {"t": {"Name": "a_role", "CHD": {
    "a": {"Name": "body", "CHD": {"a": {"Name": "g", "Tag": "grandchild"}}},
    "b": {"Name": "g", "Tag": "second child"}}}}})");
  m_group.addLayer("set_1");
  const VerinValueMap role = m_group.getNodeDataMap("a_role");
  EXPECT_EQ(EditorJsonMapGroup::getNodeDataMapFromDataMap(role, "g")["Tag"].asString(), "grandchild");
  EXPECT_EQ(EditorJsonMapGroup::getNodeDataMapFromDataMap(role, "body")["CHD"].getMemberCount(), 1);
  EXPECT_TRUE(EditorJsonMapGroup::getNodeDataMapFromDataMap(role, "a_role").hasError()) << "not the map itself";
  EXPECT_TRUE(EditorJsonMapGroup::getNodeDataMapFromDataMap(role, "none").hasError());
  // An empty map can be searched too, and gives the same error result as a name that isn't there.
  EXPECT_TRUE(EditorJsonMapGroup::getNodeDataMapFromDataMap(VerinValueMap(), "g").hasError());
}

}  // namespace

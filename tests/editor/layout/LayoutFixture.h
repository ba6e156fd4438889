// Fixtures of the layout runtime's tests: the UI toolkit's (a fresh resource root with the label font, a running
// scene on the null renderer, frames stepped by hand), with layer files written by the authoring tool from compact
// sources, and the caches, the animation cache and the class-wide auto-load switch put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../../framework/ui/UiFixture.h"
#include "editor/layout/layout.h"
#include "engine/core/autorelease_pool.h"
#include "engine/render/animation_cache.h"
#include "layout_source.h"

namespace layout_test {

// Writes the coded layer (or project) file "res/editor/<name>.aet(p)" of a source under root.
inline void writeLayout(const kri_test::TempDir& root, const std::string& name, const std::string& source,
                        layout_source::Kind kind = layout_source::Kind::Layer) {
  const char* extension = kind == layout_source::Kind::Layer ? ".aet" : ".aetp";
  std::string error;
  ASSERT_TRUE(layout_source::writeLayoutFile(source, kind, root.makeFolder("res/editor") + name + extension, error))
      << error;
  brio::FileUtils::getInstance().purgeCachedEntries();
}

class LayoutTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    ui_test::UiTest::SetUp();
    // Button titles are in the bold font: the same face here.
    m_dir.write("fonts/cfont_b.ttf", kri_test::readFile(ui_test::kSystemFont));
  }
  void TearDown() override {
    m_group.clear();
    brio::AnimationCache::destroyInstance();
    EditorNodeSetting::setAutoLoadResEnabled(true);
    ui_test::UiTest::TearDown();
  }

  void writeLayer(const std::string& name, const std::string& source) { writeLayout(m_dir, name, source); }

  // The node map of the first node of a layer made of the node lines (compact form), kept by the group.
  VerinValueMap mapOf(const std::string& nodeLines) {
    writeLayer("t", "layer t\n" + nodeLines);
    m_group.clear();
    m_group.addLayer("t");
    return m_group.getLayerDataMap("t")["CHD"].getFrontValue();
  }

  // The node built from the first node of the lines, with its children.
  brio::RefPtr<brio::Node> build(const std::string& nodeLines) {
    return EditorNodeSetting::createNodeFromDataMap(mapOf(nodeLines), true, false);
  }

  EditorJsonMapGroup m_group;
};

}  // namespace layout_test

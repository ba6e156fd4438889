// A layer file as the game builds it: the bytes are its JSON text, written coded as "res/editor/set_1.aet"; the
// layer node is built with every node of its node maps (types, common keys, per-type keys), its controls are
// looked up by name, the group builds and re-applies nodes by name, a name path is walked, a trigger fires, and a
// few frames run the action scripts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/actions/EditorActionSetting.h"
#include "editor/layout/layout.h"
#include "engine/core/autorelease_pool.h"
#include "engine/render/font_atlas_cache.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/ParticleNode.h"
#include "layout_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = layout_fuzz::resourceRoot("layout-nodes");
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (root.empty() || layout_fuzz::namesSystemFolders(text)) return 0;
  brio::Scene* scene = layout_fuzz::scene();
  if (!DataCoder::getInstance()->writeStringToEncodeFile(root + "res/editor/set_1.aet", text)) return 0;
  brio::FileUtils::getInstance().purgeCachedEntries();
  {
    brio::RefPtr<brio::Node> layer = EditorNodeSetting::createLayerFromJsonFile("set_1");
    if (layer) {
      scene->addChild(layer.get());
      EditorNodeMatcher matcher;
      matcher.addNameMatchNode(layer.get());
      brio::Node* found = nullptr;
      matcher.match("l_button", &found, true);
    }
    EditorJsonMapGroup group;
    group.addLayer("set_1");
    for (const char* name : {"w_window", "l_button", "a", ""}) {
      brio::RefPtr<brio::Node> node = group.createNode(name, true, true);
      if (node) scene->addChild(node.get());
      brio::RefPtr<brio::Node> target = brio::Node::create();
      group.loadNode(target.get(), name, true, "VerinLabel");
    }
    brio::RefPtr<brio::Node> path = EditorNodeSetting::createNodeByNameFromLayerJsonFile("set_1", true,
                                                                                         {"w_window", "l_button"});
    EditorActionSetting::callTrigger("StartPlot");
    for (int frame = 0; frame < 3; ++frame) brio::Director::getInstance().mainLoop(0.25f);
    scene->removeAllChildren();
  }
  brio::AutoreleasePool::current().clear();
  ParticleNode::clearAllKeysTexture();
  brio::FontAtlasCache::purge();  // the fonts a layout named, dropped before the process ends
  return 0;
}

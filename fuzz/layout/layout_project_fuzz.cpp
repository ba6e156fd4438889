// A layout project file: the bytes are its JSON text, written coded as "res/editor/demo.aetp"; its resource nodes
// and the layers it names (one small layer file is there to be found) are built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/layout/layout.h"
#include "engine/core/autorelease_pool.h"
#include "framework/save/DataCoder.h"
#include "layout_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = layout_fuzz::resourceRoot("layout-project");
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (root.empty() || layout_fuzz::namesSystemFolders(text)) return 0;
  layout_fuzz::scene();
  DataCoder* coder = DataCoder::getInstance();
  static const bool layerWritten = coder->writeStringToEncodeFile(
      root + "res/editor/set_1.aet", R"({"Name": "set_1", "Tag": "1", "CHD": {"0": {"Name": "n", "Type": "Node"}}})");
  if (!layerWritten || !coder->writeStringToEncodeFile(root + "res/editor/demo.aetp", text)) return 0;
  brio::FileUtils::getInstance().purgeCachedEntries();
  {
    std::vector<brio::RefPtr<brio::Node>> layers;
    std::vector<brio::RefPtr<brio::Node>> resources;
    EditorNodeSetting::createLayersFromProjectFile("demo", layers, &resources);
  }
  brio::AutoreleasePool::current().clear();
  return 0;
}

// A layout layer file as the player's layer group loads it: the bytes are the layer's JSON text, written in the
// packaged (coded) form under "res/editor/"; the group indexes its node maps, and the look-ups the tables make run.
#include <cstdint>
#include <string>

#include "../fuzz_support.h"
#include "editor/layout/EditorJsonMapGroup.h"
#include "framework/save/DataCoder.h"

namespace {

const std::string& resourceFolder() {
  static const std::string folder = [] {
    const std::string& scratch = kri_fuzz::scratchFolder();
    brio::FileUtils::getInstance().createDirectory(scratch + "res/editor");
    brio::FileUtils::getInstance().setSearchPaths({scratch});
    return scratch;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  kri_fuzz::writeResource(resourceFolder() + "res/editor/set_1.aet", kri_fuzz::textOf(data, size));
  brio::FileUtils::getInstance().purgeCachedEntries();
  EditorJsonMapGroup group;
  group.addLayer("set_1");
  group.addLayer("set_1");
  for (const char* name : {"a_role", "w_window", "g", ""}) {
    const VerinValueMap node = group.getNodeDataMap(name);
    EditorJsonMapGroup::getNodeDataMapFromDataMap(node, "g")["ZX"].asFloat();
    EditorJsonMapGroup::getNodeDataMapFromDataMap(group.getLayerDataMap("set_1"), name).asString();
  }
  return 0;
}

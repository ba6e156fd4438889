// A skeleton file as the skeleton node reads it: made into a node through the skeleton runtime, and read for its
// animation and skin names (SpineNode::getAnimList, getSkinsList) by a node made from a valid file whose text is
// then replaced by the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/autorelease_pool.h"
#include "engine/core/file_utils.h"
#include "framework/ui/SpineNode.h"
#include "scratch_folder.h"

namespace {

// One region "part" on a 1 x 1 page, and a skeleton of one bone showing it.
const char* kAtlas =
    "part.png\nsize: 1,1\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n";
const char* kValid = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "part"}],
  "skins": {"default": {"s": {"part": {"width": 1, "height": 1}}}}, "animations": {"idle": {}}})";

const std::string& folder() { return ui_fuzz::scratchFolder("spine"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder().empty()) return 0;
  brio::FileUtils& files = brio::FileUtils::getInstance();
  files.setDefaultResourceRootPath(folder());
  files.writeStringToFile(kAtlas, folder() + "valid.atlas");
  files.writeStringToFile(kAtlas, folder() + "input.atlas");
  files.writeStringToFile(kValid, folder() + "valid.json");
  const std::string text(reinterpret_cast<const char*>(data), size);
  files.writeStringToFile(text, folder() + "input.json");
  files.purgeCachedEntries();
  if (SpineNode* node = SpineNode::create("input", 1.f)) {
    node->getAnimList();
    node->getSkinsList();
  }
  SpineNode* valid = SpineNode::create("valid", 1.f);
  if (valid != nullptr) {
    files.writeStringToFile(text, folder() + "valid.json");
    valid->getAnimList();
    valid->getSkinsList();
  }
  brio::AutoreleasePool::current().clear();
  return 0;
}

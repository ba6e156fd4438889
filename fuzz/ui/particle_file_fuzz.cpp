// A particle property-list file as ParticleNode::create(path) reads it: parsed, applied, its embedded texture made
// and its texture keys recorded. Inputs naming device or system folders are skipped: a texture file name is opened
// as given, and reading /dev/zero would never end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/autorelease_pool.h"
#include "engine/core/file_utils.h"
#include "framework/ui/ParticleNode.h"
#include "scratch_folder.h"

namespace {

const std::string& folder() { return ui_fuzz::scratchFolder("particle"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder().empty()) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* skipped : {"/dev", "/proc", "/sys"}) {
    if (text.find(skipped) != std::string::npos) return 0;
  }
  brio::FileUtils& files = brio::FileUtils::getInstance();
  files.setDefaultResourceRootPath(folder());
  files.createDirectory(folder() + "fx");
  if (!files.writeStringToFile(text, folder() + "fx/input.plist")) return 0;
  files.purgeCachedEntries();
  // The engine refuses larger systems (ParticleSystem::kMaxParticles).
  const brio::ValueMap map = files.getValueMapFromFile(folder() + "fx/input.plist");
  const auto count = map.find("maxParticles");
  if (count != map.end() && count->second.asDouble() > 100000) return 0;
  ParticleNode* node = ParticleNode::create(std::string("fx/input.plist"));
  if (node != nullptr) node->update(0.5f);
  brio::AutoreleasePool::current().clear();
  ParticleNode::clearAllKeysTexture();
  return 0;
}

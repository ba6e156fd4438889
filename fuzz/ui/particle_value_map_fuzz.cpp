// A particle value map as the layout runtime hands it over: the JSON object of a node map's "EX"."P", read into a
// particle node, written back out, read again, and run for a few frames. The file keys "2" and "4" are left out:
// they name files to open, which is not this reader's work.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/autorelease_pool.h"
#include "engine/core/value.h"
#include "framework/tables/VerinValueMap.h"
#include "framework/ui/ParticleNode.h"

namespace {

void run(ParticleNode* node) {
  if (node == nullptr) return;
  for (int frame = 0; frame < 4; ++frame) node->update(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
  if (doc.HasParseError() || !doc.IsObject()) return 0;
  doc.RemoveMember("2");
  doc.RemoveMember("4");
  // The engine refuses larger systems (ParticleSystem::kMaxParticles).
  if (VerinValueMap(doc)["24"].asInt() > 100000) return 0;
  ParticleNode* node = ParticleNode::create(VerinValueMap(doc));
  run(node);
  if (node != nullptr) {
    brio::Value exported{brio::ValueMap()};
    node->exportToValueMap(exported.asValueMap());
    run(ParticleNode::create(VerinValueMap(exported)));
  }
  brio::AutoreleasePool::current().clear();
  ParticleNode::clearAllKeysTexture();
  return 0;
}

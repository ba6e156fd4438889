// Skeleton files as the game reads them: the JSON text over a small atlas, then, when it is accepted, every skin set
// and every animation played and posed (constraints, deforms and bounds) as the frame loop does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

const char* kAtlas =
    "\nfuzz.png\nsize: 64,32\nfilter: Linear,Linear\npma: true\n"
    "a\n  rotate: false\n  xy: 0, 0\n  size: 32, 16\n"
    "b\n  rotate: true\n  xy: 32, 0\n  size: 8, 8\n";

void pose(brio::Skeleton& skeleton, brio::AnimationState& state) {
  for (int i = 0; i < 4; ++i) {
    state.update(0.3f);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.getBounds();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    brio::setLogLevel(brio::LogLevel::Error);
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  static const std::shared_ptr<const brio::Atlas> atlas = brio::Atlas::parse(kAtlas);
  const std::string json(reinterpret_cast<const char*>(data), size);
  const auto skeletonData = brio::SkeletonJson::read(json, atlas, 0.5f);
  if (!skeletonData) return 0;
  brio::Skeleton skeleton(skeletonData);
  brio::AnimationState state(std::make_shared<brio::AnimationStateData>(skeletonData));
  for (const brio::SkeletonAnimation& animation : skeletonData->animations) {
    state.addAnimation(0, animation.name, true, 0.f);
  }
  pose(skeleton, state);
  for (const auto& skin : skeletonData->skins) {
    skeleton.setSkin(skin->name());
    pose(skeleton, state);
  }
  return 0;
}

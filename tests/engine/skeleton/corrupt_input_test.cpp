// Damaged skeleton and atlas files must be refused or read, never crash or hang.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "skeleton_fixture.h"

namespace brio {
namespace {

// Reads the text and, when it is accepted, plays every animation on a skeleton made from it.
void readAndPlay(const std::string& json, const std::string& atlasText) {
  std::shared_ptr<const Atlas> atlas = Atlas::parse(atlasText);
  std::string error;
  auto data = SkeletonJson::read(json, atlas, 1.f, &error);
  if (!data) {
    EXPECT_FALSE(error.empty());
    return;
  }
  Skeleton skeleton(data);
  AnimationState state(std::make_shared<AnimationStateData>(data));
  for (const SkeletonAnimation& animation : data->animations) state.addAnimation(0, animation.name, false, 0.f);
  for (int i = 0; i < 8; ++i) {
    state.update(0.3f);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    skeleton.getBounds();
  }
}

TEST(CorruptInputTest, TruncatedFilesAreRefusedOrRead) {
  const std::string json = test::kHeroJson;
  const std::string atlas = test::kHeroAtlas;
  for (size_t length = 0; length < json.size(); length += 7) readAndPlay(json.substr(0, length), atlas);
  for (size_t length = 0; length < atlas.size(); length += 3) readAndPlay(json, atlas.substr(0, length));
}

TEST(CorruptInputTest, ChangedBytesAreRefusedOrRead) {
  std::mt19937 random(1234);  // fixed seed: the same damage on every run
  const std::string digitsAndSigns = "0123456789-.e,:{}[]\"";
  for (int round = 0; round < 300; ++round) {
    std::string json = test::kHeroJson;
    std::string atlas = test::kHeroAtlas;
    for (int change = 0; change < 3; ++change) {
      json[random() % json.size()] = digitsAndSigns[random() % digitsAndSigns.size()];
      atlas[random() % atlas.size()] = digitsAndSigns[random() % digitsAndSigns.size()];
    }
    readAndPlay(json, atlas);
  }
}

}  // namespace
}  // namespace brio

// Without a Java VM (a desktop run whose VM did not start) the services still give safe answers.
#include <gtest/gtest.h>

#include "framework/platform/SDKManager.h"
#include "framework/platform/TrackMediaPlayer.h"

namespace {

TEST(NoJavaVmTest, ServicesAnswerFailureInsteadOfValidLookingValues) {
  // 0 is a valid sound id: a preload that reached no Java layer must say it failed.
  EXPECT_EQ(TrackMediaPlayer::preloadEffect(1, "audio/hit.mp3"), -1);
  // No identifier was fetched, so the cache stays unset and the next call asks again.
  EXPECT_EQ(SDKManager::getInstance()->getDeviceID(), "none");
  EXPECT_FALSE(SDKManager::getInstance()->getNetworkState());
  EXPECT_EQ(SDKManager::getInstance()->getCountry(), "");
}

}  // namespace

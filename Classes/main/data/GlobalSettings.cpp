#include "main/data/GlobalSettings.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "framework/platform/PurchaseInfo.h"

namespace {

constexpr const char* kTag = "GlobalSettings";

}  // namespace

const brio::Size GlobalSettings::GS_EDITOR_SIZE(1640.f, 726.f);
const brio::Size GlobalSettings::GS_DESIGN_SIZE(1280.f, 640.f);
const brio::Size GlobalSettings::GS_DESIGN_MIN_SIZE(1136.f, 640.f);
brio::Size GlobalSettings::GS_SCREEN_SIZE(0.f, 0.f);
float GlobalSettings::GS_SCREEN_WIDTH = 0.f;
float GlobalSettings::GS_SCREEN_HEIGHT = 0.f;

void GlobalSettings::refreshResolution() {
  brio::Director& director = brio::Director::getInstance();
  director.setDesignResolutionSize(GS_DESIGN_SIZE.width, GS_DESIGN_SIZE.height, brio::ResolutionPolicy::FixedHeight);
  GS_SCREEN_SIZE = director.getVisibleSize();
  GS_SCREEN_WIDTH = GS_SCREEN_SIZE.width;
  GS_SCREEN_HEIGHT = GS_SCREEN_SIZE.height;
}

void GlobalSettings::onPurchaseStaticCallback(const PurchaseResult& result) {
  if (result.info == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "Pay Result without a good: %s", result.message.c_str());
    return;
  }
  if (result.status > PurchaseResultStatus_Restored) {
    brio::log(brio::LogLevel::Warn, kTag, "Pay Result: %s, %s", "Failed", result.message.c_str());
    return;
  }
  brio::logInfo(kTag, "Pay Result: %s, %s", "Success", result.message.c_str());
}

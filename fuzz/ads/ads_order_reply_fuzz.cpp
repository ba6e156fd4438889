// The ads-server order reply as the game handles it: the body goes through HttpSender's reply parser, its "data"
// to the controller, which converts and saves the copies. Whatever it saves must read back whole at the next
// reload: a saved version file with copies the readers cannot take is a fault (the harness stops).
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "ads_fuzz_folders.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "framework/ads/AdsGroupController.h"
#include "framework/ads/AdsServerCopies.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataCoder.h"

namespace {

// The packaged settings (version 3) and an empty save folder, once per process.
AdsGroupController* controller() {
  static AdsGroupController* const ads = [] {
    brio::setLogLevel(brio::LogLevel::Error);
    const std::string resources = ads_fuzz::makeFolder("kri-ads-reply-fuzz");
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.createDirectory(resources + "ads");
    files.writeStringToFile(R"({"s": {"appID": "12", "version": "3"}})", resources + AdsGroupController::kSettingTable);
    files.setSearchPaths({resources});
    files.setWritablePath(ads_fuzz::makeFolder("kri-ads-reply-save"));
    DataCoder::getInstance()->reloadUserData();
    AdsGroupController* made = AdsGroupController::getInstance();
    made->reloadStaticInfos();
    return made;
  }();
  return ads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AdsGroupController* ads = controller();
  AdsServerCopies::_deleteServerAdsInfos();
  const std::string body(reinterpret_cast<const char*>(data), size);
  HttpSender::handleServerReply(body, [ads](const rapidjson::Value* reply, const std::string&) {
    if (reply != nullptr) ads->_onServerAdsOrder(reply);
  });
  if (AdsServerCopies::readVersion()) {
    AdsServerCopies::Tables copies;
    if (!AdsServerCopies::readTables(copies)) std::abort();
  }
  return 0;
}

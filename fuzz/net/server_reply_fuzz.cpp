// Replies of the game server as the framework reads them: the reply of a server request (handed on with its "data"
// member only when "code" is 1), of the game-setting request, and of the server-time request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "framework/net/HttpSender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  int calls = 0;
  HttpSender::handleServerReply(body, [&calls](const rapidjson::Value* value, const std::string& text) {
    ++calls;
    if (value != nullptr) value->IsObject();
  });
  HttpSender::handleGameSettingReply(body, [&calls](const char* custom, const std::string& text) { ++calls; });
  if (calls != 2) std::abort();  // every reply answers its caller exactly once
  HttpSender::parseServerTime(body);
  return 0;
}

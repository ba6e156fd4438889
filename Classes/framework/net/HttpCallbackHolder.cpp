/*
 * Sorts one HTTP response into a single success or error call, with one done flag that both
 * outcomes set to block repeats.
 */
#include "framework/net/HttpCallbackHolder.h"

#include <string>
#include <utility>

#include "engine/net/http_response.h"

namespace {
constexpr int kNotFound = 404;
constexpr const char* kNoResponse = "no response";
}  // namespace

HttpCallbackHolder::HttpCallbackHolder(Callback success, Callback error)
    : success(std::move(success)), error(std::move(error)) {}

void HttpCallbackHolder::handle(const brio::HttpResponse* response) {
  if (done) return;
  if (response == nullptr) return fail(0, kNoResponse);
  const int status = static_cast<int>(response->responseCode);
  if (!response->succeeded) return fail(status, response->errorText.c_str());
  // Tested before the status range, so a 500 with an empty body reports code 0, not 500.
  if (status == kNotFound || response->body.empty()) return fail(0, kNoResponse);
  if (status < 200 || status > 299) return fail(status, ("HTTP status " + std::to_string(status)).c_str());
  done = true;
  if (success) success(status, response->body.c_str());
}

void HttpCallbackHolder::fail(int code, const char* text) {
  // Set before the callback runs, so a handle call made from inside it returns at once.
  done = true;
  if (error) error(code, text);
}

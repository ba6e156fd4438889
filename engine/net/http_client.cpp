#include "engine/net/http_client.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/net/curl_transfer.h"

namespace brio {
namespace {

constexpr const char* kTag = "HttpClient";

std::unique_ptr<HttpClient>& instanceSlot() {
  static std::unique_ptr<HttpClient> instance;
  return instance;
}

const char* methodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  return "?";
}

}  // namespace

HttpClient& HttpClient::getInstance() {
  std::unique_ptr<HttpClient>& slot = instanceSlot();
  if (!slot) slot.reset(new HttpClient());
  return *slot;
}

void HttpClient::destroyInstance() { instanceSlot().reset(); }

HttpClient::HttpClient() { CurlTransfer::initGlobal(); }

HttpClient::~HttpClient() { m_worker.stop(); }

void HttpClient::send(HttpRequest request) {
  TransferLimits limits;
  limits.connectSeconds = request.connectTimeoutSeconds != 0 ? request.connectTimeoutSeconds : m_connectTimeout.load();
  limits.readSeconds = request.readTimeoutSeconds != 0 ? request.readTimeoutSeconds : m_readTimeout.load();
  Scheduler* scheduler = Director::getInstance().getScheduler();
  m_worker.post([request = std::move(request), limits, scheduler](const std::atomic<bool>& cancelled) mutable {
    HttpResponse response;
    CurlTransfer::perform(request, limits, cancelled, response);
    if (cancelled.load()) return;
    if (!response.succeeded) {  // the caller gets the error text and tells the user what it means
      log(LogLevel::Debug, kTag, "%s %s failed: %s", methodName(request.method),
          CurlTransfer::urlForLog(request.url).c_str(), response.errorText.c_str());
    }
    scheduler->postToEngineThread([callback = std::move(request.onResponse), response = std::move(response)] {
      if (callback) callback(response);
    });
  });
}

}  // namespace brio

#include "engine/net/curl_transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace brio {
namespace {

constexpr long kMaxRedirects = 5;

struct Sink {
  std::string* memory = nullptr;
  std::FILE* file = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  if (sink->file != nullptr) return std::fwrite(data, 1, bytes, sink->file);
  sink->memory->append(data, bytes);
  return bytes;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void setMethod(CURL* easy, const HttpRequest& request) {
  switch (request.method) {
    case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); return;
    case HttpMethod::Post:
    case HttpMethod::Put:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      if (request.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
      return;
    case HttpMethod::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); return;
  }
}

void setLimits(CURL* easy, const TransferLimits& limits) {
  if (limits.connectSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectSeconds));
  if (limits.readSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.readSeconds));
  }
}

// The options every transfer shares: address, safety limits, sinks and the cancel check.
void setCommonOptions(CURL* e, const HttpRequest& request, const std::atomic<bool>& cancelled, char* errorBuffer,
                      Sink* sink, std::string* headerSink) {
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, sink);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, writeHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, headerSink);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, checkCancelled);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
}

std::unique_ptr<curl_slist, ListDeleter> headerList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) break;
    list = grown;
  }
  return std::unique_ptr<curl_slist, ListDeleter>(list);
}

}  // namespace

void CurlTransfer::initGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlTransfer::perform(const HttpRequest& request, const TransferLimits& limits, const std::atomic<bool>& cancelled,
                           HttpResponse& response, std::FILE* bodyFile) {
  response.url = request.url;
  response.tag = request.tag;
  if (cancelled.load()) {
    response.errorText = "cancelled";
    return;
  }
  initGlobal();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    response.errorText = "cannot create a transfer";
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  Sink sink{&response.body, bodyFile};
  const auto headers = headerList(request.headers);
  setCommonOptions(easy.get(), request, cancelled, errorBuffer, &sink, &response.headers);
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
  setMethod(easy.get(), request);
  setLimits(easy.get(), limits);

  const CURLcode code = curl_easy_perform(easy.get());
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &response.responseCode);
  response.succeeded = code == CURLE_OK;
  if (!response.succeeded) response.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
}

std::string CurlTransfer::urlForLog(const std::string& url) {
  std::string plain = url.substr(0, url.find_first_of("?#"));
  const auto scheme = plain.find("://");
  const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const auto at = plain.find('@', hostStart);
  const auto slash = plain.find('/', hostStart);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) plain.erase(hostStart, at + 1 - hostStart);
  return plain;
}

}  // namespace brio

#include "engine/net/downloader.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/net/curl_transfer.h"

namespace brio {
namespace {

constexpr const char* kTag = "Downloader";

bool isHttpOk(const HttpResponse& response) {
  return response.succeeded && response.responseCode >= 200 && response.responseCode < 300;
}

std::string failureText(const HttpResponse& response) {
  if (!response.succeeded) return response.errorText;
  return "HTTP status " + std::to_string(response.responseCode);
}

// Runs the transfer into path + ".part" and renames it over path on success; the part file never outlives a failure.
void downloadToFile(const HttpRequest& request, const TransferLimits& limits, const std::atomic<bool>& cancelled,
                    const std::string& path, HttpResponse& response, std::string& writeError) {
  const std::string partPath = path + ".part";
  std::FILE* file = std::fopen(partPath.c_str(), "wb");
  if (file == nullptr) {
    writeError = "cannot write " + partPath;
    return;
  }
  CurlTransfer::perform(request, limits, cancelled, response, file);
  const bool closed = std::fclose(file) == 0;
  if (isHttpOk(response) && closed && std::rename(partPath.c_str(), path.c_str()) == 0) return;
  if (isHttpOk(response)) writeError = "cannot write " + path;
  std::remove(partPath.c_str());
}

}  // namespace

struct Downloader::Outcome {
  std::string identifier;
  std::string storagePath;  // empty for a data task
  bool isFileTask = false;
  bool ok = false;
  int errorCode = 0;
  std::string message;
  std::string data;
};

Downloader::Downloader(const DownloaderHints& hints)
    : m_hints(hints), m_self(std::make_shared<Downloader*>(this)), m_scheduler(Director::getInstance().getScheduler()) {
  CurlTransfer::initGlobal();
}

Downloader::~Downloader() {
  *m_self = nullptr;
  m_worker.stop();
}

void Downloader::createDownloadDataTask(const std::string& url, const std::string& identifier) {
  createDownloadFileTask(url, std::string(), identifier);
}

void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        const std::string& identifier) {
  const TransferLimits limits{m_hints.connectTimeoutSeconds, m_hints.readTimeoutSeconds};
  Scheduler* scheduler = m_scheduler;
  std::shared_ptr<Downloader*> self = m_self;
  m_worker.post([url, storagePath, identifier, limits, scheduler, self](const std::atomic<bool>& cancelled) {
    HttpRequest request;
    request.url = url;
    HttpResponse response;
    std::string writeError;
    if (storagePath.empty()) {
      CurlTransfer::perform(request, limits, cancelled, response);
    } else {
      downloadToFile(request, limits, cancelled, storagePath, response, writeError);
    }
    if (cancelled.load()) return;
    Outcome outcome;
    outcome.identifier = identifier;
    outcome.storagePath = storagePath;
    outcome.isFileTask = !storagePath.empty();
    outcome.ok = isHttpOk(response) && writeError.empty();
    outcome.errorCode = response.succeeded && !isHttpOk(response) ? static_cast<int>(response.responseCode) : 0;
    outcome.message = writeError.empty() ? failureText(response) : writeError;
    if (!outcome.ok) {
      log(LogLevel::Warn, kTag, "%s failed: %s", CurlTransfer::urlForLog(url).c_str(), outcome.message.c_str());
    }
    outcome.data = std::move(response.body);
    scheduler->postToEngineThread([self, outcome = std::move(outcome)]() mutable {
      if (*self != nullptr) (*self)->deliver(std::move(outcome));
    });
  });
}

// Each callback is copied before it runs, so it may replace itself or destroy this downloader.
void Downloader::deliver(Outcome outcome) {
  if (!outcome.ok) {
    const ErrorCallback callback = onTaskError;
    if (callback) callback(outcome.identifier, outcome.errorCode, outcome.message);
  } else if (outcome.isFileTask) {
    const auto callback = onFileTaskSuccess;
    if (callback) callback(outcome.identifier, outcome.storagePath);
  } else {
    const auto callback = onDataTaskSuccess;
    if (callback) callback(outcome.identifier, outcome.data);
  }
}

}  // namespace brio

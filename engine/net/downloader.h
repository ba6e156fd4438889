// Background downloads into memory or into a file, reported on the engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/net_worker.h"

namespace brio {

class Scheduler;

// Limits of every transfer of one downloader, whole seconds; <= 0 sets no limit of ours (see TransferLimits:
// read means "abort when no data arrives for that long").
struct DownloaderHints {
  int connectTimeoutSeconds = 10;
  int readTimeoutSeconds = 30;
};

// One downloader is meant to be shared by its users (e.g. every profile picture goes through one). Tasks run one
// after another on the downloader's own worker thread (started with the first task); a GET that ends with a 2xx
// status succeeds, anything else fails. Redirects are followed.
//
// Threads: construction, the tasks, the callbacks and destruction are engine-thread only; the callbacks run on the
// engine thread (through the scheduler's hand-over) and may be replaced at any time. The worker only performs
// transfers and writes task files.
class Downloader {
 public:
  // errorCode: the HTTP status of a reply outside 200-299, or 0 when no reply came (refused, time-out, write error).
  using ErrorCallback = std::function<void(const std::string& identifier, int errorCode, const std::string& message)>;

  explicit Downloader(const DownloaderHints& hints = DownloaderHints());
  // Cancels the running task, drops the others and joins the worker; no callback of this downloader runs after.
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // Downloads url into memory; onDataTaskSuccess(identifier, body bytes) or onTaskError.
  void createDownloadDataTask(const std::string& url, const std::string& identifier);
  // Downloads url into storagePath (its folder must exist): the bytes go to storagePath + ".part", renamed over
  // storagePath once complete, so a failure leaves an earlier file untouched; onFileTaskSuccess(identifier,
  // storagePath) or onTaskError.
  void createDownloadFileTask(const std::string& url, const std::string& storagePath, const std::string& identifier);

  std::function<void(const std::string& identifier, const std::string& data)> onDataTaskSuccess;
  std::function<void(const std::string& identifier, const std::string& storagePath)> onFileTaskSuccess;
  ErrorCallback onTaskError;

 private:
  struct Outcome;
  void deliver(Outcome outcome);

  DownloaderHints m_hints;
  // Engine thread: points at this downloader until it is destroyed; posted deliveries check it.
  std::shared_ptr<Downloader*> m_self;
  Scheduler* m_scheduler = nullptr;
  NetWorker m_worker;
};

}  // namespace brio

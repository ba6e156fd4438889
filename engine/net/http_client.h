// The process-wide HTTP client: requests run one after another on one worker thread, and each response is
// delivered on the engine thread through the scheduler's hand-over (at the start of the next frame).
#pragma once

#include <atomic>
#include <memory>

#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "engine/net/net_worker.h"

namespace brio {

class Scheduler;

// Threads: getInstance(), send() and destroyInstance() on the engine thread; the time-out setters and getters from
// any thread (atomics). The worker thread only runs transfers and posts their responses; it starts with the first
// send() and is stopped and joined by destroyInstance() or at process exit.
class HttpClient {
 public:
  static constexpr int kDefaultConnectTimeoutSeconds = 30;
  static constexpr int kDefaultReadTimeoutSeconds = 60;

  // The instance, created on first call.
  static HttpClient& getInstance();
  // Stops the worker (a running transfer is aborted within about a second) and deletes the instance. Requests not
  // yet answered are dropped: their callbacks never run (and are destroyed off the engine thread). Responses
  // already handed to the scheduler still run. The next getInstance() makes a fresh client with default time-outs.
  static void destroyInstance();

  // Queues the request. Its time-outs are fixed now: the client's current ones unless the request sets its own.
  // The response reaches request.onResponse on the engine thread of the Director's scheduler.
  void send(HttpRequest request);

  // Shared by every later request, whole seconds; <= 0 sets no limit of ours. See TransferLimits for what each
  // limit measures (read: abort when no data arrives for that long, not a total time).
  void setTimeoutForConnect(int seconds) { m_connectTimeout.store(seconds); }
  int getTimeoutForConnect() const { return m_connectTimeout.load(); }
  void setTimeoutForRead(int seconds) { m_readTimeout.store(seconds); }
  int getTimeoutForRead() const { return m_readTimeout.load(); }

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

 private:
  HttpClient();

  std::atomic<int> m_connectTimeout{kDefaultConnectTimeoutSeconds};
  std::atomic<int> m_readTimeout{kDefaultReadTimeoutSeconds};
  NetWorker m_worker;
};

}  // namespace brio

// One background thread that runs network jobs in order (used by HttpClient and Downloader; not a public API).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace brio {

class NetWorker {
 public:
  // A job gets the cancel flag, to hand to the transfer it runs.
  using Job = std::function<void(const std::atomic<bool>& cancelled)>;

  NetWorker() = default;
  // stop().
  ~NetWorker();
  NetWorker(const NetWorker&) = delete;
  NetWorker& operator=(const NetWorker&) = delete;

  // Any thread. Queues job; the thread starts with the first job. Dropped after stop().
  void post(Job job);
  // Any thread except the worker's own. Drops the queued jobs, cancels the running one, and joins the thread.
  void stop();
  // Whether stop() was called (jobs use it to skip their delivery).
  bool isStopping() const { return m_cancelled.load(); }

 private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;                // guarded by m_mutex
  std::thread m_thread;                  // started and joined under m_mutex / by stop()
  std::atomic<bool> m_cancelled{false};  // set once by stop(); read by the worker and the running transfer
};

}  // namespace brio

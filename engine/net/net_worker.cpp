#include "engine/net/net_worker.h"

namespace brio {

NetWorker::~NetWorker() { stop(); }

void NetWorker::post(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_.load()) return;
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void NetWorker::stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.store(true);
    jobs_.clear();
    worker = std::move(thread_);
  }
  wake_.notify_all();
  if (worker.joinable()) worker.join();
}

void NetWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return cancelled_.load() || !jobs_.empty(); });
      if (cancelled_.load()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job(cancelled_);
  }
}

}  // namespace brio

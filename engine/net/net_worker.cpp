/*
 * Runs queued jobs one by one on a thread started by the first post(); the mutex guards the queue,
 * and the cancel flag ends the loop and turns later posts away.
 */
#include "engine/net/net_worker.h"

#include "engine/net/curl_transfer.h"

namespace brio {

NetWorker::~NetWorker() { stop(); }

void NetWorker::post(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cancelled.load()) return;
    m_jobs.push_back(std::move(job));
    if (!m_thread.joinable()) {
      CurlTransfer::initialise();
      m_thread = std::thread([this] { run(); });
    }
  }
  m_wake.notify_one();
}

void NetWorker::stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled.store(true);
    m_jobs.clear();
    worker = std::move(m_thread);
  }
  m_wake.notify_all();
  // Joined with the mutex released, because run() needs it to wake and see the flag. A second
  // stop() finds no thread to join.
  if (worker.joinable()) worker.join();
}

void NetWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_cancelled.load() || !m_jobs.empty(); });
      if (m_cancelled.load()) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    job(m_cancelled);
  }
}

}  // namespace brio

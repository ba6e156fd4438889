/*
 * Runs work from other threads on the engine thread. post and addPerFrame fill the containers
 * under m_queueLock; drain takes the posted tasks out, copies the per-frame list and runs both
 * without that lock, so the functions may post, add or stop work themselves. m_runLock guards
 * which entry runs, so that a stop can wait for it.
 */
#include "framework/util/EngineThreadQueue.h"

#include <algorithm>

void EngineThreadQueue::post(const Task& fn) {
  std::lock_guard<std::mutex> lock(m_queueLock);
  m_tasks.push_back(fn);
  m_taskCount.store(m_tasks.size());
}

void EngineThreadQueue::addPerFrame(const Task& fn, const std::string& name) {
  std::lock_guard<std::mutex> lock(m_queueLock);
  if (m_perFrame.count(name) != 0) return;
  auto entry = std::make_shared<PerFrameEntry>();
  entry->fn = fn;
  m_perFrame.emplace(name, std::move(entry));
  m_perFrameCount.store(m_perFrame.size());
}

void EngineThreadQueue::stopPerFrame(const std::string& name) {
  PerFrameList stopped;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    const auto it = m_perFrame.find(name);
    if (it == m_perFrame.end()) return;
    stopped.push_back(it->second);
    m_perFrame.erase(it);
    m_perFrameCount.store(m_perFrame.size());
  }
  // Called after m_queueLock is released, since the run being waited for may itself need that lock
  // to post work.
  markStoppedAndWait(stopped);
}

void EngineThreadQueue::stopAllPerFrame() {
  PerFrameList stopped;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (auto& entry : m_perFrame) stopped.push_back(entry.second);
    m_perFrame.clear();
    m_perFrameCount.store(0);
  }
  if (!stopped.empty()) markStoppedAndWait(stopped);
}

void EngineThreadQueue::markStoppedAndWait(const PerFrameList& entries) {
  std::unique_lock<std::mutex> lock(m_runLock);
  // An entry that the current drain has copied but not reached is skipped by beginRun once this
  // flag is set.
  for (const auto& entry : entries) entry->stopped = true;
  // The drain's own thread is either the stopped function itself (which may stop itself) or not in a run.
  if (std::this_thread::get_id() == m_drainThread) return;
  m_runDone.wait(lock, [&] {
    return std::none_of(entries.begin(), entries.end(),
                        [this](const std::shared_ptr<PerFrameEntry>& entry) { return entry.get() == m_running; });
  });
}

void EngineThreadQueue::drain() {
  if (m_taskCount.load() == 0 && m_perFrameCount.load() == 0) return;
  std::deque<Task> tasks;
  PerFrameList entries;
  if (!takeWork(tasks, entries)) return;
  for (const Task& task : tasks) {
    if (task) task();
  }
  runPerFrame(entries);
}

bool EngineThreadQueue::takeWork(std::deque<Task>& tasks, PerFrameList& entries) {
  std::unique_lock<std::mutex> lock(m_queueLock, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  // The swap leaves m_tasks empty, so a task posted by a running task waits for the next drain
  // instead of extending this one.
  tasks.swap(m_tasks);
  m_taskCount.store(0);
  entries.reserve(m_perFrame.size());
  // Sharing ownership keeps an entry alive while it runs, even when a stop has erased it from the
  // map.
  for (const auto& entry : m_perFrame) entries.push_back(entry.second);
  return true;
}

void EngineThreadQueue::runPerFrame(const PerFrameList& entries) {
  {
    std::lock_guard<std::mutex> lock(m_runLock);
    m_drainThread = std::this_thread::get_id();
  }
  for (const auto& entry : entries) {
    if (!beginRun(entry.get())) continue;
    if (entry->fn) entry->fn();
    endRun();
  }
}

bool EngineThreadQueue::beginRun(PerFrameEntry* entry) {
  std::lock_guard<std::mutex> lock(m_runLock);
  if (entry->stopped) return false;
  m_running = entry;
  return true;
}

void EngineThreadQueue::endRun() {
  {
    std::lock_guard<std::mutex> lock(m_runLock);
    m_running = nullptr;
  }
  m_runDone.notify_all();
}

// The engine-thread work queue behind GameUtils: functions posted from any thread run once on the engine thread
// in posting order, and named per-frame functions run in every drain, in byte order of their names, until stopped.
// The drain runs from EngineThreadNode's visit.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class EngineThreadQueue {
 public:
  using Task = std::function<void()>;

  // --- Any thread, also from inside a function the drain runs ----------------------------------------------
  // fn runs once in the next drain.
  void post(const Task& fn);
  // fn runs in every drain until stopped; a name already registered keeps its first function.
  void addPerFrame(const Task& fn, const std::string& name);
  // Once this returns, the function never runs again: a run under way on the engine thread is waited for, unless
  // the caller is that run itself. An unknown name changes nothing.
  void stopPerFrame(const std::string& name);
  void stopAllPerFrame();

  // --- Engine thread ---------------------------------------------------------------------------------------
  // When m_queueLock is free: the posted functions in arrival order, then each per-frame function; when another
  // thread holds it the frame is skipped, nothing lost. Work posted while it runs waits for the next drain.
  void drain();

 private:
  struct PerFrameEntry {
    Task fn;
    bool stopped = false;  // guarded by m_runLock
  };
  using PerFrameList = std::vector<std::shared_ptr<PerFrameEntry>>;

  bool takeWork(std::deque<Task>& tasks, PerFrameList& entries);
  void runPerFrame(const PerFrameList& entries);
  bool beginRun(PerFrameEntry* entry);
  void endRun();
  void markStoppedAndWait(const PerFrameList& entries);

  // Any thread, guarded by m_queueLock.
  std::mutex m_queueLock;
  std::deque<Task> m_tasks;
  std::map<std::string, std::shared_ptr<PerFrameEntry>> m_perFrame;
  // Sizes of the two containers, written under m_queueLock, read without it by the drain's empty check.
  std::atomic<std::size_t> m_taskCount{0};
  std::atomic<std::size_t> m_perFrameCount{0};
  // Which per-frame entry the drain runs, and on which thread, guarded by m_runLock; stops wait on m_runDone.
  std::mutex m_runLock;
  std::condition_variable m_runDone;
  PerFrameEntry* m_running = nullptr;
  std::thread::id m_drainThread;
};

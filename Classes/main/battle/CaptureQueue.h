// The capture rows' timers, the capture thread's passes and the queue of candidates it hands to the engine thread.
//
// Each capture row keeps a timer in scaled battle seconds. The engine thread hands the battle time over each frame
// (updateCaptureDealRoles); the capture thread takes it (threadPass), runs the timers down, and a row whose timer
// ran out restarts it, rolls its chance and tests the progress ranges; a row that passes is queued. The engine
// thread then tests the remaining conditions (its own hook) and makes the capture enemies.
//
// Threads: the mutex and the handed-over time given at construction (the battle logic's captureMutex and
// captureElapsed) guard m_queue, the elapsed time and m_handedView. The timers, the generator and the file belong
// to the capture thread once it runs; reloadCaptureTimer runs on the engine thread before it starts. The capture
// thread never reads the player values: it tests the copy the engine thread hands over with the time.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "main/battle/CaptureTimerFile.h"
#include "main/data/GameSettingStaticInfo.h"

class CaptureStaticInfo;

// The player's progress the capture thread tests, copied on the engine thread.
struct CapturePlayerView {
  int stage = 0;
  int rechargeCount = 0;
  int videoCount = 0;
  int killCount = 0;
  int fairyCount = 0;
  int roleCount = 0;
};

class CaptureQueue {
 public:
  static constexpr std::size_t kQueueLimit = 30;
  static constexpr int kCreatedPerFrame = 10;
  static constexpr int kFieldAllowance = 3;  // enemies allowed above "enemiesCountLimit"
  static constexpr float kWriteInterval = 60.f;

  using RowTest = std::function<bool(const CaptureStaticInfo& row)>;
  using CreateEnemy = std::function<void(int roleId)>;

  CaptureQueue(std::mutex& mutex, float& elapsed, std::string filePath);

  // Engine thread, before the thread starts: the file's timers, then every row missing there at its full period.
  void reloadCaptureTimer();
  // Capture thread: the 48-bit generator's seed; the first pass seeds it with the time when no seed was given.
  void seed(long value);
  // Capture thread: one pass (take the time, run the timers, queue the candidates, write the file each minute).
  void threadPass();
  // Engine thread: with the queue not empty, takes candidates from its end while the field holds fewer than
  // limit + kFieldAllowance enemies and fewer than kCreatedPerFrame were made; a candidate passing test is made;
  // the rest are dropped. Then hands over dt and a copy of view.
  void updateCaptureDealRoles(float dt, const CapturePlayerView& view, int enemiesCountLimit,
                              const std::function<int()>& enemiesOnField, const RowTest& test,
                              const CreateEnemy& create);

  // The progress ranges the capture thread tests (both ends included; a range of two zeros is no condition).
  static bool passesProgress(const CaptureStaticInfo& row, const CapturePlayerView& view);
  // The escape skill's level for a stage: the first group whose stages hold it, else the last; a level drawn by
  // draw(lowest, highest), the lowest when the highest is below it; 0 (no escape skill) without groups.
  static int escapeSkillLevel(const std::vector<GameSettingStaticInfo::EscapeLevel>& groups, int stage,
                              const std::function<int(int, int)>& draw);

  // Capture thread once it runs (engine thread before).
  CaptureTimerFile::Timers captureTimers;

  std::size_t queuedForTest() const;

 private:
  long nextRandom();  // lrand48's sequence on the thread's own state

  std::mutex& m_mutex;
  float& m_elapsed;                               // guarded by m_mutex
  std::vector<const CaptureStaticInfo*> m_queue;  // guarded by m_mutex
  CapturePlayerView m_handedView;                 // guarded by m_mutex
  std::string m_filePath;
  // Capture thread.
  std::uint64_t m_randomState = 0;
  bool m_seeded = false;
  float m_sinceWrite = 0.f;
  std::vector<const CaptureStaticInfo*> m_candidates;
};

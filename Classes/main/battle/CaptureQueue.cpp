/*
 * Runs the capture rows' timers on one thread and has the enemies made on another. The engine
 * thread adds battle time and a copy of the player's progress under the mutex; the capture thread
 * takes both, works on its timers outside the lock, and locks again only to append the rows that
 * passed. The next engine frame drains the queue from its end and empties it.
 */
#include "main/battle/CaptureQueue.h"

#include <ctime>
#include <utility>

#include "main/data/CaptureStaticInfo.h"
#include "main/data/RoleStaticInfo.h"

namespace {

constexpr std::uint64_t kRandomMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kRandomIncrement = 0xBULL;
constexpr std::uint64_t kRandomMask = (1ULL << 48U) - 1;
constexpr std::uint64_t kSeedLow = 0x330EULL;
constexpr long kOddsScale = 1000;

}  // namespace

CaptureQueue::CaptureQueue(std::mutex& mutex, float& elapsed, std::string filePath)
    : m_mutex(mutex), m_elapsed(elapsed), m_filePath(std::move(filePath)) {}

void CaptureQueue::reloadCaptureTimer() {
  captureTimers = CaptureTimerFile::read(m_filePath);
  // emplace does not overwrite, so a timer read from the file goes on from where it stood.
  for (const auto& [id, row] : CaptureStaticInfo::m_infos) captureTimers.emplace(id, row.internalTime);
}

void CaptureQueue::seed(long value) {
  // The value fills bits 16 to 47 above a fixed low word, as srand48 does; the mask drops whatever
  // lies higher.
  m_randomState = ((static_cast<std::uint64_t>(value) << 16U) | kSeedLow) & kRandomMask;
  m_seeded = true;
}

long CaptureQueue::nextRandom() {
  m_randomState = (kRandomMultiplier * m_randomState + kRandomIncrement) & kRandomMask;
  // Keeps the top 31 of the 48 bits, so the result is never negative.
  return static_cast<long>(m_randomState >> 17U);
}

bool CaptureQueue::passesProgress(const CaptureStaticInfo& row, const CapturePlayerView& view) {
  return row.stageLvRange.holds(view.stage) && row.rechargeSumRange.holds(view.rechargeCount) &&
         row.adsWatchSumRange.holds(view.videoCount) && row.elementNumRange.holds(view.fairyCount) &&
         row.rolesNumRange.holds(view.roleCount) && row.killSum.holds(view.killCount);
}

void CaptureQueue::threadPass() {
  if (!m_seeded) seed(static_cast<long>(std::time(nullptr)));
  float taken = 0.f;
  CapturePlayerView view;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Reading and zeroing under one lock keeps a frame's time from being lost or counted twice.
    taken = m_elapsed;
    m_elapsed = 0.f;
    view = m_handedView;
  }
  if (taken != 0.f) {
    m_sinceWrite += taken;
    for (auto it = captureTimers.begin(); it != captureTimers.end();) {
      it->second -= taken;
      if (it->second > 0.f) {
        ++it;
        continue;
      }
      const CaptureStaticInfo* row = CaptureStaticInfo::getStaticInfoByID(it->first);
      // The role is looked up by the row id without its last digit, 60051 giving 6005. A timer
      // whose row or role is gone is erased and so drops out of the next write.
      if (row == nullptr || RoleStaticInfo::getStaticInfoByID(it->first / 10) == nullptr) {
        it = captureTimers.erase(it);
        continue;
      }
      // Restarted before the roll, so a row that loses the roll or fails the progress test waits a
      // full period again. Overshoot is not carried over.
      it->second = row->internalTime;
      ++it;
      const long roll = nextRandom() % kOddsScale;
      // The roll runs from 0 to 0.999 in thousandths: odds of 0.25 pass on 0 to 249, odds of 1
      // always and odds of 0 never.
      if (static_cast<float>(roll) / static_cast<float>(kOddsScale) >= row->triggerOdds) continue;
      if (passesProgress(*row, view)) m_candidates.push_back(row);
    }
  }
  if (!m_candidates.empty()) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The limit is tested before the whole batch goes in: 29 queued and 5 candidates make 34,
    // while at 30 the batch is dropped.
    if (m_queue.size() < kQueueLimit) m_queue.insert(m_queue.end(), m_candidates.begin(), m_candidates.end());
  }
  m_candidates.clear();
  if (m_sinceWrite > kWriteInterval) {
    CaptureTimerFile::write(m_filePath, captureTimers);
    m_sinceWrite = 0.f;
  }
}

void CaptureQueue::updateCaptureDealRoles(float dt, const CapturePlayerView& view, int enemiesCountLimit,
                                          const std::function<int()>& enemiesOnField, const RowTest& test,
                                          const CreateEnemy& create) {
  // Held while the callbacks run, so none of them may lock this mutex again; std::mutex is not
  // recursive.
  const std::lock_guard<std::mutex> lock(m_mutex);
  int created = 0;
  while (!m_queue.empty() && created < kCreatedPerFrame && enemiesOnField() < enemiesCountLimit + kFieldAllowance) {
    const CaptureStaticInfo* row = m_queue.back();
    m_queue.pop_back();
    // A row that fails is used up without counting toward the frame's limit.
    if (!test(*row)) continue;
    create(row->getRoleId());
    ++created;
  }
  m_queue.clear();
  // Several frames can pass between two capture passes, so the time adds up while the view is just
  // replaced by the latest.
  m_elapsed += dt;
  m_handedView = view;
}

int CaptureQueue::escapeSkillLevel(const std::vector<GameSettingStaticInfo::EscapeLevel>& groups, int stage,
                                   const std::function<int(int, int)>& draw) {
  if (groups.empty()) return 0;
  const GameSettingStaticInfo::EscapeLevel* chosen = &groups.back();
  for (const auto& group : groups) {
    if (group.firstStage <= stage && stage <= group.lastStage) {
      chosen = &group;
      break;
    }
  }
  if (chosen->highestLevel <= chosen->lowestLevel) return chosen->lowestLevel;
  return draw(chosen->lowestLevel, chosen->highestLevel);
}

std::size_t CaptureQueue::queuedForTest() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_queue.size();
}

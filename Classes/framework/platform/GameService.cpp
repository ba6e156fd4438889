/*
 * Sends scores and achievements to the Java platform service and keeps track of its answers. An
 * upload stores a new best score or unlock first, then calls Java; the answer arrives on a Java
 * thread, is posted to the engine thread because the state here has no lock, and is matched to a
 * row by platform id. Failed uploads wait in two saved lists. Upload-all mode moves these into two
 * batch lists, sends them, and ends when both are empty or the timer fires; entries that failed or
 * got no answer go back to the failed lists.
 */
#include "framework/platform/GameService.h"

#include <jni.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/jni/static_call.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "GameService";
constexpr const char* kClass = "com/verinutils/lib/GameService";
constexpr const char* kUploadAllTimer = "GameServiceUploadAll";

std::unique_ptr<GameService>& holder() {
  static std::unique_ptr<GameService> instance;
  return instance;
}

brio::Scheduler* scheduler() { return brio::Director::getInstance().getScheduler(); }

template <typename Rows>
auto* findRow(Rows& rows, const std::string& name) {
  const auto found = rows.find(name);
  return found == rows.end() ? nullptr : &found->second;
}

// The first row in map order with that platform id, or null.
template <typename Rows>
auto* findByAndroidID(Rows& rows, const std::string& id) {
  for (auto& entry : rows) {
    if (entry.second.androidID == id) return &entry.second;
  }
  return static_cast<typename Rows::mapped_type*>(nullptr);
}

}  // namespace

GameService* GameService::getInstance() {
  std::unique_ptr<GameService>& instance = holder();
  if (instance == nullptr) {
    instance.reset(new GameService());
    instance->_init();
  }
  return instance.get();
}

void GameService::destroyInstance() {
  std::unique_ptr<GameService>& instance = holder();
  // The upload-all timer's callback holds a plain pointer to the service, so it must go before the
  // object does.
  if (instance != nullptr) scheduler()->unscheduleAllForTarget(instance.get());
  instance.reset();
}

void GameService::_init() {
  m_saveSystemEnabled = true;
  m_uploadAllMode = false;
  TableSearchPath::check();
  reloadStaticInfos();
}

void GameService::reloadStaticInfos() {
  GameServiceTables::loadAchievements(m_achievements);
  GameServiceTables::loadLeaderboards(m_leaderboards);
  // The saved state is laid over the rows, so the tables have to be filled first; a saved unlock
  // or best score whose name has no row is passed over.
  if (m_saveSystemEnabled) _reloadSavedInfos();
}

void GameService::_reloadSavedInfos() {
  const DataCoder* coder = DataCoder::getInstance();
  m_failedScores.clear();
  m_failedAchievements.clear();
  coder->loadMap(kKeyFailedScores, m_failedScores);
  coder->loadSet(kKeyFailedAchievements, m_failedAchievements);
  std::vector<std::string> unlocked;
  coder->loadVector(kKeyUnlocked, unlocked);
  for (const std::string& name : unlocked) {
    if (GameServiceAchievementsInfo* info = findRow(m_achievements, name)) info->unlocked = true;
  }
  std::map<std::string, long long> best;
  coder->loadMap(kKeyBestScores, best);
  for (const auto& entry : best) {
    if (GameServiceLeaderboardsInfo* info = findRow(m_leaderboards, entry.first)) info->bestScore = entry.second;
  }
}

// ==== Lookups ====================================================================================================

const GameServiceAchievementsInfo* GameService::getAchievementInfo(const std::string& name) const {
  return findRow(m_achievements, name);
}

const GameServiceLeaderboardsInfo* GameService::getLeaderboardInfo(const std::string& name) const {
  return findRow(m_leaderboards, name);
}

bool GameService::isAchievementUnlocked(const std::string& name) const {
  const GameServiceAchievementsInfo* info = getAchievementInfo(name);
  return info != nullptr && info->unlocked;
}

// ==== Scores and achievements ====================================================================================

bool GameService::_checkScoreShouldUpload(const GameServiceLeaderboardsInfo* info, std::int64_t score) const {
  if (info == nullptr) return false;
  // A best of 0 means none yet, so the first score passes whatever it is. Otherwise isBetter()
  // compares the two for this row.
  return info->bestScore == 0 || GameServiceTables::isBetter(*info, score, info->bestScore);
}

bool GameService::uploadScore(const std::string& name, std::int64_t score) {
  GameServiceLeaderboardsInfo* info = findRow(m_leaderboards, name);
  if (info == nullptr) return false;
  // Only the stored best depends on the check; the score goes to the platform even when it is no
  // better. The best is saved before the send, so a failed upload does not lose it.
  if (_checkScoreShouldUpload(info, score)) {
    info->bestScore = score;
    _saveBestScores();
  }
  return _uploadScoreWithoutCheckValue(info, score);
}

bool GameService::checkValueToUploadScore(const std::string& name, std::int64_t score) {
  if (!_checkScoreShouldUpload(getLeaderboardInfo(name), score)) return false;
  return uploadScore(name, score);
}

bool GameService::unlockAchievement(const std::string& name) {
  GameServiceAchievementsInfo* info = findRow(m_achievements, name);
  if (info == nullptr) return false;
  if (!info->unlocked) {
    info->unlocked = true;
    _saveUnlockedAchievements();
  }
  // Sent even when already unlocked: upload-all mode goes through here to send an earlier failed
  // unlock again. True means the call was made, not that the platform took it.
  return _uploadAchievement(info);
}

void GameService::checkValueToUnlockAchievement(const std::string& name, float value) {
  const GameServiceAchievementsInfo* info = getAchievementInfo(name);
  if (info == nullptr || info->unlocked) return;
  // A needValue of 0 sets no threshold: any value unlocks. An achievement already unlocked was
  // turned away above and is not sent again from here.
  if (info->needValue == 0.f || GameServiceTables::passes(*info, value)) unlockAchievement(name);
}

void GameService::showLeaderboard(const std::string& name) const {
  const GameServiceLeaderboardsInfo* info = getLeaderboardInfo(name);
  if (info != nullptr) brio::jni::callStaticVoid(kClass, "showLeaderboard", "(Ljava/lang/String;)V", info->androidID);
}

void GameService::showAllLeaderboards() const { brio::jni::callStaticVoid(kClass, "showAllLeaderboards", "()V"); }

void GameService::showAchievements() const { brio::jni::callStaticVoid(kClass, "showAchievements", "()V"); }

bool GameService::_uploadScoreWithoutCheckValue(const GameServiceLeaderboardsInfo* info, std::int64_t score) {
  if (info == nullptr) return false;
  brio::jni::callStaticVoid(kClass, "uploadScore", "(Ljava/lang/String;J)V", info->androidID, score);
  return true;
}

bool GameService::_uploadAchievement(const GameServiceAchievementsInfo* info) {
  if (info == nullptr) return false;
  brio::jni::callStaticVoid(kClass, "unlockAchievement", "(Ljava/lang/String;)V", info->androidID);
  return true;
}

// ==== Results ====================================================================================================

void GameService::_onUploadScoreFinished(const GameServiceLeaderboardsInfo* info, std::int64_t score, bool success) {
  if (info == nullptr) return;
  if (m_uploadAllMode) {
    const auto sent = m_uploadAllScores.find(info->name);
    // An answer belongs to the batch only if name and score both match. With 500 in the batch, an
    // answer for a 700 uploaded meanwhile is handled below as an ordinary one.
    if (sent != m_uploadAllScores.end() && sent->second == score) {
      // Removed before the next call, which ends the mode once both batch lists are empty.
      m_uploadAllScores.erase(sent);
      _onUploadAllScoreFinished(*info, score, success);
      return;
    }
  }
  if (score == 0) return;
  if (!success) {
    brio::log(brio::LogLevel::Warn, kTag, "failed upload score %lld in %s", static_cast<long long>(score),
              info->name.c_str());
    if (_mergeFailedScore(*info, score)) _saveFailedScores();
    return;
  }
  const auto failed = m_failedScores.find(info->name);
  // A success settles the waiting score unless that one is better. Where higher is better, 500
  // accepted leaves a failed 700 waiting, and 800 accepted removes it.
  if (failed == m_failedScores.end() || GameServiceTables::isBetter(*info, failed->second, score)) return;
  m_failedScores.erase(failed);
  _saveFailedScores();
}

bool GameService::_mergeFailedScore(const GameServiceLeaderboardsInfo& info, std::int64_t score) {
  const auto failed = m_failedScores.find(info.name);
  // The better of two failed scores stays. Where higher is better, a stored 500 survives a failed
  // 300 and gives false, so the caller skips the save; a failed 700 replaces it.
  const bool keep = failed == m_failedScores.end() || failed->second == 0 ||
                    GameServiceTables::isBetter(info, score, failed->second);
  if (keep) m_failedScores[info.name] = score;
  return keep;
}

void GameService::_onUploadAchievementFinished(const GameServiceAchievementsInfo* info, bool success) {
  if (info == nullptr) return;
  // Unlike a score, an unlock has no value to match, so in this mode any answer for a name in the
  // batch settles it. erase() tests and removes in one step.
  if (m_uploadAllMode && m_uploadAllAchievements.erase(info->name) != 0) {
    _onUploadAllAchievementFinished(*info, success);
    return;
  }
  if (success) {
    if (m_failedAchievements.erase(info->name) != 0) _saveFailedAchievements();
    return;
  }
  brio::log(brio::LogLevel::Warn, kTag, "failed unlock achievement %s", info->name.c_str());
  if (m_failedAchievements.insert(info->name).second) _saveFailedAchievements();
}

// ==== Upload-all mode ============================================================================================

void GameService::uploadAllSavedScoresAndAchievements() {
  if (m_uploadAllMode) return;
  m_uploadAllMode = true;
  // Names without a row are finished at once: they leave the lists.
  for (const std::string& name : m_failedAchievements) {
    if (getAchievementInfo(name) != nullptr) m_uploadAllAchievements.insert(name);
  }
  for (const auto& entry : m_failedScores) {
    if (getLeaderboardInfo(entry.first) != nullptr) m_uploadAllScores.insert(entry);
  }
  m_failedAchievements.clear();
  m_failedScores.clear();
  _sendUploadAll();
  // Nothing could be sent, so no answer will come to end the mode. _endUploadAll() also saves the
  // lists without the names that had no row.
  if (m_uploadAllScores.empty() && m_uploadAllAchievements.empty()) {
    _endUploadAll();
    return;
  }
  // Ends the mode if answers stay away. The same name and target are used in _endUploadAll() to
  // cancel it.
  scheduler()->schedule([this](float) { _onUploadAllTimedOut(); }, this, 0.f, 0, kUploadAllTimeoutSeconds, false,
                        kUploadAllTimer);
}

// No answer can come while the sends run: answers reach the engine thread through its scheduler.
void GameService::_sendUploadAll() {
  // The loops walk the very lists that answers erase from, so an answer handled in between would
  // spoil the iteration.
  for (const std::string& name : m_uploadAllAchievements) unlockAchievement(name);
  for (const auto& entry : m_uploadAllScores) {
    // Sent directly, since the best score was already settled when this score was first uploaded.
    _uploadScoreWithoutCheckValue(getLeaderboardInfo(entry.first), entry.second);
  }
}

void GameService::_onUploadAllScoreFinished(const GameServiceLeaderboardsInfo& info, std::int64_t score, bool success) {
  if (!success && score != 0) {
    brio::log(brio::LogLevel::Warn, kTag, "failed upload score %lld in %s under [Upload All Mode]",
              static_cast<long long>(score), info.name.c_str());
    m_failedScores[info.name] = score;
  }
  _endUploadAllWhenAnswered();
}

void GameService::_onUploadAllAchievementFinished(const GameServiceAchievementsInfo& info, bool success) {
  if (!success) {
    brio::log(brio::LogLevel::Warn, kTag, "failed unlock achievement %s under [Upload All Mode]", info.name.c_str());
    m_failedAchievements.insert(info.name);
  }
  _endUploadAllWhenAnswered();
}

void GameService::_endUploadAllWhenAnswered() {
  if (m_uploadAllScores.empty() && m_uploadAllAchievements.empty()) _endUploadAll();
}

void GameService::_onUploadAllTimedOut() {
  brio::log(brio::LogLevel::Warn, kTag, "upload all timed out: %zu scores and %zu achievements unanswered",
            m_uploadAllScores.size(), m_uploadAllAchievements.size());
  for (const auto& entry : m_uploadAllScores) {
    // Merged, not assigned: a better score may have failed on its own during the batch and must
    // stay.
    if (const GameServiceLeaderboardsInfo* info = getLeaderboardInfo(entry.first))
      _mergeFailedScore(*info, entry.second);
  }
  m_failedAchievements.insert(m_uploadAllAchievements.begin(), m_uploadAllAchievements.end());
  // Emptied before _endUploadAll(), whose saves still add whatever is in the batch lists. An
  // answer that comes later is treated as an ordinary one.
  m_uploadAllScores.clear();
  m_uploadAllAchievements.clear();
  _endUploadAll();
}

void GameService::_endUploadAll() {
  // Cancelled here, or the timer of this batch could fire during a later one and cut it short.
  scheduler()->unschedule(kUploadAllTimer, this);
  m_uploadAllMode = false;
  _saveFailedScores();
  _saveFailedAchievements();
}

// ==== Saved state ================================================================================================

void GameService::_saveBestScores() const {
  if (!m_saveSystemEnabled) return;
  std::map<std::string, long long> best;
  for (const auto& entry : m_leaderboards) {
    if (entry.second.bestScore != 0) best.emplace(entry.first, entry.second.bestScore);
  }
  DataCoder::getInstance()->saveMap(kKeyBestScores, best);
}

void GameService::_saveUnlockedAchievements() const {
  if (!m_saveSystemEnabled) return;
  std::set<std::string> unlocked;
  for (const auto& entry : m_achievements) {
    if (entry.second.unlocked) unlocked.insert(entry.first);
  }
  // Written as a vector because _reloadSavedInfos() reads this key with loadVector().
  DataCoder::getInstance()->saveVector(kKeyUnlocked, std::vector<std::string>(unlocked.begin(), unlocked.end()));
}

// Both failed lists are saved with the uploads of upload-all mode still unanswered: a crash before their answers
// leaves them in the save store for the next run.
void GameService::_saveFailedScores() const {
  if (!m_saveSystemEnabled) return;
  std::map<std::string, long long> failed(m_failedScores.begin(), m_failedScores.end());
  for (const auto& entry : m_uploadAllScores) {
    const GameServiceLeaderboardsInfo* info = getLeaderboardInfo(entry.first);
    const auto kept = failed.find(entry.first);
    // With a name in both lists the better score is written: failed 700 and batch 500 give 700
    // where higher is better. Without a row there is nothing to compare by, and the failed list's
    // score stays.
    if (kept == failed.end() || (info != nullptr && GameServiceTables::isBetter(*info, entry.second, kept->second))) {
      failed[entry.first] = entry.second;
    }
  }
  DataCoder::getInstance()->saveMap(kKeyFailedScores, failed);
}

void GameService::_saveFailedAchievements() const {
  if (!m_saveSystemEnabled) return;
  std::set<std::string> failed(m_uploadAllAchievements.begin(), m_uploadAllAchievements.end());
  failed.insert(m_failedAchievements.begin(), m_failedAchievements.end());
  DataCoder::getInstance()->saveSet(kKeyFailedAchievements, failed);
}

// ==== The platform's answers =====================================================================================

void GameService::onPlatformUploadScoreFinished(const std::string& id, std::int64_t score, bool success) {
  // The lambda holds copies, since it may run after this call has returned. The service is fetched
  // inside it, on the engine thread, so an answer that comes after destroyInstance() meets a new
  // service, not a deleted one; an unknown id gives null, which the handler ignores.
  scheduler()->postToEngineThread([id, score, success] {
    GameService* service = getInstance();
    service->_onUploadScoreFinished(findByAndroidID(service->m_leaderboards, id), score, success);
  });
}

void GameService::onPlatformUploadAchievementFinished(const std::string& id, bool success) {
  scheduler()->postToEngineThread([id, success] {
    GameService* service = getInstance();
    service->_onUploadAchievementFinished(findByAndroidID(service->m_achievements, id), success);
  });
}

// The native methods of com.verinutils.lib.GameService, called on the platform service's Java threads.
extern "C" {

// The Java runtime finds these functions by name, so they must change along with the Java package,
// class or method name.
JNIEXPORT void JNICALL Java_com_verinutils_lib_GameService_onPlatformUploadScoreFinished(JNIEnv* env, jclass,
                                                                                         jstring id, jlong score,
                                                                                         jboolean success) {
  // The text is converted here because env and id are valid only on this thread and during this
  // call.
  GameService::onPlatformUploadScoreFinished(DataCoder::convertJavaStrToCStr(env, id), score, success == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_GameService_onPlatformUploadAchievementFinished(JNIEnv* env, jclass,
                                                                                               jstring id,
                                                                                               jboolean success) {
  GameService::onPlatformUploadAchievementFinished(DataCoder::convertJavaStrToCStr(env, id), success == JNI_TRUE);
}

}  // extern "C"

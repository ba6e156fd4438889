// The native side of the platform's game service: the leaderboards and achievements of two coded tables, each
// leaderboard's best score and each achievement's unlocked state kept across runs, scores and unlocks sent to the
// Java class "com/verinutils/lib/GameService", and the uploads that failed, kept in the save store so that
// uploadAllSavedScoresAndAchievements() can send them again, in this run or a later one.
//
// Upload-all mode runs from uploadAllSavedScoresAndAchievements() until every upload it sent has been answered, or
// until kUploadAllTimeoutSeconds of engine time pass without the last answer: then every unanswered upload goes back
// into the failed lists. While it runs, a failed list is saved together with the uploads still unanswered, so a
// failure is never dropped from the save store before its upload has been answered.
//
// Threads: everything runs on the engine thread. The platform answers on Java threads through the two exports at
// the end of GameService.cpp, which copy the answer and hand it to the engine scheduler; no lock is taken.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/platform/GameServiceTables.h"

class GameService {
 public:
  // Save-store keys: best scores, unlocked achievements, failed scores, failed achievements.
  static constexpr const char* kKeyBestScores = "_GS_SL";
  static constexpr const char* kKeyUnlocked = "_GS_SA";
  static constexpr const char* kKeyFailedScores = "_GS_FS";
  static constexpr const char* kKeyFailedAchievements = "_GS_FA";
  // Engine seconds that upload-all mode waits for its last answer.
  static constexpr float kUploadAllTimeoutSeconds = 30.f;

  // The service; the first call runs the resource search-path check, reads both tables and the saved state.
  static GameService* getInstance();
  // Deletes the service; the next getInstance() reads everything again, as a new run would. For tests.
  static void destroyInstance();

  // Reads the achievements table, then the leaderboards table, then (while saving is enabled) the saved state.
  void reloadStaticInfos();
  // Switches every save, and the reading of the saved state, on or off (on at start).
  void setEnableSaveSystem(bool enabled) { m_saveSystemEnabled = enabled; }

  const GameServiceTables::Achievements& getAllAchievementsInfos() const { return m_achievements; }
  const GameServiceTables::Leaderboards& getAllLeaderboardsInfos() const { return m_leaderboards; }
  const GameServiceAchievementsInfo* getAchievementInfo(const std::string& name) const;
  const GameServiceLeaderboardsInfo* getLeaderboardInfo(const std::string& name) const;
  bool isAchievementUnlocked(const std::string& name) const;
  // The failed uploads kept for the next upload-all (taken out while it runs).
  const std::unordered_map<std::string, long long>& getFailedScores() const { return m_failedScores; }
  const std::unordered_set<std::string>& getFailedAchievements() const { return m_failedAchievements; }
  bool isUploadAllMode() const { return m_uploadAllMode; }

  // A better score (any score while the best is 0) becomes the best, saved; then the score is sent, better or not.
  // False when the board does not exist.
  bool uploadScore(const std::string& name, std::int64_t score);
  // uploadScore() only for a better score; false, nothing sent, otherwise.
  bool checkValueToUploadScore(const std::string& name, std::int64_t score);
  // A locked achievement becomes unlocked, saved; then it is sent (also when unlocked before). False when the
  // achievement does not exist.
  bool unlockAchievement(const std::string& name);
  // Unlocks a locked achievement when its needValue is 0 or the value passes its needCompare.
  void checkValueToUnlockAchievement(const std::string& name, float value);
  // Opens the platform's page of the board; nothing for a name without a board.
  void showLeaderboard(const std::string& name) const;
  void showAllLeaderboards() const;
  void showAchievements() const;
  // Signing in to the platform service is the Java layer's business: does nothing.
  void loginGameService() const {}
  // Sends every failed upload again, in upload-all mode (see the top of this file); nothing while the mode runs.
  void uploadAllSavedScoresAndAchievements();

  // --- The platform's answers (any thread: copied and handed to the engine thread) -----------------------------
  static void onPlatformUploadScoreFinished(const std::string& id, std::int64_t score, bool success);
  static void onPlatformUploadAchievementFinished(const std::string& id, bool success);

  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

 private:
  GameService() = default;
  void _init();
  void _reloadSavedInfos();

  // The Java calls; false, nothing sent, without a row.
  static bool _uploadScoreWithoutCheckValue(const GameServiceLeaderboardsInfo* info, std::int64_t score);
  static bool _uploadAchievement(const GameServiceAchievementsInfo* info);

  bool _checkScoreShouldUpload(const GameServiceLeaderboardsInfo* info, std::int64_t score) const;
  // The results, on the engine thread; results of upload-all go to the two _onUploadAll... steps.
  void _onUploadScoreFinished(const GameServiceLeaderboardsInfo* info, std::int64_t score, bool success);
  void _onUploadAchievementFinished(const GameServiceAchievementsInfo* info, bool success);
  // Keeps a failed score when the board has none (or 0) or it is better; true when kept. Not saved here.
  bool _mergeFailedScore(const GameServiceLeaderboardsInfo& info, std::int64_t score);
  void _onUploadAllScoreFinished(const GameServiceLeaderboardsInfo& info, std::int64_t score, bool success);
  void _onUploadAllAchievementFinished(const GameServiceAchievementsInfo& info, bool success);
  // Upload-all steps: the sends, the end once nothing is unanswered, the end at the time-out.
  void _sendUploadAll();
  void _endUploadAllWhenAnswered();
  void _onUploadAllTimedOut();
  void _endUploadAll();

  void _saveBestScores() const;
  void _saveUnlockedAchievements() const;
  void _saveFailedScores() const;
  void _saveFailedAchievements() const;

  GameServiceTables::Achievements m_achievements;
  GameServiceTables::Leaderboards m_leaderboards;
  std::unordered_map<std::string, long long> m_failedScores;  // saved as "_GS_FS"
  std::unordered_set<std::string> m_failedAchievements;       // saved as "_GS_FA"
  bool m_uploadAllMode = false;
  bool m_saveSystemEnabled = true;
  // The uploads of upload-all mode not answered yet: board name to the score sent, achievement names.
  std::unordered_map<std::string, long long> m_uploadAllScores;
  std::unordered_set<std::string> m_uploadAllAchievements;
};

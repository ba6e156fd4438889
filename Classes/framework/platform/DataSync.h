// The native side of the cloud save, reached through the Java class "com/verinutils/lib/DataSync": signing in and
// out, the player's save blob with its version, another player's blob, the request records players leave for each
// other, and a saved map from data-sync ids to platform ids.
//
// Every request takes the next request id; its callback waits in a map under that id until the Java side answers
// with the id or until the request's time-out fires, whichever comes first: the callback runs exactly once, and
// the later of the two finds nothing and is dropped. A read that times out answers version -1 and an empty text
// (and cancels the platform's write); a write, push or delete answers false. The time-out is an action tagged
// timeoutTagOf(id) on the engine's notification node.
//
// Threads: everything runs on the engine thread, callbacks included, except what says otherwise below. The Java
// side answers on its own threads through the exports at the end of DataSync.cpp: four of them copy the answer and
// hand it to the engine scheduler; the platform-id lookup answers at once on the calling Java thread, under
// m_platformIdsMutex, which every update of the map takes too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "framework/platform/DataSyncRequestList.h"
#include "framework/platform/DataSyncRequestUnit.h"

class DataSync {
 public:
  using ReadCallback = std::function<void(std::int64_t version, const std::string& data)>;
  using VersionCallback = std::function<void(std::int64_t version)>;
  using WriteCallback = std::function<void(bool success)>;
  using LoginCallback = std::function<void(bool wasLoggedIn, bool isLoggedIn)>;
  using Records = DataSyncRequestList::Records;
  // The list's records, owned by the service (valid until that list is read again); null when the read failed.
  using RequestListCallback = std::function<void(Records* records)>;

  // Save-store key of the platform-id map.
  static constexpr const char* kKeyPlatformIds = "_DS_DP";
  // The version a failed or timed-out read answers.
  static constexpr std::int64_t kNoVersion = -1;

  // The service; the first call clears the login flag and the request id and reads the platform-id map. The first
  // call may come from the lookup export on a Java thread (the game itself makes no call): creation is serialised.
  static DataSync* getInstance();
  // Deletes the service and stops its time-outs; the next getInstance() starts as a new run would (request id 0).
  // Engine thread; no Java lookup may run meanwhile. For tests.
  static void destroyInstance();

  // The tag of the time-out action of request id: -id - 627345 (wrapping as 32-bit integers do).
  static int timeoutTagOf(std::int32_t id);

  void login() const;
  void logout() const;
  bool isLogin() const { return m_loggedIn; }
  // Replaces the login callback; an empty one removes it.
  void setOnLoginStatusChangeCallback(const LoginCallback& callback) { m_loginCallback = callback; }

  // The requests; every timeout is in seconds of engine time. An empty callback is allowed (the answer is dropped).
  void writeUserData(std::int64_t version, const std::string& data, const WriteCallback& callback, float timeout);
  // Reads the remote version first: -1 (failed or timed out) answers false; a remote version below version writes,
  // and the write's answer goes to callback; an equal or higher one answers true without writing.
  void safeWriteUserData(std::int64_t version, const std::string& data, const WriteCallback& callback, float timeout);
  void readUserData(const ReadCallback& callback, float timeout);
  void readUserDataVersion(const VersionCallback& callback, float timeout);
  void readOtherUserData(const std::string& otherUserId, const ReadCallback& callback, float timeout);
  void pushOtherUserRequest(const std::string& otherUserId, const DataSyncRequestUnit& unit,
                            const WriteCallback& callback, float timeout);
  void deleteUserRequest(std::int32_t listNumber, const std::string& recordKey, const WriteCallback& callback,
                         float timeout);
  // Reads the list from the cloud: on an answer the list's records are replaced by the answer's (DataSyncRequestList
  // says how they are read; an answer without the list marker empties the list) and handed to callback; a failed
  // or timed-out read hands null and leaves the list as it was.
  void clearAndReadUserRequest(std::int32_t listNumber, const RequestListCallback& callback, float timeout);
  // The records of the list, created empty when missing. They live in memory only.
  Records& getUserRequestList(std::int32_t listNumber) { return m_requestLists[listNumber]; }
  void cancelPlatformWrite() const;

  // Sets the pair and saves the map, unless the map already holds exactly this pair.
  void saveDataSyncIdToPlatformId(const std::string& dataSyncId, const std::string& platformId);
  // Any thread: the platform id of the data-sync id, or "".
  std::string readDataSyncIdToPlatformId(const std::string& dataSyncId) const;

  // The answers (engine thread; the exports post them here). A timed-out read also cancels the platform's write; an
  // answer for an id without an open request does nothing.
  void onWriteUserDataFinished(std::int32_t id, bool success, bool timedOut);
  void onReadUserDataFinished(std::int32_t id, std::int64_t version, const std::string& data, bool timedOut);
  void onLoginStatusChange(bool loggedIn);

  DataSync(const DataSync&) = delete;
  DataSync& operator=(const DataSync&) = delete;

 private:
  DataSync() = default;
  void _init();

  // Step 1 of every request: the next id with its callback stored; step 2: its time-out started.
  std::int32_t _openRead(const ReadCallback& callback, float timeout);
  std::int32_t _openWrite(const WriteCallback& callback, float timeout);
  std::int32_t _nextRequestId();
  void _delayDo(std::int32_t id, float timeout, const std::function<void()>& call) const;
  void _cancelDelayDo(std::int32_t id) const;
  // The time-outs of every open request stopped (the service goes).
  void _cancelAllDelays() const;
  void _onRequestListRead(std::int32_t listNumber, std::int64_t version, const std::string& data,
                          const RequestListCallback& callback);

  std::int32_t m_requestId = 0;  // the id of the last request
  bool m_loggedIn = false;
  std::map<std::int32_t, ReadCallback> m_readCallbacks;    // open reads (and request-list reads)
  std::map<std::int32_t, WriteCallback> m_writeCallbacks;  // open writes, pushes and deletes
  LoginCallback m_loginCallback;
  std::map<std::int32_t, Records> m_requestLists;

  // Read by Java threads (the lookup export) and written on the engine thread: every access takes the mutex.
  mutable std::mutex m_platformIdsMutex;
  std::unordered_map<std::string, std::string> m_platformIds;  // guarded by m_platformIdsMutex; saved as "_DS_DP"
};

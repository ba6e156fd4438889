// One ad placement of one ad network as a member of one queue: its table cells, and its state (ready, loading,
// no-fill, destroyed, with the minute it became ready and the second of its last no-fill failure). Units sharing a
// placement id always share their state: the controller applies every change to all of them.
//
// Threads: the table cells and the queue id are written only while the tables are read (engine thread) and read
// from any thread afterwards. The state is read and written by the engine thread, the Java side's threads (ready and
// load-error reports) and the loading threads, without a lock: each field is atomic on its own, and a reader may see
// one field from just before or just after a change of another. load() runs under the controller's loading mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/ads/AdsTypes.h"

class VerinValueMap;

class AdsUnit {
 public:
  // The empty unit: clone key 0, empty texts, type 1, network 2, every number 0 and every flag false.
  AdsUnit() = default;
  // Units are copied by value, state included.
  AdsUnit(const AdsUnit& other);
  AdsUnit& operator=(const AdsUnit& other);
  ~AdsUnit() = default;

  // Takes the cells of a unit row (a missing cell reads "", 0 or false; "-" as app or placement id becomes "").
  void loadWithRow(const VerinValueMap& row);

  // --- Table cells ----------------------------------------------------------------------------------------------
  std::int32_t cloneKey = 0;      // the key in the unit map: row id x 100 + the clone's number; 0 for the empty unit
  std::string name;               // for log lines and tracking texts
  std::string appID;              // the network's app id, handed to the Java side once at start
  std::string placementID;        // passed with every Java call about the unit
  std::int32_t limitMinutes = 0;  // a ready ad expires after more than this many minutes; 0 never
  AdsType type = AdsType_Video;
  std::int8_t platform = 2;     // the ad network's number
  bool prior = false;           // loaded at once whenever its queue's loading starts
  bool isAutoLoad = false;      // the network loads this placement by itself
  std::int32_t noFillWait = 0;  // seconds without a load after a no-fill failure; 0: such a failure is ordinary
  bool invisibleMode = false;   // counts as ready only inside the windows opened so far, in a limited search

  // --- State ----------------------------------------------------------------------------------------------------
  // Not destroyed, not the empty unit, ready, with a limit, and more than limitMinutes past its ready minute.
  bool isTimeout() const;
  // Ready and not expired (never for a destroyed or the empty unit).
  bool isReady() const;
  // Brings the state in line with the Java side (an auto-load unit asks it only when force is true); isReady().
  bool refreshReadyState(bool force);
  // True while a no-fill wait runs (its log line is handed to the engine thread); a wait that has passed is
  // cleared for the whole placement, false.
  bool isInNoFillWithRefreshNoFillState();
  // Asks the Java side to load the unit unless it is destroyed, empty, in a no-fill wait, loading or ready; true
  // when the request went out. Any thread.
  bool load();
  // Engine thread. When the unit is ready here and at the Java side: logs the show, the placement loses its ready
  // state, the show events go out and the Java side shows it; true. Otherwise the close path runs at once without
  // the reward (the queue's pending callback gets (unit, false)) after the placement lost its ready state here too,
  // and the unit is asked to load again; false.
  bool show();
  // Marks the placement destroyed and tells the Java side; true when it did (not for a destroyed or empty unit).
  bool destroy();

  bool isDestroyed() const { return m_destroyed.load(); }
  bool isLoading() const { return m_loading.load(); }
  bool isInNoFill() const { return m_noFill.load(); }
  std::int32_t getReadyMinute() const { return m_readyMinute.load(); }
  std::int32_t getNoFillSecond() const { return m_noFillSecond.load(); }
  std::int32_t getQueueID() const { return m_queueID; }

  // --- Changes the controller makes to every unit of a placement -------------------------------------------------
  void _setQueueID(std::int32_t id) { m_queueID = id; }
  void _markReady(std::int32_t minute);  // loading false, ready since minute
  void _markNotReady();                  // loading and ready false, ready minute 0
  void _setLoading(bool loading);        // loading also takes the ready flag away
  void _setDestroyed(bool destroyed) { m_destroyed.store(destroyed); }
  void _markNoFill(std::int32_t second);
  void _clearNoFill();

 private:
  void copyStateFrom(const AdsUnit& other);

  std::int32_t m_queueID = 0;  // the queue that owns this clone; set while the tables are read
  std::atomic<bool> m_destroyed{false};
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_loading{false};
  std::atomic<bool> m_noFill{false};
  std::atomic<std::int32_t> m_readyMinute{0};   // wall-clock minute since 1970; 0 when not ready
  std::atomic<std::int32_t> m_noFillSecond{0};  // wall-clock second since 1970 of the last no-fill failure
};

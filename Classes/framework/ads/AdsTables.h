// The ads tables as the controller holds them: the queue map, the unit map with one clone of a unit row per queue
// that names it, the scene map and the placement index, built from the scene, queue and unit tables.
//
// Threads: built on the engine thread, in a set of its own, before the controller swaps it in (under its lock); the
// controller's header says who reads it how.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ads/AdsQueue.h"
#include "framework/ads/AdsTypes.h"
#include "framework/ads/AdsUnit.h"

class VerinValueMap;

class AdsTables {
 public:
  // Every member's value of the table's root object is one row; a root that is no object reads no rows.
  // Scenes: "id" is the name, "queueID" the queue; a repeated name keeps the later row's queue.
  void readScenes(const VerinValueMap& table);
  // Queues under their "id" (a repeated id overwrites the cells of the queue read before).
  void readQueues(const VerinValueMap& table);
  // Units, after the queues: the rows by "id" (a repeated id keeps the later row, id 0 is no row), the empty unit
  // under key 0, then per queue in ascending id its units in "order" order: 0 the empty unit, an id without a row
  // skipped, a row's first mention in a queue a new clone under row id x 100 + (clones of the row made before).
  void readUnits(const VerinValueMap& table);
  // Enters every unit but the empty one under its placement id, in ascending clone key.
  void indexPlacements();

  // Deletes a queue (its destructor waits for its loading thread) or a scene; nothing when absent.
  void removeQueue(std::int32_t id) { m_queues.erase(id); }
  void removeScene(const std::string& name) { m_scenes.erase(name); }
  // Stops every queue's loading thread and waits for it.
  void cancelLoading();
  void swap(AdsTables& other);

  AdsQueue* getQueue(std::int32_t id);
  AdsUnit* getAdsUnit(std::int32_t cloneKey);
  AdsScene* getAdsScene(const std::string& name);
  // The units of one placement id (empty when none); valid until the tables change.
  const std::vector<AdsUnit*>& getPlacementUnits(const std::string& placementID) const;
  // One unit per network and ad type, of the queues (not off) that scenes name, in ascending queue id: the first
  // unit found for each key, in key order.
  std::vector<AdsUnit*> getInitUnits();

  std::map<std::int32_t, AdsQueue>& queues() { return m_queues; }
  const std::map<std::int32_t, AdsQueue>& queues() const { return m_queues; }
  const std::map<std::int32_t, AdsUnit>& units() const { return m_units; }
  const std::unordered_map<std::string, AdsScene>& scenes() const { return m_scenes; }

 private:
  // The unit rows by row id.
  static std::map<std::int32_t, AdsUnit> readUnitRows(const VerinValueMap& table);
  void addQueueUnits(AdsQueue& queue, const std::map<std::int32_t, AdsUnit>& rows,
                     std::map<std::int32_t, int>& clonesMade);

  std::map<std::int32_t, AdsQueue> m_queues;
  std::map<std::int32_t, AdsUnit> m_units;
  std::unordered_map<std::string, AdsScene> m_scenes;
  std::unordered_map<std::string, std::vector<AdsUnit*>> m_placements;
};

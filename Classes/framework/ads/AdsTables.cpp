/*
 * Builds the linked ads tables from parsed rows and answers lookups in them. Queues have to be
 * read before units, because each queue's order decides which unit rows are cloned and which
 * pointers the queue receives; the placement index comes last, as it points at the finished
 * clones. Queues and the index hold plain pointers into the unit map, so that map owns the units
 * and must outlive their use.
 */
#include "framework/ads/AdsTables.h"

#include <limits>
#include <set>

#include "framework/tables/VerinValueMap.h"

namespace {

// The clone key of clone k of a row, or 0 when it does not fit a 32-bit key (such a row is skipped).
std::int32_t cloneKeyOf(std::int32_t rowID, int k) {
  // Computed in 64 bits so the range check sees the true product: row 21474836 with k = 47 gives
  // 2147483647, which fits, while k = 48 does not.
  const std::int64_t key = std::int64_t(rowID) * 100 + k;
  const bool fits = key >= std::numeric_limits<std::int32_t>::min() && key <= std::numeric_limits<std::int32_t>::max();
  return fits ? static_cast<std::int32_t>(key) : 0;
}

}  // namespace

void AdsTables::readScenes(const VerinValueMap& table) {
  table.forEach([this](const std::string&, const VerinValueMap& row) {
    m_scenes[row.at("id").asString()].queueID = row.at("queueID").asInt();
  });
}

void AdsTables::readQueues(const VerinValueMap& table) {
  table.forEach([this](const std::string&, const VerinValueMap& row) {
    const std::int32_t id = row.at("id").asInt();
    AdsQueue& queue = m_queues[id];
    queue.initWithID(id);
    queue.loadWithRow(row);
  });
}

std::map<std::int32_t, AdsUnit> AdsTables::readUnitRows(const VerinValueMap& table) {
  std::map<std::int32_t, AdsUnit> rows;
  table.forEach([&rows](const std::string&, const VerinValueMap& row) {
    const std::int32_t id = row.at("id").asInt();
    // Id 0 is reserved for the empty unit, so no row may claim it.
    if (id != 0) rows[id].loadWithRow(row);
  });
  return rows;
}

void AdsTables::readUnits(const VerinValueMap& table) {
  const std::map<std::int32_t, AdsUnit> rows = readUnitRows(table);
  // The empty unit must exist before any queue is filled, since addQueueUnits fetches it with
  // at(0).
  m_units.try_emplace(0);
  // Shared by all queues so that clone numbers run on: row 12 named by two queues yields 1200 for
  // the lower queue id and 1201 for the other.
  std::map<std::int32_t, int> clonesMade;
  for (auto& entry : m_queues) addQueueUnits(entry.second, rows, clonesMade);
}

void AdsTables::addQueueUnits(AdsQueue& queue, const std::map<std::int32_t, AdsUnit>& rows,
                              std::map<std::int32_t, int>& clonesMade) {
  // Rows already cloned for this queue; a second mention reuses the clone instead of making
  // another.
  std::set<std::int32_t> seen;
  for (const std::int32_t rowID : queue.order) {
    if (rowID == 0) {
      queue.units.push_back(&m_units.at(0));
      continue;
    }
    const auto row = rows.find(rowID);
    if (row == rows.end()) continue;
    int& made = clonesMade[rowID];
    if (seen.count(rowID) == 0) {
      const std::int32_t key = cloneKeyOf(rowID, made);
      // A row whose key does not fit is not entered in seen, so a repeated mention is tested and
      // skipped again rather than reaching the lookup below.
      if (key == 0) continue;
      seen.insert(rowID);
      AdsUnit clone = row->second;
      clone.cloneKey = key;
      m_units.emplace(key, clone);  // a key already there keeps its unit
      ++made;
    }
    // made - 1 is the clone this queue made, whether just now or at an earlier mention: order 12,
    // 12 puts unit 1200 into the list twice.
    AdsUnit& unit = m_units.at(cloneKeyOf(rowID, made - 1));
    unit._setQueueID(queue.id);
    queue.units.push_back(&unit);
  }
}

void AdsTables::indexPlacements() {
  // Cleared first, so indexing again does not enter units twice.
  m_placements.clear();
  for (auto& entry : m_units) {
    if (entry.first != 0) m_placements[entry.second.placementID].push_back(&entry.second);
  }
}

void AdsTables::cancelLoading() {
  for (auto& entry : m_queues) entry.second._cancelThread();
}

void AdsTables::swap(AdsTables& other) {
  // Swapping std::map keeps its elements in place, so the unit pointers in queues and index stay
  // valid; all four containers must move together.
  m_queues.swap(other.m_queues);
  m_units.swap(other.m_units);
  m_scenes.swap(other.m_scenes);
  m_placements.swap(other.m_placements);
}

AdsQueue* AdsTables::getQueue(std::int32_t id) {
  const auto found = m_queues.find(id);
  return found == m_queues.end() ? nullptr : &found->second;
}

AdsUnit* AdsTables::getAdsUnit(std::int32_t cloneKey) {
  const auto found = m_units.find(cloneKey);
  return found == m_units.end() ? nullptr : &found->second;
}

AdsScene* AdsTables::getAdsScene(const std::string& name) {
  const auto found = m_scenes.find(name);
  return found == m_scenes.end() ? nullptr : &found->second;
}

const std::vector<AdsUnit*>& AdsTables::getPlacementUnits(const std::string& placementID) const {
  // A static empty list lets the method return a reference even when nothing is found.
  static const std::vector<AdsUnit*> kNone;
  const auto found = m_placements.find(placementID);
  return found == m_placements.end() ? kNone : found->second;
}

std::vector<AdsUnit*> AdsTables::getInitUnits() {
  // The set removes duplicates when several scenes share a queue and gives the ascending order in
  // which the first unit per key is chosen.
  std::set<std::int32_t> queueIDs;
  for (const auto& scene : m_scenes) queueIDs.insert(scene.second.queueID);
  std::map<AdsPlatformTypeKey, AdsUnit*> first;
  for (const std::int32_t id : queueIDs) {
    const AdsQueue* queue = getQueue(id);
    if (queue == nullptr || queue->type == 0) continue;
    for (AdsUnit* unit : queue->units) first.emplace(AdsPlatformTypeKey{unit->platform, unit->type}, unit);
  }
  std::vector<AdsUnit*> result;
  for (const auto& entry : first) result.push_back(entry.second);
  return result;
}

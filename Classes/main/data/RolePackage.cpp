/*
 * Keeps the player's roles, team and fairies as shared records in maps and writes changes to the
 * save store. Bag and team point to the same record objects, so a record's fightingPos and the
 * slot map have to change together. A new role enters the bag first and then goes through
 * setRoleFighting, which either moves a team member or places a role from the bench. init has to
 * run before the rest, because saving, loading and announcing go through the two pointers it
 * stores; reloadAllSavedData then rebuilds the maps in the order they depend on each other.
 */
#include "main/data/RolePackage.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include <rapidjson/document.h>

#include "engine/core/log.h"
#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"
#include "framework/save/UserFileKeyStatus.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/UserValues.h"

namespace {

constexpr const char* kTag = "RolePackage";

template <typename Map>
typename Map::mapped_type foundOrNull(const Map& map, int key) {
  // Uses find because operator[] would insert a null record for a missing key, and
  // getEmptyFightingPos would then count that slot as taken.
  const auto found = map.find(key);
  return found == map.end() ? nullptr : found->second;
}

// The sort keys of a role: the key of the method's type, then its tie.
std::tuple<int, int> sortKeyOf(const RoleStoringInfo& role, RoleSortMaterial type) {
  const RoleStaticInfo* row = role.getStaticInfo();
  const int roleId = role.getStaticID();
  switch (type) {
    case RoleSortMaterial::TeamSlot:
      // Ascending order puts the bench first by uuid, then slots 4, 3, 2, 1. Reversed, the list
      // opens with slots 1 to 4, followed by the bench from the highest uuid down.
      return role.fightingPos == 0 ? std::make_tuple(0, role.uuid) : std::make_tuple(1, -role.fightingPos);
    case RoleSortMaterial::Phyle: return {row != nullptr ? row->phyle : 0, roleId};
    case RoleSortMaterial::Level: return {role.nowLv.get(), role.uuid};
    case RoleSortMaterial::Growth: return {role.growth.get(), roleId};
    case RoleSortMaterial::Rarity: return {row != nullptr ? row->rareLevel : 0, roleId};
  }
  return {0, 0};
}

// The check is needed because _loadCapacityAndSort casts the stored byte to the enum whatever its
// value.
bool isKnownSortType(RoleSortMaterial type) {
  return type >= RoleSortMaterial::TeamSlot && type <= RoleSortMaterial::Rarity;
}

}  // namespace

void RolePackage::init(UserValues* values, DataCoder* coder) {
  m_values = values;
  m_coder = coder;
  m_maxRolesCount.setDefaultKey(kKeyMaxRoles);
  m_lastUuid.setDefaultKey(kKeyLastUuid);
}

std::string RolePackage::_keyOf(const char* format, int n) { return DataCoder::formatString(format, n); }

void RolePackage::_announce(UserValueType type, UserValueOccur occur, const Shared& record) const {
  Shared held = record;  // lives through the dispatch, whatever the listeners do with the package
  // A change that concerns no record, such as a new capacity, is announced with a null pointer.
  m_values->dispatchUserValuesChangedEvent(type, occur, held ? &held : nullptr);
}

// --- Roles --------------------------------------------------------------------------------------------------------

bool RolePackage::addRole(const Shared& record) {
  if (record == nullptr || getRolesCount() >= m_maxRolesCount.get() || m_roles.count(record->uuid) != 0) {
    return false;
  }
  // insert tells whether the id is new, so the set is written only for a role owned for the first
  // time. removeRole leaves the id in the set.
  if (m_everOwned.insert(record->getStaticID()).second) m_coder->saveSet(kKeyEverOwned, m_everOwned);
  // The counter only moves forward here, so a removed role's uuid is not handed out again: after
  // uuid 7 the next role gets 8, even if 7 has left the bag.
  m_lastUuid.set(m_lastUuid.get() + 1);
  m_lastUuid.save();
  record->uuid = m_lastUuid.get();
  record->fightingPos = 0;
  m_roles[record->uuid] = record;
  saveRole(record);
  _saveRoleUuids();
  // Listeners hear of the new role while it is still on the bench; joining the team follows with
  // its own events.
  _announce(UserValueType::Roles, UserValueOccur::Added, record);
  const int slot = getEmptyFightingPos();
  if (slot != 0) setRoleFighting(record, slot);
  return true;
}

bool RolePackage::addOriginalRole(int roleId) {
  const Shared record = RoleStoringInfo::createWithStaticID(roleId, true, false);
  if (record == nullptr) return false;
  // Cleared before addRole, which saves and announces the record as it stands.
  record->newRole = false;
  return addRole(record);
}

void RolePackage::removeRole(const Shared& record) {
  if (record == nullptr) return;
  // The team goes first, so that the saved slot map no longer names this uuid when the record
  // leaves the bag.
  removeFightingRole(record);
  const auto found = m_roles.find(record->uuid);
  if (found == m_roles.end() || found->second != record) return;
  m_roles.erase(found);
  m_coder->removeKey(_keyOf(kKeyRoleFormat, record->uuid));
  _saveRoleUuids();
  _announce(UserValueType::Roles, UserValueOccur::Removed, record);
}

// Placing or moving a role does not call this: the team is stored as the slot map under
// kKeyFightingRoles, apart from the role records.
void RolePackage::saveRole(const Shared& record) const {
  brio::ValueMap map;
  record->exportToValueMap(map);
  m_coder->saveValueMap(_keyOf(kKeyRoleFormat, record->uuid), map);
}

RolePackage::Shared RolePackage::isRoleOwned(int roleId) const {
  for (const auto& entry : m_roles) {
    if (entry.second->getStaticID() == roleId) return entry.second;
  }
  return nullptr;
}

// --- The fighting team --------------------------------------------------------------------------------------------

RolePackage::Shared RolePackage::setRoleFighting(const Shared& record, int slot) {
  if (record == nullptr) return nullptr;
  if (slot == 0) slot = getEmptyFightingPos();
  // With a full team, slot 0 stays 0 after the search and ends here, so asking for any free slot
  // displaces nobody.
  if (slot <= 0 || slot > kFightingSlots || getFightingRoleByFightingPos(slot) == record) return nullptr;
  const int from = record->fightingPos;
  if (from != 0 && getFightingRoleByFightingPos(from) == record) {
    _moveFightingRole(record, from, slot);
    return nullptr;
  }
  return _placeFightingRole(record, slot);
}

// Swaps when the target is taken: with A in slot 1 and B in slot 3, moving A to 3 first empties
// slot 1 and announces A, then puts B there and announces B. The slot map is saved once, after
// both steps, so the store gets the finished swap.
void RolePackage::_moveFightingRole(const Shared& record, int from, int to) {
  const Shared displaced = getFightingRoleByFightingPos(to);
  m_fightingRoles[to] = record;
  record->fightingPos = to;
  m_fightingRoles.erase(from);
  _announce(UserValueType::FightingRoles, UserValueOccur::Changed, record);
  if (displaced != nullptr) {
    m_fightingRoles[from] = displaced;
    displaced->fightingPos = from;
    _announce(UserValueType::FightingRoles, UserValueOccur::Changed, displaced);
  }
  _saveFightingRoles();
}

RolePackage::Shared RolePackage::_placeFightingRole(const Shared& record, int slot) {
  Shared displaced = getFightingRoleByFightingPos(slot);
  if (displaced != nullptr) {
    displaced->fightingPos = 0;
    m_fightingRoles.erase(slot);
    _announce(UserValueType::FightingRoles, UserValueOccur::Removed, displaced);
  }
  m_fightingRoles[slot] = record;
  record->fightingPos = slot;
  _announce(UserValueType::FightingRoles, UserValueOccur::Added, record);
  // Sent only when the slot was free and the team grows; replacing a role announces the removal
  // and the addition but no TeamJoined.
  if (displaced == nullptr) _announce(UserValueType::TeamJoined, UserValueOccur::Added, record);
  _saveFightingRoles();
  return displaced;
}

bool RolePackage::removeFightingRole(const Shared& record) {
  if (record == nullptr || record->fightingPos == 0) return false;
  // The slot must hold this very record. The fighting fairy also carries fightingPos 1, so the
  // number alone could remove the role in slot 1.
  if (getFightingRoleByFightingPos(record->fightingPos) != record) return false;
  removeFightingRoleByFightingPos(record->fightingPos);
  return true;
}

RolePackage::Shared RolePackage::removeFightingRoleByFightingPos(int slot) {
  const auto found = m_fightingRoles.find(slot);
  if (found == m_fightingRoles.end()) return nullptr;
  Shared removed = found->second;
  m_fightingRoles.erase(found);
  // Position, map and save are all up to date before the announcement, so listeners see the
  // finished state.
  removed->fightingPos = 0;
  _saveFightingRoles();
  _announce(UserValueType::FightingRoles, UserValueOccur::Removed, removed);
  return removed;
}

RolePackage::Shared RolePackage::getFightingRoleByFightingPos(int slot) const {
  return foundOrNull(m_fightingRoles, slot);
}

int RolePackage::getEmptyFightingPos() const {
  for (int slot = 1; slot <= kFightingSlots; ++slot) {
    if (m_fightingRoles.count(slot) == 0) return slot;
  }
  return 0;
}

RolePackage::Shared RolePackage::isRoleFighting(int roleId) const {
  for (const auto& entry : m_fightingRoles) {
    if (entry.second->getStaticID() == roleId) return entry.second;
  }
  return nullptr;
}

// --- Fairies ------------------------------------------------------------------------------------------------------

bool RolePackage::addFairy(int roleId) {
  if (m_fairies.count(roleId) != 0) return false;
  const Shared record = RoleStoringInfo::createWithStaticID(roleId, true, false);
  if (record == nullptr) return false;
  m_fairies[roleId] = record;
  if (m_allFairies.count(roleId) != 0) m_allFairies[roleId] = record;
  saveFairy(record);
  _saveFairyIds();
  _announce(UserValueType::Fairies, UserValueOccur::Added, record);
  return true;
}

RolePackage::Shared RolePackage::setFairyFighting(const Shared& record) {
  if (record == nullptr) return nullptr;
  // The owned record is used from here on, not the one passed in, so a catalogue or temporary
  // record of the same id still selects the saved fairy.
  const Shared owned = isFairyOwned(record->getStaticID());
  if (owned == nullptr || owned == m_fightingFairy) return nullptr;
  Shared previous = m_fightingFairy;
  if (previous != nullptr) {
    previous->fightingPos = 0;
    // Listeners to the removal find no fighting fairy at all; the new one is set only after they
    // have run.
    m_fightingFairy = nullptr;
    _announce(UserValueType::FightingFairy, UserValueOccur::Removed, previous);
  }
  m_fightingFairy = owned;
  owned->fightingPos = 1;
  _announce(UserValueType::FightingFairy, UserValueOccur::Added, owned);
  m_coder->saveValue(kKeyFightingFairy, owned->getStaticID());
  return previous;
}

void RolePackage::saveFairy(const Shared& record) const {
  brio::ValueMap map;
  record->exportToValueMap(map);
  m_coder->saveValueMap(_keyOf(kKeyFairyFormat, record->getStaticID()), map);
}

RolePackage::Shared RolePackage::isFairyOwned(int roleId) const { return foundOrNull(m_fairies, roleId); }

RolePackage::Shared RolePackage::isFairyFighting(int roleId) const {
  return m_fightingFairy != nullptr && m_fightingFairy->getStaticID() == roleId ? m_fightingFairy : nullptr;
}

// --- Capacity and sorting -----------------------------------------------------------------------------------------

void RolePackage::setMaxRolesCount(int count) {
  m_maxRolesCount.set(count);
  m_maxRolesCount.save();
  _announce(UserValueType::MaxRoles, UserValueOccur::Changed, nullptr);
}

void RolePackage::setRoleSortMethod(const RoleSortMethod& method) {
  if (method == m_sortMethod) return;
  m_sortMethod = method;
  DataIO record;
  // One byte for the type and one for the direction; loading accepts the record only at exactly
  // this size.
  unsigned char* bytes = record.resize(2);
  bytes[0] = static_cast<unsigned char>(method.type);
  bytes[1] = static_cast<unsigned char>(method.reversed);
  m_coder->setUserFileDefault(kKeySortMethod, record);
}

RolePackage::RoleList RolePackage::getAllRolesBySort(const RoleSortMethod& method) const {
  RoleList roles;
  for (const auto& entry : m_roles) roles.push_back(entry.second);
  sortRolesVector(roles, method);
  return roles;
}

void RolePackage::sortRolesVector(RoleList& roles, const RoleSortMethod& method) {
  if (!isKnownSortType(method.type)) return;
  // The sort is stable, so roles with equal keys keep their order. Two copies of one role with the
  // same growth stay in uuid order when the list comes from getAllRolesBySort.
  std::stable_sort(roles.begin(), roles.end(), [&method](const Shared& a, const Shared& b) {
    return sortKeyOf(*a, method.type) < sortKeyOf(*b, method.type);
  });
  // Reversing the finished list also flips equal roles, which a descending comparison would leave
  // in their old order.
  if (method.reversed != 0) std::reverse(roles.begin(), roles.end());
}

// --- Saving the lists ---------------------------------------------------------------------------------------------

void RolePackage::_saveFightingRoles() const {
  std::map<int, int> slots;
  for (const auto& entry : m_fightingRoles) slots[entry.first] = entry.second->uuid;
  m_coder->saveMap(kKeyFightingRoles, slots);
}

void RolePackage::_saveRoleUuids() const {
  std::vector<int> uuids;
  for (const auto& entry : m_roles) uuids.push_back(entry.first);
  m_coder->saveVector(kKeyRoleUuids, uuids);
}

void RolePackage::_saveFairyIds() const {
  std::vector<int> ids;
  for (const auto& entry : m_fairies) ids.push_back(entry.first);
  m_coder->saveVector(kKeyFairyIds, ids);
}

// --- Loading ------------------------------------------------------------------------------------------------------

void RolePackage::reloadAllSavedData() {
  m_coder->loadSet(kKeyEverOwned, m_everOwned);
  _loadCapacityAndSort();
  _loadRoles();
  _loadFightingRoles();
  _loadFairies();
}

void RolePackage::_loadCapacityAndSort() {
  m_maxRolesCount.load();
  // A capacity of 0 is replaced by the starting size from the game settings, which therefore have
  // to be loaded earlier. The replacement is not saved here; setMaxRolesCount does that.
  if (m_maxRolesCount.get() == 0) m_maxRolesCount.set(GameSettingStaticInfo::m_gameSettings->initRoleLibsNum);
  m_lastUuid.load();
  m_sortMethod = RoleSortMethod();
  DataIO record;
  // Any other size or status leaves the default choice, by team slot and not reversed.
  if (m_coder->getUserFileDefault(kKeySortMethod, record) == UserFileKeyStatus_Saved && record.getSize() == 2) {
    m_sortMethod.type = static_cast<RoleSortMaterial>(static_cast<std::int8_t>(record.getData()[0]));
    m_sortMethod.reversed = static_cast<std::int8_t>(record.getData()[1]);
  }
}

RolePackage::Shared RolePackage::_loadRecord(const DataCoder* coder, const std::string& key) {
  rapidjson::Document doc;
  if (coder->loadJsonDoc(key, doc) != UserFileKeyStatus_Saved || !doc.IsObject()) return nullptr;
  return RoleStoringInfo::createWithDataMap(VerinValueMap(doc));
}

void RolePackage::_loadRoles() {
  m_roles.clear();
  std::vector<int> uuids;
  m_coder->loadVector(kKeyRoleUuids, uuids);
  for (const int uuid : uuids) {
    // A last uuid saved below a listed one (an old or damaged record) would give that uuid again and overwrite
    // its record, readable or not.
    if (uuid > m_lastUuid.get()) m_lastUuid.set(uuid);
    const std::string key = _keyOf(kKeyRoleFormat, uuid);
    const Shared record = _loadRecord(m_coder, key);
    if (record == nullptr) {
      brio::log(brio::LogLevel::Warn, kTag, "the role record %s cannot be read; the role is left out", key.c_str());
      continue;
    }
    // The uuid from the list wins over whatever the record carries, so the map key, the save key
    // and the record agree.
    record->uuid = uuid;
    m_roles[uuid] = record;
  }
}

void RolePackage::_loadFightingRoles() {
  m_fightingRoles.clear();
  std::map<int, int> slots;
  m_coder->loadMap(kKeyFightingRoles, slots);
  for (const auto& entry : slots) {
    const Shared role = foundOrNull(m_roles, entry.second);
    // Each role takes one slot: if uuid 5 is listed for slots 1 and 3, slot 1 sets its fightingPos
    // and slot 3 is then skipped and stays empty. Uuids without a loaded role and slots outside 1
    // to 4 are dropped too.
    if (role == nullptr || role->fightingPos != 0 || entry.first < 1 || entry.first > kFightingSlots) continue;
    role->fightingPos = entry.first;
    m_fightingRoles[entry.first] = role;
  }
}

void RolePackage::_loadFairies() {
  m_fairies.clear();
  std::vector<int> ids;
  m_coder->loadVector(kKeyFairyIds, ids);
  for (const int id : ids) {
    const std::string key = _keyOf(kKeyFairyFormat, id);
    const Shared record = _loadRecord(m_coder, key);
    // A record of another role id would sit under the wrong key, and isFairyOwned would return the
    // wrong fairy for this id.
    if (record == nullptr || record->getStaticID() != id) {
      brio::log(brio::LogLevel::Warn, kTag, "the fairy record %s cannot be read; the fairy is left out", key.c_str());
      continue;
    }
    m_fairies[id] = record;
  }
  m_allFairies.clear();
  for (const int id : kFairyIds) {
    Shared fairy = isFairyOwned(id);
    // A fairy not owned gets a fresh record for the catalogue only; it is neither saved nor added
    // to m_fairies.
    if (fairy == nullptr) fairy = RoleStoringInfo::createWithStaticID(id, true, false);
    if (fairy != nullptr) m_allFairies[id] = fairy;
  }
  m_fightingFairy = nullptr;
  int fighting = 0;
  m_coder->loadValue(kKeyFightingFairy, &fighting);
  // A saved id whose fairy is not owned, or whose record was left out above, leaves no fairy
  // fighting.
  if (fighting != 0 && isFairyOwned(fighting) != nullptr) {
    m_fightingFairy = isFairyOwned(fighting);
    m_fightingFairy->fightingPos = 1;
  }
}

// The player's owned roles and fairies: roles by uuid, the fighting team in slots 1 to 4, the owned fairies with the
// one fighting fairy and the catalogue of both fairies, the role ids ever owned, the bag capacity and the role
// list's sort choice. Each lives under its own key of the save store and is written when it changes; changes are
// announced through the player values' "_Uc" event with the role's shared record. Owned by UserValues.
// Engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/save/EncodeNum.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/UserValueChangeEvent.h"

class DataCoder;
class UserValues;

enum class RoleSortMaterial : std::int8_t { TeamSlot = 0, Phyle = 1, Level = 2, Growth = 3, Rarity = 4 };

// The role list's sort choice; saved as its two bytes.
struct RoleSortMethod {
  RoleSortMaterial type = RoleSortMaterial::TeamSlot;
  std::int8_t reversed = 0;

  bool operator==(const RoleSortMethod& o) const { return type == o.type && reversed == o.reversed; }
  bool operator!=(const RoleSortMethod& o) const { return !(*this == o); }
};

class RolePackage {
 public:
  using Shared = RoleStoringInfo::Shared;
  using RoleList = std::vector<Shared>;

  static constexpr const char* kKeyRoleFormat = "_R_%d";   // per role, by uuid
  static constexpr const char* kKeyFairyFormat = "_F_%d";  // per fairy, by role id
  static constexpr const char* kKeyRoleUuids = "_RP_RU";
  static constexpr const char* kKeyFairyIds = "_RP_FI";
  static constexpr const char* kKeyFightingRoles = "_RP_FR";
  static constexpr const char* kKeyEverOwned = "_RP_EOR";
  static constexpr const char* kKeyFightingFairy = "_RP_FF";
  static constexpr const char* kKeyMaxRoles = "_ERP_MR";
  static constexpr const char* kKeyLastUuid = "_ERP_TU";
  static constexpr const char* kKeySortMethod = "_RP_RS";
  static constexpr int kFightingSlots = 4;
  static constexpr int kFairyIds[] = {1001, 1002};

  RolePackage() = default;
  RolePackage(const RolePackage&) = delete;
  RolePackage& operator=(const RolePackage&) = delete;

  void init(UserValues* values, DataCoder* coder);
  // Loads everything; a role or fairy record that cannot be read is logged and left out, the others load.
  void reloadAllSavedData();

  // --- Roles ----------------------------------------------------------------------------------------------------
  // False, nothing changed, when the bag is at or above its capacity or the uuid is held. Else: the role id joins
  // the ever-owned set, the record gets the next uuid and is saved, "_Uc" (Roles, Added), and it joins the team at
  // the lowest free slot when there is one.
  bool addRole(const Shared& record);
  // A record made with first-own checking, not new, then addRole.
  bool addOriginalRole(int roleId);
  // Out of the team and the bag; its saved record is removed; "_Uc" (Roles, Removed).
  void removeRole(const Shared& record);
  void saveRole(const Shared& record) const;
  const std::map<int, Shared>& getRoles() const { return m_roles; }
  int getRolesCount() const { return static_cast<int>(m_roles.size()); }
  // The first owned record of the role id in uuid order, or null.
  Shared isRoleOwned(int roleId) const;
  const std::set<int>& getEverOwned() const { return m_everOwned; }
  bool isEverOwned(int roleId) const { return m_everOwned.count(roleId) != 0; }

  // --- The fighting team ----------------------------------------------------------------------------------------
  // Slot 0 is the lowest free slot. Returns the record displaced to the bench, or null (also for a move between
  // slots, which swaps the two).
  Shared setRoleFighting(const Shared& record, int slot);
  bool removeFightingRole(const Shared& record);
  Shared removeFightingRoleByFightingPos(int slot);
  Shared getFightingRoleByFightingPos(int slot) const;
  int getEmptyFightingPos() const;  // the lowest free slot, or 0
  // The first team record of the role id in slot order, or null.
  Shared isRoleFighting(int roleId) const;
  const std::map<int, Shared>& getFightingRoles() const { return m_fightingRoles; }

  // --- Fairies --------------------------------------------------------------------------------------------------
  bool addFairy(int roleId);
  // Returns the fairy that fought before, or null; nothing happens for a fairy not owned or already fighting.
  Shared setFairyFighting(const Shared& record);
  // The fighting fairy without an announcement or a save (the first play's stand-in before its fairy is chosen).
  void setFightingFairyUnsaved(const Shared& record) { m_fightingFairy = record; }
  void saveFairy(const Shared& record) const;
  Shared isFairyOwned(int roleId) const;
  Shared isFairyFighting(int roleId) const;
  const Shared& getFightingFairy() const { return m_fightingFairy; }
  const std::map<int, Shared>& getFairies() const { return m_fairies; }
  const std::map<int, Shared>& getAllFairies() const { return m_allFairies; }

  // --- Capacity and sorting -------------------------------------------------------------------------------------
  void setMaxRolesCount(int count);
  int getMaxRolesCount() const { return m_maxRolesCount.get(); }
  void setRoleSortMethod(const RoleSortMethod& method);
  const RoleSortMethod& getRoleSortMethod() const { return m_sortMethod; }
  RoleList getAllRolesBySort(const RoleSortMethod& method) const;
  // Sorts by the method's key and tie; reversed gives the exact reverse order; an unknown type changes nothing.
  static void sortRolesVector(RoleList& roles, const RoleSortMethod& method);

 private:
  void _announce(UserValueType type, UserValueOccur occur, const Shared& record) const;
  void _moveFightingRole(const Shared& record, int from, int to);
  Shared _placeFightingRole(const Shared& record, int slot);
  void _saveFightingRoles() const;
  void _saveRoleUuids() const;
  void _saveFairyIds() const;
  void _loadCapacityAndSort();
  void _loadRoles();
  void _loadFightingRoles();
  void _loadFairies();
  static Shared _loadRecord(const DataCoder* coder, const std::string& key);
  static std::string _keyOf(const char* format, int n);

  UserValues* m_values = nullptr;
  DataCoder* m_coder = nullptr;
  std::map<int, Shared> m_roles;
  std::map<int, Shared> m_fairies;
  std::map<int, Shared> m_allFairies;
  std::map<int, Shared> m_fightingRoles;
  std::set<int> m_everOwned;
  Shared m_fightingFairy;
  EncodeNum m_maxRolesCount;
  EncodeNum m_lastUuid;
  RoleSortMethod m_sortMethod;
};

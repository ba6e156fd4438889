// The record of the player-value change event "_Uc": which value changed and how, sent synchronously on the
// engine thread; the record, and what data points to, live only during the dispatch.
#pragma once

#include <cstdint>

enum class UserValueType : std::int8_t {
  Golds = 0,
  Diamonds = 1,
  Stage = 2,
  Theme = 3,
  Wave = 4,
  Roles = 5,
  CaptureSucceeded = 6,
  FightingRoles = 7,
  TeamJoined = 8,
  Fairies = 9,
  FightingFairy = 10,
  MaxRoles = 11,
  ItemBag = 12,
};

enum class UserValueOccur : std::int8_t {
  Changed = 0,
  Added = 1,
  Removed = 2,
};

struct UserValueChangeEvent {
  static constexpr const char* kEventName = "_Uc";

  UserValueType type = UserValueType::Golds;
  UserValueOccur occur = UserValueOccur::Changed;
  // The changed object, or null: for the roles and fairies a pointer to the role's shared record
  // (std::shared_ptr<RoleStoringInfo>*), which a listener may copy to keep the role.
  void* data = nullptr;
};

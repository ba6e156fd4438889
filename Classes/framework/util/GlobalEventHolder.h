// The payload of the framework events "GU_EV" and "GU_EE": a type code, a name, an enumeration value and a data
// pointer. Engine thread only.
#pragma once

#include <string>

#include "engine/core/ref.h"

class __GlobalEventHolder : public brio::Ref {
 public:
  // A new holder already handed to the autorelease pool: it lives at least until the end of the frame in which it
  // was made. data is not owned.
  static __GlobalEventHolder* create(const std::string& name, int type, void* data, int enumValue);

  const std::string& getEventName() const { return eventName; }
  int getEventType() const { return eventType; }
  int getEnumValue() const { return enumValue; }
  void* getEventData() const { return eventData; }

 private:
  __GlobalEventHolder(const std::string& name, int type, void* data, int enumValue);

  std::string eventName;
  int eventType = 0;
  int enumValue = 0;
  void* eventData = nullptr;
};

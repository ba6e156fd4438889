#include "framework/util/GlobalEventHolder.h"

__GlobalEventHolder* __GlobalEventHolder::create(const std::string& name, int type, void* data, int enumValue) {
  auto* holder = new __GlobalEventHolder(name, type, data, enumValue);
  holder->autorelease();
  return holder;
}

__GlobalEventHolder::__GlobalEventHolder(const std::string& name, int type, void* data, int enumValue)
    : eventName(name), eventType(type), enumValue(enumValue), eventData(data) {}

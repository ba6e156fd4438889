#include "main/battle/BattleEnvironment.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

BattleEnvironment* BattleEnvironment::getInstance() {
  static BattleEnvironment* instance = [] {
    auto* environment = new BattleEnvironment();  // process lifetime
    environment->_init();
    return environment;
  }();
  return instance;
}

void BattleEnvironment::_init() { m_eventDispatcher = brio::Director::getInstance().getEventDispatcher(); }

void BattleEnvironment::dispatchBattleEvent(std::int8_t type, std::int8_t occur, void* data) const {
  BattleEvent event{type, occur, data};
  m_eventDispatcher->dispatchCustomEvent(kEventName, &event);
}

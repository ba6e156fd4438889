#include "engine/net/event_listener_assets_manager.h"

#include "engine/net/assets_manager.h"

namespace brio {

EventListenerAssetsManager* EventListenerAssetsManager::create(AssetsManager* manager,
                                                               std::function<void(EventAssetsManager*)> callback) {
  if (manager == nullptr) return nullptr;
  auto* listener = new EventListenerAssetsManager(manager, std::move(callback));
  listener->autorelease();
  return listener;
}

EventListenerAssetsManager::EventListenerAssetsManager(AssetsManager* manager,
                                                       std::function<void(EventAssetsManager*)> callback)
    : EventListenerCustom(manager->getEventName(), [callback = std::move(callback)](EventCustom* event) {
        if (callback) callback(static_cast<EventAssetsManager*>(event));
      }) {}

}  // namespace brio

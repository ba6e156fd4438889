// Listener for the events of one AssetsManager. Register it with the Director's event dispatcher, e.g.
// addEventListenerWithFixedPriority(EventListenerAssetsManager::create(manager, callback), 1).
#pragma once

#include <functional>

#include "engine/core/event_listener_custom.h"
#include "engine/net/event_assets_manager.h"

namespace brio {

class AssetsManager;

// Engine thread only. Does not retain the manager; the manager's events stop when it is destroyed.
class EventListenerAssetsManager : public EventListenerCustom {
 public:
  // Autoreleased; nullptr when manager is null.
  static EventListenerAssetsManager* create(AssetsManager* manager, std::function<void(EventAssetsManager*)> callback);

 private:
  EventListenerAssetsManager(AssetsManager* manager, std::function<void(EventAssetsManager*)> callback);
};

}  // namespace brio

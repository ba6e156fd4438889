// The one place where the battle makes its objects. This first form makes collision shapes, which the role and
// bullet tables also keep from their layout templates. No state; static functions only. Engine thread.
#pragma once

#include <memory>

#include "framework/tables/VerinValueMap.h"
#include "main/battle/CollideShape.h"

class ObjectCreator {
 public:
  // A circle when the first character of the map's "FN" text is 'c' (a capital C is not), else a polygon shape;
  // then loaded from the map.
  static std::shared_ptr<CollideShape> createCollideShape(const VerinValueMap& map);

  ObjectCreator() = delete;
};

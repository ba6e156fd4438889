// The one place where the battle makes its objects. This first form makes collision shapes, which the role and
// bullet tables also keep from their layout templates, and collision areas. No state; static functions only.
// Engine thread.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/tables/VerinValueMap.h"
#include "main/battle/CollideArea.h"
#include "main/battle/CollideShape.h"

class ObjectCreator {
 public:
  // A circle when the first character of the map's "FN" text is 'c' (a capital C is not), else a polygon shape;
  // then loaded from the map.
  static std::shared_ptr<CollideShape> createCollideShape(const VerinValueMap& map);

  // An area of the given side (1, 2 or 3; any other leaves side 0) and object type, with the type's collision
  // bits and hit records (bullets for good, walls for 0.5 s) and its own clone of shape (none for a null shape).
  // An enemy role's area is tracking. The caller binds it to its object.
  static std::shared_ptr<CollideArea> createCollideArea(std::int16_t force, std::int8_t type,
                                                        const CollideShape* shape);

  ObjectCreator() = delete;
};

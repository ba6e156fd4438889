#include "engine/core/ref.h"

#include "engine/core/autorelease_pool.h"

namespace brio {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace brio

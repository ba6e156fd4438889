#include "engine/core/ref.h"

#include "engine/core/autorelease_pool.h"

namespace brio {

Ref::~Ref() = default;

void Ref::releaseLast() {
  BRIO_CHECK(referenceCount_ > 0);
  if (referenceCount_ == 0) return;
  referenceCount_ = 0;
  delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace brio

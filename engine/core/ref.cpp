#include "engine/core/ref.h"

#include "engine/core/autorelease_pool.h"
#include "engine/core/log.h"

namespace brio {

Ref::~Ref() = default;

void Ref::retain() {
  BRIO_CHECK(referenceCount_ > 0);
  ++referenceCount_;
}

void Ref::release() {
  BRIO_CHECK(referenceCount_ > 0);
  if (referenceCount_ == 0) return;
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace brio

/*
 * Holds the less frequent steps of an object's life: deletion by its last owner and the handover
 * to the autorelease pool.
 */
#include "engine/core/ref.h"

#include "engine/core/autorelease_pool.h"

namespace brio {

Ref::~Ref() = default;

void Ref::releaseLast() {
  BRIO_CHECK(m_referenceCount > 0);
  if (m_referenceCount == 0) return;
  // Set before the delete so that a release() made during destruction finds 0 and returns instead
  // of deleting twice.
  m_referenceCount = 0;
  delete this;
}

Ref* Ref::autorelease() {
  // The count isn't raised: the caller's own share passes to the pool, so the caller must not
  // release it too.
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace brio

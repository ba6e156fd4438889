// Deferred release: objects handed over with Ref::autorelease() are released when their pool is drained.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace brio {

// Pools form a stack (engine thread only). The bottom one, the main pool, always exists and is drained by the
// director at the end of every frame. A pool constructed on the stack becomes the current pool until it is destroyed,
// which drains it (useful for a burst of temporary objects outside the frame loop).
class AutoreleasePool {
 public:
  AutoreleasePool();
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  // Takes over one reference of the object; the same object may be added more than once (one release each).
  void addObject(Ref* object);
  // Releases every object added so far. Objects autoreleased while draining wait for the next drain.
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return m_objects.size(); }

  // The pool that autorelease() currently feeds: the innermost live pool, or the main pool.
  static AutoreleasePool& current();
  // The bottom pool, drained once per frame by the director.
  static AutoreleasePool& mainPool();

 private:
  struct MainTag {};
  explicit AutoreleasePool(MainTag);

  std::vector<Ref*> m_objects;
};

}  // namespace brio

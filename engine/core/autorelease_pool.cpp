#include "engine/core/autorelease_pool.h"

#include <algorithm>

namespace brio {
namespace {

// Innermost last; the main pool is never on this stack.
std::vector<AutoreleasePool*>& poolStack() {
  static std::vector<AutoreleasePool*> stack;
  return stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::AutoreleasePool(MainTag) {}

AutoreleasePool::~AutoreleasePool() {
  clear();
  auto& stack = poolStack();
  const auto it = std::find(stack.begin(), stack.end(), this);
  if (it != stack.end()) stack.erase(it);
}

void AutoreleasePool::addObject(Ref* object) {
  if (object != nullptr) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
  // Releasing may autorelease more objects into this pool: they wait for the next drain.
  std::vector<Ref*> draining;
  draining.swap(m_objects);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
  auto& stack = poolStack();
  return stack.empty() ? mainPool() : *stack.back();
}

AutoreleasePool& AutoreleasePool::mainPool() {
  // Process lifetime, never destroyed: objects may be autoreleased during static destruction.
  static AutoreleasePool* pool = new AutoreleasePool(MainTag{});
  return *pool;
}

}  // namespace brio

// Intrusive reference counting shared by every engine object, and the two-phase creation helper.
#pragma once

#include <new>
#include <utility>

#include "engine/core/log.h"

namespace brio {

// Base of every reference-counted engine object. A new object starts with a count of 1, owned by its creator.
// Engine thread only: counts are not atomic.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  // Adds one owner. Inline: the per-frame paths retain and release many objects.
  void retain() {
    BRIO_CHECK(m_referenceCount > 0);
    ++m_referenceCount;
  }
  // Drops one owner; deletes the object when the count reaches 0.
  void release() {
    if (m_referenceCount > 1) {
      --m_referenceCount;
    } else {
      releaseLast();
    }
  }
  // Hands one owner to the current autorelease pool, which releases it when drained (once per frame). Returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return m_referenceCount; }

 protected:
  Ref() = default;

 private:
  // release() of the last owner (deletes the object) or of an object already at 0 (a failed check, no effect).
  void releaseLast();

  unsigned m_referenceCount = 1;
};

// The two-phase creation idiom: new T, then init(args...); on success the object is autoreleased and returned,
// on failure it is deleted and nullptr is returned.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object != nullptr && object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Strong handle: retains what it holds, releases it when reset or destroyed. Engine thread only.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : m_object(object) {  // NOLINT: implicit by design
    if (m_object) m_object->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.m_object) {}
  RefPtr(RefPtr&& o) noexcept : m_object(o.m_object) { o.m_object = nullptr; }
  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(m_object, o.m_object);
    return *this;
  }
  ~RefPtr() {
    if (m_object) m_object->release();
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  void reset() { RefPtr().swapWith(*this); }

 private:
  void swapWith(RefPtr& o) { std::swap(m_object, o.m_object); }
  T* m_object = nullptr;
};

}  // namespace brio

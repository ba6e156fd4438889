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
    BRIO_CHECK(referenceCount_ > 0);
    ++referenceCount_;
  }
  // Drops one owner; deletes the object when the count reaches 0.
  void release() {
    if (referenceCount_ > 1) {
      --referenceCount_;
    } else {
      releaseLast();
    }
  }
  // Hands one owner to the current autorelease pool, which releases it when drained (once per frame). Returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;

 private:
  // release() of the last owner (deletes the object) or of an object already at 0 (a failed check, no effect).
  void releaseLast();

  unsigned referenceCount_ = 1;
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
  RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.object_) {}
  RefPtr(RefPtr&& o) noexcept : object_(o.object_) { o.object_ = nullptr; }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(object_, o.object_); return *this; }
  ~RefPtr() { if (object_) object_->release(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { RefPtr().swapWith(*this); }

 private:
  void swapWith(RefPtr& o) { std::swap(object_, o.object_); }
  T* object_ = nullptr;
};

}  // namespace brio

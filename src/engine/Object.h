// The base of everything a scene owns, and Ref<T>: a handle that reads empty once its target
// has been destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the life of the process, never reused; also the creation order.
  std::uint64_t instanceId() const { return id_; }
  // False once the engine has destroyed the object (at the end of the frame it was destroyed in).
  bool alive() const { return *life_; }

  const std::shared_ptr<bool>& lifetime() const { return life_; }

 protected:
  void MarkDead() { *life_ = false; }
  friend class Engine;

 private:
  std::uint64_t id_;
  std::shared_ptr<bool> life_;
};

// A weak handle to a scene object or component. Reads as empty (nullptr) once the target is
// destroyed, so objects may keep each other across frames without dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifetime();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    auto life = life_.lock();
    return (life && *life) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> life_;
};

}  // namespace engine

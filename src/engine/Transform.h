// Position, rotation (Euler degrees) and scale of a game object, with its parent and children.
// The board is flat: only the rotation about z turns children and pictures; rotations about x
// and y are kept as given and read back unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    Touch();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 world);
  // The product of the scales from the root down to this transform.
  Vector3 lossyScale() const;
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns about the z axis by `degrees`.
  void RotateZ(float degrees) {
    localEuler_.z += degrees;
    Touch();
  }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  // Re-parents; with worldPositionStays the world position, angle and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(const char* childName) const;

  // Counts the changes made to any transform (placement or parent). Caches that follow
  // transforms (the physics bodies) compare it to skip work when nothing has moved.
  static std::uint64_t changeCount() { return changeCount_; }
  // The change count of this transform's last own change (0: never changed).
  std::uint64_t changeStamp() const { return stamp_; }
  // The latest change stamp of this transform and its ancestors: the world placement has not
  // changed since a moment at which changeCount() was at least this.
  std::uint64_t placementStamp() const;
  // A watched transform counts its changes in watchedChangeCount() too, so a cache that
  // follows many transforms that seldom move (physics, for the shapes that stand still) learns
  // that one of them has moved without looking at each. Once watched, always watched.
  void Watch() { watched_ = true; }
  bool watched() const { return watched_; }
  static std::uint64_t watchedChangeCount() { return watchedChangeCount_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  GameObject& owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  bool watched_ = false;
  static inline std::uint64_t changeCount_ = 0;
  static inline std::uint64_t watchedChangeCount_ = 0;
  void Touch() {
    stamp_ = ++changeCount_;
    if (watched_) ++watchedChangeCount_;
  }
};

}  // namespace engine

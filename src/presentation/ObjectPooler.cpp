// ObjectPooler: building the pools over frames and handing their objects out.
#include "presentation/ObjectPooler.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Tweens.h"

namespace quillavo {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

Ref<ObjectPooler> ObjectPooler::instance;

void ObjectPooler::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  StartSequence("MakeObjects", MakeObjects());
}

void ObjectPooler::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

GameObject& ObjectPooler::MakeCopy(const engine::Template& prefab) {
  GameObject& copy = engine::Instantiate(prefab, Vector3{0, 1000, 0}, Vector3{});
  copy.SetActive(false);
  copy.transform().SetParent(&transform(), true);
  return copy;
}

engine::Sequence ObjectPooler::MakeObjects() {
  poolDictionary.clear();
  unmade_.clear();
  // A copy, so that the scene may change the list while the building waits between frames.
  const std::vector<Pool> toBuild = pools;
  for (const Pool& pool : toBuild) {
    // Tags are distinct within a scene; a repeated one is a setup error that ends the building.
    if (poolDictionary.count(pool.tag)) co_return;
    std::deque<Ref<GameObject>> queue;
    if (pool.madeWhenAsked) {
      if (pool.prefab && pool.size > 0) unmade_[pool.tag] = {pool.prefab, pool.size};
    } else {
      for (int i = 0; pool.prefab && i < pool.size; ++i)
        queue.emplace_back(&MakeCopy(*pool.prefab));
    }
    poolDictionary.emplace(pool.tag, std::move(queue));
    co_await engine::NextFrame{};
  }
}

GameObject* ObjectPooler::HandOut(const std::string& tag) {
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end()) return nullptr;
  auto& queue = it->second;
  // Until all its copies are made, such a pool hands out a new one: the one that would have
  // been next in line had they all been made at the start.
  if (auto unmade = unmade_.find(tag); unmade != unmade_.end()) {
    GameObject& copy = MakeCopy(*unmade->second.prefab);
    if (--unmade->second.left == 0) unmade_.erase(unmade);
    copy.SetActive(true);
    queue.emplace_back(&copy);
    return &copy;
  }
  // An object destroyed from outside the pool leaves it; the pool never makes a replacement.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty()) return nullptr;
  Ref<GameObject> object = queue.front();
  queue.pop_front();
  object->SetActive(true);
  queue.push_back(object);
  return object.get();
}

void ObjectPooler::SpawnFromPool(const std::string& tag, Vector3 position) {
  GetSpawnFromPool(tag, position);
}

GameObject* ObjectPooler::GetSpawnFromPool(const std::string& tag, Vector3 position) {
  GameObject* object = HandOut(tag);
  if (object) object->transform().SetPosition(Vector3{position.x, position.y, 0});
  return object;
}

void ObjectPooler::SpawnFromPool(const std::string& tag, Vector3 position, Vector2 direction) {
  GameObject* object = HandOut(tag);
  if (!object) return;
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles(Vector3{});
  float angle = std::atan2(direction.y, direction.x) * 57.29578f;
  if (angle < 0) angle += 360;
  object->transform().RotateZ(angle);
}

void ObjectPooler::SpawnFromPoolRotation(const std::string& tag, Vector3 position, Vector3 euler) {
  GameObject* object = HandOut(tag);
  if (!object) return;
  object->transform().SetPosition(position);
  engine::Tweens::Rotate(object->transform(), euler, 0);
}

void ObjectPooler::DisableAll() {
  engine::Transform& self = transform();
  for (int i = 1; i < self.childCount(); ++i) self.GetChild(i).gameObject().SetActive(false);
}

}  // namespace quillavo

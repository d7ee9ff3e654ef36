// ObjectPooler: pools of hidden, reused objects (board cells, blasts, markers, dust), built
// over the first frames of the scene and handed out by tag. Pools never grow past their size:
// when every object of a pool is out, the one handed out longest ago is moved and shown again.
// A pool may make its objects as they are first asked for instead of all at the start, so a
// scene keeps only as many as it uses (the cells of a small board); they are handed out in
// the same order either way.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Template.h"

namespace quillavo {

class ObjectPooler : public engine::Component {
 public:
  struct Pool {
    std::string tag;             // compared exactly, case-sensitive
    engine::TemplateRef prefab;  // the template copied
    int size = 0;                // the number of copies
    bool madeWhenAsked = false;  // copies made as they are first handed out, up to `size`
  };

  ObjectPooler() = default;
  explicit ObjectPooler(std::vector<Pool> poolList) : pools(std::move(poolList)) {}

  static engine::Ref<ObjectPooler> instance;

  // Set in the scene, before the pooler wakes.
  std::vector<Pool> pools;
  // Tag -> the pool's objects, first to be handed out at the front.
  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> poolDictionary;

  void Awake() override;
  void OnDestroy() override;

  // Builds the pools, one per frame, starting in the frame the pooler wakes.
  engine::Sequence MakeObjects();

  // The next object of the pool, shown at (x, y, 0); its rotation is left as it was.
  void SpawnFromPool(const std::string& tag, engine::Vector3 position);
  // The same, returning the object; nullptr when the tag has no pool (yet).
  engine::GameObject* GetSpawnFromPool(const std::string& tag, engine::Vector3 position);
  // The next object at the full position, turned about z to face `direction`.
  void SpawnFromPool(const std::string& tag, engine::Vector3 position, engine::Vector2 direction);
  // The next object at the full position; its rotation becomes `euler` (degrees) at the next
  // tween update.
  void SpawnFromPoolRotation(const std::string& tag, engine::Vector3 position,
                             engine::Vector3 euler);
  // Hides every child of the pooler but the first.
  void DisableAll();

 private:
  // A pool that makes its objects when asked: its template, and how many it may still make.
  struct Unmade {
    engine::TemplateRef prefab;
    int left = 0;
  };
  std::map<std::string, Unmade> unmade_;

  // A hidden copy of the template, a child of the pooler.
  engine::GameObject& MakeCopy(const engine::Template& prefab);
  // Takes the front object of the tag's pool (or, while a pool asked for it has copies left to
  // make, a new one), shows it and moves it to the back.
  engine::GameObject* HandOut(const std::string& tag);
};

}  // namespace quillavo

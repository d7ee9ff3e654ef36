// DragItem: dragging furniture about the room and trading it at the trash.
#include "home/DragItem.h"

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Tweens.h"
#include "home/MakeFurniture.h"
#include "home/NameTag.h"
#include "home/RoomCanvas.h"
#include "home/RoomTouch.h"
#include "presentation/ObjectPooler.h"

namespace quillavo {

// Lets a piece of furniture be dragged, stored and traded. Each handle watches the same pointer: a
// press records the handle under it, holding moves that piece, and a release stores its place or,
// over the trash, starts ThrowAway after a short swell. The NameTag's indexNumber ties a piece to
// its entries in haveFurniture and furniturePosition, so both lists must keep the same order and
// the tags must follow any removal.
engine::GameObject* DragItem::GetClickObj(engine::Vector2 screen) {
  return FirstTaggedUnder(screen, "FurnitureDrag");
}

engine::GameObject* DragItem::GetClickTrash(engine::Vector2 screen) {
  return FirstTaggedUnder(screen, "Trash");
}

// The handle's parent is the piece as a whole; moving, scaling or destroying it takes the handle
// along. A handle without a parent stands for itself.
engine::GameObject& DragItem::Root() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject() : gameObject();
}

void DragItem::Update() {
  const engine::Input& input = engine::Engine::Get().input();
  const engine::Vector2 pointer = input.pointerPosition();
  // Set at the press alone, so a finger sliding across another piece does not switch to it.
  if (input.pointerDown()) temp = GetClickObj(pointer);
  // A piece on its way into the trash is not picked up again.
  const bool mine = temp.get() == &gameObject() && !thrown_;

  if (input.pointerHeld() && mine) {
    if (engine::Camera* cam = RoomCamera()) {
      const engine::Vector3 world = cam->ScreenToWorldPoint(pointer);
      // The depth is fixed at -1, whatever depth the camera conversion returns.
      Root().transform().SetPosition({world.x, world.y, -1});
    }
  }

  if (input.pointerUp() && mine) {
    SaveManager* save = SaveManager::instance.get();
    const NameTag* tag = Root().GetComponent<NameTag>();
    // A piece with no tag, or with an index outside the list, can still be moved, but its place is
    // not stored.
    if (save && tag && tag->indexNumber >= 0 &&
        tag->indexNumber < static_cast<int>(save->furniturePosition.size())) {
      save->furniturePosition[static_cast<std::size_t>(tag->indexNumber)] = transform().position();
      save->Save();
    }
    if (GetClickTrash(pointer)) {
      // Set before the swell begins, so a new press during those 0.15 s can neither drag the piece
      // nor trade it a second time.
      thrown_ = true;
      engine::Tweens::Scale(Root().transform(), {2, 2, 2}, 0.15f).OnComplete([this] {
        ThrowAway();
      });
    }
  }
}

void DragItem::ThrowAway() {
  if (RoomCanvas* canvas = RoomCanvas::instance.get()) {
    if (engine::GameObject* plus = canvas->fishPlus.get()) {
      // Put back to its starting place before it is shown again.
      plus->transform().SetLocalPosition({0, -60, 0});
      plus->SetActive(false);  // shown afresh, so its little rise starts again
      plus->SetActive(true);
    }
  }
  if (ObjectPooler* pooler = ObjectPooler::instance.get())
    pooler->GetSpawnFromPool("dust", transform().position());
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Trash);

  engine::GameObject& root = Root();
  SaveManager* save = SaveManager::instance.get();
  const NameTag* tag = root.GetComponent<NameTag>();
  if (save && tag) {
    const int removed = tag->indexNumber;
    // The index must fit both lists before either is cut; erasing from one alone would shift every
    // later piece against its position.
    if (removed >= 0 && removed < static_cast<int>(save->haveFurniture.size()) &&
        removed < static_cast<int>(save->furniturePosition.size())) {
      save->haveFurniture.erase(save->haveFurniture.begin() + removed);
      save->furniturePosition.erase(save->furniturePosition.begin() + removed);
      // Every other piece keeps pointing at its own entries.
      if (engine::Transform* parent = root.transform().parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
          NameTag* other = parent->GetChild(i).gameObject().GetComponent<NameTag>();
          // Closes the gap left by the erased entry: with 2 removed, indexes 3 and 4 become 2 and
          // 3, while 0 and 1 stay.
          if (other && other != tag && other->indexNumber > removed) --other->indexNumber;
        }
      }
    }
    save->AddFish(1);
    // One save after the lists, the tags and the fish have changed, so the stored state holds the
    // whole trade.
    save->Save();
  }
  // Comes last because the tag and the transform used above belong to this object.
  engine::Destroy(&root);
}

}  // namespace quillavo

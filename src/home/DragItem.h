// DragItem: on the drag handle of every piece of furniture. The piece picked at a press
// follows the finger; at the release its place is stored, and over the trash it is traded
// for one fish.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace quillavo {

class DragItem : public engine::Component {
 public:
  // The drag handle under the pointer when the current press began; empty for none.
  engine::Ref<engine::GameObject> temp;

  void Update() override;

  // The drag handle ("FurnitureDrag") under a screen point, or null.
  static engine::GameObject* GetClickObj(engine::Vector2 screen);
  // The trash ("Trash") under a screen point, or null.
  static engine::GameObject* GetClickTrash(engine::Vector2 screen);

  // True from a release over the trash until the piece is gone.
  bool thrownAway() const { return thrown_; }

 private:
  engine::GameObject& Root() const;
  void ThrowAway();
  bool thrown_ = false;
};

}  // namespace quillavo

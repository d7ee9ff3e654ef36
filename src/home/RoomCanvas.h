// RoomCanvas: the room's overlay, with the hint line that slides open and shut and the
// fish-gain indicator shown when a piece of furniture is traded for a fish.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace quillavo {

class RoomCanvas : public engine::Component {
 public:
  static engine::Ref<RoomCanvas> instance;

  // The hint line: its object (the text on its backdrop strip) opens and shuts.
  engine::Ref<engine::Text> descText;
  engine::Ref<engine::GameObject> fishPlus;

  void Awake() override;
  void OnDestroy() override;

  // Shows `text` in the hint line for `timer` seconds of real time.
  void ShowDescText(const std::string& text, float timer);
  // Opens the game's page in the store.
  void Review();

 private:
  engine::GameObject* Line() const;
};

}  // namespace quillavo

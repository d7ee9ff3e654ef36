// ShopPanel: the figures of the open shop panel — the fish the hero carries, his three stocks
// and the three prices — kept current every frame while the panel is shown, so that they
// follow every trade, reward and price drift.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace quillavo {

class ShopPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> fishText;  // Player::fish
  engine::Ref<engine::Text> goldfishText, catflagText, bombText;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace quillavo

// ShopPanel: the shop panel's figures.
#include "hero/ShopPanel.h"

#include <string>

#include "engine/Text.h"
#include "hero/Player.h"

namespace quillavo {

namespace {

// Copies the hero's fish and stocks into the panel's labels when it is enabled and again on each
// update, writing a label only if its text differs. The price labels belong to Player and are
// refreshed through it. Without a Player the last figures stay.
void Show(const engine::Ref<engine::Text>& label, int value) {
  engine::Text* t = label.get();
  if (!t) return;
  std::string shown = std::to_string(value);
  if (t->text != shown) t->text = std::move(shown);
}

}  // namespace

void ShopPanel::OnEnable() {
  Refresh();
}

void ShopPanel::Update() {
  Refresh();
}

void ShopPanel::Refresh() {
  Player* hero = Player::instance.get();
  if (!hero) return;
  Show(fishText, hero->fish);
  Show(goldfishText, hero->goldfish);
  Show(catflagText, hero->fakeflag);
  Show(bombText, hero->bomb);
  hero->RefreshPriceText();
}

}  // namespace quillavo

// The furniture catalogue's templates.
#include "content/FurnitureCatalogue.h"

#include <array>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace quillavo {

std::vector<engine::TemplateRef> FurnitureCatalogue() {
  static const std::array<const char*, 16> names = {
      "Cushion", "Wooden chair", "Wooden desk", "Box",        "Bar stool",       "Small table",
      "Shelf",   "Cabinet",      "Counter",     "Flower pot", "Flower pot",      "Toilet",
      "Long table", "Vending machine", "Heater", "TV"};
  std::vector<engine::TemplateRef> catalogue;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto t = std::make_shared<engine::Template>();
    t->name = names[i];
    t->sprite = "furniture_" + std::to_string(i);
    std::string name = t->name, sprite = t->sprite;
    t->build = [name, sprite](engine::Scene& scene) -> engine::GameObject& {
      engine::GameObject& piece = scene.Create(name);
      auto& renderer = piece.AddComponent<engine::SpriteRenderer>(
          engine::Engine::Get().assets().GetSprite(sprite));
      renderer.sortingOrder = 1;
      return piece;
    };
    catalogue.push_back(std::move(t));
  }
  return catalogue;
}

}  // namespace quillavo

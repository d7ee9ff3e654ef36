// The furniture catalogue's templates.
#include "content/FurnitureCatalogue.h"

#include <array>
#include <string>

#include "content/SceneKit.h"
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
    std::string name = names[i], sprite = "furniture_" + std::to_string(i);
    catalogue.push_back(
        kit::MakeTemplate(name, sprite, [name, sprite](engine::Scene& scene) -> engine::GameObject& {
          engine::GameObject& piece = scene.Create(name);
          auto& renderer = piece.AddComponent<engine::SpriteRenderer>(
              engine::Engine::Get().assets().GetSprite(sprite));
          renderer.sortingOrder = 1;
          return piece;
        }));
  }
  return catalogue;
}

}  // namespace quillavo

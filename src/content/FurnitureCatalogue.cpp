// The furniture catalogue's templates.
#include "content/FurnitureCatalogue.h"

#include <string>

#include "content/SceneKit.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "home/DragItem.h"
#include "home/HomeLayers.h"
#include "home/NameTag.h"
#include "home/SortByHeight.h"

namespace quillavo {

// Builds one template per furniture index, tying together three things that share the index: the
// English name, the Korean name and the picture "furniture_<index>". FurnitureNames sets how many
// there are and their order, so a reordered name list would put names on the wrong pictures.
const std::array<const char*, 16>& FurnitureNames() {
  static const std::array<const char*, 16> names = {
      "Cushion",    "Wooden chair",    "Wooden desk", "Box",        "Bar stool",  "Small table",
      "Shelf",      "Cabinet",         "Counter",     "Flower pot", "Flower pot", "Toilet",
      "Long table", "Vending machine", "Heater",      "TV"};
  return names;
}

std::vector<engine::TemplateRef> FurnitureCatalogue(const std::array<std::string, 16>& korNames) {
  std::vector<engine::TemplateRef> catalogue;
  for (std::size_t i = 0; i < FurnitureNames().size(); ++i) {
    // Names alone don't identify a piece: 9 and 10 are both "Flower pot", and only the sprites
    // "furniture_9" and "furniture_10" tell them apart. The lambda copies these strings because
    // they end with each pass of the loop.
    std::string name = FurnitureNames()[i], korName = korNames[i];
    std::string sprite = "furniture_" + std::to_string(i);
    catalogue.push_back(kit::MakeTemplate(
        name, sprite, [name, korName, sprite](engine::Scene& scene) -> engine::GameObject& {
          auto picture = engine::Engine::Get().assets().GetSprite(sprite);
          engine::GameObject& piece = scene.Create(name);
          piece.AddComponent<engine::SpriteRenderer>(picture).sortingLayerName = "Default";
          piece.AddComponent<SortByHeight>();
          auto& tag = piece.AddComponent<NameTag>();
          tag.korName = korName;
          tag.engName = name;

          // The drag handle stands at the piece's origin (the place that is stored); its
          // collider covers the picture.
          engine::GameObject& handle = scene.Create("drag", &piece);
          // Tag and layer go on this child, not on the piece itself, as it carries the collider
          // and DragItem.
          handle.tag = "FurnitureDrag";
          handle.layer = kCatLayer;
          kit::ColliderOverSprite(handle, sprite);
          handle.AddComponent<DragItem>();
          return piece;
        }));
  }
  return catalogue;
}

}  // namespace quillavo

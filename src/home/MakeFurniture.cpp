// MakeFurniture: building the room's furniture from the save record.
#include "home/MakeFurniture.h"

#include <algorithm>

#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "home/NameTag.h"

namespace quillavo {

// Turns the save record into furniture when the room starts. A newly found piece is first appended
// to the two saved lists, so the loop below builds it along with the older ones.
void MakeFurniture::Start() {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  engine::Engine& engine = engine::Engine::Get();

  if (save->finded) {
    save->haveFurniture.push_back(save->findItemNumber);
    if (childParticle) engine.Instantiate(*childParticle, kArrival);
    // Both lists grow together: entry i of each describes the same piece.
    save->furniturePosition.push_back(kArrival);
    // Cleared before saving, or the next start would add the piece again.
    save->finded = false;
    save->Save();
    save->ForgetFoundPiece();
  }

  const std::size_t count = std::min(save->haveFurniture.size(), save->furniturePosition.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int kind = save->haveFurniture[i];
    if (kind < 0 || kind >= static_cast<int>(save->findItems.size())) continue;
    const engine::TemplateRef& piece = save->findItems[static_cast<std::size_t>(kind)];
    if (!piece) continue;
    engine::GameObject& copy = engine.Instantiate(*piece, save->furniturePosition[i]);
    // The tag holds the list entry, not the count of pieces built: if entry 1 is skipped, entry 2
    // still gets 2.
    if (NameTag* tag = copy.GetComponent<NameTag>()) tag->indexNumber = static_cast<int>(i);
    copy.transform().SetParent(&transform(), true);
  }
}

}  // namespace quillavo

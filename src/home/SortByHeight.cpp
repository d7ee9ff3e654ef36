// SortByHeight: drawing order from the height an object stands at.
#include "home/SortByHeight.h"

#include <cmath>

#include "engine/SpriteRenderer.h"

namespace quillavo {

int SortByHeight::OrderFor(float y) {
  return -static_cast<int>(std::lround(y * kOrdersPerUnit));
}

void SortByHeight::Apply() {
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
    renderer->sortingOrder = OrderFor(transform().position().y);
}

}  // namespace quillavo

// eastegg: counting presses on the hidden spot.
#include "home/eastegg.h"

namespace quillavo {

void eastegg::plus() {
  ++click;
  if (click < 5) return;
  click = 0;
  if (engine::GameObject* panel = shop.get()) panel->SetActive(true);
}

}  // namespace quillavo

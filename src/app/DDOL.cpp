// DDOL: keeps its object across scene changes.
#include "app/DDOL.h"

#include "engine/Engine.h"

namespace quillavo {

void DDOL::Awake() {
  engine::Engine::Get().DontDestroyOnLoad(gameObject());
}

}  // namespace quillavo

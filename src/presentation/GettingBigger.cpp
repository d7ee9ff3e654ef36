// GettingBigger: growth per frame while `change` is set, and the snap back to rest.
#include "presentation/GettingBigger.h"

namespace quillavo {

void GettingBigger::Start() {
  vec = transform().localScale();
  plusvec = engine::Vector3{0.02f, 0.02f, 0};
}

void GettingBigger::Update() {
  if (change) transform().SetLocalScale(transform().localScale() + plusvec);
}

void GettingBigger::ReturnScale() {
  transform().SetLocalScale(vec);
  change = false;
}

}  // namespace quillavo

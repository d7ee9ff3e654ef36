// Physics2D: placeholder until the subsystem is written.
#include "engine/Physics2D.h"

namespace engine {
void Physics2D::Step() {}
}  // namespace engine

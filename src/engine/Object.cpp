// Object identity and lifetime flags.
#include "engine/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), life_(std::make_shared<bool>(true)) {}

Object::~Object() { *life_ = false; }

}  // namespace engine

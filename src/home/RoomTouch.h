// What a touch in the room lands on: the room's camera (the save service's, refreshed when the
// scene starts) and the first tagged object under a screen point.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

namespace quillavo {

engine::Camera* RoomCamera();
// The first object tagged `tag` among the colliders under a screen point, in the order the
// physics query reports them (nearest the camera first); null when there is none.
engine::GameObject* FirstTaggedUnder(engine::Vector2 screen, const char* tag);

}  // namespace quillavo

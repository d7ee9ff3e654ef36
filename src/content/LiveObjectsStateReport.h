// What lives across a scene change, for the driver's state report: a bot compares it from one
// visit of a scene to the next to find objects a scene change left behind.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace quillavo {

// {"active": objects of the active scene, "persistent": objects of the set that survives scene
// changes, "persistentRoots": the names of that set's root objects in creation order}; objects
// destroyed this frame, which go at its end, are left out.
nlohmann::ordered_json LiveObjectsState(engine::Engine& engine);

}  // namespace quillavo

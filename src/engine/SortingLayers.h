// The named sorting layers in their fixed drawing order, and the rule that orders everything
// drawn in the world: layer, then order within the layer, then depth (farther first), then
// creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What decides where one world drawable goes in the drawing order.
struct DrawKey {
  int layer = 0;         // SortingLayers::IndexOf the layer name
  int order = 0;         // sortingOrder within the layer
  float depth = 0;       // world z; larger z is farther from the camera and drawn first
  std::uint64_t id = 0;  // instanceId: creation order breaks the last ties
};

class SortingLayers {
 public:
  // "Background", "Default", "Item", "Player", "Enemy", "Effect", "Foreground".
  static const std::vector<std::string>& Names();
  // The position of `name` in Names(); an unknown name sorts as "Default".
  static int IndexOf(const std::string& name);
  static int DefaultIndex() { return 1; }
  // True when `a` is drawn before (under) `b`.
  static bool DrawsBefore(const DrawKey& a, const DrawKey& b);
  // Sorts keys into drawing order.
  static void Sort(std::vector<DrawKey>& keys);
};

}  // namespace engine

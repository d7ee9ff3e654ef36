// Sorting layer names and the world drawing order.
#include "engine/SortingLayers.h"

#include <algorithm>

namespace engine {

// Fixes the drawing order of the world: a layer's place in this list is its rank, and DrawsBefore
// compares keys by that rank first.
const std::vector<std::string>& SortingLayers::Names() {
  static const std::vector<std::string> names{"Background", "Default", "Item",      "Player",
                                              "Enemy",      "Effect",  "Foreground"};
  return names;
}

// DefaultIndex must keep matching the place of "Default" in the list.
int SortingLayers::IndexOf(const std::string& name) {
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return DefaultIndex();
}

bool SortingLayers::DrawsBefore(const DrawKey& a, const DrawKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  // The comparison is reversed here: depth 5 is drawn before depth 2.
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.id < b.id;
}

void SortingLayers::Sort(std::vector<DrawKey>& keys) {
  // std::sort is not stable, so equal-looking drawables depend on the id to keep their order.
  std::sort(keys.begin(), keys.end(), DrawsBefore);
}

}  // namespace engine

// The save record's reader on any bytes: what it takes into the save service must be a record
// the game can hold (numbers within their ranges, the furniture lists parallel), and what the
// game would save from it reads back whole, to the same record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/SaveManager.h"

using quillavo::SaveManager;

namespace {

bool Within(int value, int low, int high) {
  return value >= low && value <= high;
}

void CheckHoldable(const SaveManager& save) {
  FUZZ_CHECK(Within(save.fishAmount, 0, SaveManager::kMaxCounter));
  FUZZ_CHECK(Within(save.maxHP, SaveManager::kMinMaxHP, SaveManager::kMaxCounter));
  FUZZ_CHECK(Within(save.pen, 0, SaveManager::kMaxCounter));
  FUZZ_CHECK(Within(save.rankingPoint, 0, SaveManager::kMaxCounter));
  FUZZ_CHECK(Within(save.catNumber, 0, 4));
  FUZZ_CHECK(save.haveFurniture.size() == save.furniturePosition.size());
  for (int index : save.haveFurniture) FUZZ_CHECK(Within(index, 0, SaveManager::kCatalogueSize - 1));
  for (const engine::Vector3& at : save.furniturePosition)
    for (float c : {at.x, at.y, at.z})
      FUZZ_CHECK(std::fabs(c) <= SaveManager::kMaxFurnitureCoordinate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto record = SaveManager::ParseRecord(bytes);
  if (!record) return 0;
  FUZZ_CHECK(record->is_object());

  SaveManager first;
  first.ReadRecord(*record);
  CheckHoldable(first);

  // What the game would write, read into a fresh service, is the same record.
  const std::string saved = first.Record().dump(-1, ' ', false,
                                                nlohmann::ordered_json::error_handler_t::replace);
  auto reread = SaveManager::ParseRecord(saved);
  FUZZ_CHECK(reread.has_value());
  SaveManager second;
  const std::vector<std::string> changed = second.ReadRecord(*reread);
  for (const std::string& field : changed)
    std::fprintf(stderr, "a saved record's field not read as saved: %s\n", field.c_str());
  FUZZ_CHECK(changed.empty());
  CheckHoldable(second);
  const std::string savedAgain = second.Record().dump(-1, ' ', false,
                                                      nlohmann::ordered_json::error_handler_t::replace);
  if (savedAgain != saved)
    std::fprintf(stderr, "saved:       %s\nsaved again: %s\n", saved.c_str(), savedAgain.c_str());
  FUZZ_CHECK(savedAgain == saved);
  return 0;
}

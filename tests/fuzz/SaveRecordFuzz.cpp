// The save record's reader on any bytes: what it takes into the save service must be a record
// the game can hold, and reading back what it would save changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "app/SaveManager.h"

using quillavo::SaveManager;

namespace {

void CheckHoldable(const SaveManager& save) {
  FUZZ_CHECK(save.haveFurniture.size() == save.furniturePosition.size());
  for (int index : save.haveFurniture)
    FUZZ_CHECK(index >= 0 && index < SaveManager::kCatalogueSize);
  FUZZ_CHECK(save.catNumber >= 0 && save.catNumber <= 4);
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
  second.ReadRecord(*reread);
  CheckHoldable(second);
  FUZZ_CHECK(second.Record() == first.Record() ||
             // A nickname that is not valid UTF-8 is written with replacements, once.
             second.Record().dump(-1, ' ', false,
                                  nlohmann::ordered_json::error_handler_t::replace) == saved);
  return 0;
}

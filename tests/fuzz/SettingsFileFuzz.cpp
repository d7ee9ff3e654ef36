// The settings file's reader on any bytes: every value it keeps is one its setting accepts, and
// the settings can still be described.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::Settings settings;
  settings.ReadFileText(text, "settings.json");

  platform::Settings copy;
  for (const platform::SettingInfo& info : platform::Settings::Known())
    if (auto value = settings.Get(info.key)) FUZZ_CHECK(copy.Set(info.key, *value));
  settings.seed();
  settings.headless();
  settings.Describe();
  return 0;
}

// The driver's command reader on a driver not yet booted: every line, however malformed, is
// answered with one line of JSON that says whether it was done.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DriverLines.h"
#include "FuzzCheck.h"
#include "main/SimDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillavo::SimDriver driver;
  fuzz_support::Allowance allowance;
  for (const std::string& line :
       fuzz_support::LinesOf({reinterpret_cast<const char*>(data), size})) {
    if (!fuzz_support::StaysInSession(line, allowance)) continue;
    bool quit = false;
    FUZZ_CHECK(fuzz_support::IsOneAnswerLine(driver.HandleLine(line, quit)));
    if (quit) break;
  }
  return 0;
}

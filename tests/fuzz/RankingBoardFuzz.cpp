// The ranking board's reader on any answer body: a board it takes is ranked with most points
// first, equal points keeping the board's order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/GetRankingRealTime.h"

using quillavo::GetRankingRealTime;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  auto board = GetRankingRealTime::ReadBoard(body, std::size_t{1} << 20);
  if (!board) return 0;
  auto ranked = GetRankingRealTime::Ranked(*board);
  FUZZ_CHECK(ranked.size() == board->size());
  for (std::size_t i = 1; i < ranked.size(); ++i)
    FUZZ_CHECK(ranked[i - 1].second >= ranked[i].second);
  // The board's own member back under its name, as an upload would send it.
  for (const auto& [name, points] : *board) {
    auto echoed = GetRankingRealTime::ReadBoard(GetRankingRealTime::UploadBody(name, points),
                                                std::size_t{1} << 20);
    FUZZ_CHECK(echoed && echoed->size() == 1 && echoed->front().second == points);
  }
  return 0;
}

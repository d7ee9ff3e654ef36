// Sha256: the SHA-256 digest of some bytes, and its hex text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ranking_server {

using Digest = std::array<unsigned char, 32>;

Digest Sha256(std::string_view bytes);
std::string HexOf(const Digest& digest);

}  // namespace ranking_server

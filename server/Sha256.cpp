// Sha256: through OpenSSL's digest interface.
#include "Sha256.h"

#include <openssl/evp.h>

namespace ranking_server {

// Hashes bytes in one call and writes a digest as lower-case hex, two characters a byte.
Digest Sha256(std::string_view bytes) {
  Digest digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

std::string HexOf(const Digest& digest) {
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) {
    // The high half comes first: 0x3F gives 3, then f.
    text += hex[byte >> 4];
    text += hex[byte & 0x0F];
  }
  return text;
}

}  // namespace ranking_server

// WriteToken: digests compared with OpenSSL's constant-time comparison.
#include "WriteToken.h"

#include <openssl/crypto.h>

namespace ranking_server {

WriteToken::WriteToken(std::string_view secret)
    : required_(!secret.empty()), digest_(Sha256(secret)) {}

bool WriteToken::Accepts(std::string_view given) const {
  if (!required_) return true;
  Digest digest = Sha256(given);
  return CRYPTO_memcmp(digest.data(), digest_.data(), digest.size()) == 0;
}

}  // namespace ranking_server

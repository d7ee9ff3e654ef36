// WriteToken: the secret that writes must carry. Only its digest is kept, and a given token
// is compared in constant time, so neither its length nor its first wrong byte shows in the
// time an answer takes.
#pragma once

#include <string_view>

#include "Sha256.h"

namespace ranking_server {

class WriteToken {
 public:
  // An empty secret accepts everything: writes are open.
  explicit WriteToken(std::string_view secret);

  bool required() const { return required_; }
  bool Accepts(std::string_view given) const;

 private:
  bool required_;
  Digest digest_;
};

}  // namespace ranking_server

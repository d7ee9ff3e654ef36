// The nesting scan of outside JSON text.
#include "engine/JsonDepth.h"

#include <cstddef>

namespace engine {

bool NestsWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;  // a stray closer makes no room for more openers
    }
  }
  return true;
}

}  // namespace engine

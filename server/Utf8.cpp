// Utf8: a strict decoder; nothing past what the checks need.
#include "Utf8.h"

namespace ranking_server {

// Decodes UTF-8 one sequence at a time, and the first bad sequence rejects the whole text. The
// lead byte gives the length, the first bits and the smallest value that length may carry; each
// following byte adds six bits. Empty text is valid and gives an empty list.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
      smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text is never
    // read past it.
    if (text.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
      value = (value << 6) | (next & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, so this overlong form is
    // refused.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return std::nullopt;
    out.push_back(value);
    i += length;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  return DecodeUtf8(text).has_value();
}

bool IsControlCharacter(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace ranking_server

// UrlText: percent-encoding and the redaction of query values.
#include "UrlText.h"

namespace ranking_server {
namespace {

// Converts between raw bytes and their %XX form, and masks the query part of a request target.
// HexValue serves the decoder and IsUnreserved the encoder, both by plain ASCII ranges that no
// locale can change. The three public functions share no state and return new strings.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41"
    // passes and gives 4 * 16 + 1 = 65, "A".
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // A plain char may be negative, which would make the shift below a bad index into digits. As
    // unsigned, 0xC3 splits into 12 and 3 and gives "%C3".
    auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      out += c;
    } else {
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 0x0F];
    }
  }
  return out;
}

std::string WithQueryValuesHidden(std::string_view target) {
  std::size_t query = target.find('?');
  std::string out(target.substr(0, query));
  if (query == std::string_view::npos) return out;
  out += '?';
  std::string_view pairs = target.substr(query + 1);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = pairs.find('&', start);
    std::string_view pair =
        pairs.substr(start, end == std::string_view::npos ? pairs.npos : end - start);
    // Only the first "=" splits a pair, so "a=b=c" becomes "a=***". Empty pairs keep their "&":
    // "a=1&&t" becomes "a=***&&***".
    std::size_t eq = pair.find('=');
    if (!pair.empty()) {
      // A bare word may be a secret too, so it is hidden whole.
      out += eq == std::string_view::npos ? std::string("***")
                                          : std::string(pair.substr(0, eq + 1)) + "***";
    }
    if (end == std::string_view::npos) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

}  // namespace ranking_server

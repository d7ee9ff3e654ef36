// Font loading through the font table, text layout and rasterising with SDL_ttf.
#include "engine/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/JsonDepth.h"

namespace engine {

// Turns a resource name and pixel size into a shared SDL_ttf font, then lays out and draws text
// with it. Load checks a process-wide cache first, and only on a miss reads the font table and
// opens the file. Render calls Wrap to split the text into lines held as byte ranges of the
// source, places them, and copies their glyph pixels into one texture. Wrap measures candidate
// lines through MeasureWidth, so breaks and alignment rest on the same widths.
struct Font::Impl {
  std::string name;
  int size = 16;
  TTF_Font* font = nullptr;
  ~Impl() {
    // The static cache can outlive SDL_ttf, and a font must not be closed after TTF_Quit, hence
    // the TTF_WasInit check.
    if (font && TTF_WasInit()) TTF_CloseFont(font);
  }
};

namespace {

constexpr const char* kTable = "fonts.json";
constexpr int kNativeSize = 16;

std::string AssetRoot() {
  if (Engine::Exists()) return Engine::Get().assets().root();
  return Assets::FindRoot(std::string());
}

bool EnsureTtf() {
  // TTF_Init counts its calls, so it is skipped when the library is already up.
  if (TTF_WasInit()) return true;
  return TTF_Init() == 0;
}

using CacheKey = std::tuple<std::string, std::string, int>;
// The cache holds strong references, so a loaded font stays open even when no caller keeps it.
std::map<CacheKey, std::shared_ptr<Font>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<Font>> cache;
  return cache;
}

// ---- UTF-8 ----

struct Glyph {
  std::size_t pos;  // byte offset
  char32_t cp;
};

// Decodes bytes [begin, end) while keeping offsets into the whole of s. For example EA B0 80 has
// two extra bytes: 0xEA & 0x0F gives 0xA, then 0x2B0, then U+AC00. Malformed input still advances
// by at least one byte: a stray continuation byte becomes a glyph of its own, and a sequence cut
// short ends at the byte that broke it.
std::vector<Glyph> Decode(std::string_view s, std::size_t begin, std::size_t end) {
  std::vector<Glyph> out;
  std::size_t i = begin;
  while (i < end) {
    auto byte = static_cast<unsigned char>(s[i]);
    int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    std::size_t j = i + 1;
    for (int k = 0; k < extra && j < end; ++k, ++j) {
      auto next = static_cast<unsigned char>(s[j]);
      if ((next & 0xC0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back({i, cp});
    i = j;
  }
  return out;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters a line must not begin with, and ones it must not end with.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"、。，．・：；！？）」』】〕〉》ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]},.!?:;%";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"（「『【〔〈《([{";
  return kSet.find(c) != std::u32string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- loading

std::optional<std::string> Font::ResolvePath(const std::string& resourceName) {
  std::string root = AssetRoot();
  auto text = Assets::ReadFile(root + "/" + kTable);
  if (!text) return std::nullopt;
  auto table = ParseWithinDepth(*text);
  if (table.is_discarded() || !table.is_object()) return std::nullopt;
  auto it = table.find(resourceName);
  if (it == table.end() || !it->is_string()) return std::nullopt;
  std::string path = it->get<std::string>();
  if (path.empty()) return std::nullopt;
  // A path with a leading slash is used as it stands; others are taken relative to the asset root.
  if (path.front() != '/') path = root + "/" + path;
  return path;
}

int Font::NativeSize(int fontSize) {
  // Integer division rounds down: 40 / 16 * 16 is 32, while 10 gives 0 and is raised to 16.
  return std::max(kNativeSize, fontSize / kNativeSize * kNativeSize);
}

std::shared_ptr<Font> Font::Load(const std::string& resourceName) {
  return Load(resourceName, kNativeSize);
}

std::shared_ptr<Font> Font::Load(const std::string& resourceName, int pixelSize) {
  if (pixelSize <= 0 || pixelSize > 1024) return nullptr;
  CacheKey key{AssetRoot(), resourceName, pixelSize};
  auto& cache = Cache();
  // Only successes are cached, so a name that failed is looked up again on the next call.
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto path = ResolvePath(resourceName);
  if (!path || !EnsureTtf()) return nullptr;
  SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
  if (!rw) return nullptr;
  TTF_Font* ttf = TTF_OpenFontRW(rw, 1, pixelSize);  // closes rw even when it fails
  if (!ttf) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->name = resourceName;
  impl->size = pixelSize;
  impl->font = ttf;
  auto font = std::make_shared<Font>(std::move(impl));
  cache.emplace(std::move(key), font);
  return font;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const std::string& Font::name() const {
  return impl_->name;
}
int Font::pixelSize() const {
  return impl_->size;
}
int Font::height() const {
  return TTF_FontHeight(impl_->font);
}
int Font::ascent() const {
  return TTF_FontAscent(impl_->font);
}
int Font::lineSkip() const {
  return TTF_FontLineSkip(impl_->font);
}

int Font::MeasureWidth(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(impl_->font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// ---------------------------------------------------------------- layout

std::vector<Font::Line> Font::Wrap(std::string_view s, int maxWidth) const {
  std::vector<Line> lines;
  auto trimmedEnd = [&](std::size_t begin, std::size_t end) {
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    return end;
  };
  // Trailing blanks are not measured, so a space at the end of a line never pushes its word to the
  // next one.
  auto width = [&](std::size_t begin, std::size_t end) {
    return MeasureWidth(s.substr(begin, trimmedEnd(begin, end) - begin));
  };
  auto emit = [&](std::size_t begin, std::size_t end) {
    std::size_t e = trimmedEnd(begin, end);
    lines.push_back({begin, e - begin, 0, 0, MeasureWidth(s.substr(begin, e - begin))});
  };

  std::size_t paragraph = 0;
  // The <= lets an empty text, or one ending in a newline, still yield a final empty line.
  while (paragraph <= s.size()) {
    std::size_t pe = s.find('\n', paragraph);
    if (pe == std::string_view::npos) pe = s.size();
    std::size_t end = pe;
    if (end > paragraph && s[end - 1] == '\r') --end;

    std::vector<Glyph> glyphs = Decode(s, paragraph, end);
    // Where a line may break: the byte offset the next line would begin at.
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
      char32_t a = glyphs[i].cp, b = glyphs[i + 1].cp;
      bool allowed =
          (IsSpace(a) && !IsSpace(b)) || ((IsCjk(a) || IsCjk(b)) && !IsSpace(a) && !IsSpace(b) &&
                                          !NoBreakBefore(b) && !NoBreakAfter(a));
      if (allowed) breaks.push_back(glyphs[i + 1].pos);
    }
    // The paragraph's end is the last candidate, so every paragraph has at least one.
    breaks.push_back(end);
    auto skipSpaces = [&](std::size_t p) {
      while (p < end && (s[p] == ' ' || s[p] == '\t')) ++p;
      return p;
    };

    std::size_t lineStart = paragraph;
    // lastFit is the furthest break known to fit on the line that begins at lineStart; the two are
    // equal when none has fitted yet.
    std::size_t lastFit = lineStart;
    bool emitted = false;
    for (std::size_t bp : breaks) {
      while (lineStart < bp) {
        if (maxWidth <= 0 || width(lineStart, bp) <= maxWidth) {
          lastFit = bp;
          break;
        }
        // The line ends at the last break that fitted, then the same bp is tried again from the
        // new start. With room for 7 equal-width characters, "aaa bbb ccc" has candidates 4, 8 and
        // 11; 11 is too wide, so "aaa bbb" is emitted and "ccc" starts at 8.
        if (lastFit > lineStart) {
          emit(lineStart, lastFit);
          emitted = true;
          lineStart = lastFit = skipSpaces(lastFit);
          continue;
        }
        // One unbreakable run wider than the line: cut it between characters.
        std::size_t cut = 0;
        // A glyph's offset is also the end of the one before it, so cut becomes the end of the
        // longest piece that fits. Zero can mean "none" because accepted offsets lie beyond
        // lineStart.
        for (const Glyph& g : glyphs) {
          if (g.pos <= lineStart) continue;
          if (g.pos > bp) break;
          if (width(lineStart, g.pos) > maxWidth) break;
          cut = g.pos;
        }
        if (cut == 0) {  // not even one character fits: it takes a line of its own
          auto next = std::find_if(glyphs.begin(), glyphs.end(),
                                   [&](const Glyph& g) { return g.pos > lineStart; });
          // Taking one character regardless of width moves lineStart forward, which lets the loop
          // end.
          cut = next == glyphs.end() ? end : std::min(next->pos, bp);
        }
        emit(lineStart, cut);
        emitted = true;
        lineStart = lastFit = skipSpaces(cut);
      }
    }
    // Emits the remaining tail, or the single empty line of an empty paragraph. Nothing is added
    // when a cut already consumed everything.
    if (lineStart < end || !emitted) emit(lineStart, std::max(lineStart, end));
    paragraph = pe + 1;
  }
  return lines;
}

Font::Block Font::Render(std::string_view utf8, int maxWidth, float lineSpacing,
                         float alignX) const {
  Block block;
  block.lines = Wrap(utf8, maxWidth);
  // At least one pixel, so zero or negative spacing cannot stack lines or run them upwards.
  block.lineAdvance = std::max(1, static_cast<int>(std::lround(lineSkip() * lineSpacing)));
  for (const Line& line : block.lines) block.width = std::max(block.width, line.width);
  int lineCount = static_cast<int>(block.lines.size());
  // The last line counts with its full height: 3 lines, advance 20 and height 16 give 56.
  block.height = (lineCount - 1) * block.lineAdvance + height();
  for (int i = 0; i < lineCount; ++i) {
    Line& line = block.lines[static_cast<std::size_t>(i)];
    line.y = i * block.lineAdvance;
    // The slack is shared out by alignX: a 60 pixel line in a 100 pixel block at 0.5 starts at 20.
    line.x = static_cast<int>(std::lround((block.width - line.width) * Clamp01(alignX)));
  }
  // Text without width keeps its lines and height but gets no texture.
  if (block.width <= 0 || block.height <= 0) return block;

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(block.width) *
                                    static_cast<std::size_t>(block.height));
  bool inked = false;
  const SDL_Color white{255, 255, 255, 255};
  for (const Line& line : block.lines) {
    if (line.length == 0) continue;
    std::string text(utf8.substr(line.start, line.length));
    SDL_Surface* surface = TTF_RenderUTF8_Solid(impl_->font, text.c_str(), white);
    if (!surface) continue;
    SDL_Surface* rgba = nullptr;
    // Solid rendering normally gives 8-bit palette indices; other formats are converted to have
    // alpha in the low byte. This comes before the lock because SDL does not blit from a locked
    // surface.
    if (surface->format->BytesPerPixel != 1)
      rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      int ty = line.y + y;
      // Rows and columns outside the block are clipped, which keeps writes inside pixels.
      if (ty < 0 || ty >= block.height) continue;
      for (int x = 0; x < surface->w; ++x) {
        int tx = line.x + x;
        if (tx < 0 || tx >= block.width) continue;
        std::uint32_t value = 0;
        if (surface->format->BytesPerPixel == 1) {
          auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
          value = row[x] != 0 ? 0xFFFFFFFFu : 0;
        } else if (rgba) {
          auto* row = reinterpret_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
          std::uint32_t alpha = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFu;
          value = alpha ? (0xFFFFFF00u | alpha) : 0;
        }
        if (value == 0) continue;
        std::uint32_t& dst = pixels[static_cast<std::size_t>(ty) * block.width + tx];
        // Lines can overlap when spacing is tight, so the stronger alpha wins and a later line
        // does not erase an earlier one.
        if ((value & 0xFFu) > (dst & 0xFFu)) dst = value;
        inked = true;
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rgba) SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
  }
  if (inked) block.texture = Texture::Make(block.width, block.height, std::move(pixels));
  return block;
}

}  // namespace engine

// Asset folder access, and the sprites read from text pixel grids.
//
// A sprite file (assets/sprites/*.txt) holds, line by line:
//   # a comment                     (any line that starts with '#')
//   color <char> <RRGGBB|RRGGBBAA>  a palette character for the rest of the file
//   ppu <n>                         pixels per world unit for the sprites that follow
//   sprite <name> [pivotX pivotY]   starts a sprite; the pivot is 0..1 from the bottom left
//   rows of pixels, one character each, top row first, up to a blank line or the next command.
// '.' and ' ' are always transparent; a character without a colour shows as magenta. Rows are
// padded with transparent pixels to the longest; whitespace at the end of a row is ignored.
#include "engine/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/Engine.h"

#ifndef QUILLAVO_DEFAULT_ASSET_DIR
// Chooses the asset folder when an Assets is constructed, and reads files below it. The first call
// to GetSprite or SpriteNames loads the sprite files into one map, and later calls only look
// there. Each file gets its own SpriteFileParser, which goes line by line, collects the rows of
// the open sprite and turns them into a texture when that sprite ends. The folder defined here
// applies when the build sets none, and is the last one tried.
#define QUILLAVO_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {

// The first source that answers wins. A configured or environment folder is taken as it stands,
// without checking that it exists, while the folders near the program count only if they are
// there.
std::string Assets::FindRoot(const Search& search) {
  if (!search.configured.empty()) return search.configured;
  if (!search.environment.empty()) return search.environment;
  if (!search.programDir.empty()) {
    const std::filesystem::path program(search.programDir);
    // For a program in /opt/app/bin/ this tries /opt/app/share/quillavo/assets, then
    // /opt/app/bin/assets.
    for (const std::filesystem::path& beside :
         {program / ".." / "share" / "quillavo" / "assets", program / "assets"}) {
      // With an error code, a folder that cannot be examined counts as absent instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_directory(beside, ec)) return beside.lexically_normal().string();
    }
  }
  return search.buildDir;
}

std::string Assets::FindRoot(const std::string& configured) {
  Search search;
  search.configured = configured;
  if (const char* env = std::getenv("QUILLAVO_ASSETS")) search.environment = env;
  // SDL may return null, which leaves programDir empty and skips that step. Otherwise the string
  // belongs to the caller and must go back through SDL_free.
  if (char* base = SDL_GetBasePath()) {
    search.programDir = base;
    SDL_free(base);
  }
  search.buildDir = QUILLAVO_DEFAULT_ASSET_DIR;
  return FindRoot(search);
}

Assets::Assets(Engine& engine) : root_(FindRoot(engine.config().assetDir)) {}

Assets::~Assets() = default;

std::optional<std::string> Assets::ReadText(const std::string& relativePath) const {
  // Refuses ".." anywhere in the text, even within a file name such as a..b.txt.
  if (relativePath.find("..") != std::string::npos) return std::nullopt;
  return ReadFile(Path(relativePath));
}

std::optional<std::string> Assets::ReadFile(const std::string& path) {
  // Binary mode keeps carriage returns, which is why the sprite parser strips '\r' itself.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string text;
  char buffer[4096];
  // Reads piece by piece until nothing comes, so the size need not be known. An empty file gives
  // an empty string, not nullopt.
  for (;;) {
    size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (got == 0) break;
    text.append(buffer, got);
  }
  SDL_RWclose(rw);
  return text;
}

std::shared_ptr<const Sprite> Assets::GetSprite(const std::string& name) {
  if (!spritesLoaded_) LoadSprites();
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

// The names come out sorted, since the map keeps its keys in order.
std::vector<std::string> Assets::SpriteNames() {
  if (!spritesLoaded_) LoadSprites();
  std::vector<std::string> names;
  for (auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

namespace {

constexpr std::uint32_t kMissingColor = 0xFF00FFFFu;  // magenta: a character with no colour

std::string_view Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Leaves leading spaces alone, because in a pixel row they are transparent pixels that position
// the rest.
std::string_view TrimRight(std::string_view s) {
  std::size_t e = s.find_last_not_of(" \t\r");
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

// The words are views into `s` and must not outlive its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::optional<float> ParseFloat(std::string_view s) {
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole word must be a number, so "16px" is refused, as are "inf" and "nan".
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "RRGGBB" or "RRGGBBAA" (a leading '#' is allowed) as 0xRRGGBBAA.
std::optional<std::uint32_t> ParseHexColor(std::string_view s) {
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  // Six digits get full opacity: FF8000 becomes 0xFF8000FF.
  return s.size() == 6 ? (value << 8) | 0xFFu : value;
}

// Holds the state of one file: the palette and pixels per unit carry over from sprite to sprite,
// the name, pivot and rows belong to the sprite being read.
class SpriteFileParser {
 public:
  explicit SpriteFileParser(std::map<std::string, std::shared_ptr<const Sprite>>& out) : out_(out) {
    palette_.fill(kMissingColor);
    defined_.fill(false);
  }

  void Parse(std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
      std::size_t nl = text.find('\n', pos);
      if (nl == std::string_view::npos) nl = text.size();
      Line(text.substr(pos, nl - pos));
      pos = nl + 1;
    }
    // Closes a sprite whose rows run to the end of the text with no blank line after them.
    Finish();
  }

 private:
  void Line(std::string_view line) {
    // Tested on the untrimmed line, so only a '#' in the first column makes a comment. A comment
    // does not end the open sprite.
    if (!line.empty() && line.front() == '#') return;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      Finish();
      return;
    }
    std::vector<std::string_view> words = Words(trimmed);
    const std::string_view command = words.front();
    if (command == "color" || command == "ppu" || command == "sprite") {
      // Must run before the command takes effect, so that the open sprite is built with the
      // colours and scale in force above this line.
      Finish();
      if (command == "color") DefineColor(words);
      if (command == "ppu") Ppu(words);
      if (command == "sprite") Begin(words);
      return;
    }
    if (inGrid_) rows_.emplace_back(TrimRight(line));
  }

  void DefineColor(const std::vector<std::string_view>& words) {
    if (words.size() < 3 || words[1].size() != 1) return;
    // As a plain char, a byte above 127 could be negative and index outside the tables.
    unsigned char c = static_cast<unsigned char>(words[1][0]);
    if (c == '.' || c == ' ') return;
    if (auto value = ParseHexColor(words[2])) {
      palette_[c] = *value;
      defined_[c] = true;
    }
  }

  void Ppu(const std::vector<std::string_view>& words) {
    if (words.size() < 2) return;
    // A bad or non-positive value leaves the previous scale in force.
    if (auto value = ParseFloat(words[1]); value && *value > 0) ppu_ = *value;
  }

  void Begin(const std::vector<std::string_view>& words) {
    if (words.size() < 2) return;
    name_ = std::string(words[1]);
    pivot_ = {0.5f, 0.5f};
    if (words.size() >= 4) {
      auto px = ParseFloat(words[2]), py = ParseFloat(words[3]);
      // Both numbers must parse; otherwise the pivot stays in the centre.
      if (px && py) pivot_ = {*px, *py};
    }
    rows_.clear();
    inGrid_ = true;
  }

  // Does nothing without an open sprite, so blank lines, commands and the end of the text can all
  // call it freely.
  void Finish() {
    if (!inGrid_) return;
    inGrid_ = false;
    std::size_t width = 0;
    for (const std::string& row : rows_) width = std::max(width, row.size());
    // A blank line straight after the sprite line ends up here, and that sprite is dropped.
    if (rows_.empty() || width == 0) return;
    std::vector<std::uint32_t> pixels(width * rows_.size(), 0u);
    for (std::size_t y = 0; y < rows_.size(); ++y)
      for (std::size_t x = 0; x < rows_[y].size(); ++x) {
        unsigned char c = static_cast<unsigned char>(rows_[y][x]);
        if (c == '.' || c == ' ') continue;
        // Rows lie one after another, top row first. With rows ".a" and "abc" the width is 3, 'b'
        // lands at 1 * 3 + 1 = 4, and the missing third pixel of the first row stays 0,
        // transparent.
        pixels[y * width + x] = defined_[c] ? palette_[c] : kMissingColor;
      }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name_;
    int w = static_cast<int>(width), h = static_cast<int>(rows_.size());
    sprite->texture = Texture::Make(w, h, std::move(pixels));
    sprite->rect = {0, 0, w, h};
    sprite->pivot = pivot_;
    sprite->pixelsPerUnit = ppu_;
    out_[name_] = std::move(sprite);
    rows_.clear();
  }

  std::map<std::string, std::shared_ptr<const Sprite>>& out_;
  std::array<std::uint32_t, 256> palette_{};
  std::array<bool, 256> defined_{};
  float ppu_ = kPixelsPerUnit;
  // True from a sprite line until Finish; rows met outside that span are ignored.
  bool inGrid_ = false;
  std::string name_;
  Vector2 pivot_{0.5f, 0.5f};
  std::vector<std::string> rows_;
};

}  // namespace

void Assets::LoadSprites() {
  // Set before the work, so a missing folder is not searched again on later calls.
  spritesLoaded_ = true;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  // Without a sprites folder `ec` is set and the loop does not run, leaving the map empty.
  for (fs::directory_iterator it(fs::path(Path("sprites")), ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".txt") files.push_back(p.filename().string());
  }
  // Sorted, so that a name given twice always ends with the same picture.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    std::optional<std::string> text = ReadText("sprites/" + file);
    if (!text) continue;
    SpriteFileParser(sprites_).Parse(*text);
  }
}

}  // namespace engine

// Font: a typeface at one pixel size, loaded by resource name through the table in
// assets/fonts.json, and the text layout and rasterising built on it (line breaks, word wrap,
// one picture per block of text). Glyphs are drawn white; the drawing tints them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class Font {
 private:
  struct Impl;

 public:
  // The font `resourceName` names in the table, at 16 pixels (the pixel fonts' native size) or
  // `pixelSize`. nullptr when the name is not in the table or its file is not a font.
  // Fonts are kept by (asset folder, name, size) and shared.
  static std::shared_ptr<Font> Load(const std::string& resourceName);
  static std::shared_ptr<Font> Load(const std::string& resourceName, int pixelSize);
  // The file a resource name maps to, or nothing.
  static std::optional<std::string> ResolvePath(const std::string& resourceName);
  // The size text of `fontSize` pixels is rasterised at: the largest multiple of 16 not above
  // it (16 at least), so pixel fonts stay crisp; the picture is then scaled to fontSize.
  static int NativeSize(int fontSize);

  explicit Font(std::unique_ptr<Impl> impl);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const;
  int pixelSize() const;
  int height() const;    // of one line of glyphs
  int ascent() const;    // from a line's top to its baseline
  int lineSkip() const;  // from one line's top to the next one's at line spacing 1
  int MeasureWidth(std::string_view utf8) const;

  struct Line {
    std::size_t start = 0, length = 0;  // bytes of the source text, trailing spaces left out
    int x = 0, y = 0;                   // top left within the block, pixels
    int width = 0;
  };
  // Breaks at "\n" and wraps at maxWidth pixels (no wrapping when 0 or less): at spaces
  // between words, and between any two characters of Hangul, kana and kanji (not before
  // closing punctuation). A word wider than a line is cut between characters.
  std::vector<Line> Wrap(std::string_view utf8, int maxWidth) const;

  struct Block {
    TextureRef texture;  // nullptr when the text draws nothing
    std::vector<Line> lines;
    int width = 0, height = 0;  // pixels; height counts empty lines too
    int lineAdvance = 0;
  };
  // The wrapped lines in one picture, each aligned in the widest line's width (alignX 0 left,
  // 0.5 centre, 1 right), lines lineSkip * lineSpacing apart.
  Block Render(std::string_view utf8, int maxWidth = 0, float lineSpacing = 1,
               float alignX = 0) const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

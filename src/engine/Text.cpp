// Text layout, caching and drawing.
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"

namespace engine {

namespace {

// Renders a label's text into a block of pixels at the font's native size and turns that block
// into draw commands scaled to the requested size. Rasterise and AppendDraw both go through Build,
// which keeps one cached block and renders again only when an input of the picture differs. The
// preferred sizes bypass that cache and measure the unwrapped text. Block coordinates run
// downwards in native pixels, element coordinates upwards, and AppendDraw converts between them.
int Column(Text::Alignment a) {
  return static_cast<int>(a) % 3;
}
int Row(Text::Alignment a) {
  return static_cast<int>(a) / 3;
}

// Factor from native font pixels to element units: size 24 on a native size of 16 would give 1.5.
float Scale(int fontSize) {
  return static_cast<float>(fontSize) / static_cast<float>(Font::NativeSize(fontSize));
}

}  // namespace

// Pairs with OnDisable: the UI system is given this object by reference, so each registration has
// to be undone.
void Text::OnEnable() {
  Engine::Get().ui().RegisterTarget(*this);
}
void Text::OnDisable() {
  Engine::Get().ui().UnregisterTarget(*this);
}

// The returned reference is to cache_ itself, so the next Build may overwrite what it shows. A
// font size of zero or less empties the cache, leaving loaded null, and does not count as a
// rebuild.
const Text::Cache& Text::Build(float rectWidth) {
  if (fontSize <= 0) {
    cache_ = Cache{};
    return cache_;
  }
  int native = Font::NativeSize(fontSize);
  float k = Scale(fontSize);
  // Wrapping happens in native pixels: width 150 at k = 1.5 wraps at 100. The small addition stops
  // a quotient such as 99.99999 from losing a whole pixel. Zero means no wrapping.
  int wrap = rectWidth > 0 ? static_cast<int>(std::floor(rectWidth / k + 1e-3f)) : 0;
  // Byte offset in the shown string where the composition starts, or -1 without one. It belongs to
  // the cache key because "ab" + "c" and "a" + "bc" show the same string but underline different
  // parts.
  int composition = composition_.empty() ? -1 : static_cast<int>(text.size());
  float alignX = Column(alignment) * 0.5f;
  std::string shown = text + composition_;
  Cache& c = cache_;
  // Colour and vertical alignment are left out of the key since AppendDraw applies them to the
  // finished block.
  if (c.valid && c.shown == shown && c.font == font && c.nativeSize == native &&
      c.wrapWidth == wrap && c.composition == composition && c.lineSpacing == lineSpacing &&
      c.alignX == alignX)
    return c;

  ++rebuilds_;
  c = Cache{};
  c.valid = true;
  c.shown = std::move(shown);
  c.font = font;
  c.nativeSize = native;
  c.wrapWidth = wrap;
  c.composition = composition;
  c.lineSpacing = lineSpacing;
  c.alignX = alignX;
  c.loaded = Font::Load(font, native);
  // The entry is already marked valid, so a font that fails to load is not tried again until one
  // of the key values changes.
  if (!c.loaded) return c;
  c.block = c.loaded->Render(c.shown, wrap, lineSpacing, alignX);
  if (composition >= 0) {
    auto from = static_cast<std::size_t>(composition);
    for (const Font::Line& line : c.block.lines) {
      std::size_t lineEnd = line.start + line.length;
      std::size_t a = std::max(from, line.start), b = lineEnd;
      // Lines wholly before the composition get an empty span, which keeps underlines index for
      // index with block.lines.
      if (a >= b) {
        c.underlines.emplace_back(0, 0);
        continue;
      }
      std::string_view s = c.shown;
      // Both ends are measured from the line's start. With text "abc" and composition "de" on one
      // line, x0 follows "abc" and x1 follows "abcde".
      int x0 = line.x + c.loaded->MeasureWidth(s.substr(line.start, a - line.start));
      int x1 = line.x + c.loaded->MeasureWidth(s.substr(line.start, b - line.start));
      c.underlines.emplace_back(x0, x1);
    }
  }
  return c;
}

std::shared_ptr<const Texture> Text::Rasterise() {
  return Build(RectTransform::LayoutOf(gameObject()).rect.w).block.texture;
}

float Text::preferredWidth() {
  auto loaded = Font::Load(font, Font::NativeSize(fontSize));
  if (!loaded || fontSize <= 0) return 0;
  int widest = 0;
  // Wrap width 0 leaves only the explicit line breaks, so the widest line decides. The composition
  // counts too.
  for (const Font::Line& line : loaded->Wrap(text + composition_, 0))
    widest = std::max(widest, line.width);
  return static_cast<float>(widest) * Scale(fontSize);
}

float Text::preferredHeight() {
  auto loaded = Font::Load(font, Font::NativeSize(fontSize));
  if (!loaded || fontSize <= 0) return 0;
  auto lines = static_cast<int>(loaded->Wrap(text + composition_, 0).size());
  // At least one pixel per line, even with a zero or negative spacing. Three lines with skip 16,
  // spacing 1.5 and height 16 give 2 * 24 + 16 = 64 native pixels.
  int advance = std::max(1, static_cast<int>(std::lround(loaded->lineSkip() * lineSpacing)));
  return static_cast<float>((lines - 1) * advance + loaded->height()) * Scale(fontSize);
}

void Text::AppendDraw(std::vector<UIDrawCommand>& out, const UILayout& layout) {
  if (color.a <= 0) return;
  const Cache& c = Build(layout.rect.w);
  // Also covers a font size of zero or less, before Scale is asked for a factor.
  if (!c.loaded) return;
  const Font::Block& block = c.block;
  float k = Scale(fontSize);
  const RectF& r = layout.rect;
  float bw = static_cast<float>(block.width) * k, bh = static_cast<float>(block.height) * k;
  // Spare width is shared out by column: 200 wide with an 80 wide block leaves 0, 60 or 120 on the
  // left. A block wider than the rectangle overhangs it.
  float left = r.x + (r.w - bw) * (Column(alignment) * 0.5f);
  float top = Row(alignment) == 0   ? r.y + r.h
              : Row(alignment) == 1 ? r.y + r.h / 2 + bh / 2
                                    : r.y + bh;
  // A rectangle given in the block's pixels (y down from its top left), in the element's space.
  auto local = [&](float x, float y, float w, float h) {
    // Flips the axis: the rectangle's lower edge lies y + h block pixels below top.
    return RectF{left + x * k, top - (y + h) * k, w * k, h * k};
  };
  auto push = [&](RectF rect, std::shared_ptr<const Texture> texture, RectI src) {
    UIDrawCommand cmd;
    cmd.place = layout.Place(rect);
    if (cmd.place.dst.w <= 0 || cmd.place.dst.h <= 0) return;
    cmd.texture = std::move(texture);
    cmd.src = src;
    cmd.color = color;
    out.push_back(std::move(cmd));
  };
  if (block.texture)
    push(local(0, 0, static_cast<float>(block.width), static_cast<float>(block.height)),
         block.texture, {0, 0, block.width, block.height});
  // Just below the glyph cell, clear of strokes that reach its last row.
  float underlineRow = static_cast<float>(c.loaded->height());
  for (std::size_t i = 0; i < c.underlines.size() && i < block.lines.size(); ++i) {
    auto [x0, x1] = c.underlines[i];
    if (x1 > x0)
      push(local(static_cast<float>(x0), static_cast<float>(block.lines[i].y) + underlineRow,
                 static_cast<float>(x1 - x0), 1),
           nullptr, {});
  }
  // The shown string includes the composition, so the caret stands after it, at the end of the
  // last line.
  if (caret_ && !block.lines.empty()) {
    const Font::Line& last = block.lines.back();
    push(local(static_cast<float>(last.x + last.width), static_cast<float>(last.y), 1,
               static_cast<float>(c.loaded->height())),
         nullptr, {});
  }
}

}  // namespace engine

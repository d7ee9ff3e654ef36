// The SDL renderer behind engine::Renderer: texture uploads, the letterbox, gathering and
// culling the world's sprites and lines, drawing them in sorting order, then the UI overlay.
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "engine/BlendFill.h"
#include "engine/Camera.h"
#include "engine/DirtyRegions.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/LineTiles.h"
#include "engine/OpaqueCore.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteState.h"
#include "engine/TintedBlend.h"
#include "engine/UISystem.h"

namespace engine {

namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr Color kNoCameraBackground{0.06f, 0.06f, 0.08f, 1};
// A stretched overlay picture's opaque core smaller than this is not worth copying apart.
constexpr long long kLeastCorePixels = 64 * 64;

// Textures not drawn for this many frames are freed (pictures of old texts, gone sprites).
constexpr long long kTextureIdleFrames = 600;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// Pictures drawn at a whole multiple of their size up to this are uploaded enlarged once, so
// that drawing them copies pixels one to one.
constexpr int kMostPrescale = 8;
// Nor for pictures that would grow beyond this many pixels.
constexpr long long kMostPrescaledPixels = 1 << 22;

// The whole scale a picture drawn from `src` into `dst` is enlarged to once and kept at, so that
// drawing copies its pixels one to one (1: drawn as it is).
int PrescaleFor(const engine::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst) {
  if (src.w <= 0 || src.h <= 0 || dst.w % src.w != 0 || dst.h % src.h != 0 ||
      dst.w / src.w != dst.h / src.h)
    return 1;
  const int k = dst.w / src.w;
  const long long enlarged = static_cast<long long>(texture.width()) * texture.height() * k * k;
  return k > 1 && k <= kMostPrescale && enlarged <= kMostPrescaledPixels ? k : 1;
}

// A sprite that moved within this many frames is drawn every frame over the kept layer, with
// everything that sorts after it.
constexpr long long kSettleFrames = 120;
constexpr long long kNeverMoved = -(1LL << 40);

std::uint64_t UploadKey(std::uint64_t textureId, int scale) {
  return textureId * (kMostPrescale + 1) + static_cast<std::uint64_t>(scale);
}

// True for angles that leave pictures upright, so they can be snapped to whole pixels.
bool Upright(float degrees) {
  return std::fmod(degrees, 360.0f) == 0;
}

// Bytes written through an SDL stream, kept in memory (a PNG encoded without a file).
struct ByteSink {
  std::vector<unsigned char>* bytes;
  std::size_t at = 0;
};

ByteSink& SinkOf(SDL_RWops* stream) {
  return *static_cast<ByteSink*>(stream->hidden.unknown.data1);
}

// A write-only, seekable stream over `sink`; null when SDL cannot make one.
SDL_RWops* ByteSinkStream(ByteSink& sink) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &sink;
  stream->size = [](SDL_RWops* s) -> Sint64 {
    return static_cast<Sint64>(SinkOf(s).bytes->size());
  };
  stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
    ByteSink& sink = SinkOf(s);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                          : static_cast<Sint64>(sink.bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    sink.at = static_cast<std::size_t>(base + offset);
    return base + offset;
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
    ByteSink& sink = SinkOf(s);
    if (size == 0 || count == 0) return 0;
    const std::size_t n = size * count;
    if (sink.bytes->size() < sink.at + n) sink.bytes->resize(sink.at + n);
    std::memcpy(sink.bytes->data() + sink.at, data, n);
    sink.at += n;
    return count;
  };
  stream->close = [](SDL_RWops* s) -> int {
    SDL_FreeRW(s);
    return 0;
  };
  return stream;
}

}  // namespace

namespace {

bool InLayer(const DrawKey& key, const std::optional<DrawKey>& below) {
  return !below || SortingLayers::DrawsBefore(key, *below);
}

bool SameBound(const std::optional<DrawKey>& a, const std::optional<DrawKey>& b) {
  if (!a || !b) return !a && !b;
  return a->layer == b->layer && a->order == b->order && a->depth == b->depth && a->id == b->id;
}

bool SameRect(const RectF& a, const RectF& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameOverlay(const std::vector<UIDrawCommand>& a, const std::vector<UIDrawCommand>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const UIDrawCommand &x = a[i], &y = b[i];
    if (x.texture != y.texture || (x.texture && x.texture->version() != y.texture->version()) ||
        !(x.src == y.src) || !(x.color == y.color) || !SameRect(x.place.dst, y.place.dst) ||
        x.place.angle != y.place.angle || !(x.place.pivot == y.place.pivot) ||
        x.place.flipX != y.place.flipX || x.place.flipY != y.place.flipY)
      return false;
  }
  return true;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

Letterbox Letterbox::Fit(float outputWidth, float outputHeight) {
  Letterbox box;
  if (outputWidth <= 0 || outputHeight <= 0) {
    box.scale = 0;
    return box;
  }
  box.scale = std::min(outputWidth / kReferenceWidth, outputHeight / kReferenceHeight);
  box.offsetX = std::floor((outputWidth - kReferenceWidth * box.scale) / 2);
  box.offsetY = std::floor((outputHeight - kReferenceHeight * box.scale) / 2);
  return box;
}

Vector2 Letterbox::ToReference(Vector2 output) const {
  if (scale <= 0) return {};
  return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
}

// One place frames are drawn into: the window, or the offscreen picture.
struct RenderTarget {
  struct Upload {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    long long lastUsed = 0;
    SDL_Rect core{};  // a stretched part's opaque core worth copying apart (empty: none)
  };

  // The world's sprites that sort below everything that moves, drawn into a picture of the
  // whole output and kept between frames for one view of the camera.
  struct Layer {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool valid = false;
    Vector3 cameraPosition;
    float pixelsPerUnit = 0;
    Letterbox box;
    Color background;
    std::optional<DrawKey> below;  // it holds what draws before this; everything when empty
  };

  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the offscreen picture
  bool vsync = false;
  bool software = false;  // SDL's software renderer: triangles cost their bounding box
  // By texture id and the whole scale it was enlarged to (UploadKey).
  std::unordered_map<std::uint64_t, Upload> uploads;
  // Parts of pictures the overlay shows stretched to a size of their own, enlarged once to it,
  // by texture id, part (x, y, w, h) and size (w, h). A size seen for the first time is only
  // noted (a panel that grows frame by frame is drawn stretched).
  std::map<std::array<std::int64_t, 7>, Upload> stretched;
  // Overlay pictures drawn tinted, tinted once into premultiplied pixels of the size they are
  // drawn at and blended straight into the output's pixels: by texture id, part, size and tint
  // (RGBA bytes; a text and its shadow are one picture in two tints).
  struct Tinted {
    std::vector<std::uint32_t> pixels;
    std::uint64_t version = 0;
    bool made = false;
    long long lastUsed = 0;
  };
  std::map<std::array<std::int64_t, 8>, Tinted> tinted;
  // Glowing (additive) lines drawn once into a picture of their own and added to each frame
  // while they and the view stay as they were: by line, what they looked like (`look`).
  struct KeptLine {
    SDL_Texture* texture = nullptr;
    SDL_Rect at{};
    std::vector<SDL_Rect> tiles;  // the squares it lies in, in the frame's pixels
    std::vector<float> look;
    long long lastUsed = 0;
  };
  std::unordered_map<const void*, KeptLine> glowLines;
  Letterbox box;
  int outputWidth = 0, outputHeight = 0;
  Layer layer;
  // The view of the last frame drawn here, and whether it had changed from the one before.
  struct View {
    Vector3 position;
    float pixelsPerUnit = 0;
    Letterbox box;
    bool moved = false;
  };
  View lastView;
  // The output keeps its pixels from one frame to the next (a picture in memory, or SDL's
  // software renderer's window surface), and holds the last frame drawn.
  bool keepsPixels = false;
  bool frameKept = false;
  // A frame of the world was drawn here before. The first is drawn straight: making the kept
  // layer (a picture of the whole output, cleared and copied) would only hold up the first
  // picture the player sees; it is made from the second frame on.
  bool worldDrawn = false;
  int keptLines = 0;  // the lines drawn in that frame
  std::vector<UIDrawCommand> lastOverlay;  // what the UI drew in that frame

  void Release() {
    if (layer.texture) SDL_DestroyTexture(layer.texture);
    layer = Layer{};
    keepsPixels = frameKept = worldDrawn = false;
    lastOverlay.clear();
    for (auto& [id, upload] : uploads)
      if (upload.texture) SDL_DestroyTexture(upload.texture);
    uploads.clear();
    for (auto& [key, upload] : stretched)
      if (upload.texture) SDL_DestroyTexture(upload.texture);
    stretched.clear();
    tinted.clear();
    for (auto& [line, kept] : glowLines)
      if (kept.texture) SDL_DestroyTexture(kept.texture);
    glowLines.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    software = false;
  }
};

struct Renderer::Impl {
  // What the frames know of one tracked sprite renderer (kept in the slot of `sprites` it has).
  struct Tracked {
    SpriteState state;
    bool inView = false;
    SDL_Rect covers{};     // the output pixels its picture can touch in the current view
    bool exact = false;    // copied pixel for pixel, so that a clip cuts it cleanly
    bool layered = false;  // drawn in the kept layer of `layerOwner`
    SDL_Rect layeredCovers{};
    long long movedAt = kNeverMoved;
  };
  // Something drawn this frame over the kept layer.
  struct Item {
    DrawKey key;
    std::size_t sprite = kNoSlot;  // into `spriteStates`
    LineRenderer* line = nullptr;
  };

  RenderTarget window;
  RenderTarget offscreen;
  RenderTarget* current = nullptr;  // while a frame is drawn

  std::vector<SpriteRenderer*> sprites;
  std::vector<Tracked> spriteStates;  // one per entry of `sprites`
  // The target whose kept layer the sprites' `layered` flags describe.
  RenderTarget* layerOwner = nullptr;
  DirtyRegions dirty;  // of the kept layer, in output pixels
  std::vector<std::size_t> visible, changed, chosen;
  bool spritesGone = false;  // a tracked sprite left since the last frame
  // What the world's lines looked like in the last frame, to tell a frame with nothing new.
  struct LineLook {
    const LineRenderer* line = nullptr;
    std::vector<Vector3> points;
    float startWidth = 0, endWidth = 0, haloPixels = 0;
    Color startColor, endColor;
    bool additive = false, loop = false;
    DrawKey key;
    bool operator==(const LineLook& o) const {
      return line == o.line && points == o.points && startWidth == o.startWidth &&
             endWidth == o.endWidth && haloPixels == o.haloPixels && startColor == o.startColor &&
             endColor == o.endColor && additive == o.additive && loop == o.loop &&
             SameBound(key, o.key);
    }
  };
  std::vector<LineLook> lineLooks, lastLineLooks;
  // The world of the frame being drawn, read by PrepareWorld.
  bool worldSameView = false;
  bool worldPanning = false;  // the view changed in this frame and the one before
  std::optional<DrawKey> worldBelow;
  std::vector<UIDrawCommand> overlay;
  std::vector<LineRenderer*> lines;
  std::vector<Camera*> cameras;

  std::vector<Item> items;
  std::vector<Vector3> linePoints;
  std::vector<Vector2> outputPoints;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<std::uint32_t> converted;
  std::vector<SDL_Rect> lineTiles, triangleBounds;
  std::vector<int> tileIndices;
  SDL_Rect frameClip{};  // the letterboxed view of the frame being drawn
  SDL_Point stripOffset{};  // taken off the line's vertices and squares (a kept line's origin)
  std::vector<float> lineLook;

  int drawnSprites = 0, culledSprites = 0, drawnLines = 0;
  long long frames = 0;

  // The view of the frame being drawn, in output pixels.
  Vector3 cameraPosition;
  float pixelsPerUnit = 1;  // output pixels per world unit

  Vector2 ToOutput(Vector3 world) const {
    const Letterbox& b = current->box;
    return {
        b.offsetX + kReferenceWidth / 2 * b.scale + (world.x - cameraPosition.x) * pixelsPerUnit,
        b.offsetY + kReferenceHeight / 2 * b.scale - (world.y - cameraPosition.y) * pixelsPerUnit};
  }

  // The texture on the current target, its pixels enlarged `scale` times (1: as they are).
  SDL_Texture* Upload(const Texture& texture, int scale = 1);
  // Draws `src` of an upright texture into the whole-pixel `dst`: from the enlarged copy when
  // `dst` is a whole multiple of `src`, and without blending when nothing of it shows through.
  // `stretchOnce`: a picture of the overlay stretched by a fraction on a software target is
  // copied one to one from a copy stretched once to its size, when it lies whole in the clip.
  void CopyUpright(const Texture& texture, SDL_Rect src, SDL_Rect dst, Color tint, int flip,
                   bool stretchOnce = false);
  bool EnsureOffscreen();
  // Draws the current frame into the offscreen picture; null when there is none.
  SDL_Surface* DrawPicture(Engine& engine, Renderer& renderer);
  void DrawFrame(Engine& engine, Renderer& self, RenderTarget& target);
  // Reads the world for the camera; true when nothing of it changed since the last frame on
  // the current target.
  bool PrepareWorld(const Camera& camera, Color background);
  // Draws the world read (and what is under it), over the kept layer when it can.
  void PaintWorld(Color background);
  void FillBackground(Color background);
  // Reads every tracked sprite again: the ones in view, the ones that changed, and the lowest
  // sorting key of those that move.
  void ReadSprites(bool sameView, const RectF& view, std::optional<DrawKey>& below);
  // Where the tracked sprite's picture lands in the output of the current view.
  void Measure(Tracked& t) const;
  // The kept layer of the current target, made for its size; false when the target has none.
  bool EnsureLayer();
  // Brings the kept layer up to date; false when it must be drawn anew as a whole.
  bool RedrawDirty(const std::optional<DrawKey>& below);
  void RedrawLayer(const std::optional<DrawKey>& below);
  void SortChosen();
  // Where and how a sprite is drawn in the current view.
  struct SpriteQuad {
    SDL_Rect src{};
    bool upright = true;
    SDL_Rect dst{};        // upright: snapped to whole pixels
    SDL_FRect turned{};    // turned: the rectangle before turning, and the point it turns about
    SDL_FPoint centre{};
    int flip = 0;
  };
  SpriteQuad QuadOf(const SpriteState& s) const;
  void DrawSprite(const SpriteState& s);
  void DrawLine(const LineRenderer& line);
  // Draws `vertices` and `indices`; on a software target square by square (lineTiles).
  void DrawTriangles();
  void EvictIdle(RenderTarget& target);
  // The ARGB8888 or RGB888 pixels SDL's software renderer draws the target's frame into, when it is
  // drawing there now and they can be written directly; null otherwise.
  SDL_Surface* PixelsOf(RenderTarget& target) const;
  // `src` of the texture enlarged to width x height on the current target, once that size has
  // been asked for in two frames running; null before, or when it cannot be made.
  SDL_Texture* StretchedUpload(const Texture& texture, const SDL_Rect& src, int width, int height,
                               SDL_Rect* core = nullptr);
  // Draws a picture the size of `dst` whole into `dst`, blending all of it but its opaque
  // `core`, which is copied: over the opaque output, blending an opaque pixel gives the pixel.
  void CopyAroundCore(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect& core);
  // `src` of the texture stretched to width x height as SDL stretches it (nearest pixel), in
  // ARGB8888; null when it cannot be made. The caller frees it.
  SDL_Surface* StretchedPixels(const Texture& texture, const SDL_Rect& src, int width, int height);
  // Blends `src` of the texture, tinted, straight into the output's pixels at `dst` (as large
  // as `src` enlarged `scale` times, or stretched to it when `stretched`), with the bytes SDL
  // would give it; false when the output's pixels cannot be written here.
  bool TintedCopy(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint,
                  int scale, bool stretched);
};

SDL_Texture* Renderer::Impl::Upload(const Texture& texture, int scale) {
  if (!current || !current->renderer || texture.width() <= 0 || texture.height() <= 0)
    return nullptr;
  RenderTarget::Upload& up = current->uploads[UploadKey(texture.id(), scale)];
  up.lastUsed = frames;
  if (up.texture && up.version == texture.version()) return up.texture;
  const int width = texture.width() * scale, height = texture.height() * scale;
  if (up.texture && (up.width != width || up.height != height)) {
    SDL_DestroyTexture(up.texture);
    up.texture = nullptr;
  }
  if (!up.texture) {
    up.texture = SDL_CreateTexture(current->renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STATIC, width, height);
    if (!up.texture) return nullptr;
    SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeNearest);
    up.width = width;
    up.height = height;
  }
  // Ours are 0xRRGGBBAA; ARGB8888 is what both SDL renderers blit fastest. Each pixel becomes
  // a square of scale x scale.
  const std::vector<std::uint32_t>& pixels = texture.pixels();
  converted.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y / scale) * texture.width();
    std::uint32_t* to = converted.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = from[x / scale];
      to[x] = (p >> 8) | (p << 24);
    }
  }
  SDL_UpdateTexture(up.texture, nullptr, converted.data(),
                    width * static_cast<int>(sizeof(std::uint32_t)));
  up.version = texture.version();
  return up.texture;
}

void Renderer::Impl::CopyUpright(const Texture& texture, SDL_Rect src, SDL_Rect dst, Color tint,
                                 int flip, bool stretchOnce) {
  const int scale = PrescaleFor(texture, src, dst);
  SDL_Texture* t = nullptr;
  SDL_Rect clip;
  SDL_RenderGetClipRect(current->renderer, &clip);
  const SDL_Rect part = src;
  bool stretched = false;
  SDL_Rect core{};
  if (stretchOnce && scale == 1 && !flip && current->software && (dst.w != src.w || dst.h != src.h) &&
      static_cast<long long>(dst.w) * dst.h <= kMostPrescaledPixels && Contains(clip, dst)) {
    t = StretchedUpload(texture, src, dst.w, dst.h, &core);
    if (t) src = {0, 0, dst.w, dst.h};
    stretched = t != nullptr;
  }
  if (!t) {
    t = Upload(texture, scale);
    if (!t) return;
    src = {src.x * scale, src.y * scale, src.w * scale, src.h * scale};
  }
  const Uint8 alpha = Byte(tint.a);
  // An overlay picture tinted (SDL's slowest blit, pixel by pixel) and drawn one to one.
  const bool tints = Byte(tint.r) != 255 || Byte(tint.g) != 255 || Byte(tint.b) != 255 || alpha != 255;
  if (stretchOnce && tints && !flip && !(texture.opaque() && alpha == 255) && current->software &&
      src.w == dst.w && src.h == dst.h && TintedCopy(texture, part, dst, tint, scale, stretched))
    return;
  if (stretched && core.w > 0 && !tints) {
    CopyAroundCore(t, dst, core);
    return;
  }
  SDL_SetTextureBlendMode(
      t, texture.opaque() && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(t, alpha);
  if (flip)
    SDL_RenderCopyEx(current->renderer, t, &src, &dst, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopy(current->renderer, t, &src, &dst);
}

bool Renderer::Impl::EnsureOffscreen() {
  if (offscreen.renderer) return true;
  offscreen.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kReferenceWidth),
                                                     static_cast<int>(kReferenceHeight), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  if (!offscreen.surface) return false;
  offscreen.renderer = SDL_CreateSoftwareRenderer(offscreen.surface);
  if (!offscreen.renderer) {
    offscreen.Release();
    return false;
  }
  offscreen.software = true;
  offscreen.keepsPixels = true;
  return true;
}

SDL_Surface* Renderer::Impl::PixelsOf(RenderTarget& target) const {
  if (!target.software || !target.renderer || SDL_GetRenderTarget(target.renderer)) return nullptr;
  SDL_Surface* pixels = target.surface;
  if (!pixels) {
    SDL_Window* window = SDL_RenderGetWindow(target.renderer);
    pixels = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!pixels ||
      (pixels->format->format != SDL_PIXELFORMAT_ARGB8888 &&
       pixels->format->format != SDL_PIXELFORMAT_RGB888) ||
      SDL_MUSTLOCK(pixels) ||
      pixels->w != target.outputWidth || pixels->h != target.outputHeight)
    return nullptr;
  return pixels;
}

void Renderer::Impl::EvictIdle(RenderTarget& target) {
  auto evict = [&](auto& uploads) {
    for (auto it = uploads.begin(); it != uploads.end();) {
      if (frames - it->second.lastUsed > kTextureIdleFrames) {
        if constexpr (requires { it->second.texture; })
          if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = uploads.erase(it);
      } else {
        ++it;
      }
    }
  };
  evict(target.uploads);
  evict(target.stretched);
  evict(target.tinted);
  evict(target.glowLines);
}

SDL_Surface* Renderer::Impl::StretchedPixels(const Texture& texture, const SDL_Rect& src, int width,
                                             int height) {
  // SDL stretches the part once, nearest pixel as it does when drawing it stretched.
  converted.resize(texture.pixels().size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const std::uint32_t p = texture.pixels()[i];
    converted[i] = (p >> 8) | (p << 24);
  }
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      converted.data(), texture.width(), texture.height(), 32,
      texture.width() * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool made = from && to && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0;
  SDL_Rect part = src;
  made = made && SDL_BlitScaled(from, &part, to, nullptr) == 0;
  if (from) SDL_FreeSurface(from);
  if (!made && to) {
    SDL_FreeSurface(to);
    to = nullptr;
  }
  return to;
}

bool Renderer::Impl::TintedCopy(const Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                                Color tint, int scale, bool stretched) {
  SDL_Surface* pixels = PixelsOf(*current);
  if (!pixels) return false;
  SDL_Renderer* r = current->renderer;
  SDL_Rect bounds{0, 0, pixels->w, pixels->h};
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  }
  SDL_Rect cut;
  if (!SDL_IntersectRect(&dst, &bounds, &cut)) return true;

  const std::int64_t look = (std::int64_t{Byte(tint.r)} << 24) | (std::int64_t{Byte(tint.g)} << 16) |
                           (std::int64_t{Byte(tint.b)} << 8) | Byte(tint.a);
  const std::array<std::int64_t, 8> key{static_cast<std::int64_t>(texture.id()), src.x, src.y,
                                        src.w, src.h, dst.w, dst.h, look};
  RenderTarget::Tinted& picture = current->tinted[key];
  picture.lastUsed = frames;
  if (!picture.made || picture.version != texture.version()) {
    const std::size_t count = static_cast<std::size_t>(dst.w) * static_cast<std::size_t>(dst.h);
    picture.pixels.resize(count);
    if (stretched) {
      SDL_Surface* from = StretchedPixels(texture, src, dst.w, dst.h);
      if (!from) {
        current->tinted.erase(key);
        return false;
      }
      for (int y = 0; y < dst.h; ++y)
        PremultiplyTinted(reinterpret_cast<const std::uint32_t*>(
                              static_cast<const unsigned char*>(from->pixels) +
                              static_cast<std::ptrdiff_t>(y) * from->pitch),
                          static_cast<std::size_t>(dst.w), Byte(tint.r), Byte(tint.g),
                          Byte(tint.b), Byte(tint.a),
                          picture.pixels.data() + static_cast<std::size_t>(y) * dst.w);
      SDL_FreeSurface(from);
    } else {
      // The part enlarged `scale` times, as the upload holds it: ours are 0xRRGGBBAA.
      converted.resize(static_cast<std::size_t>(dst.w));
      const std::vector<std::uint32_t>& from = texture.pixels();
      for (int y = 0; y < dst.h; ++y) {
        const std::size_t row = static_cast<std::size_t>(src.y + y / scale) * texture.width();
        for (int x = 0; x < dst.w; ++x) {
          const std::uint32_t p = from[row + static_cast<std::size_t>(src.x + x / scale)];
          converted[static_cast<std::size_t>(x)] = (p >> 8) | (p << 24);
        }
        PremultiplyTinted(converted.data(), converted.size(), Byte(tint.r), Byte(tint.g),
                          Byte(tint.b), Byte(tint.a),
                          picture.pixels.data() + static_cast<std::size_t>(y) * dst.w);
      }
    }
    picture.made = true;
    picture.version = texture.version();
  }
  // Straight into the output's pixels once what is queued before has been drawn.
  SDL_RenderFlush(r);
  auto* at = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels->pixels) +
                                              static_cast<std::ptrdiff_t>(cut.y) * pixels->pitch) +
             cut.x;
  BlendPremultiplied(at, pixels->pitch,
                     picture.pixels.data() + static_cast<std::size_t>(cut.y - dst.y) * dst.w +
                         (cut.x - dst.x),
                     dst.w, cut.w, cut.h, pixels->format->format == SDL_PIXELFORMAT_ARGB8888);
  return true;
}

void Renderer::Impl::CopyAroundCore(SDL_Texture* texture, const SDL_Rect& dst,
                                    const SDL_Rect& core) {
  SDL_Renderer* r = current->renderer;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect coreAt{dst.x + core.x, dst.y + core.y, core.w, core.h};
  SDL_RenderCopy(r, texture, &core, &coreAt);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The rim: the rows above and below the core, and the columns beside it.
  const int right = core.x + core.w, bottom = core.y + core.h;
  const SDL_Rect rim[4] = {{0, 0, dst.w, core.y},
                           {0, bottom, dst.w, dst.h - bottom},
                           {0, core.y, core.x, core.h},
                           {right, core.y, dst.w - right, core.h}};
  for (const SDL_Rect& piece : rim) {
    if (piece.w <= 0 || piece.h <= 0) continue;
    const SDL_Rect at{dst.x + piece.x, dst.y + piece.y, piece.w, piece.h};
    SDL_RenderCopy(r, texture, &piece, &at);
  }
}

SDL_Texture* Renderer::Impl::StretchedUpload(const Texture& texture, const SDL_Rect& src, int width,
                                             int height, SDL_Rect* core) {
  const std::array<std::int64_t, 7> key{static_cast<std::int64_t>(texture.id()), src.x, src.y,
                                        src.w, src.h, width, height};
  RenderTarget::Upload& up = current->stretched[key];
  const bool seenBefore = up.lastUsed > 0 && up.lastUsed >= frames - 1;
  up.lastUsed = frames;
  if (up.texture && up.version == texture.version()) {
    if (core) *core = up.core;
    return up.texture;
  }
  if (!seenBefore || src.x < 0 || src.y < 0 || src.x + src.w > texture.width() ||
      src.y + src.h > texture.height())
    return nullptr;
  SDL_Surface* to = StretchedPixels(texture, src, width, height);
  bool made = to != nullptr;
  if (made && up.texture && (up.width != width || up.height != height)) {
    SDL_DestroyTexture(up.texture);
    up.texture = nullptr;
  }
  if (made && !up.texture) {
    up.texture = SDL_CreateTexture(current->renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STATIC, width, height);
    if (up.texture) SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeNearest);
    up.width = width;
    up.height = height;
  }
  made = made && up.texture && SDL_UpdateTexture(up.texture, nullptr, to->pixels, to->pitch) == 0;
  if (made) {
    const CoreRect c = OpaqueCore(static_cast<const std::uint32_t*>(to->pixels),
                                  to->pitch / static_cast<int>(sizeof(std::uint32_t)), width, height);
    up.core = c.area() >= kLeastCorePixels ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{};
    if (core) *core = up.core;
  }
  if (to) SDL_FreeSurface(to);
  if (!made) return nullptr;
  up.version = texture.version();
  return up.texture;
}

void Renderer::Impl::DrawFrame(Engine& engine, Renderer& self, RenderTarget& target) {
  ++frames;
  drawnSprites = culledSprites = drawnLines = 0;
  SDL_Renderer* r = target.renderer;
  if (target.surface) {
    target.outputWidth = target.surface->w;
    target.outputHeight = target.surface->h;
  } else if (SDL_GetRendererOutputSize(r, &target.outputWidth, &target.outputHeight) != 0) {
    target.outputWidth = target.outputHeight = 0;
  }
  target.box = Letterbox::Fit(static_cast<float>(target.outputWidth),
                              static_cast<float>(target.outputHeight));
  SDL_RenderSetClipRect(r, nullptr);
  if (target.box.scale <= 0) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    return;
  }

  RectF vp = target.box.viewport();
  SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y),
                static_cast<int>(std::lround(vp.x + vp.w)) - static_cast<int>(vp.x),
                static_cast<int>(std::lround(vp.y + vp.h)) - static_cast<int>(vp.y)};
  frameClip = clip;
  Camera* camera = self.MainCamera();
  current = &target;
  const bool worldStill = camera && PrepareWorld(*camera, camera->backgroundColor);
  overlay.clear();
  engine.ui().CollectDrawCommands(overlay);
  // Nothing changed at all: the output still shows this very frame.
  const bool still = worldStill && target.keepsPixels && target.frameKept &&
                     SameOverlay(overlay, target.lastOverlay);
  if (still) {
    drawnLines = target.keptLines;
  } else {
    if (camera)
      PaintWorld(camera->backgroundColor);
    else
      FillBackground(kNoCameraBackground);
    engine.ui().Draw(self, overlay);
    target.frameKept = true;
    target.keptLines = drawnLines;
  }
  std::swap(overlay, target.lastOverlay);
  current = nullptr;
  SDL_RenderSetClipRect(r, nullptr);
  EvictIdle(target);
}

void Renderer::Impl::FillBackground(Color background) {
  SDL_Renderer* r = current->renderer;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, Byte(background.r), Byte(background.g), Byte(background.b), 255);
  SDL_RenderFillRect(r, &frameClip);
  SDL_RenderSetClipRect(r, &frameClip);
}

void Renderer::Impl::Measure(Tracked& t) const {
  const SpriteState& s = t.state;
  const SpriteQuad q = QuadOf(s);
  if (q.upright) {
    t.covers = q.dst;
    const int k = PrescaleFor(*s.texture, q.src, q.dst);
    t.exact = !q.flip && q.src.w * k == q.dst.w && q.src.h * k == q.dst.h;
    return;
  }
  // A turned picture: the box around its corners, with a margin for the rasteriser.
  const Vector2 a = ToOutput({s.bounds.x, s.bounds.y + s.bounds.h, 0});
  const Vector2 b = ToOutput({s.bounds.x + s.bounds.w, s.bounds.y, 0});
  const int x0 = static_cast<int>(std::floor(a.x)) - 2, y0 = static_cast<int>(std::floor(a.y)) - 2;
  const int x1 = static_cast<int>(std::ceil(b.x)) + 2, y1 = static_cast<int>(std::ceil(b.y)) + 2;
  t.covers = {x0, y0, x1 - x0, y1 - y0};
  t.exact = false;
}

void Renderer::Impl::ReadSprites(bool sameView, const RectF& view, std::optional<DrawKey>& below) {
  const float viewRight = view.x + view.w, viewTop = view.y + view.h;
  constexpr std::size_t kAhead = 8;  // the renderers are scattered: ask for them early
  const std::size_t count = sprites.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 * kAhead < count) __builtin_prefetch(sprites[i + 2 * kAhead]);
    if (i + kAhead < count) __builtin_prefetch(&sprites[i + kAhead]->transform());
    Tracked& t = spriteStates[i];
    const SpriteState::Change change = t.state.Read(*sprites[i]);
    const SpriteState& s = t.state;
    if (change.moved) t.movedAt = frames;
    if (change.picture || change.placement || !sameView) {
      const RectF& b = s.bounds;
      // Behind the camera, or outside its view.
      t.inView = s.shown && s.position.z >= cameraPosition.z && b.w > 0 && b.h > 0 &&
                 !(b.x > viewRight || b.x + b.w < view.x || b.y > viewTop || b.y + b.h < view.y);
      if (t.inView) Measure(t);
    }
    if (change.picture) changed.push_back(i);
    if (!s.shown) continue;
    if (!t.inView) {
      ++culledSprites;
      continue;
    }
    ++drawnSprites;
    visible.push_back(i);
    if (frames - t.movedAt <= kSettleFrames && (!below || SortingLayers::DrawsBefore(s.key, *below)))
      below = s.key;
  }
}

bool Renderer::Impl::EnsureLayer() {
  RenderTarget& target = *current;
  RenderTarget::Layer& layer = target.layer;
  if (layer.texture && (layer.width != target.outputWidth || layer.height != target.outputHeight)) {
    SDL_DestroyTexture(layer.texture);
    layer = RenderTarget::Layer{};
  }
  if (layer.texture) return true;
  if (!SDL_RenderTargetSupported(target.renderer)) return false;
  layer.texture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, target.outputWidth,
                                    target.outputHeight);
  if (!layer.texture) return false;
  SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
  layer.width = target.outputWidth;
  layer.height = target.outputHeight;
  layer.valid = false;
  return true;
}


void Renderer::Impl::SortChosen() {
  std::sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
    return SortingLayers::DrawsBefore(spriteStates[a].state.key, spriteStates[b].state.key);
  });
}

void Renderer::Impl::RedrawLayer(const std::optional<DrawKey>& below) {
  SDL_Renderer* r = current->renderer;
  FillBackground(current->layer.background);
  chosen.clear();
  for (std::size_t i : visible)
    if (InLayer(spriteStates[i].state.key, below)) chosen.push_back(i);
  SortChosen();
  for (std::size_t i : chosen) DrawSprite(spriteStates[i].state);
  for (Tracked& t : spriteStates) t.layered = false;
  for (std::size_t i : chosen) {
    spriteStates[i].layered = true;
    spriteStates[i].layeredCovers = spriteStates[i].covers;
  }
  SDL_RenderSetClipRect(r, &frameClip);
}

bool Renderer::Impl::RedrawDirty(const std::optional<DrawKey>& below) {
  for (std::size_t i : changed) {
    const Tracked& t = spriteStates[i];
    if (t.layered) dirty.Add(t.layeredCovers, frameClip);
    if (t.inView && t.state.shown && InLayer(t.state.key, below)) dirty.Add(t.covers, frameClip);
  }
  if (dirty.empty()) return true;
  dirty.Merge();
  // A picture that is not copied pixel for pixel is drawn whole, never cut by a region's edge.
  for (int pass = 0;; ++pass) {
    bool grown = false;
    for (SDL_Rect& region : dirty.rects())
      for (std::size_t i : visible) {
        const Tracked& t = spriteStates[i];
        if (t.exact || !InLayer(t.state.key, below)) continue;
        SDL_Rect covers;
        if (!SDL_IntersectRect(&t.covers, &frameClip, &covers) ||
            !SDL_HasIntersection(&covers, &region) || Contains(region, covers))
          continue;
        SDL_UnionRect(&region, &covers, &region);
        grown = true;
      }
    if (!grown) break;
    dirty.Merge();
    if (pass > 8) return false;
  }
  // Much of it changed: drawing it whole is as quick.
  if (dirty.Area() * 2 > static_cast<long long>(frameClip.w) * frameClip.h) return false;

  chosen.clear();
  for (std::size_t i : visible) {
    const Tracked& t = spriteStates[i];
    if (!InLayer(t.state.key, below)) continue;
    for (const SDL_Rect& region : dirty.rects())
      if (SDL_HasIntersection(&t.covers, &region)) {
        chosen.push_back(i);
        break;
      }
  }
  SortChosen();
  SDL_Renderer* r = current->renderer;
  const Color bg = current->layer.background;
  for (const SDL_Rect& region : dirty.rects()) {
    SDL_RenderSetClipRect(r, &region);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(r, &region);
    for (std::size_t i : chosen)
      if (SDL_HasIntersection(&spriteStates[i].covers, &region)) DrawSprite(spriteStates[i].state);
  }
  SDL_RenderSetClipRect(r, &frameClip);
  for (std::size_t i : changed) {
    Tracked& t = spriteStates[i];
    t.layered = t.inView && t.state.shown && InLayer(t.state.key, below);
    t.layeredCovers = t.covers;
  }
  return true;
}

bool Renderer::Impl::PrepareWorld(const Camera& camera, Color background) {
  RenderTarget& target = *current;
  RenderTarget::Layer& layer = target.layer;
  cameraPosition = camera.transform().position();
  pixelsPerUnit = camera.PixelsPerWorldUnit() * target.box.scale;
  // The sprites' `layered` flags describe one target's layer: another one is drawn anew.
  if (layerOwner != &target) {
    if (layerOwner) layerOwner->layer.valid = false;
    layer.valid = false;
    layerOwner = &target;
  }
  const Letterbox& box = target.box;
  const bool sameView = layer.valid && layer.cameraPosition == cameraPosition &&
                        layer.pixelsPerUnit == pixelsPerUnit && layer.box.scale == box.scale &&
                        layer.box.offsetX == box.offsetX && layer.box.offsetY == box.offsetY &&
                        layer.background == background && layer.width == target.outputWidth &&
                        layer.height == target.outputHeight;
  visible.clear();
  changed.clear();
  std::optional<DrawKey> below;
  const RectF view = camera.ViewRect();
  ReadSprites(sameView, view, below);

  items.clear();
  lineLooks.clear();
  for (LineRenderer* l : lines) {
    if (!l->isActiveAndEnabled() || l->points.size() < 2) continue;
    l->WorldPoints(linePoints);
    float pad = std::max(l->startWidth, l->endWidth) / 2 + 1 / pixelsPerUnit;
    RectF bounds{linePoints[0].x, linePoints[0].y, 0, 0};
    float maxX = bounds.x, maxY = bounds.y;
    for (const Vector3& p : linePoints) {
      bounds.x = std::min(bounds.x, p.x);
      bounds.y = std::min(bounds.y, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    bounds = {bounds.x - pad, bounds.y - pad, maxX - bounds.x + 2 * pad, maxY - bounds.y + 2 * pad};
    Vector3 at = l->transform().position();
    if (at.z < cameraPosition.z || bounds.x > view.x + view.w || bounds.x + bounds.w < view.x ||
        bounds.y > view.y + view.h || bounds.y + bounds.h < view.y)
      continue;
    Item item;
    item.line = l;
    item.key = {SortingLayers::IndexOf(l->sortingLayerName), l->sortingOrder, at.z,
                l->instanceId()};
    if (!below || SortingLayers::DrawsBefore(item.key, *below)) below = item.key;
    items.push_back(item);
    lineLooks.push_back({l, linePoints, l->startWidth, l->endWidth, l->haloPixels, l->startColor,
                         l->endColor, l->additive, l->loop, item.key});
  }
  const bool linesStill = lineLooks == lastLineLooks;
  std::swap(lineLooks, lastLineLooks);
  const bool gone = spritesGone;
  spritesGone = false;
  worldSameView = sameView;
  // A view that changed two frames running (the camera pans or shakes) is drawn straight,
  // without keeping a layer it would only throw away again.
  const bool viewMoved = !(target.lastView.position == cameraPosition) ||
                         target.lastView.pixelsPerUnit != pixelsPerUnit ||
                         target.lastView.box.scale != box.scale ||
                         target.lastView.box.offsetX != box.offsetX ||
                         target.lastView.box.offsetY != box.offsetY;
  worldPanning = viewMoved && target.lastView.moved;
  target.lastView = {cameraPosition, pixelsPerUnit, box, viewMoved};
  worldBelow = below;
  return sameView && changed.empty() && !gone && linesStill && SameBound(below, layer.below);
}

void Renderer::Impl::PaintWorld(Color background) {
  RenderTarget& target = *current;
  RenderTarget::Layer& layer = target.layer;
  std::optional<DrawKey>& below = worldBelow;
  SDL_Renderer* r = target.renderer;
  if (worldPanning) layer.valid = false;
  const bool kept = !worldPanning && target.worldDrawn && EnsureLayer();
  target.worldDrawn = true;
  if (!kept) {
    // No layer to keep, or none worth keeping: everything is drawn.
    FillBackground(background);
    below = DrawKey{-1};
  } else {
    SDL_SetRenderTarget(r, layer.texture);
    layer.background = background;
    if (!worldSameView || !SameBound(below, layer.below) || !RedrawDirty(below))
      RedrawLayer(below);
    dirty.Clear();
    layer.valid = true;
    layer.cameraPosition = cameraPosition;
    layer.pixelsPerUnit = pixelsPerUnit;
    layer.box = target.box;
    layer.below = below;
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, layer.texture, nullptr, nullptr);
    SDL_RenderSetClipRect(r, &frameClip);
  }
  for (std::size_t i : visible)
    if (!InLayer(spriteStates[i].state.key, below)) {
      Item item;
      item.key = spriteStates[i].state.key;
      item.sprite = i;
      items.push_back(item);
    }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return SortingLayers::DrawsBefore(a.key, b.key); });
  for (const Item& item : items) {
    if (item.line)
      DrawLine(*item.line);
    else
      DrawSprite(spriteStates[item.sprite].state);
  }
}

Renderer::Impl::SpriteQuad Renderer::Impl::QuadOf(const SpriteState& s) const {
  const Sprite& sprite = *s.sprite;
  SpriteQuad q;
  Vector2 at = ToOutput(s.position);
  float w = sprite.rect.w / sprite.pixelsPerUnit * std::fabs(s.scale.x) * pixelsPerUnit;
  float h = sprite.rect.h / sprite.pixelsPerUnit * std::fabs(s.scale.y) * pixelsPerUnit;
  bool fx = s.flipX != (s.scale.x < 0), fy = s.flipY != (s.scale.y < 0);
  // The pivot as a fraction of the drawn rectangle from its top left: mirroring about the
  // pivot moves the rectangle to the pivot's other side.
  float ax = fx ? 1 - sprite.pivot.x : sprite.pivot.x;
  float ay = fy ? sprite.pivot.y : 1 - sprite.pivot.y;
  float left = at.x - ax * w, top = at.y - ay * h;
  q.flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  q.src = {sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
  q.upright = Upright(s.degrees);
  if (q.upright) {
    // Snapped edges, so that cells side by side meet without seams or overlaps.
    int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(left + w));
    int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(top + h));
    q.dst = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return q;
  }
  q.turned = {left, top, w, h};
  q.centre = {ax * w, ay * h};
  return q;
}

void Renderer::Impl::DrawSprite(const SpriteState& s) {
  const SpriteQuad q = QuadOf(s);
  if (q.upright) {
    if (q.dst.w <= 0 || q.dst.h <= 0) return;
    CopyUpright(*s.texture, q.src, q.dst, s.color, q.flip);
    return;
  }
  SDL_Texture* texture = Upload(*s.texture);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, Byte(s.color.r), Byte(s.color.g), Byte(s.color.b));
  SDL_SetTextureAlphaMod(texture, Byte(s.color.a));
  SDL_RenderCopyExF(current->renderer, texture, &q.src, &q.turned, -s.degrees, &q.centre,
                    static_cast<SDL_RendererFlip>(q.flip));
}

void Renderer::Impl::DrawTriangles() {
  SDL_Renderer* r = current->renderer;
  if (!current->software) {
    SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    return;
  }
  if (stripOffset.x != 0 || stripOffset.y != 0)
    for (SDL_Vertex& v : vertices) {
      // Exact: no vertex lies left of or above the offset.
      v.position.x -= static_cast<float>(stripOffset.x);
      v.position.y -= static_cast<float>(stripOffset.y);
    }
  // Per square, the triangles whose bounding box meets it, drawn with the square as the clip.
  triangleBounds.clear();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    float x0 = vertices[static_cast<std::size_t>(indices[i])].position.x, x1 = x0;
    float y0 = vertices[static_cast<std::size_t>(indices[i])].position.y, y1 = y0;
    for (std::size_t k = 1; k < 3; ++k) {
      const SDL_FPoint& p = vertices[static_cast<std::size_t>(indices[i + k])].position;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    triangleBounds.push_back({static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                              static_cast<int>(std::ceil(x1 - x0)) + 3,
                              static_cast<int>(std::ceil(y1 - y0)) + 3});
  }
  for (SDL_Rect tile : lineTiles) {
    tile.x -= stripOffset.x;
    tile.y -= stripOffset.y;
    tileIndices.clear();
    for (std::size_t t = 0; t < triangleBounds.size(); ++t)
      if (SDL_HasIntersection(&triangleBounds[t], &tile))
        tileIndices.insert(tileIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                           indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    if (tileIndices.empty()) continue;
    SDL_RenderSetClipRect(r, &tile);
    SDL_RenderGeometry(r, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       tileIndices.data(), static_cast<int>(tileIndices.size()));
  }
  SDL_RenderSetClipRect(r, &frameClip);
}

void Renderer::Impl::DrawLine(const LineRenderer& l) {
  l.WorldPoints(linePoints);
  // Output points, without repeats (they have no direction).
  outputPoints.clear();
  for (const Vector3& p : linePoints) {
    Vector2 o = ToOutput(p);
    if (outputPoints.empty() || (o - outputPoints.back()).Length() > 1e-3f)
      outputPoints.push_back(o);
  }
  bool closed = l.loop && outputPoints.size() > 2;
  if (closed && (outputPoints.back() - outputPoints.front()).Length() > 1e-3f)
    outputPoints.push_back(outputPoints.front());
  std::size_t n = outputPoints.size();
  if (n < 2) return;

  auto normalOf = [&](std::size_t segment) {
    Vector2 d = outputPoints[segment + 1] - outputPoints[segment];
    float len = d.Length();
    return Vector2{-d.y / len, d.x / len};
  };
  // Joins meet at a mitre, limited so that sharp turns do not spike.
  auto mitre = [](Vector2 a, Vector2 b) {
    Vector2 m = a + b;
    float len = m.Length();
    if (len < 1e-3f) return a;
    m = m / len;
    float cosine = m.x * a.x + m.y * a.y;
    return m / std::max(cosine, 0.25f);
  };
  float total = 0;
  for (std::size_t i = 1; i < n; ++i) total += (outputPoints[i] - outputPoints[i - 1]).Length();

  // One strip of quads along the points, `extra` pixels wider on each side than the line and
  // with its colour's alpha scaled by `alpha`.
  auto strip = [&](float extra, float alpha) {
    vertices.clear();
    indices.clear();
    float run = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) run += (outputPoints[i] - outputPoints[i - 1]).Length();
      float t = total > 0 ? run / total : 0;
      Vector2 normal;
      if (i == 0 || i == n - 1)
        normal = closed ? mitre(normalOf(n - 2), normalOf(0)) : normalOf(i == 0 ? 0 : n - 2);
      else
        normal = mitre(normalOf(i - 1), normalOf(i));
      float half = std::max(Lerp(l.startWidth, l.endWidth, t) * pixelsPerUnit, 1.0f) / 2 + extra;
      Color c{Lerp(l.startColor.r, l.endColor.r, t), Lerp(l.startColor.g, l.endColor.g, t),
              Lerp(l.startColor.b, l.endColor.b, t), Lerp(l.startColor.a, l.endColor.a, t) * alpha};
      SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      Vector2 p = outputPoints[i], o = normal * half;
      vertices.push_back({{p.x + o.x, p.y + o.y}, color, {0, 0}});
      vertices.push_back({{p.x - o.x, p.y - o.y}, color, {0, 0}});
      if (i == 0) continue;
      int b = static_cast<int>(2 * i);
      for (int k : {b - 2, b - 1, b + 1, b - 2, b + 1, b}) indices.push_back(k);
    }
    DrawTriangles();
  };
  ++drawnLines;
  float reach = 0;
  if (current->software) {
    float widest = std::max(std::max(l.startWidth, l.endWidth) * pixelsPerUnit, 1.0f) / 2 +
                   std::max(l.haloPixels, 0.0f);
    // Mitred joins reach out up to four times the half width.
    reach = (n > 2 ? 4 : 1) * widest + 2;
    LineTiles(outputPoints, reach, frameClip, lineTiles);
    if (lineTiles.empty()) return;
  }
  auto strips = [&] {
    SDL_SetRenderDrawBlendMode(current->renderer,
                               l.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // The halo first, fading outwards in rings, then the line itself over it.
    constexpr int kHaloRings = 3;
    for (int ring = kHaloRings; ring >= 1; --ring)
      if (l.haloPixels > 0)
        strip(l.haloPixels * static_cast<float>(ring) / kHaloRings, 0.5f / (kHaloRings + 1));
    strip(0, 1);
  };
  if (!current->software || !l.additive || !SDL_RenderTargetSupported(current->renderer)) {
    strips();
    return;
  }
  // Light only adds up: the line's own light, drawn once into black and kept, adds to the
  // frame the very bytes its strips would (the sums clip at white either way).
  lineLook.assign({cameraPosition.x, cameraPosition.y, pixelsPerUnit, current->box.scale,
                   current->box.offsetX, current->box.offsetY, static_cast<float>(frameClip.x),
                   static_cast<float>(frameClip.y), static_cast<float>(frameClip.w),
                   static_cast<float>(frameClip.h), l.startWidth, l.endWidth, l.haloPixels,
                   l.startColor.r, l.startColor.g, l.startColor.b, l.startColor.a, l.endColor.r,
                   l.endColor.g, l.endColor.b, l.endColor.a, l.loop ? 1.0f : 0.0f});
  for (const Vector2& p : outputPoints) lineLook.insert(lineLook.end(), {p.x, p.y});
  RenderTarget::KeptLine& kept = current->glowLines[&l];
  kept.lastUsed = frames;
  if (!kept.texture || kept.look != lineLook) {
    // Its own picture starts where nothing of it is left of or above it, on whole pixels, so
    // every vertex keeps its place relative to the pixel grid (none is moved across zero).
    const Vector2 least = ExtentOf(outputPoints).min;
    SDL_Rect at{std::max(0, static_cast<int>(std::floor(least.x - reach))),
                std::max(0, static_cast<int>(std::floor(least.y - reach))), 0, 0};
    int right = at.x, bottom = at.y;
    for (const SDL_Rect& t : lineTiles) {
      right = std::max(right, t.x + t.w);
      bottom = std::max(bottom, t.y + t.h);
    }
    at.w = right - at.x;
    at.h = bottom - at.y;
    if (at.w <= 0 || at.h <= 0) return;
    if (kept.texture && (kept.at.w != at.w || kept.at.h != at.h)) {
      SDL_DestroyTexture(kept.texture);
      kept.texture = nullptr;
    }
    if (!kept.texture)
      kept.texture = SDL_CreateTexture(current->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!kept.texture) {
      current->glowLines.erase(&l);
      strips();
      return;
    }
    SDL_Renderer* r = current->renderer;
    SDL_SetRenderTarget(r, kept.texture);
    SDL_RenderSetClipRect(r, nullptr);
    // Black with full alpha: added light leaves the alpha as it is, and the picture is then
    // added at full strength.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    stripOffset = {at.x, at.y};
    strips();
    stripOffset = {};
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, &frameClip);
    kept.at = at;
    kept.tiles = lineTiles;
    kept.look = lineLook;
  }
  SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_ADD);
  // Only its squares: the rest of its picture adds nothing.
  for (const SDL_Rect& tile : kept.tiles) {
    SDL_Rect piece;
    if (!SDL_IntersectRect(&tile, &kept.at, &piece)) continue;
    const SDL_Rect from{piece.x - kept.at.x, piece.y - kept.at.y, piece.w, piece.h};
    SDL_RenderCopy(current->renderer, kept.texture, &from, &piece);
  }
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  // Components that outlive us (they should not) must not reach back.
  for (SpriteRenderer* s : impl_->sprites) s->tracker_ = nullptr, s->trackSlot_ = kNoSlot;
  for (LineRenderer* l : impl_->lines) l->tracker_ = nullptr, l->trackSlot_ = kNoSlot;
  for (Camera* c : impl_->cameras) c->tracker_ = nullptr, c->trackSlot_ = kNoSlot;
  DetachWindow();
  impl_->offscreen.Release();
}

void Renderer::Present() {
  if (!impl_->window.renderer) return;
  impl_->DrawFrame(engine_, *this, impl_->window);
  SDL_RenderPresent(impl_->window.renderer);
}

void Renderer::DrawOffscreen() {
  if (!impl_->EnsureOffscreen()) return;
  impl_->DrawFrame(engine_, *this, impl_->offscreen);
}

SDL_Surface* Renderer::Impl::DrawPicture(Engine& engine, Renderer& renderer) {
  if (!EnsureOffscreen()) return nullptr;
  DrawFrame(engine, renderer, offscreen);
  return offscreen.surface;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  SDL_Surface* picture = impl_->DrawPicture(engine_, *this);
  return picture && IMG_SavePNG(picture, path.c_str()) == 0;
}

std::vector<unsigned char> Renderer::ScreenshotPng() {
  std::vector<unsigned char> png;
  SDL_Surface* picture = impl_->DrawPicture(engine_, *this);
  if (!picture) return png;
  ByteSink sink{&png};
  SDL_RWops* stream = ByteSinkStream(sink);
  // The encoder closes the stream, done or not.
  if (!stream || IMG_SavePNG_RW(picture, stream, 1) != 0) png.clear();
  return png;
}

void Renderer::DrawTexture(const Texture& texture, RectI src, RectF dst, Color tint,
                           float angleDegrees, Vector2 pivot, bool flipX, bool flipY) {
  Impl& m = *impl_;
  if (!m.current || dst.w <= 0 || dst.h <= 0) return;
  if (src.w <= 0 || src.h <= 0) src = {0, 0, texture.width(), texture.height()};
  RectF out = m.current->box.ToOutput(dst);
  SDL_Rect s{src.x, src.y, src.w, src.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (Upright(angleDegrees)) {
    int x0 = static_cast<int>(std::lround(out.x)),
        x1 = static_cast<int>(std::lround(out.x + out.w));
    int y0 = static_cast<int>(std::lround(out.y)),
        y1 = static_cast<int>(std::lround(out.y + out.h));
    if (x1 <= x0 || y1 <= y0) return;
    m.CopyUpright(texture, s, {x0, y0, x1 - x0, y1 - y0}, tint, flip, true);
    return;
  }
  SDL_Texture* t = m.Upload(texture);
  if (!t) return;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(t, Byte(tint.a));
  SDL_FRect d{out.x, out.y, out.w, out.h};
  float k = m.current->box.scale;
  SDL_FPoint center{pivot.x * k, pivot.y * k};
  SDL_RenderCopyExF(m.current->renderer, t, &s, &d, -angleDegrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FillRect(RectF dst, Color color) {
  Impl& m = *impl_;
  if (!m.current || dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  RectF out = m.current->box.ToOutput(dst);
  int x0 = static_cast<int>(std::lround(out.x)), x1 = static_cast<int>(std::lround(out.x + out.w));
  int y0 = static_cast<int>(std::lround(out.y)), y1 = static_cast<int>(std::lround(out.y + out.h));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
  SDL_Renderer* r = m.current->renderer;
  const Uint8 alpha = Byte(color.a);
  // An opaque colour covers what is under it: the same bytes as blending, without the work.
  SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, Byte(color.r), Byte(color.g), Byte(color.b), alpha);
  SDL_Surface* pixels = alpha == 255 ? nullptr : m.PixelsOf(*m.current);
  SDL_Rect cut;
  if (!pixels) {
    SDL_RenderFillRect(r, &d);
  } else if (SDL_IntersectRect(&d, &m.frameClip, &cut)) {
    // Straight into the output's pixels once what is queued before has been drawn.
    SDL_RenderFlush(r);
    auto* at = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels->pixels) +
                                                static_cast<std::ptrdiff_t>(cut.y) * pixels->pitch) +
               cut.x;
    BlendFillArgb(at, pixels->pitch, cut.w, cut.h, Byte(color.r), Byte(color.g), Byte(color.b),
                  alpha, pixels->format->format == SDL_PIXELFORMAT_ARGB8888);
  }
}

void Renderer::RedrawEverything() {
  for (RenderTarget* t : {&impl_->window, &impl_->offscreen}) {
    t->layer.valid = t->frameKept = false;
    for (auto& [line, kept] : t->glowLines) kept.look.clear();
  }
}

int Renderer::lastDrawnSprites() const {
  return impl_->drawnSprites;
}
int Renderer::lastCulledSprites() const {
  return impl_->culledSprites;
}
int Renderer::lastDrawnLines() const {
  return impl_->drawnLines;
}

namespace {

// A graphics device the system can render with. Without one, an accelerated renderer is a
// software rasterizer behind OpenGL: slower to start and heavier than SDL's own software
// renderer, for the same picture.
bool GraphicsDeviceAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace

namespace {

// Render targets lose their pixels when the graphics device resets: the kept layer is drawn anew.
int ForgetLayersOnReset(void* userdata, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
    static_cast<Renderer*>(userdata)->RedrawEverything();
  return 0;
}

}  // namespace

bool Renderer::AttachWindow(std::uint32_t windowId) {
  DetachWindow();
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return false;
  RenderTarget& t = impl_->window;
  // The player's own choice of SDL renderer (SDL_RENDER_DRIVER) is SDL's to honour.
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if ((!chosen || !*chosen) && !GraphicsDeviceAvailable()) {
    // Its window surface would otherwise be presented through OpenGL all the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    t.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!t.renderer)
    t.renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!t.renderer) t.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!t.renderer) t.renderer = SDL_CreateRenderer(window, -1, 0);
  if (!t.renderer) return false;
  SDL_RendererInfo info{};
  // A software renderer may claim vertical sync without waiting for anything.
  const bool known = SDL_GetRendererInfo(t.renderer, &info) == 0;
  t.software = known && (info.flags & SDL_RENDERER_SOFTWARE);
  t.vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !t.software;
  t.keepsPixels = t.software;
  SDL_AddEventWatch(ForgetLayersOnReset, this);
  return true;
}

void Renderer::DetachWindow() {
  if (impl_->window.renderer) SDL_DelEventWatch(ForgetLayersOnReset, this);
  impl_->window.Release();
}

bool Renderer::hasWindow() const {
  return impl_->window.renderer != nullptr;
}
bool Renderer::vsync() const {
  return impl_->window.vsync;
}

// Each tracked component remembers its slot, so that adding and removing are O(1) and
// idempotent.
template <class T>
void Renderer::TrackIn(std::vector<T*>& list, T& item, bool shown) {
  if (shown) {
    if (item.trackSlot_ != kNoSlot) return;
    item.trackSlot_ = list.size();
    item.tracker_ = this;
    list.push_back(&item);
    return;
  }
  std::size_t slot = item.trackSlot_;
  if (slot == kNoSlot || slot >= list.size() || list[slot] != &item) return;
  T* last = list.back();
  list[slot] = last;
  last->trackSlot_ = slot;
  list.pop_back();
  item.trackSlot_ = kNoSlot;
  item.tracker_ = nullptr;
}

void Renderer::Track(SpriteRenderer& r, bool shown) {
  Impl& m = *impl_;
  const std::size_t slot = r.trackSlot_;
  if (shown) {
    if (slot != kNoSlot) return;
    TrackIn(m.sprites, r, true);
    m.spriteStates.emplace_back();
    return;
  }
  if (slot == kNoSlot || slot >= m.sprites.size() || m.sprites[slot] != &r) return;
  // What it left in the kept layer is drawn again without it.
  if (m.spriteStates[slot].layered)
    m.dirty.Add(m.spriteStates[slot].layeredCovers, {0, 0, 1 << 24, 1 << 24});
  m.spritesGone = true;
  if (slot + 1 != m.spriteStates.size()) m.spriteStates[slot] = std::move(m.spriteStates.back());
  m.spriteStates.pop_back();
  TrackIn(m.sprites, r, false);
}
void Renderer::Track(LineRenderer& r, bool shown) {
  TrackIn(impl_->lines, r, shown);
}
void Renderer::Track(Camera& c, bool shown) {
  TrackIn(impl_->cameras, c, shown);
}

Camera* Renderer::MainCamera() const {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : impl_->cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (!first || c->instanceId() < first->instanceId()) first = c;
    if (c->gameObject().CompareTag("MainCamera") &&
        (!tagged || c->instanceId() < tagged->instanceId()))
      tagged = c;
  }
  return tagged ? tagged : first;
}

}  // namespace engine

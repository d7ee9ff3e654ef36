// The SDL renderer behind engine::Renderer: texture uploads, the letterbox, gathering and
// culling the world's sprites and lines, drawing them in sorting order, then the UI overlay.
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LineRenderer.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/UISystem.h"

namespace engine {

namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr Color kNoCameraBackground{0.06f, 0.06f, 0.08f, 1};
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
  };

  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the offscreen picture
  bool vsync = false;
  // By texture id and the whole scale it was enlarged to (UploadKey).
  std::unordered_map<std::uint64_t, Upload> uploads;
  Letterbox box;
  int outputWidth = 0, outputHeight = 0;

  void Release() {
    for (auto& [id, upload] : uploads)
      if (upload.texture) SDL_DestroyTexture(upload.texture);
    uploads.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
  }
};

struct Renderer::Impl {
  // A world drawable that passed culling, with the placement read once.
  struct Item {
    DrawKey key;
    SpriteRenderer* sprite = nullptr;
    LineRenderer* line = nullptr;
    Vector3 position;
    float degrees = 0;
    Vector2 scale;
  };

  RenderTarget window;
  RenderTarget offscreen;
  RenderTarget* current = nullptr;  // while a frame is drawn

  std::vector<SpriteRenderer*> sprites;
  std::vector<LineRenderer*> lines;
  std::vector<Camera*> cameras;

  std::vector<Item> items;
  std::vector<Vector3> linePoints;
  std::vector<Vector2> outputPoints;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<std::uint32_t> converted;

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
  void CopyUpright(const Texture& texture, SDL_Rect src, SDL_Rect dst, Color tint, int flip);
  bool EnsureOffscreen();
  // Draws the current frame into the offscreen picture; null when there is none.
  SDL_Surface* DrawPicture(Engine& engine, Renderer& renderer);
  void DrawFrame(Engine& engine, Renderer& self, RenderTarget& target);
  void DrawWorld(const Camera& camera);
  void DrawSprite(const Item& item);
  void DrawLine(const Item& item);
  void EvictIdle(RenderTarget& target);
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
                                 int flip) {
  int scale = 1;
  if (src.w > 0 && src.h > 0 && dst.w % src.w == 0 && dst.w / src.w == dst.h / src.h &&
      dst.h % src.h == 0) {
    const int k = dst.w / src.w;
    const long long enlarged = static_cast<long long>(texture.width()) * texture.height() * k * k;
    if (k > 1 && k <= kMostPrescale && enlarged <= kMostPrescaledPixels) scale = k;
  }
  SDL_Texture* t = Upload(texture, scale);
  if (!t) return;
  src = {src.x * scale, src.y * scale, src.w * scale, src.h * scale};
  const Uint8 alpha = Byte(tint.a);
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
  return true;
}

void Renderer::Impl::EvictIdle(RenderTarget& target) {
  for (auto it = target.uploads.begin(); it != target.uploads.end();) {
    if (frames - it->second.lastUsed > kTextureIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = target.uploads.erase(it);
    } else {
      ++it;
    }
  }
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
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (target.box.scale <= 0) return;

  RectF vp = target.box.viewport();
  SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y),
                static_cast<int>(std::lround(vp.x + vp.w)) - static_cast<int>(vp.x),
                static_cast<int>(std::lround(vp.y + vp.h)) - static_cast<int>(vp.y)};
  Camera* camera = self.MainCamera();
  Color bg = camera ? camera->backgroundColor : kNoCameraBackground;
  SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(r, &clip);
  SDL_RenderSetClipRect(r, &clip);

  current = &target;
  if (camera) DrawWorld(*camera);
  engine.ui().Render(self);
  current = nullptr;
  SDL_RenderSetClipRect(r, nullptr);
  EvictIdle(target);
}

void Renderer::Impl::DrawWorld(const Camera& camera) {
  cameraPosition = camera.transform().position();
  float refPerUnit = camera.PixelsPerWorldUnit();
  pixelsPerUnit = refPerUnit * current->box.scale;
  RectF view = camera.ViewRect();
  float viewRight = view.x + view.w, viewTop = view.y + view.h;
  auto outside = [&](const RectF& b) {
    return b.x > viewRight || b.x + b.w < view.x || b.y > viewTop || b.y + b.h < view.y;
  };

  items.clear();
  for (SpriteRenderer* s : sprites) {
    if (!s->isActiveAndEnabled() || !s->sprite || !s->sprite->texture) continue;
    const Sprite& sprite = *s->sprite;
    if (sprite.rect.w <= 0 || sprite.rect.h <= 0 || s->color.a <= 0) continue;
    const Transform& t = s->transform();
    Item item;
    item.sprite = s;
    item.position = t.position();
    item.degrees = t.eulerAngles().z;
    Vector3 scale = t.lossyScale();
    item.scale = {scale.x, scale.y};
    RectF bounds = SpriteRenderer::WorldBounds(sprite, item.position, item.degrees, item.scale,
                                               s->flipX, s->flipY);
    // Behind the camera, or outside its view.
    if (item.position.z < cameraPosition.z || outside(bounds) || bounds.w <= 0 || bounds.h <= 0) {
      ++culledSprites;
      continue;
    }
    ++drawnSprites;
    item.key = {SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder, item.position.z,
                s->instanceId()};
    items.push_back(item);
  }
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
    if (at.z < cameraPosition.z || outside(bounds)) continue;
    Item item;
    item.line = l;
    item.position = at;
    item.key = {SortingLayers::IndexOf(l->sortingLayerName), l->sortingOrder, at.z,
                l->instanceId()};
    items.push_back(item);
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return SortingLayers::DrawsBefore(a.key, b.key); });
  for (const Item& item : items) {
    if (item.sprite)
      DrawSprite(item);
    else
      DrawLine(item);
  }
}

void Renderer::Impl::DrawSprite(const Item& item) {
  const SpriteRenderer& s = *item.sprite;
  const Sprite& sprite = *s.sprite;
  Vector2 at = ToOutput(item.position);
  float w = sprite.rect.w / sprite.pixelsPerUnit * std::fabs(item.scale.x) * pixelsPerUnit;
  float h = sprite.rect.h / sprite.pixelsPerUnit * std::fabs(item.scale.y) * pixelsPerUnit;
  bool fx = s.flipX != (item.scale.x < 0), fy = s.flipY != (item.scale.y < 0);
  // The pivot as a fraction of the drawn rectangle from its top left: mirroring about the
  // pivot moves the rectangle to the pivot's other side.
  float ax = fx ? 1 - sprite.pivot.x : sprite.pivot.x;
  float ay = fy ? sprite.pivot.y : 1 - sprite.pivot.y;
  float left = at.x - ax * w, top = at.y - ay * h;
  int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  SDL_Rect src{sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
  if (Upright(item.degrees)) {
    // Snapped edges, so that cells side by side meet without seams or overlaps.
    int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(left + w));
    int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(top + h));
    if (x1 <= x0 || y1 <= y0) return;
    CopyUpright(*sprite.texture, src, {x0, y0, x1 - x0, y1 - y0}, s.color, flip);
    return;
  }
  SDL_Texture* texture = Upload(*sprite.texture);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, Byte(s.color.r), Byte(s.color.g), Byte(s.color.b));
  SDL_SetTextureAlphaMod(texture, Byte(s.color.a));
  SDL_FRect dst{left, top, w, h};
  SDL_FPoint center{ax * w, ay * h};
  SDL_RenderCopyExF(current->renderer, texture, &src, &dst, -item.degrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void Renderer::Impl::DrawLine(const Item& item) {
  const LineRenderer& l = *item.line;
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
    SDL_RenderGeometry(current->renderer, nullptr, vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
  };
  ++drawnLines;
  SDL_SetRenderDrawBlendMode(current->renderer,
                             l.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  // The halo first, fading outwards in rings, then the line itself over it.
  constexpr int kHaloRings = 3;
  for (int ring = kHaloRings; ring >= 1; --ring)
    if (l.haloPixels > 0)
      strip(l.haloPixels * static_cast<float>(ring) / kHaloRings, 0.5f / (kHaloRings + 1));
  strip(0, 1);
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  // Components that outlive us (they should not) must not reach back.
  for (SpriteRenderer* s : impl_->sprites) s->tracker_ = nullptr, s->trackSlot_ = kNoSlot;
  for (LineRenderer* l : impl_->lines) l->tracker_ = nullptr, l->trackSlot_ = kNoSlot;
  for (Camera* c : impl_->cameras) c->tracker_ = nullptr, c->trackSlot_ = kNoSlot;
  impl_->window.Release();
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
    m.CopyUpright(texture, s, {x0, y0, x1 - x0, y1 - y0}, tint, flip);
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
  SDL_SetRenderDrawBlendMode(m.current->renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m.current->renderer, Byte(color.r), Byte(color.g), Byte(color.b),
                         Byte(color.a));
  SDL_RenderFillRect(m.current->renderer, &d);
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
  t.vsync = SDL_GetRendererInfo(t.renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
  return true;
}

void Renderer::DetachWindow() {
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
  TrackIn(impl_->sprites, r, shown);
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

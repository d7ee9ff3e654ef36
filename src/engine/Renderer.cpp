// Renderer: placeholder until the subsystem is written.
#include "engine/Renderer.h"

namespace engine {
struct Renderer::Impl {};
Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;
void Renderer::Present() {}
bool Renderer::SaveScreenshot(const std::string&) { return false; }
void Renderer::DrawTexture(const Texture&, RectI, RectF, Color, float, Vector2, bool, bool) {}
void Renderer::FillRect(RectF, Color) {}
int Renderer::lastDrawnSprites() const { return 0; }
int Renderer::lastCulledSprites() const { return 0; }
}  // namespace engine

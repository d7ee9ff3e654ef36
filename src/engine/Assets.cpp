// Asset folder access.
#include "engine/Assets.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/Engine.h"

#ifndef QUILLAVO_DEFAULT_ASSET_DIR
#define QUILLAVO_DEFAULT_ASSET_DIR "assets"
#endif

namespace engine {

Assets::Assets(Engine& engine) {
  if (!engine.config().assetDir.empty()) {
    root_ = engine.config().assetDir;
  } else if (const char* env = std::getenv("QUILLAVO_ASSETS"); env && *env) {
    root_ = env;
  } else {
    root_ = QUILLAVO_DEFAULT_ASSET_DIR;
  }
}

Assets::~Assets() = default;

std::optional<std::string> Assets::ReadText(const std::string& relativePath) const {
  if (relativePath.find("..") != std::string::npos) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromFile(Path(relativePath).c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string text;
  char buffer[4096];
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

std::vector<std::string> Assets::SpriteNames() {
  if (!spritesLoaded_) LoadSprites();
  std::vector<std::string> names;
  for (auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

void Assets::LoadSprites() { spritesLoaded_ = true; }

}  // namespace engine

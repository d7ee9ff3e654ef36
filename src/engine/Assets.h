// The asset folder: text files read through SDL_RWops (so a packaged build can read them from
// its archive), and the sprites made from text pixel grids in assets/sprites/.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class Engine;

class Assets {
 public:
  explicit Assets(Engine& engine);
  ~Assets();

  // The folder assets are read from: the engine config's assetDir, else QUILLAVO_ASSETS in the
  // environment, else the build's asset folder.
  const std::string& root() const { return root_; }
  // The whole file at `relativePath` below root(), or nothing when it cannot be read.
  std::optional<std::string> ReadText(const std::string& relativePath) const;
  // The whole file at `path`, or nothing when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);
  std::string Path(const std::string& relativePath) const { return root_ + "/" + relativePath; }

  // A sprite by name from the grids in assets/sprites/*.txt; nullptr when there is none.
  std::shared_ptr<const Sprite> GetSprite(const std::string& name);
  std::vector<std::string> SpriteNames();

 private:
  void LoadSprites();
  std::string root_;
  bool spritesLoaded_ = false;
  std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine

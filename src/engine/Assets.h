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

  // Where the asset folder may be, in the order it is looked for.
  struct Search {
    std::string configured;   // the "assets" setting (the engine config's assetDir)
    std::string environment;  // QUILLAVO_ASSETS
    std::string programDir;   // the folder of the running program
    std::string buildDir;     // the source tree's folder the program was built from
  };
  // The first of: the setting, QUILLAVO_ASSETS (both taken as given), the installed folder
  // <program dir>/../share/quillavo/assets, <program dir>/assets (each if it is there), and
  // last the source tree's folder, so that a developer's build runs where it was built.
  static std::string FindRoot(const Search& search);
  // FindRoot for this program and its environment, with `configured` as the setting.
  static std::string FindRoot(const std::string& configured);

  // The folder assets are read from, found once by FindRoot.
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

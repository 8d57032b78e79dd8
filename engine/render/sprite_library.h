// engine/render/sprite_library.h — every sprite of the asset tree, found once under "sprites/":
// each .svg or .png file is a sprite named by its path without extension ("UI/star" for
// sprites/UI/star.svg), measured from its header (only the first bytes of the file are read), with an optional sidecar <name>.sprite.json
// {"pivot": [x, y], "ppu": n} beside it (defaults: centre pivot, 100 pixels per world unit).
// A file that cannot be measured, or whose sidecar is wrong, is not a sprite: the reason is kept
// for the reference that names it and listed in problems() (install_render logs them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/render/sprite.h"

namespace tf {

class SpriteLibrary {
 public:
  /// The folder of the asset tree that holds the sprites.
  static constexpr std::string_view kFolder = "sprites";

  /// Scans the asset tree's sprite folder. The files are not kept open or referenced afterwards.
  explicit SpriteLibrary(const AssetFiles& files);
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  /// The sprite at a resource path ("UI/star"), or nullptr. The pointer lives as long as the library.
  const Sprite* find(std::string_view path) const;
  /// The sprites in `folder` ("GFX/PairGame") and its subfolders, in path order; "" gives all.
  std::vector<const Sprite*> under(std::string_view folder) const;
  /// Why the file at `path` is not a usable sprite, or "" (also "" for a path with no file at all).
  std::string problem(std::string_view path) const;
  /// Every problem found while scanning, one line each, naming the file.
  const std::vector<std::string>& problems() const { return problem_lines_; }
  size_t size() const { return sprites_.size(); }

 private:
  void add(const AssetFiles& files, const std::string& path, const std::string& picture, bool has_sidecar);
  void reject(const std::string& path, const std::string& file, const std::string& why);

  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::string, std::less<>> rejected_;
  std::vector<std::string> problem_lines_;
};

}  // namespace tf

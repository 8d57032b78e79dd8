// engine/render/sprite_library.h — every sprite of the asset tree, found once under "sprites/":
// each .svg or .png file is a sprite named by its path without extension ("UI/star" for
// sprites/UI/star.svg), with an optional sidecar <name>.sprite.json {"pivot": [x, y], "ppu": n}
// beside it (defaults: centre pivot, 100 pixels per world unit).
// Sizes come from the table the build writes (picture_size_table.h) without opening the pictures;
// a picture the table lacks, or whose entry no longer describes it, is measured from its first
// bytes. Without a usable table every picture is measured so: the table only saves opening files,
// the sizes are the same either way.
// A file that cannot be measured, or whose sidecar is wrong, is not a sprite: the reason is kept
// for the reference that names it and listed in problems() (install_render logs them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_files.h"
#include "engine/render/sprite.h"

namespace tf {

class PictureSizeTable;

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
  /// What the scan has to say that is not a problem of a sprite, each line starting "sprite
  /// sizes:" (a problem's starts "sprites:"): why the size table is not used (one line, info or
  /// warning), each picture measured from its file though the table is used (debug), and how many
  /// sizes came from where (debug). install_render logs them at their levels.
  const std::vector<std::pair<LogLevel, std::string>>& notes() const { return notes_; }
  size_t size() const { return sprites_.size(); }

 private:
  void add(const AssetFiles& files, const PictureSizeTable* table, const std::string& path, const std::string& picture,
           bool has_sidecar);
  void reject(const std::string& path, const std::string& file, const std::string& why);

  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::string, std::less<>> rejected_;
  std::vector<std::string> problem_lines_;
  std::vector<std::pair<LogLevel, std::string>> notes_;
  size_t measured_ = 0;  // pictures whose size was read from the file
};

}  // namespace tf

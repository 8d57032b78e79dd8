/*
 * Turns the files of the sprite folder into a map from resource path to Sprite, once, at
 * construction, and resolves the sprite references of loaded data against it. The constructor
 * gathers pictures and sidecars, then hands each picture to add(), which files it under sprites_
 * or rejected_. Both maps share the same keys, so reading a SpriteRef can tell a rejected sprite
 * from a path with no picture.
 */
#include "engine/render/sprite_library.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/data_json.h"
#include "engine/data/json_read.h"
#include "engine/render/picture_size.h"
#include "engine/render/picture_size_table.h"
#include "engine/render/sprite_ref.h"

namespace tf {
namespace {

constexpr std::string_view kSidecar = ".sprite.json";

// The size test comes first: for a shorter `s` the unsigned subtraction would wrap and substr
// would throw.
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Reads the sidecar `file` into `sprite`; "" or what is wrong with it.
std::string read_sidecar(std::string_view text, const std::string& file, Sprite& sprite) {
  std::string error;
  auto j = json_read::parse(text, file, error);
  // Cuts the file name and two separator characters off the front, since reject() puts the file
  // name back; substr throws if the message is shorter.
  if (!j) return error.substr(file.size() + 2);
  if (!j->is_object()) return "expected {\"pivot\": [x, y], \"ppu\": n}";
  for (auto it = j->begin(); it != j->end(); ++it) {
    if (it.key() == "pivot") {
      const auto& p = *it;
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return "pivot: expected [x, y] (0..1 from the bottom-left)";
      // Writes straight into the sprite: if y fails after x was set, add() drops the whole sprite.
      for (int i = 0; i < 2; ++i)
        if (auto err = json_read::read_float(p[i], i == 0 ? sprite.pivot.x : sprite.pivot.y); !err.empty())
          return "pivot: " + err;
    } else if (it.key() == "ppu") {
      float ppu = 0;
      // Put as !(ppu > 0) so that NaN is refused too; world_size() divides by this value.
      if (!json_read::read_float(*it, ppu).empty() || !(ppu > 0))
        return "ppu: expected a positive number of pixels per world unit";
      sprite.pixels_per_unit = ppu;
    } else {
      // A misspelt key rejects the sprite instead of quietly leaving a default in place.
      return "unknown key \"" + it.key() + "\"";
    }
  }
  return "";
}

}  // namespace

SpriteLibrary::SpriteLibrary(const AssetFiles& files) {
  const std::string prefix = std::string(kFolder) + "/";
  // Resource path → picture file; SVG wins over a PNG of the same name (it is sharp at any size).
  std::map<std::string, std::string> pictures;
  std::set<std::string> sidecars;
  std::vector<std::pair<std::string, std::string>> shadowed;
  for (const std::string& file : files.list(kFolder)) {
    std::string rel = file.substr(prefix.size());
    if (ends_with(rel, kSidecar)) {
      // Leaves the key its picture gets: "UI/star.sprite.json" loses 12 characters and becomes
      // "UI/star".
      sidecars.insert(rel.substr(0, rel.size() - kSidecar.size()));
      continue;
    }
    bool svg = ends_with(rel, ".svg");
    if (!svg && !ends_with(rel, ".png")) continue;
    std::string path = rel.substr(0, rel.size() - 4);
    auto [it, fresh] = pictures.emplace(path, file);
    if (!fresh) {
      // Either file may be listed first. When the SVG comes second, the PNG's name must be taken
      // from the entry before the next line overwrites it.
      std::string png = svg ? it->second : file;
      if (svg) it->second = file;
      shadowed.emplace_back(png, it->second);
    }
  }
  for (const auto& [png, svg] : shadowed)
    problem_lines_.push_back(png + ": ignored, " + svg + " has the same sprite name");
  std::string why;
  std::optional<PictureSizeTable> table = PictureSizeTable::load(files, why);
  if (!table)
    notes_.emplace_back(why == PictureSizeTable::kNone ? LogLevel::Info : LogLevel::Warning,
                        "sprite sizes: no table used (" + std::string(PictureSizeTable::kFile) + ": " + why +
                            "); every picture is measured from its file");
  for (const auto& [path, picture] : pictures)
    add(files, table ? &*table : nullptr, path, picture, sidecars.count(path) > 0);
  if (table)
    notes_.emplace_back(LogLevel::Debug, "sprite sizes: " + std::to_string(pictures.size() - measured_) +
                                             " from " + std::string(PictureSizeTable::kFile) + ", " +
                                             std::to_string(measured_) + " measured from their files");
  // Checked against the pictures found, not the sprites made, so a rejected picture's sidecar is
  // not reported as orphaned.
  for (const std::string& path : sidecars)
    if (!pictures.count(path)) problem_lines_.push_back(prefix + path + std::string(kSidecar) + ": no picture beside it");
}

void SpriteLibrary::add(const AssetFiles& files, const PictureSizeTable* table, const std::string& path,
                        const std::string& picture, bool has_sidecar) {
  PictureSize size;
  auto found = table ? table->find(files, picture, size) : PictureSizeTable::Lookup::Absent;
  if (found != PictureSizeTable::Lookup::Found) {
    // Without a table the constructor leaves one note for the whole scan, so none is added per
    // picture.
    if (table)
      notes_.emplace_back(LogLevel::Debug, "sprite sizes: " + picture + " measured from the file: " +
                                               (found == PictureSizeTable::Lookup::Stale ? "its size table entry is stale"
                                                                                         : "not in the size table"));
    // Counted before measuring, so a failure counts too: of 10 pictures with 3 not found in the
    // table, the constructor's note says 7 and 3.
    ++measured_;
    std::string error;
    auto measured = measure_picture(files, picture, error);
    if (!measured) return reject(path, picture, error);
    size = *measured;
  }

  // Held locally until the sidecar is accepted, so find() can't return a sprite with half its
  // settings.
  auto sprite = std::make_unique<Sprite>();
  size_t slash = path.rfind('/');
  sprite->name = slash == std::string::npos ? path : path.substr(slash + 1);
  sprite->path = path;
  sprite->picture = picture;
  sprite->width = size.width;
  sprite->height = size.height;
  if (has_sidecar) {
    std::string sidecar = std::string(kFolder) + "/" + path + std::string(kSidecar);
    auto text = files.read(sidecar);
    if (!text) return reject(path, sidecar, "cannot read the file");
    if (auto err = read_sidecar(*text, sidecar, *sprite); !err.empty()) return reject(path, sidecar, err);
  }
  sprites_.emplace(path, std::move(sprite));
}

void SpriteLibrary::reject(const std::string& path, const std::string& file, const std::string& why) {
  std::string line = file + ": " + why;
  // Copied here before the move below empties it: problem() looks it up by path, problems() lists
  // it.
  rejected_[path] = line;
  problem_lines_.push_back(std::move(line));
}

const Sprite* SpriteLibrary::find(std::string_view path) const {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second.get();
}

std::vector<const Sprite*> SpriteLibrary::under(std::string_view folder) const {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  std::vector<const Sprite*> out;
  if (folder.empty()) {
    for (const auto& [path, sprite] : sprites_) out.push_back(sprite.get());
    return out;
  }
  // The slash keeps "GFX" from matching "GFX2/a". Paths sharing a prefix are neighbours in the
  // sorted map, so the walk starts at the first and stops at the first that differs.
  std::string prefix = std::string(folder) + "/";
  for (auto it = sprites_.lower_bound(prefix); it != sprites_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    out.push_back(it->second.get());
  return out;
}

std::string SpriteLibrary::problem(std::string_view path) const {
  auto it = rejected_.find(path);
  return it == rejected_.end() ? std::string() : it->second;
}

DataValue FieldCodec<SpriteRef>::write(const SpriteRef& v) { return v ? DataValue(v->path) : DataValue(); }

// Returns "" on success; on an error `out` keeps its old value.
std::string FieldCodec<SpriteRef>::read(const DataValue& value, SpriteRef& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_string()) return "expected a sprite path or null";
  std::string path = j.get<std::string>();
  const SpriteLibrary* lib = ctx.runtime().service<SpriteLibrary>();
  if (!lib) return "no sprite library to look up " + path + " (install_render was not called)";
  if (const Sprite* s = lib->find(path)) {
    out = SpriteRef{s};
    return "";
  }
  if (std::string why = lib->problem(path); !why.empty()) return "sprite " + path + " cannot be used: " + why;
  return "no sprite " + path;
}

}  // namespace tf

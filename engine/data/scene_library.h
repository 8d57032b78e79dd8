// engine/data/scene_library.h — scenes and templates from JSON files (comments allowed):
//   scenes/<Name>.json      {"objects": [OBJECT, ...]}
//   templates/<path>.json   OBJECT, or {"objects": [OBJECT, ...]} for a template of several
//                           objects (the shell of every scene)
// OBJECT = {"name": "...", "tag": "...", "active": true, "position": [x, y, z],
//           "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//           "components": [{"type": "ClassName", "enabled": true, "<field>": value, ...}],
//           "children": [OBJECT, ...]}
//   or an instance of a template: {"template": "Pair/Tile", "overrides": {...}, ...} (the other
//   keys of OBJECT rename, place, and add components and children to its root; a template of
//   several objects takes only "overrides"); docs/scene-data.md says how overrides are written.
// Instances are expanded first (scene_expand.h), then the objects are created and their fields set.
// Loading checks everything (unknown key, component or field, wrong type, a number out of its
// field's range, a reference that resolves to nothing, a failed data check, malformed JSON, a
// template that contains itself, an override of nothing, objects nested deeper than kMaxDepth)
// and stops at the first problem with one message "<file>: <object path>: <Class>.<field>: <what>"
// (with "(from <file>)" when the value was written in a template); nothing of the file is left.
// Object references in fields are paths from the roots of the file they are written in (in a
// template, from the template's root, by its own name); "scene:<path>" names an object of the
// scene being loaded. They resolve after all objects exist.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/data/scene_expand.h"

namespace tf {

class SceneLibrary : public SceneSource {
 public:
  /// Objects nest at most this deep, counting through nested templates.
  static constexpr int kMaxDepth = scene_expand::Expansion::kMaxDepth;

  explicit SceneLibrary(const AssetFiles& files) : files_(files) {}

  bool has_scene(std::string_view name) const override;
  std::optional<std::string> build_scene(std::string_view name, Runtime& rt, std::vector<Object*>& roots) override;
  Object* build_template(std::string_view path, Runtime& rt, std::string& error) override;
  std::vector<std::string> templates_under(std::string_view folder) const override;
  /// Every scene name, in name order.
  std::vector<std::string> scene_names() const;
  /// Forgets parsed files, so that edited files are read again.
  void clear_cache() { cache_.clear(); }

 private:
  const nlohmann::json* parsed(const std::string& file, std::string& error);
  const AssetFiles& files_;
  std::map<std::string, nlohmann::json, std::less<>> cache_;
};

}  // namespace tf

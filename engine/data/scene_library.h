// engine/data/scene_library.h — scenes and templates from JSON files (comments allowed):
//   scenes/<Name>.json      {"objects": [OBJECT, ...]}
//   templates/<path>.json   OBJECT          (its path is e.g. "Prefabs/Congrats")
// OBJECT = {"name": "...", "tag": "...", "active": true, "position": [x, y, z],
//           "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//           "components": [{"type": "ClassName", "enabled": true, "<field>": value, ...}],
//           "children": [OBJECT, ...]}
//   or {"template": "Prefabs/Star", ...} to nest a copy of a template, whose name, tag, active flag
//   and placement the other keys may override.
// Loading checks everything (unknown key, component or field, wrong type, a number out of its
// field's range, a reference that resolves to nothing, a failed data check, malformed JSON, a
// template that contains itself, objects nested deeper than kMaxDepth) and stops at the first
// problem with one message "<file>: <object path>: <Class>.<field>: <what>"; nothing of the file
// is left behind.
// Object references in fields are paths from the file's roots, resolved after all objects exist.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"

namespace tf {

class SceneLibrary : public SceneSource {
 public:
  /// Objects nest at most this deep, counting through nested templates.
  static constexpr int kMaxDepth = 64;

  explicit SceneLibrary(const AssetFiles& files) : files_(files) {}

  bool has_scene(std::string_view name) const override;
  std::optional<std::string> build_scene(std::string_view name, Runtime& rt, std::vector<Object*>& roots) override;
  Object* build_template(std::string_view path, Runtime& rt, std::string& error) override;
  std::vector<std::string> templates_under(std::string_view folder) const override;
  /// Every scene name, in name order.
  std::vector<std::string> scene_names() const;
  /// Forgets parsed files, so that edited files are read again.
  void clear_cache() { cache_.clear(); }
  /// build_template for a template nested at object depth `depth` of the file being built.
  Object* build_nested_template(std::string_view path, Runtime& rt, int depth, std::string& error);

 private:
  const nlohmann::json* parsed(const std::string& file, std::string& error);
  const AssetFiles& files_;
  std::map<std::string, nlohmann::json, std::less<>> cache_;
  std::vector<std::string> building_;  // the templates being built, outermost first
};

}  // namespace tf

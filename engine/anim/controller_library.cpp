/*
 * Maps an asset path to one shared controller and gives scene fields a way to name it. A lookup
 * tries the cache, then the path check and the list of files being parsed, and only then reads the
 * file. Parsing can come back into the lookup through a clip's key values, so that list works as a
 * stack.
 */
#include "engine/anim/controller_library.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/data/data_json.h"

namespace tf {

std::string ControllerLibrary::file_of(std::string_view path) {
  std::string file(path);
  // The size test comes first because size() - 5 would wrap around for a shorter name.
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  return file;
}

ControllerLoad ControllerLibrary::get(std::string_view path) {
  std::string file = file_of(path);
  if (auto it = cache_.find(file); it != cache_.end()) return {it->second, ""};
  if (path.empty() || !AssetFiles::is_safe(file)) return {nullptr, file + ": not a valid asset path"};
  // A clip may set an Animator's controller; one that names a controller still being read
  // (itself, or one that names it) would be read again without end.
  if (auto at = std::find(loading_.begin(), loading_.end(), file); at != loading_.end()) {
    std::string chain;
    // Starts at the repeated file, so outer files that are not in the loop stay out. With a.json
    // and b.json loading and b naming a, the message shows "a.json -> b.json -> a.json".
    for (auto it = at; it != loading_.end(); ++it) chain += *it + " -> ";
    return {nullptr, file + ": the controller names itself (" + chain + file + ")"};
  }
  auto text = files_.read(file);
  if (!text) return {nullptr, file + ": cannot read the file"};
  // Must be listed before parsing, since a nested get() looks here.
  loading_.push_back(file);
  ControllerLoad load = parse_controller(*text, file, rt_);  // never throws
  loading_.pop_back();
  if (load.controller) cache_.emplace(file, load.controller);
  return load;
}

DataValue FieldCodec<ControllerRef>::write(const ControllerRef& v) {
  return v.path.empty() ? DataValue() : DataValue(v.path);
}

std::string FieldCodec<ControllerRef>::read(const DataValue& value, ControllerRef& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_string()) return "expected a controller path such as \"animations/title_text\", or null";
  auto* library = ctx.runtime().service<ControllerLibrary>();
  if (!library) return "animation is not installed (install_anim) in this runtime";
  ControllerLoad load = library->get(j.get<std::string>());
  if (!load.controller) return load.error;
  out = {j.get<std::string>(), load.controller};
  return "";
}

}  // namespace tf

#include "engine/anim/controller_library.h"

#include "engine/core/runtime.h"

namespace tf {

std::string ControllerLibrary::file_of(std::string_view path) {
  std::string file(path);
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  return file;
}

ControllerLoad ControllerLibrary::get(std::string_view path) {
  std::string file = file_of(path);
  if (auto it = cache_.find(file); it != cache_.end()) return {it->second, ""};
  if (path.empty() || !AssetFiles::is_safe(file)) return {nullptr, file + ": not a valid asset path"};
  auto text = files_.read(file);
  if (!text) return {nullptr, file + ": cannot read the file"};
  ControllerLoad load = parse_controller(*text, file, rt_);
  if (load.controller) cache_.emplace(file, load.controller);
  return load;
}

std::string FieldCodec<ControllerRef>::read(const nlohmann::json& j, ControllerRef& out, LoadContext& ctx) {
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

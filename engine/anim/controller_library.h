// engine/anim/controller_library.h — controllers by asset path, each file read and checked once
// and then shared by every Animator that names it; and the field type with which scene data names
// one ("controller": "animations/title_text"). The library is a runtime service installed by
// install_anim; a scene that names a controller which does not load fails to load, with the
// controller's own message behind the scene file, object path and field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller_loader.h"
#include "engine/data/asset_files.h"
#include "engine/data/field_codec.h"

namespace tf {

class Runtime;

class ControllerLibrary {
 public:
  /// Reads from `files`; both `files` and `rt` must outlive the library.
  ControllerLibrary(const AssetFiles& files, Runtime& rt) : files_(files), rt_(rt) {}

  /// The controller at `path` ("animations/title_text"; a trailing ".json" is accepted), loaded on
  /// first use and shared afterwards. On failure the result carries the message; failures are not
  /// cached, so a fixed file loads on the next try.
  ControllerLoad get(std::string_view path);
  /// The file of a controller path: "animations/title_text" → "animations/title_text.json".
  static std::string file_of(std::string_view path);

 private:
  const AssetFiles& files_;
  Runtime& rt_;
  std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> cache_;
  std::vector<std::string> loading_;  // files being parsed, outermost first
};

/// A designer-set reference to a controller: its asset path and the loaded controller.
struct ControllerRef {
  std::string path;
  std::shared_ptr<const AnimController> controller;
  explicit operator bool() const { return controller != nullptr; }
};

/// A controller reference is its asset path ("animations/title_text") or null; it must load.
template <>
struct FieldCodec<ControllerRef> {
  static constexpr const char* kType = "animation controller";
  static std::string read(const DataValue& j, ControllerRef& out, LoadContext& ctx);
  static DataValue write(const ControllerRef& v);
};

}  // namespace tf

// engine/audio/audio_clip.h — a designer-set reference to a sound clip of the asset tree.
// In scene data a clip is its path without extension ("sounds/click"); loading resolves it to the
// file that exists ("sounds/click.wav", else "sounds/click.ogg") through the runtime's AssetFiles
// service, so a missing clip stops the load instead of failing silently when it is played.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/asset_files.h"
#include "engine/data/field_codec.h"

namespace tf {

struct AudioClipRef {
  std::string name;  // as in the data: "sounds/click"
  std::string file;  // in the asset tree: "sounds/click.wav"; "" for no clip

  /// True for "no clip" (a null field); such a clip plays nothing.
  bool empty() const { return file.empty(); }
  explicit operator bool() const { return !empty(); }
  friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;
};

/// Resolves a clip name ("sounds/click") to the clip whose file exists in `files`, trying ".wav"
/// and then ".ogg"; nullopt when neither exists or the name is not a safe relative path.
std::optional<AudioClipRef> find_clip(const AssetFiles& files, std::string_view name);

/// A clip field is the clip's path without extension, or null for none. The runtime must offer
/// the asset tree as a service (`rt.set_service<AssetFiles>(&files)`) while scene data loads.
template <>
struct FieldCodec<AudioClipRef> {
  static constexpr const char* kType = "sound clip";
  static std::string read(const DataValue& j, AudioClipRef& out, LoadContext& ctx);
  static DataValue write(const AudioClipRef& v);
  /// The clip's bytes for a still screen's frame-to-frame comparison (ClassBuilder's digest):
  /// its file, without making the data's text. Scripts with sounds are compared every frame.
  static void digest(const AudioClipRef& v, std::string& out) {
    const size_t n = v.file.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n).append(v.file);
  }
};

}  // namespace tf

/*
 * Resolves the clip names of scene data to sound files that exist, and turns such references back
 * into names.
 */
#include "engine/audio/audio_clip.h"

#include <nlohmann/json.hpp>

#include "engine/data/data_json.h"

namespace tf {

std::optional<AudioClipRef> find_clip(const AssetFiles& files, std::string_view name) {
  if (name.empty() || !AssetFiles::is_safe(name)) return std::nullopt;
  // The order decides when both files exist: "sounds/click" takes click.wav even beside click.ogg.
  for (const char* ext : {".wav", ".ogg"}) {
    std::string file = std::string(name) + ext;
    if (files.exists(file)) return AudioClipRef{std::string(name), file};
  }
  return std::nullopt;
}

std::string FieldCodec<AudioClipRef>::read(const DataValue& value, AudioClipRef& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_string()) return "expected a sound clip path or null";
  std::string name = j.get<std::string>();
  const AssetFiles* files = ctx.runtime().service<AssetFiles>();
  if (!files) return "no sound clip " + name + " (the runtime has no asset files to look in)";
  auto clip = find_clip(*files, name);
  if (!clip) return "no sound clip " + name;
  // Reached only on success, so a failed read leaves the caller's old value as it was.
  out = std::move(*clip);
  return "";
}

DataValue FieldCodec<AudioClipRef>::write(const AudioClipRef& v) {
  // Emptiness goes by the resolved file, so a reference with a name but no file is written as
  // null.
  return v.empty() ? DataValue() : DataValue(v.name);
}

}  // namespace tf

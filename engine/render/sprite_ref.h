// engine/render/sprite_ref.h — a designer-set reference to a sprite, and how it reads from data:
// the sprite's resource path ("UI/star") or null. A path that names no usable sprite stops the
// load ("no sprite UI/star"). Looked up in the runtime's SpriteLibrary service.
#pragma once

#include <string>

#include "engine/data/field_codec.h"
#include "engine/render/sprite.h"

namespace tf {

struct SpriteRef {
  const Sprite* sprite = nullptr;

  /// The sprite, or nullptr when empty. Valid for the sprite library's life.
  const Sprite* get() const { return sprite; }
  const Sprite* operator->() const { return sprite; }
  explicit operator bool() const { return sprite != nullptr; }
  friend bool operator==(const SpriteRef& a, const SpriteRef& b) { return a.sprite == b.sprite; }
};

template <>
struct FieldCodec<SpriteRef> {
  static constexpr const char* kType = "sprite";
  /// Reads a sprite path or null; "" or the reason the path cannot be used.
  static std::string read(const DataValue& j, SpriteRef& out, LoadContext& ctx);
  /// The sprite's path, or null.
  static DataValue write(const SpriteRef& v);
};

}  // namespace tf

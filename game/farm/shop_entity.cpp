/*
 * Converts a shop record between JSON and ShopEntity. Reading checks the set of keys first and
 * then each value, and returns the first error as text, or an empty string on success.
 */
#include "game/farm/shop_entity.h"

namespace tf {

std::string FieldCodec<ShopEntity>::read(const nlohmann::json& j, ShopEntity& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected {\"ShopImage\", \"Name\", \"Price\"}";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ShopImage" && it.key() != "Name" && it.key() != "Price") return "unknown key \"" + it.key() + "\"";
  for (const char* key : {"ShopImage", "Name", "Price"})
    if (!j.contains(key)) return std::string("needs ") + key;
  // Filled apart from `out`, which is assigned only after every check has passed, so a failed read
  // leaves the caller's record unchanged.
  ShopEntity e;
  if (auto err = FieldCodec<SpriteRef>::read(j["ShopImage"], e.ShopImage, ctx); !err.empty()) return "ShopImage: " + err;
  if (auto err = FieldCodec<std::string>::read(j["Name"], e.Name, ctx); !err.empty()) return "Name: " + err;
  if (e.Name.empty()) return "Name: must not be empty";
  int price = 0;
  if (auto err = FieldCodec<int>::read(j["Price"], price, ctx); !err.empty()) return "Price: " + err;
  // 0 is allowed, so an entry may be free.
  if (price < 0) return "Price: " + std::to_string(price) + " is below 0";
  e.Price = price;
  out = std::move(e);
  return "";
}

nlohmann::json FieldCodec<ShopEntity>::write(const ShopEntity& v) {
  return {{"ShopImage", FieldCodec<SpriteRef>::write(v.ShopImage)}, {"Name", v.Name}, {"Price", v.Price}};
}

}  // namespace tf

/*
 * Converts a catalogue record to and from its data object, reporting the first problem as text and
 * success as an empty string.
 */
#include "game/farm/shop_entity.h"

namespace tf {

std::string FieldCodec<ShopEntity>::read(const DataValue& j, ShopEntity& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected {\"ShopImage\", \"Name\", \"Price\"}";
  // Unknown keys are refused before missing ones are looked for, so a misspelt "Prise" is named
  // itself instead of showing up as a missing Price.
  for (const std::string& key : j.keys())
    if (key != "ShopImage" && key != "Name" && key != "Price") return "unknown key \"" + key + "\"";
  for (const char* key : {"ShopImage", "Name", "Price"})
    if (!j.contains(key)) return std::string("needs ") + key;
  // The fields go into a local record first, so a failure in a later one leaves out untouched.
  ShopEntity e;
  if (auto err = FieldCodec<SpriteRef>::read(j["ShopImage"], e.ShopImage, ctx); !err.empty()) return "ShopImage: " + err;
  if (auto err = FieldCodec<std::string>::read(j["Name"], e.Name, ctx); !err.empty()) return "Name: " + err;
  if (e.Name.empty()) return "Name: must not be empty";
  int price = 0;
  if (auto err = FieldCodec<int>::read(j["Price"], price, ctx); !err.empty()) return "Price: " + err;
  if (price < 0) return "Price: " + std::to_string(price) + " is below 0";
  e.Price = price;
  out = std::move(e);
  return "";
}

DataValue FieldCodec<ShopEntity>::write(const ShopEntity& v) {
  return DataValue::object({{"ShopImage", FieldCodec<SpriteRef>::write(v.ShopImage)}, {"Name", v.Name}, {"Price", v.Price}});
}

}  // namespace tf

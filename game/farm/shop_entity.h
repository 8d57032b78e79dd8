// game/farm/shop_entity.h — one record of the farm shop's catalogue: the picture shown on its
// entry, the item's name and its price in stars. Not a script: ShopPanelHandler holds lists of
// them as designer-set data, one object per record:
//   {"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day", "Price": 1}
// The name is what the farm is told when the entry is bought, so it follows the farm's naming
// rules (my_farm_logistics_script.h). A price below 0 stops the load: no sale may give stars.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/field_codec.h"
#include "engine/render/sprite_ref.h"

namespace tf {

struct ShopEntity {
  SpriteRef ShopImage;
  std::string Name;
  int32_t Price = 0;
};

template <>
struct FieldCodec<ShopEntity> {
  static constexpr const char* kType = "shop entry";
  /// Reads {"ShopImage", "Name", "Price"}; all three are required, nothing else is allowed.
  static std::string read(const DataValue& j, ShopEntity& out, LoadContext& ctx);
  static DataValue write(const ShopEntity& v);
};

}  // namespace tf

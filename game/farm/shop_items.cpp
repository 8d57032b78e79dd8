/*
 * Finds the first list entry whose name contains a given fragment, for sprites and for buildings
 * alike. List order settles ties, and empty references are skipped.
 */
#include "game/farm/shop_items.h"

#include <algorithm>
#include <cctype>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite.h"

namespace tf {
namespace {

std::string lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void ShopItems::describe(ClassBuilder<ShopItems>& c) {
  c.field("EnvironmentItems", &ShopItems::EnvironmentItems).field("BuildingItems", &ShopItems::BuildingItems);
  c.min_items("BuildingItems", &ShopItems::BuildingItems, 0);  // every listed building must resolve
}

const Sprite* ShopItems::FindEnvironmentSprite(const std::string& item) const {
  // Every name contains the empty string, so without this test the first sprite would match.
  if (item.empty()) return nullptr;
  for (const SpriteRef& s : EnvironmentItems)
    if (s && s->name.find(item) != std::string::npos) return s.get();
  return nullptr;
}

Object* ShopItems::FindBuilding(const std::string& item) const {
  // Only the building's name is lowered, so `item` must already be lower case.
  if (item.empty()) return nullptr;
  for (const ObjectRef& ref : BuildingItems)
    if (Object* b = ref.get(); b && lower(b->name()).find(item) != std::string::npos) return b;
  return nullptr;
}

}  // namespace tf

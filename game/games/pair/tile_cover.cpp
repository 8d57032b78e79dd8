/*
 * Shows a tile's back or its picture according to its current y angle, once on enabling and then
 * in each late update. late_update first sets a turned tile upright if no name is chosen, then
 * show_side compares the side with covered_, the one shown before, so the sound goes with the
 * change of side.
 */
#include "game/games/pair/tile_cover.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/games/pair/flip.h"
#include "game/games/pair/memory_game_script.h"

namespace tf {

void TileCover::describe(ClassBuilder<TileCover>& c) {
  c.field("MemoryGame", &TileCover::MemoryGame).field("cover", &TileCover::cover).field("face", &TileCover::face);
}

bool TileCover::turned_away() const {
  float y = object().euler().y;
  // Both bounds are strict: 60 and 300 show the back, 90 and 270 already the picture.
  return y < 90 || y > 270;
}

void TileCover::on_enable() {
  face.set_active(true);
  // Silent, but it still records the side, so the next late_update compares against the present
  // angle.
  show_side(false);
}

void TileCover::show_side(bool speak) {
  const bool covered = turned_away();
  cover.set_active(covered);
  if (speak && covered_ && !covered) {
    Object* game_object = MemoryGame.get();
    if (auto* game = game_object ? game_object->get_component<MemoryGameScript>() : nullptr) {
      const Image* picture = object().get_component<Image>();
      if (picture && picture->sprite()) game->PlayPictureSound(picture->sprite()->name);
    }
  }
  covered_ = covered;
}

void TileCover::on_disable() { face.set_active(false); }

void TileCover::late_update() {
  Object* game_object = MemoryGame.get();
  const auto* game = game_object ? game_object->get_component<MemoryGameScript>() : nullptr;
  const bool none_chosen =
      game && game->spriteName1 == MemoryGameScript::kNoName && game->spriteName2 == MemoryGameScript::kNoName;
  if (none_chosen && !(object().local_euler() == Vec3{0, 0, 0})) {
    if (auto* flip = object().get_component<Flip>()) flip->isflipping = false;
    object().set_local_euler({0, 0, 0});
  }
  show_side(true);
}

}  // namespace tf

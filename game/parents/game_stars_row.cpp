/*
 * Writes the stars won in one game's scene into a text whenever Refresh is called, showing 0 while
 * there is no Player.
 */
#include "game/parents/game_stars_row.h"

#include "engine/data/class_builder.h"
#include "engine/ui/text.h"
#include "game/shell/player.h"

namespace tf {

void GameStarsRow::describe(ClassBuilder<GameStarsRow>& c) {
  c.field("scene", &GameStarsRow::scene).field("count", &GameStarsRow::count).op("Refresh", &GameStarsRow::Refresh);
}

void GameStarsRow::Refresh() {
  const Player* player = Player::Instance();
  if (Text* t = count.get()) t->set_text(std::to_string(player ? player->StarsWonIn(scene) : 0));
}

}  // namespace tf

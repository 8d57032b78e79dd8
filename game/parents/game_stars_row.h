// game/parents/game_stars_row.h — one line of the parents' corner's "what was played": the picture
// of a game (scene data) and, in `count`, the stars its scene (`scene`, "MemoryScene") has paid.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Text;

class GameStarsRow : public Component {
 public:
  static void describe(ClassBuilder<GameStarsRow>& c);

  /// Shows the profile's stars of `scene`.
  void Refresh();

  std::string scene;
  Ref<Text> count;
};

}  // namespace tf

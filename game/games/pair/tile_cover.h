// game/games/pair/tile_cover.h — the card of a Pair tile: its back hides the picture until the
// tile has been turned, and its face goes with the tile when the tile leaves the board.
//
// The tile rests upright (y angle 0) with its back showing; a tap turns it half a turn (Flip) to
// show the picture. `cover` (a child of the tile, drawn over the picture, taking no pointer) is
// shown exactly while the tile's y angle is within 90 degrees of upright, so the back turns away
// and the picture turns in, as a card would. The picture stays the tile's own image sprite; the
// cover never replaces it. The tile's scene data mirrors it (scale x -1) so that its picture reads
// the right way round after the half turn, and mirrors the cover back so that it reads right
// while upright.
//
// Whenever the game has no tile chosen (both names unset: before the first tap of a turn, and
// from the moment the compare panel closes) a turned tile is set upright at once, so the tiles of
// a wrong pair are covered again when the panel closes. `face` (the card under the picture, a
// sibling before the tile) is shown and hidden with the tile.
//
// When the picture turns in (the cover goes), the picture's own sound plays
// (MemoryGameScript::PlayPictureSound): the child hears what it sees.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class TileCover : public Component {
 public:
  static void describe(ClassBuilder<TileCover>& c);

  /// True while the tile's y angle is within 90 degrees of upright (its back is towards the viewer).
  bool turned_away() const;

  /// Designer-set: the object with the game's MemoryGameScript; the card back; the card face.
  ObjectRef MemoryGame;
  ObjectRef cover;
  ObjectRef face;

 protected:
  void on_enable() override;
  void on_disable() override;
  void late_update() override;

 private:
  /// Shows the side that faces the viewer; `speak`: a picture that turns in plays its sound.
  void show_side(bool speak);
  bool covered_ = true;
};

}  // namespace tf

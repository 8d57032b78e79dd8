// game/games/pair/pair_board_fit.h — sizes a Pair board's grid to the screen: on a board panel
// that carries a RectTransform and a GridLayoutGroup, it tries each column count of
// `columnChoices` and keeps the one that gives the largest square cells with which all the
// panel's tiles fit inside the panel's rect less the grid's padding (the first on a tie), up to
// `maxCell`. The spacing between cells is `spacingRatio` of a cell. It runs every frame before
// the layout, so a board follows a new screen shape at once: a row of six on a phone in
// landscape, four columns on a 4:3 tablet, three on a tablet in portrait.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class PairBoardFit : public Component {
 public:
  static void describe(ClassBuilder<PairBoardFit>& c);

  /// Computes and sets the grid's cell size, spacing and column count now.
  void Fit();

  /// Designer-set: the column counts to choose from (each at least 1).
  std::vector<int> columnChoices{4, 3};
  /// Largest cell side, canvas units.
  float maxCell = 320;
  /// Space between cells as a fraction of a cell.
  float spacingRatio = 0.08f;

 protected:
  void update() override { Fit(); }
};

}  // namespace tf

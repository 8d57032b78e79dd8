/*
 * Fits a grid of square cells into a panel by computing, for each allowed column count, the
 * largest cell that fits, and then writing the winner's cell size, spacing and column count to the
 * layout group. describe() validates the values that this arithmetic divides by.
 */
#include "game/games/pair/pair_board_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace tf {

void PairBoardFit::describe(ClassBuilder<PairBoardFit>& c) {
  c.field("columnChoices", &PairBoardFit::columnChoices)
      .field("maxCell", &PairBoardFit::maxCell)
      .field("spacingRatio", &PairBoardFit::spacingRatio)
      .check([](const PairBoardFit& f) -> std::string {
        if (f.columnChoices.empty()) return "field columnChoices: needs at least one column count";
        for (int columns : f.columnChoices)
          if (columns < 1) return "field columnChoices: column counts must be at least 1";
        if (f.maxCell <= 0) return "field maxCell: must be above 0";
        if (f.spacingRatio < 0) return "field spacingRatio: must not be below 0";
        return "";
      });
}

void PairBoardFit::Fit() {
  auto* rect = object().get_component<RectTransform>();
  auto* grid = object().get_component<GridLayoutGroup>();
  const int tiles = static_cast<int>(object().child_count());
  if (!rect || !grid || tiles == 0 || columnChoices.empty()) return;
  const Padding pad = grid->padding();
  const Vec2 size = rect->rect().size();
  const float width = size.x - pad.left - pad.right;
  const float height = size.y - pad.top - pad.bottom;
  // The cell side with which `columns` columns fit: n cells and n - 1 gaps along each axis.
  auto cell_for = [&](int columns) {
    // Rounds up, so a partly filled last row counts: 8 tiles in 3 columns need 3 rows.
    const int rows = (tiles + columns - 1) / columns;
    // Solves width = cell * (n + (n - 1) * ratio): width 424, 4 columns and ratio 0.08 give 424 /
    // 4.24 = 100.
    const float across = width / (columns + (columns - 1) * spacingRatio);
    const float down = height / (rows + (rows - 1) * spacingRatio);
    return std::min({across, down, maxCell});
  };
  int best = columnChoices.front();
  // Strictly greater, so an earlier choice wins a tie.
  for (int columns : columnChoices)
    if (columns >= 1 && cell_for(columns) > cell_for(best)) best = columns;
  // Keeps the cell positive when padding uses up the panel.
  const float cell = std::max(1.0f, cell_for(best));
  grid->set_constraint_count(best);
  grid->set_cell_size({cell, cell});
  grid->set_spacing({cell * spacingRatio, cell * spacingRatio});
}

}  // namespace tf

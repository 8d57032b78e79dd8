// tools/synth/recipe_parser.h — reads a recipe file (JSON, format in docs/sounds.md) into a
// RecipeBook, checking everything before anything is rendered: a file with any problem yields no
// book, only the list of problems, each naming the file, the recipe and the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "recipe.h"

namespace tf::synth {

struct ParseResult {
  RecipeBook book;                  // empty unless ok()
  std::vector<std::string> errors;  // one line each

  bool ok() const { return errors.empty(); }
};

/// Parses the text of a recipe file. `source` names it in messages (usually its file name).
ParseResult parse_recipes(std::string_view text, const std::string& source);

}  // namespace tf::synth

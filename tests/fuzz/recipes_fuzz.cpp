// Sound recipes: each input is read and checked as a recipe file (nothing is rendered).
#include "fuzz_support.h"
#include "recipe_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::synth::parse_recipes(tf::fuzz::as_text(data, size), "recipes.json");
  return 0;
}

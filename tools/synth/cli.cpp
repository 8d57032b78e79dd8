/*
 * Runs the command line: loads a recipe file, then either prints the sound names or renders sounds
 * to WAV files. run_tool picks the mode, load turns the file into a checked RecipeBook or nothing,
 * and render_all writes the chosen sounds. The exit code is 0 on success, 1 when loading, choosing
 * or writing fails, and 2 for wrong usage.
 */
#include "synth.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "recipe_parser.h"
#include "render.h"
#include "wav.h"

namespace tf::synth {
namespace {

constexpr const char* kUsage =
    "usage: tinyfarm-synth RECIPES.json OUT_DIR [NAME...]\n"
    "       tinyfarm-synth --list RECIPES.json\n";

// The checked recipes of `path`, or nullopt after printing every problem.
std::optional<RecipeBook> load(const std::string& path, std::ostream& err) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    err << path << ": cannot open the recipe file\n";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  ParseResult parsed = parse_recipes(text.str(), std::filesystem::path(path).filename().string());
  for (const std::string& e : parsed.errors) err << e << "\n";
  if (!parsed.ok()) {
    err << path << ": " << parsed.errors.size() << " problem(s); no sound was written\n";
    return std::nullopt;
  }
  return std::move(parsed.book);
}

int render_all(const RecipeBook& book, const std::string& out_dir, const std::vector<std::string>& only,
               std::ostream& out, std::ostream& err) {
  // Requested names are all checked before the folder is made, so a misspelt one leaves the disk
  // untouched.
  for (const std::string& name : only) {
    if (!book.find(name)) {
      err << "no sound named \"" << name << "\" in the recipes\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec) {
    err << out_dir << ": cannot create the folder: " << ec.message() << "\n";
    return 1;
  }
  int written = 0;
  for (const Sound& sound : book.sounds) {
    // An empty list selects every sound. Files are written in the book's order, and a name given
    // twice is still rendered once.
    if (!only.empty() && std::find(only.begin(), only.end(), sound.name) == only.end()) continue;
    Audio audio = render_sound(sound);
    std::string problem = write_wav((std::filesystem::path(out_dir) / (sound.name + ".wav")).string(), audio);
    if (!problem.empty()) {
      err << problem << "\n";
      return 1;
    }
    ++written;
  }
  out << "tinyfarm-synth: wrote " << written << " sound(s) to " << out_dir << "\n";
  return 0;
}

}  // namespace

int run_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 2 && args[0] == "--list") {
    auto book = load(args[1], err);
    if (!book) return 1;
    for (const Sound& s : book->sounds) out << s.name << "\n";
    return 0;
  }
  // rfind with position 0 tests just the start of the string, so --list with the wrong number of
  // arguments also ends up here instead of being opened as a recipe file.
  if (args.size() < 2 || args[0].rfind("-", 0) == 0) {
    err << kUsage;
    return 2;
  }
  auto book = load(args[0], err);
  if (!book) return 1;
  return render_all(*book, args[1], std::vector<std::string>(args.begin() + 2, args.end()), out, err);
}

}  // namespace tf::synth

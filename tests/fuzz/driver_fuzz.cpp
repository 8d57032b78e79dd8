// The automation driver's command lines: each input is a script of up to 16 lines, played from
// the title of the real game. Commands that leave the sandbox (`screenshot` writes any path),
// end the game (`quit`, `back` at the title), or run for long (`frames`/`wait` beyond a second,
// `size` beyond 2048 pixels) are left out, so every input stays short and repeatable.
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/automation_driver.h"
#include "fuzz_support.h"

namespace {

bool small_number(const std::string& word, double most) {
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  return end == word.c_str() || *end != '\0' || (v >= -most && v <= most);
}

bool playable(const std::string& line) {
  std::istringstream in(line);
  std::string command, a, b;
  in >> command >> a >> b;
  if (command == "screenshot" || command == "quit" || command == "back") return false;
  if (command == "frames") return small_number(a, 60);
  if (command == "wait") return small_number(a, 1);
  if (command == "size") return small_number(a, 2048) && small_number(b, 2048);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  fuzz::World& w = fuzz::World::get();
  w.rt().load_scene_now("Title");
  AutomationDriver driver(w.host());
  std::istringstream script{std::string(fuzz::as_text(data, size))};
  std::string line;
  for (int n = 0; n < 16 && std::getline(script, line); ++n)
    if (playable(line)) driver.execute(line);
  return 0;
}

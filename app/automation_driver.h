// app/automation_driver.h — plays the game from outside, one command line in, one reply out
// (`ok ...` or `error <reason>`; `log` replies with a count and that many further lines).
// Screen positions are pixels with the origin at the bottom-left, y up; numbers print with at
// most 3 decimals. Commands:
//   scene | load NAME | frames N | wait SECONDS | tap NAME | down X Y | move X Y | up
//   steps down X Y | move X Y | up ... (queued together: the next frame's poll takes them all)
//   fps N (the headless frame time is 1/N s)
//   find NAME | list [TEXT] | get NAME Component[#n] field | save KEY | pref KEY | log
//   heard | screenshot FILE | size W H | back | background on|off | quit
// A name with spaces is written in double quotes (`get "Main Camera" Camera orthographicSize`).
// A malformed command gets `error ...` and changes nothing. Replies are valid UTF-8 (bytes of the
// command that are not are replaced by U+FFFD). Same seed + same commands = same replies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tf {

class GameHost;
class HeadlessPlatform;

class AutomationDriver {
 public:
  explicit AutomationDriver(GameHost& host) : host_(host) {}

  /// Carries out one command line; returns the reply lines (one, or more for `log`).
  std::vector<std::string> execute(const std::string& line);
  /// True once `quit` ran, or `back` (or anything else) made the game quit.
  bool finished() const;

 private:
  using Words = std::vector<std::string>;
  using Reply = std::vector<std::string>;
  struct Command {
    size_t min_args, max_args;
    Reply (AutomationDriver::*run)(const Words& words);
  };
  static const Command* command(const std::string& name);
  Reply run_command(const std::string& line);
  void run_frames(long long n);
  /// The headless backend, or nullptr (the pointer, size and back commands need it).
  HeadlessPlatform* headless();

  Reply scene(const Words&);
  Reply load(const Words&);
  Reply frames(const Words&);
  Reply wait(const Words&);
  Reply pointer(const Words&);  // down X Y, move X Y
  Reply up(const Words&);
  Reply tap(const Words&);
  Reply find(const Words&);
  Reply list(const Words&);
  Reply get(const Words&);
  Reply stored(const Words&);  // save KEY, pref KEY
  Reply log(const Words&);
  Reply heard(const Words&);
  Reply screenshot(const Words&);
  Reply size(const Words&);
  Reply back(const Words&);
  Reply quit(const Words&);
  Reply background(const Words&);
  Reply fps(const Words&);
  Reply steps(const Words&);  // steps down X Y move X Y ... up

  /// Most pointer steps one `steps` command may queue.
  static constexpr size_t kMaxSteps = 200;

  GameHost& host_;
  bool quit_ = false;
  Vec2 pointer_px_{};  // last pointer position, window pixels (top-left origin)
  uint64_t heard_plays_ = 0;  // AudioSystem::plays_started() at the last `heard`
};

/// Formats a number with at most 3 decimals, "." as the decimal point, no trailing zeros.
std::string format_number(double v);

}  // namespace tf

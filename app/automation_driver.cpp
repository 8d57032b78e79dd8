/*
 * Turns text command lines into calls on a GameHost and gives text lines back. A line is split
 * into words, the first word picks a handler and its argument limits from a table, and the handler
 * does the work through the host's runtime, stores or platform. Commands that act as input queue
 * events on the headless backend and then run a frame, so the reply comes after the game had a
 * frame to react. The last pointer position and the count of sounds already reported carry over
 * from one command to the next, so their order matters. Once the runtime has a quit request,
 * run_frames() runs no further frames.
 */
#include "app/automation_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "app/object_probe.h"
#include "engine/audio/audio_system.h"
#include "engine/core/utf8.h"
#include "engine/platform/headless/headless_platform.h"

namespace tf {
namespace {

// The words of a line, split at white space. A word that starts with a double quote runs to the
// next one, spaces and all (an object named "Main Camera"); inside it, \" is a quote and \\ a
// backslash. Nothing, with `error` set, when a quote is not closed or is followed by more of a word.
std::optional<std::vector<std::string>> split(const std::string& line, std::string& error) {
  // A blank line gives an empty list without an error; run_command() answers that case itself.
  std::vector<std::string> out;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  size_t i = 0;
  while (i < line.size()) {
    if (space(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    // Only a quote at the start of a word is special: a"b stays one plain word with the quote in
    // it.
    if (line[i] != '"') {
      while (i < line.size() && !space(line[i])) word += line[i++];
      out.push_back(std::move(word));
      continue;
    }
    bool closed = false;
    // The loop's own ++i still runs after the closing quote is seen, so i ends one past it, where
    // the check for trailing characters looks.
    for (++i; i < line.size() && !closed; ++i) {
      // A backslash before any other character is kept as it is: "a\b" gives a\b, while "a\"b"
      // gives a"b.
      if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word += line[++i];
      else if (line[i] == '"') closed = true;
      else word += line[i];
    }
    if (!closed) {
      error = "a quoted name is not closed";
      return std::nullopt;
    }
    if (i < line.size() && !space(line[i])) {
      error = "a quoted name must end its word";
      return std::nullopt;
    }
    // An empty pair of quotes gets here too and counts as one empty word, so it fills an argument.
    out.push_back(std::move(word));
  }
  return out;
}

// The whole word must be used up, so "12x" fails; isfinite() refuses "nan", "inf" and values too
// large for a double, such as 1e999. `out` may be written even when the result is false.
bool parse_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Bounds that keep a mistaken script from running for hours or drawing gigabytes: ten minutes of
// play at 60 frames a second, and a screen no larger than a 4K display's side.
constexpr long long kMaxFrames = 36000;
// wait is held by this limit and not by kMaxFrames: at 240 frames a second, 600 seconds are 144000
// frames.
constexpr double kMaxWaitSeconds = 600;
constexpr long long kMaxSide = 4096;
constexpr long long kMaxFps = 240;
// Words of the command echoed in a reply are cut to this many characters.
constexpr size_t kMaxEcho = 40;

// A word of the command as a reply quotes it: at most kMaxEcho characters, control characters
// shown as '?'.
std::string echo(const std::string& word) {
  // The cut counts bytes, so it can split a UTF-8 character; execute() repairs the broken piece
  // afterwards.
  std::string out = word.size() <= kMaxEcho ? word : word.substr(0, kMaxEcho) + "...";
  // The cast matters where char is signed: without it the bytes of non-ASCII characters would be
  // negative, and so below 0x20.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Digits only, so signs, spaces and decimals are refused. At most 9 digits means 999999999 at the
// largest, which keeps std::stoll from throwing on overflow. `out` is left alone on failure.
bool parse_count(const std::string& s, long long& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
  out = std::stoll(s);
  return true;
}

std::vector<std::string> one(std::string reply) { return {std::move(reply)}; }

// Keeps a log entry of several lines on one reply line, so the count that log() sends first
// matches the lines that follow. Carriage returns are dropped.
std::string escape_newlines(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c != '\r') out += c;
  }
  return out;
}

// Nothing when the key is absent. A map becomes a JSON object with its keys in the order the map
// yields them; other kinds convert straight to their JSON value.
std::optional<nlohmann::ordered_json> stored_value(const SaveStore& store, const std::string& key) {
  // find(): what the store holds, without counting as the game's read of it.
  const SaveValue* value = store.find(key);
  if (!value) return std::nullopt;
  if (const auto* map = std::get_if<SaveMap>(value)) {
    nlohmann::ordered_json m = nlohmann::ordered_json::object();
    for (const auto& [k, val] : *map) m[k] = val;
    return m;
  }
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, *value);
}

}  // namespace

// Prints three decimals and then trims: 2.500 becomes 2.5, and 600.000 becomes "600." and then
// 600. The point stops the trimming, so the zeros of 600 itself stay.
std::string format_number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.0001 prints as -0.000 and is trimmed to -0; it should read the
  // same as zero.
  if (s == "-0") s = "0";
  return s;
}

// Both are needed: quit_ records the quit command, and the runtime's flag covers a game that ended
// by itself.
bool AutomationDriver::finished() const { return quit_ || host_.runtime().quit_requested(); }

const AutomationDriver::Command* AutomationDriver::command(const std::string& name) {
  using D = AutomationDriver;
  // Each entry holds the least and most arguments, not counting the command word, and the handler.
  // Handlers index their words without checking the size, so these limits must match what they
  // read. Where two names share a handler, it tells them apart by words[0].
  static const std::map<std::string, Command> commands = {
      {"scene", {0, 0, &D::scene}},   {"load", {1, 1, &D::load}},
      {"frames", {1, 1, &D::frames}}, {"wait", {1, 1, &D::wait}},
      {"down", {2, 2, &D::pointer}},  {"move", {2, 2, &D::pointer}},
      {"up", {0, 0, &D::up}},         {"tap", {1, 1, &D::tap}},
      {"find", {1, 1, &D::find}},     {"list", {0, 1, &D::list}},
      {"get", {3, 3, &D::get}},       {"save", {1, 1, &D::stored}},
      {"pref", {1, 1, &D::stored}},   {"log", {0, 0, &D::log}},
      {"screenshot", {1, 1, &D::screenshot}}, {"size", {2, 2, &D::size}},
      {"back", {0, 0, &D::back}},     {"quit", {0, 0, &D::quit}},
      {"heard", {0, 0, &D::heard}},   {"background", {1, 1, &D::background}},
      {"fps", {1, 1, &D::fps}},       {"steps", {1, kMaxSteps * 3, &D::steps}},
  };
  // The table is static, so the returned pointer stays valid; nullptr means the name is unknown.
  auto it = commands.find(name);
  return it == commands.end() ? nullptr : &it->second;
}

std::vector<std::string> AutomationDriver::execute(const std::string& line) {
  // A reply is text for whoever reads it: bytes of the command that are not UTF-8 are replaced.
  Reply replies = run_command(line);
  // This runs on the finished reply, so it also covers text that comes from the game, such as
  // object names and log lines.
  for (std::string& reply : replies) reply = valid_utf8(reply);
  return replies;
}

AutomationDriver::Reply AutomationDriver::run_command(const std::string& line) {
  std::string split_error;
  const auto split_words = split(line, split_error);
  if (!split_words) return one("error " + split_error);
  const Words& words = *split_words;
  if (words.empty()) return one("error empty command");
  const Command* c = command(words[0]);
  if (!c) return one("error unknown command " + echo(words[0]));
  size_t args = words.size() - 1;
  // words[0] needs no echo() here: it matched a table name, so it is short and printable.
  if (args < c->min_args || args > c->max_args) return one("error wrong arguments for " + words[0]);
  return (this->*(c->run))(words);
}

void AutomationDriver::run_frames(long long n) {
  // The quit request is checked before each frame, so fewer than n frames may run; callers still
  // reply ok, and finished() tells the difference.
  for (long long i = 0; i < n && !host_.runtime().quit_requested(); ++i) host_.frame();
}

HeadlessPlatform* AutomationDriver::headless() { return host_.headless(); }

AutomationDriver::Reply AutomationDriver::scene(const Words&) { return one("ok " + host_.runtime().scene_name()); }

AutomationDriver::Reply AutomationDriver::load(const Words& w) {
  Runtime& rt = host_.runtime();
  // An unknown name is turned away before the runtime is asked to load, so the current scene goes
  // on undisturbed.
  if (!rt.scene_source() || !rt.scene_source()->has_scene(w[1])) return one("error unknown scene " + echo(w[1]));
  rt.load_scene(w[1]);
  run_frames(1);  // the load happens at the end of this frame ...
  if (rt.scene_name() != w[1] || !rt.last_load_error().empty())
    return one("error " + (rt.last_load_error().empty() ? "scene did not load" : rt.last_load_error()));
  run_frames(1);  // ... and its Starts and first Update run in this one
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::frames(const Words& w) {
  long long n;
  if (!parse_count(w[1], n) || n > kMaxFrames)
    return one("error frames needs a whole number from 0 to " + std::to_string(kMaxFrames));
  run_frames(n);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::wait(const Words& w) {
  double s;
  if (!parse_number(w[1], s) || s < 0 || s > kMaxWaitSeconds)
    return one("error wait needs seconds from 0 to " + format_number(kMaxWaitSeconds));
  // Seconds of play: a frame longer than the runtime's clamp advances the game by the clamp only.
  float ft = headless() ? headless()->frame_time() : host_.options().frame_time;
  ft = std::min(ft, host_.runtime().max_frame_time());
  // Rounds up so that at least the asked time is played: with frames of 0.25 s, 0.6 s gives 2.4
  // and so 3 frames. The small subtraction keeps a tiny rounding excess over a whole number from
  // costing an extra frame, and wait 0 runs none.
  run_frames(static_cast<long long>(std::ceil(s / ft - 1e-9)));
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::fps(const Words& w) {
  long long n;
  if (!parse_count(w[1], n) || n < 1 || n > kMaxFps)
    return one("error fps needs a whole number from 1 to " + std::to_string(kMaxFps));
  if (!headless()) return one("error needs the headless backend");
  // GameHost::frame() reads this value again for every headless frame, so it holds for all later
  // commands until changed, and wait() counts its frames by it.
  headless()->set_frame_time(1.0f / static_cast<float>(n));
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::steps(const Words& w) {
  if (!headless()) return one("error needs the headless backend");
  // Everything is read before anything is queued: a malformed list changes nothing.
  std::vector<InputEvent> events;
  // A local copy of the pointer position, so a list refused halfway leaves pointer_px_ as it was.
  Vec2 at = pointer_px_;
  // For "steps down 10 20 up" on a screen 100 high: word 1 is down and puts the pointer at (10,
  // 80) in window pixels, i moves on by 3 to word 4, and up releases at (10, 80).
  for (size_t i = 1; i < w.size();) {
    if (w[i] == "up") {
      events.push_back(PointerReleased{0, at});
      ++i;
      continue;
    }
    double x, y;
    if ((w[i] != "down" && w[i] != "move") || i + 2 >= w.size() || !parse_number(w[i + 1], x) ||
        !parse_number(w[i + 2], y))
      return one("error steps needs down X Y, move X Y or up, at word " + std::to_string(i));
    at = {static_cast<float>(x), static_cast<float>(host_.platform().screen_height() - y)};
    if (w[i] == "down") events.push_back(PointerPressed{0, at});
    else events.push_back(PointerMoved{0, at});
    i += 3;
  }
  // The table's limit counts words, three for each down or move. An up takes one word, so 600 of
  // them would pass there and must be stopped here.
  if (events.size() > kMaxSteps)
    return one("error steps takes at most " + std::to_string(kMaxSteps) + " steps");
  for (InputEvent& e : events) headless()->push_event(std::move(e));
  pointer_px_ = at;
  // One frame for the whole list, unlike separate down, move and up commands, which each run their
  // own.
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::pointer(const Words& w) {
  double x, y;
  if (!parse_number(w[1], x) || !parse_number(w[2], y)) return one("error " + w[0] + " needs X Y");
  if (!headless()) return one("error needs the headless backend");
  // The driver speaks bottom-left pixels; a window reports top-left ones.
  Vec2 px{static_cast<float>(x), static_cast<float>(host_.platform().screen_height() - y)};
  if (w[0] == "down") headless()->push_event(PointerPressed{0, px});
  else headless()->push_event(PointerMoved{0, px});
  // Kept for a later up, which has no coordinates of its own, and as the starting point of steps.
  pointer_px_ = px;
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::up(const Words&) {
  if (!headless()) return one("error needs the headless backend");
  // Released where the pointer was last put, already in window pixels, so there is no flip here.
  headless()->push_event(PointerReleased{0, pointer_px_});
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::tap(const Words& w) {
  Object* o = host_.runtime().find(w[1]);
  if (!o) return one("error no active object " + echo(w[1]));
  if (!headless()) return one("error needs the headless backend");
  // Taken before the press; the release goes to the same spot even if the object moves in the
  // frame between.
  auto centre = object_screen_centre(*o);
  if (!centre) return one("error " + echo(w[1]) + " has no rect, collider or sprite to tap");
  pointer_px_ = {centre->x, static_cast<float>(host_.platform().screen_height() - centre->y)};
  headless()->push_event(PointerPressed{0, pointer_px_});
  // Press and release get a frame each, so the game sees the pointer held down for one frame.
  run_frames(1);
  headless()->push_event(PointerReleased{0, pointer_px_});
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::find(const Words& w) {
  Runtime& rt = host_.runtime();
  Object* o = rt.find(w[1]);
  if (!o) return one("error not found");
  Vec3 world = o->position();
  auto screen = object_screen_centre(*o);
  // An object with nothing to take a centre from is placed by its world position; if that gives no
  // screen point either, the reply shows screen=0,0.
  if (!screen) screen = world_to_screen(rt, world);
  Vec2 at = screen.value_or(Vec2{});
  std::string sprite = object_sprite_name(*o);
  return one("ok name=" + o->name() + " tag=" + (o->tag().empty() ? "-" : o->tag()) + " world=" +
             format_number(world.x) + "," + format_number(world.y) + " screen=" + format_number(at.x) + "," +
             format_number(at.y) + " sprite=" + (sprite.empty() ? "-" : sprite));
}

AutomationDriver::Reply AutomationDriver::list(const Words& w) {
  // Without an argument the text is empty, and an empty text is found in every name, so all listed
  // objects are named.
  std::string text = w.size() == 2 ? w[1] : "";
  std::string reply = "ok";
  for (Object* o : host_.runtime().scene_order(true))
    if (o->name().find(text) != std::string::npos) reply += " " + o->name();
  return one(reply);
}

AutomationDriver::Reply AutomationDriver::get(const Words& w) {
  Object* o = host_.runtime().find(w[1]);
  if (!o) return one("error no active object " + echo(w[1]));
  // "Class" is the first component of the class, "Class#n" the n-th from 0.
  std::string class_name = w[2];
  long long nth = 0;
  if (auto hash = class_name.find('#'); hash != std::string::npos) {
    // "Class#" with nothing after it fails here as well, since parse_count() refuses an empty
    // word.
    if (!parse_count(class_name.substr(hash + 1), nth))
      return one("error " + echo(w[2]) + ": the n of Class#n is a whole number");
    class_name.resize(hash);
  }
  for (const auto& c : o->components()) {
    const ComponentClass* cls = c->component_class();
    // nth goes down only on components of the right class, because the tests before it end the
    // check early. For Class#1 the first match sees 1 and is skipped, and the second sees 0 and is
    // used.
    if (!cls || cls->name != class_name || nth-- > 0) continue;
    // A registered field comes first; live_value() is asked only for names the class does not
    // register.
    if (const FieldInfo* f = cls->field(w[3])) return one("ok " + f->save(*c).dump());
    if (auto v = live_value(*c, w[3])) return one("ok " + v->dump());
    return one("error " + echo(w[2]) + " has no field " + echo(w[3]));
  }
  return one("error " + echo(w[1]) + " has no component " + echo(w[2]));
}

AutomationDriver::Reply AutomationDriver::stored(const Words& w) {
  // save and pref share this handler; the command word chooses the store.
  const SaveStore& store = w[0] == "save" ? host_.stores().game : host_.stores().preferences;
  auto v = stored_value(store, w[1]);
  if (!v) return one("error absent");
  return one("ok " + v->dump());
}

AutomationDriver::Reply AutomationDriver::log(const Words&) {
  // Taken once and kept, because the count has to be sent before the lines themselves.
  auto lines = host_.runtime().log().take_new_lines();
  Reply out{"ok " + std::to_string(lines.size())};
  for (const auto& l : lines) out.push_back("log " + escape_newlines(l));
  return out;
}

AutomationDriver::Reply AutomationDriver::heard(const Words&) {
  const AudioSystem* audio = host_.runtime().service<AudioSystem>();
  if (!audio) return one("ok");
  const auto& plays = audio->recent_plays();
  // Plays started since the last heard. The counter is moved on at once, so a play is not reported
  // twice.
  uint64_t fresh = audio->plays_started() - heard_plays_;
  heard_plays_ = audio->plays_started();
  std::string reply = "ok";
  // The newest plays are at the end of the list: with 10 kept and 3 fresh, reading starts at index
  // 7. When more were started than are kept, the whole list is read and the older ones go
  // unreported.
  size_t first = fresh < plays.size() ? plays.size() - static_cast<size_t>(fresh) : 0;
  for (size_t i = first; i < plays.size(); ++i)
    if (plays[i].voice != 0) reply += " " + plays[i].clip;  // 0: the device could not play it
  return one(reply);
}

AutomationDriver::Reply AutomationDriver::screenshot(const Words& w) {
  // Runs no frame and needs no headless backend; the host builds the picture first if the current
  // frame skipped it.
  if (!host_.screenshot(w[1])) return one("error cannot write " + echo(w[1]));
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::size(const Words& w) {
  long long width, height;
  if (!parse_count(w[1], width) || !parse_count(w[2], height) || width < 1 || height < 1 || width > kMaxSide ||
      height > kMaxSide)
    return one("error size needs W H in pixels, from 1 to " + std::to_string(kMaxSide));
  if (!headless()) return one("error needs the headless backend");
  headless()->resize(static_cast<int>(width), static_cast<int>(height));
  // Lets the game run a frame at the new size before the next command reads positions or takes a
  // picture.
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::back(const Words&) {
  if (!headless()) return one("error needs the headless backend");
  headless()->push_event(BackKeyPressed{});
  // If the game answers the back key by quitting, the reply is still ok and finished() becomes
  // true.
  run_frames(1);
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::quit(const Words&) {
  // As the window's close button: the request arrives as an event, the quit frame runs (scripts
  // see quit_requested() and save), and the host's shutdown writes what is left.
  if (!host_.runtime().quit_requested()) {
    // A game that has already asked to quit skips this block, so its quit frame is not run a
    // second time.
    if (headless()) headless()->push_event(QuitRequested{});
    else host_.runtime().quit();
    // Called directly and not through run_frames(), which would run nothing once the quit request
    // is set.
    host_.frame();
  }
  quit_ = true;
  return one("ok");
}

AutomationDriver::Reply AutomationDriver::background(const Words& w) {
  // Checked here because the table limits only the number of words; anything but "on" would
  // otherwise count as off.
  if (w[1] != "on" && w[1] != "off") return one("error background needs on or off");
  if (!headless()) return one("error needs the headless backend");
  headless()->push_event(AppBackgrounded{w[1] == "on"});
  run_frames(1);
  return one("ok");
}

}  // namespace tf

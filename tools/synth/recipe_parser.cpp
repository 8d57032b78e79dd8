/*
 * Turns recipe text into a RecipeBook: the instrument table is read first, then the sounds, whose
 * layers and tracks look up instruments by name. Problems go into one shared RecipeErrors list and
 * reading carries on, so a single run can report many of them. Comparing that list's count before
 * and after a step tells whether the step went well. A sound is checked as a whole once its own
 * fields have passed, and the book is handed out only if the list is still empty at the end.
 */
#include "recipe_parser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/json_read.h"
#include "field_reader.h"
#include "notes.h"
#include "render.h"

namespace tf::synth {
namespace {

using nlohmann::json;

// A one-shot must be sounding within this many seconds (one small audio buffer).
constexpr double kMaxOnset = 64.0 / kSampleRate;
// Longest sound the tool renders (seconds, tails included): a slip such as "repeat": 1000 is
// reported instead of filling the build machine's memory.
constexpr double kMaxSeconds = 300.0;

// Bad instruments are stored too, with ok false, so that using one is not reported as an unknown
// name.
struct Instrument {
  json source;  // kept for layers that start from it and override some fields
  Voice voice;
  bool ok = false;
};
using Instruments = std::map<std::string, Instrument>;

// Copies a value that is present and otherwise leaves `into` as it was, so the defaults in the
// recipe structs survive a missing or bad field. The result tells whether there was a value.
template <typename T>
bool pick(const std::optional<T>& value, T& into) {
  if (value) into = *value;
  return value.has_value();
}

// Default stream formatting keeps messages short: 300.0 becomes "300", where std::to_string would
// give "300.000000".
std::string number_text(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::optional<Wave> wave_named(const std::string& name) {
  static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                     {"triangle", Wave::Triangle},
                                                     {"square", Wave::Square},
                                                     {"saw", Wave::Saw},
                                                     {"noise", Wave::Noise}};
  auto it = kWaves.find(name);
  if (it == kWaves.end()) return std::nullopt;
  return it->second;
}

// Each current value is passed as the fallback, so an envelope that names only some fields keeps
// the rest.
void read_envelope(FieldReader r, Envelope& env) {
  pick(r.number("attack", env.attack, 0.0, 10.0), env.attack);
  pick(r.number("decay", env.decay, 0.0, 30.0), env.decay);
  pick(r.number("sustain", env.sustain, 0.0, 1.0), env.sustain);
  pick(r.number("release", env.release, 0.0, 30.0), env.release);
  r.finish();
}

// The caller sets the limits because vibrato and tremolo measure depth differently.
void read_wobble(FieldReader r, Wobble& w, double max_rate, double max_depth) {
  pick(r.maybe_number("rate", 0.0, max_rate, true), w.rate);
  pick(r.maybe_number("depth", 0.0, max_depth, true), w.depth);
  pick(r.number("delay", 0.0, 0.0, 10.0), w.delay);
  r.finish();
}

void read_filter(FieldReader r, Filter& f) {
  static const std::map<std::string, FilterType> kTypes = {
      {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
  if (auto type = r.text("type", true)) {
    auto it = kTypes.find(*type);
    if (it == kTypes.end()) {
      r.fail("type", "unknown filter type \"" + *type + "\" (one of lowpass, highpass, bandpass)");
    } else {
      f.type = it->second;
    }
  }
  pick(r.maybe_number("cutoff", 10.0, 20000.0, true), f.cutoff);
  // Left empty, the cutoff stays put. When given, the voice moves from cutoff to cutoff_end by a
  // power of their ratio over the held time: 1000 to 4000 Hz passes 2000 halfway. Both limits lie
  // above zero, which that ratio needs.
  f.cutoff_end = r.maybe_number("cutoff_end", 10.0, 20000.0, false);
  pick(r.number("q", f.q, 0.1, 30.0), f.q);
  r.finish();
}

// Takes the caller's reader by reference, since "partials" is a field of the voice's own object,
// and so leaves finish() to the caller.
void read_partials(FieldReader& r, Voice& v) {
  const json* list = r.get("partials");
  if (!list) return;
  auto bad = [&] { r.fail("partials", "must be a list of [ratio, amplitude] pairs, like [[1, 1], [2, 0.5]]"); };
  // An empty list is refused because a tone is the sum of its partials and would be silent without
  // them.
  if (!list->is_array() || list->empty()) return bad();
  // A given list replaces the default partials instead of adding to them. A bad pair further on
  // leaves the list half filled, but its error already keeps the book from being made.
  v.partials.clear();
  for (const json& p : *list) {
    // The shape is tested before p[0] and p[1] are read as numbers. Ratios must be above 0 and at
    // most 64; amplitudes may be negative, so [3, -0.5] passes.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
        p[0].get<double>() <= 0.0 || p[0].get<double>() > 64.0 || std::fabs(p[1].get<double>()) > 4.0) {
      return bad();
    }
    v.partials.push_back(Partial{p[0].get<double>(), p[1].get<double>()});
  }
  if (v.wave == Wave::Noise) r.fail("partials", "noise has no partials");
}

// The timbre fields shared by instruments and layers; the caller reads its own and calls finish().
void read_voice(FieldReader& r, Voice& v) {
  // The wave is read before the partials because read_partials refuses them for noise.
  if (auto wave = r.text("wave", true)) {
    if (auto w = wave_named(*wave)) {
      v.wave = *w;
    } else {
      r.fail("wave", "unknown wave \"" + *wave + "\" (one of sine, triangle, square, saw, noise)");
    }
  }
  read_partials(r, v);
  pick(r.number("hardness", v.hardness, 0.1, 50.0), v.hardness);
  pick(r.number("detune", v.detune_cents, -100.0, 100.0), v.detune_cents);
  pick(r.number("gain", v.gain, 0.0, 10.0), v.gain);
  // Stays empty when not given. A layer then reports it unless its wave is noise, while a track
  // passes it on to the note rules as hit_freq.
  v.freq = r.frequency("freq", false);
  if (r.has("envelope")) read_envelope(r.child("envelope"), v.envelope);
  if (r.has("sweep")) {
    FieldReader s = r.child("sweep");
    // The ratio is raised to a power when rendering, so it must be above zero; 1 means no sweep,
    // and 2 ends an octave up.
    pick(s.maybe_number("ratio", 0.01, 100.0, true), v.sweep.ratio);
    pick(s.maybe_number("time", 0.0, 30.0, true), v.sweep.time);
    s.finish();
  }
  // Vibrato depth is in semitones, so 12 swings an octave each way.
  if (r.has("vibrato")) read_wobble(r.child("vibrato"), v.vibrato, 50.0, 12.0);
  // Tremolo depth is a share of the level. At the limit of 1 the level swings between 0 and 1; a
  // greater depth would take it below zero.
  if (r.has("tremolo")) read_wobble(r.child("tremolo"), v.tremolo, 200.0, 1.0);
  if (r.has("filter")) read_filter(r.child("filter"), v.filter);
}

void read_echo(FieldReader r, Echo& e) {
  pick(r.maybe_number("delay", 0.001, 4.0, true), e.delay);
  // Feedback stays below 1 so that the repeats die away.
  pick(r.number("feedback", e.feedback, 0.0, 0.9), e.feedback);
  pick(r.number("mix", e.mix, 0.0, 1.0), e.mix);
  r.finish();
}

Instruments read_instruments(const json* table, RecipeErrors& errors) {
  Instruments out;
  if (!table) return out;
  if (!table->is_object()) {
    errors.add("", "instruments", "must be an object of named instruments");
    return out;
  }
  for (const auto& item : table->items()) {
    size_t before = errors.count();
    FieldReader r(item.value(), "instrument \"" + item.key() + "\"", "", errors);
    Instrument inst;
    inst.source = item.value();
    read_voice(r, inst.voice);
    // The text is not kept; asking for it makes "about" an accepted field before finish().
    r.text("about", false);
    r.finish();
    // Taken after finish(), so problems found there also mark the instrument as bad.
    inst.ok = errors.count() == before;
    out.emplace(item.key(), std::move(inst));
  }
  return out;
}

// The instrument named at `key`, or nullptr (with an error unless the instrument itself was bad).
// Its name goes to `name_out` when given.
const Instrument* find_instrument(FieldReader& r, const char* key, const Instruments& instruments,
                                  std::string* name_out = nullptr) {
  auto name = r.text(key, true);
  if (!name) return nullptr;
  // Filled in before the lookup, so the caller has the name even when no instrument matches.
  if (name_out) *name_out = *name;
  auto it = instruments.find(*name);
  if (it == instruments.end()) {
    r.fail(key, "unknown instrument \"" + *name + "\"");
    return nullptr;
  }
  // A bad instrument has already been reported where it is defined, so its users get nullptr
  // without another message. The pointer leads into the map, which must outlive it.
  return it->second.ok ? &it->second : nullptr;
}

void read_layer(const json& value, const std::string& owner, const std::string& path,
                const Instruments& instruments, Sound& sound, RecipeErrors& errors) {
  // A layer that names an instrument is first merged with that instrument's JSON, then read as if
  // it had been written out in full.
  json merged = value;
  if (value.is_object() && value.contains("instrument")) {
    FieldReader named(value, owner, path, errors);
    const Instrument* inst = find_instrument(named, "instrument", instruments);
    if (!inst) return;
    merged = inst->source;
    // The instrument's description is not a layer field, so it must not reach the reader below.
    merged.erase("about");
    json overrides = value;
    // The name has served its purpose; left in, the patch would put it back into the merged
    // object.
    overrides.erase("instrument");
    // Nested objects merge field by field: an envelope with attack 0.01 and release 0.2, patched
    // with release 0.5, keeps its attack. Arrays such as partials are replaced whole, and a null
    // removes the instrument's field.
    merged.merge_patch(overrides);
  }
  FieldReader r(merged, owner, path, errors);
  Layer layer;
  read_voice(r, layer.voice);
  pick(r.number("at", 0.0, 0.0, 600.0), layer.at);
  pick(r.maybe_number("duration", 0.0, 600.0, true), layer.duration);
  pick(r.number("pan", 0.0, -1.0, 1.0), layer.pan);
  // A "freq" that is present but unreadable gets no "missing field" message, which is what the
  // has() test is for. Noise may go without because its rendering ignores the frequency.
  if (layer.voice.freq) {
    layer.freq = *layer.voice.freq;
  } else if (layer.voice.wave != Wave::Noise && !r.has("freq")) {
    r.fail("freq", "missing field (Hz or a note name like \"A4\"; only noise goes without)");
  }
  r.finish();
  sound.layers.push_back(std::move(layer));
}

// The notes of a track: one string, or a list of strings read one after another.
std::optional<std::vector<Note>> read_note_lines(FieldReader& r, const NoteLineRules& rules, double& beats) {
  const json* notes = r.get("notes");
  if (!notes) {
    r.fail("notes", "missing field (a string of PITCH:BEATS tokens, or a list of them)");
    return std::nullopt;
  }
  // A single string becomes a list of one, so both forms share the loop below.
  std::vector<json> lines = notes->is_array() ? notes->get<std::vector<json>>() : std::vector<json>{*notes};
  std::vector<Note> all;
  beats = 0.0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string where = notes->is_array() ? "notes[" + std::to_string(i) + "]" : "notes";
    if (!lines[i].is_string()) {
      r.fail(where.c_str(), "must be a string of PITCH:BEATS tokens");
      return std::nullopt;
    }
    std::string problem;
    // `beats` is where this line starts, counted from the start of the track.
    auto parsed = parse_note_line(lines[i].get<std::string>(), beats, rules, problem);
    if (!parsed) {
      r.fail(where.c_str(), problem);
      return std::nullopt;
    }
    // The last note's end becomes the next line's start. A line from beat 4 with notes of 1 and 2
    // beats puts them at 4 and 5 and leaves `beats` at 7. Rests are still in the list here and so
    // take up their time.
    for (Note& n : *parsed) beats = n.beat + n.beats;
    all.insert(all.end(), parsed->begin(), parsed->end());
  }
  return all;
}

void read_track(const json& value, const std::string& owner, const std::string& path,
                const Instruments& instruments, Sound& sound, RecipeErrors& errors) {
  FieldReader r(value, owner, path, errors);
  Track track;
  // Reading goes on without an instrument, so the track's other problems are reported in the same
  // run.
  const Instrument* inst = find_instrument(r, "instrument", instruments, &track.instrument);
  if (inst) track.voice = inst->voice;
  int repeat = 1;
  NoteLineRules rules;
  rules.beats_per_bar = sound.beats_per_bar;
  // The rules must be complete before read_note_lines uses them.
  pick(r.integer("transpose", 0, -48, 48), rules.transpose);
  pick(r.integer("repeat", 1, 1, 1000), repeat);
  pick(r.number("gain", 1.0, 0.0, 10.0), track.gain);
  pick(r.number("pan", 0.0, -1.0, 1.0), track.pan);
  pick(r.number("gate", 0.9, 0.05, 4.0), track.gate);
  if (r.has("echo")) read_echo(r.child("echo"), track.echo);
  // An instrument without its own frequency leaves hit_freq empty. If no instrument could be used,
  // that is already an error, and 440 Hz fills the gap while the notes are read.
  rules.hit_freq = inst ? inst->voice.freq : std::optional<double>(440.0);
  double once = 0.0;
  auto notes = read_note_lines(r, rules, once);
  r.finish();
  if (!notes) return;
  // Each pass shifts a copy of the notes by the length of one pass: with 8 beats and repeat 3, a
  // note at 1.5 also plays at 9.5 and 17.5.
  for (int k = 0; k < repeat; ++k) {
    for (Note n : *notes) {
      n.beat += k * once;
      // Rests have no frequencies and are dropped here, after their beats have been counted in
      // `once`.
      if (!n.freqs.empty()) track.notes.push_back(n);
    }
  }
  track.length_beats = once * repeat;
  // A track must fill a wrap loop exactly: 16 beats with repeat 4 fit a loop of 64, while 15.5
  // beats give 62 and are reported. The tolerance absorbs rounding from adding fractional beats.
  if (sound.loop == LoopMode::Wrap && std::fabs(track.length_beats - sound.beats) > 1e-6) {
    r.fail("notes", "the notes add up to " + number_text(track.length_beats) + " beats (repeat " +
                        std::to_string(repeat) + ") but the loop is " + number_text(sound.beats) +
                        " beats long");
  }
  sound.tracks.push_back(std::move(track));
}

template <typename ReadOne>
void read_list(FieldReader& r, const char* key, ReadOne read_one) {
  // A missing list is no error here; check_sound asks for at least one layer or track.
  const json* list = r.get(key);
  if (!list) return;
  if (!list->is_array()) return r.fail(key, "must be a list");
  for (size_t i = 0; i < list->size(); ++i) {
    // Elements are numbered from 0 in messages.
    read_one((*list)[i], r.path_of(key) + "[" + std::to_string(i) + "]");
  }
}

void read_loop(FieldReader& r, Sound& s) {
  auto mode = r.text("loop", false, "none");
  // A "loop" of the wrong type gives an empty optional, which equals neither name and also skips
  // the unknown-loop message below.
  if (mode == "wrap") {
    s.loop = LoopMode::Wrap;
    pick(r.maybe_number("beats", 1.0, 4096.0, true), s.beats);
  } else if (mode == "crossfade") {
    s.loop = LoopMode::Crossfade;
    pick(r.maybe_number("length", 0.05, 120.0, true), s.length);
    pick(r.number("crossfade", s.crossfade, 0.005, 2.0), s.crossfade);
    // The fade covers the end of the loop, so it must fit inside it: for a length of 3 s, 1.5
    // passes and 1.6 does not.
    if (s.crossfade > s.length / 2) r.fail("crossfade", "must be at most half the length");
  } else if (mode) {
    if (*mode != "none") r.fail("loop", "unknown loop \"" + *mode + "\" (one of none, wrap, crossfade)");
  }
  // Fields of another loop mode are reported, since they would otherwise have no effect.
  if (s.loop != LoopMode::Wrap && r.has("beats")) r.fail("beats", "only a \"wrap\" loop has a length in beats");
  if (s.loop != LoopMode::Crossfade) {
    for (const char* key : {"length", "crossfade"}) {
      if (r.has(key)) r.fail(key, "only a \"crossfade\" loop has this field");
    }
  }
}

// Earliest time (seconds) at which some voice of the sound starts.
double first_onset(const Sound& s) {
  // Stays at 1e9 when nothing sounds, as with a track made only of rests, which puts it past the
  // one-shot limit.
  double first = 1e9;
  for (const Layer& l : s.layers) first = std::min(first, l.at);
  for (const Track& t : s.tracks) {
    // The first stored note is the earliest because read_track adds them in time order. Rests are
    // gone by then, so an opening rest shows up as a later onset.
    if (!t.notes.empty()) first = std::min(first, t.notes.front().beat * s.beat_seconds());
  }
  return first;
}

// Needs a sound whose fields have all passed, since it computes with tempo, loop and voice
// lengths. Errors about the voices are put under "layers" if there are any, otherwise under
// "tracks".
void check_sound(FieldReader& r, const Sound& s) {
  if (s.layers.empty() && s.tracks.empty()) {
    r.fail("layers", "a sound needs at least one layer or track");
    return;
  }
  // A wrap loop can outlast its voices, so its own length counts too: 600 beats at tempo 120 are
  // 300 s, just within the limit.
  double seconds = std::max(content_seconds(s), s.loop == LoopMode::Wrap ? s.beats * s.beat_seconds() : 0.0);
  if (seconds > kMaxSeconds) {
    r.fail(s.layers.empty() ? "tracks" : "layers",
           "the sound would be " + number_text(seconds) + " s long; at most " + number_text(kMaxSeconds) + " s");
    return;
  }
  // At 44100 Hz the limit is about 1.45 ms, so a first voice at 0.001 s passes and one at 0.002 s
  // fails. Loops may start later.
  if (s.loop == LoopMode::None && first_onset(s) > kMaxOnset) {
    r.fail(s.layers.empty() ? "tracks" : "layers",
           "a one-shot must sound at once, but its first voice starts at " + number_text(first_onset(s)) + " s");
  }
  // With a length of 4 s, a crossfade of 0.5 s and the 0.02 s start search, the voices must last
  // at least 4.52 s.
  if (s.loop == LoopMode::Crossfade && content_seconds(s) < crossfade_needs_seconds(s)) {
    r.fail("length", "the voices end at " + number_text(content_seconds(s)) + " s but this loop needs " +
                         number_text(crossfade_needs_seconds(s)) + " s of sound (crossfade, start, length)");
  }
}

// Dots, slashes and capitals are all refused, so a name cannot hold a path or extension, and no
// two names differ only by case.
bool is_file_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

std::optional<Sound> read_sound(const json& value, size_t index, const Instruments& instruments,
                                RecipeErrors& errors) {
  // Counted from 1 for the reader of the message; used when there is no usable name.
  std::string owner = "sound #" + std::to_string(index + 1);
  // The name is looked up by hand because the FieldReader needs its owner text when it is made.
  if (value.is_object() && value.contains("name") && value["name"].is_string()) {
    owner = "sound \"" + value["name"].get<std::string>() + "\"";
  }
  size_t before = errors.count();
  FieldReader r(value, owner, "", errors);
  Sound s;
  // A missing name is reported once, as pick() returns false and skips the file name check.
  if (pick(r.text("name", true), s.name) && !is_file_name(s.name)) {
    r.fail("name", "must be 1 to 64 of a-z, 0-9 and _ (it becomes the file name)");
  }
  pick(r.text("about", false), s.about);
  pick(r.integer("channels", 1, 1, 2), s.channels);
  // The top of the range, -0.5 dB, is a peak of about 0.944, so the ceiling stays below full
  // scale.
  pick(r.number("peak_db", -3.0, -40.0, -0.5), s.peak_db);
  pick(r.number("drive_db", 0.0, 0.0, 12.0), s.drive_db);
  pick(r.number("tempo", 120.0, 20.0, 2000.0), s.tempo);
  pick(r.integer("beats_per_bar", 4, 1, 16), s.beats_per_bar);
  // The loop, its beats and beats_per_bar must be known before the tracks, because read_track uses
  // them for its rules and its length check.
  read_loop(r, s);
  if (r.has("echo")) read_echo(r.child("echo"), s.echo);
  read_list(r, "layers", [&](const json& v, const std::string& path) {
    read_layer(v, owner, path, instruments, s, errors);
  });
  read_list(r, "tracks", [&](const json& v, const std::string& path) {
    read_track(v, owner, path, instruments, s, errors);
  });
  r.finish();
  // Stops before check_sound, which would otherwise judge default values left where fields failed.
  if (errors.count() != before) return std::nullopt;
  check_sound(r, s);
  if (errors.count() != before) return std::nullopt;
  return s;
}

}  // namespace

// Looks through the sounds in order. The pointer leads into the `sounds` vector and is invalid
// once that grows or moves.
const Sound* RecipeBook::find(const std::string& name) const {
  for (const Sound& s : sounds) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

namespace {
ParseResult parse_checked(std::string_view text, const std::string& source) {
  ParseResult result;
  RecipeErrors errors(source);
  std::string problem;
  auto root = json_read::parse(text, source, problem, /*comments=*/false);
  // Text that is not valid JSON gives this one problem, as there are no fields to check.
  if (!root) {
    result.errors = {problem};
    return result;
  }
  FieldReader top(*root, "", "", errors);
  top.text("about", false);
  Instruments instruments = read_instruments(top.get("instruments"), errors);
  RecipeBook book;
  const json* sounds = top.get("sounds");
  if (!sounds || !sounds->is_array() || sounds->empty()) {
    top.fail("sounds", "missing field (a list of sound recipes)");
  } else {
    for (size_t i = 0; i < sounds->size(); ++i) {
      auto sound = read_sound((*sounds)[i], i, instruments, errors);
      // Its problems are already recorded; the remaining sounds are still read.
      if (!sound) continue;
      // Compares with the sounds accepted so far, so the later of two equal names is the one
      // reported.
      if (book.find(sound->name)) {
        errors.add("sound \"" + sound->name + "\"", "name", "a second sound with this name");
        continue;
      }
      book.sounds.push_back(std::move(*sound));
    }
  }
  top.finish();
  result.errors = errors.messages();
  // The errors must be copied first, since ok() looks at them; on failure the book stays empty.
  if (result.ok()) result.book = std::move(book);
  return result;
}
}  // namespace

ParseResult parse_recipes(std::string_view text, const std::string& source) {
  try {
    return parse_checked(text, source);
  } catch (const std::exception& e) {  // a reader's fault is a message, not the tool's end
    // A fresh result: this one message replaces whatever had been gathered before the exception.
    ParseResult result;
    result.errors = {source + ": cannot be read: " + e.what()};
    return result;
  }
}

}  // namespace tf::synth

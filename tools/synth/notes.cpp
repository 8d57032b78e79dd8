/*
 * Turns note names into frequencies and note lines into timed Note values. parse_note_line splits
 * a line at whitespace, gives each token's two halves to parse_pitches and parse_beats, and
 * advances a running beat that also serves the bar line checks. The first bad token ends the parse
 * with an error and no notes.
 */
#include "notes.h"

#include <cmath>
#include <charconv>
#include <sstream>

namespace tf::synth {
namespace {

std::optional<double> parse_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars for double is missing from some standard libraries we build with; strtod on a
  // copy is enough for a handful of characters.
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  // strtod stops at the first character it can't use, so the end pointer must reach the end of the
  // copy: "0.5x" is refused. The finite check refuses "inf" and "nan", which strtod accepts.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "0.5", "2" or "1/3".
std::optional<double> parse_beats(std::string_view text) {
  // Only the first slash splits, so "1/2/3" fails because "2/3" is not a number.
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return parse_number(text);
  auto top = parse_number(text.substr(0, slash));
  auto bottom = parse_number(text.substr(slash + 1));
  if (!top || !bottom || *bottom == 0.0) return std::nullopt;
  return *top / *bottom;
}

// An empty vector means a rest and nullopt means failure, so callers must test the optional and
// not the vector's size.
std::optional<std::vector<double>> parse_pitches(std::string_view text, const NoteLineRules& rules,
                                                 std::string& problem) {
  std::vector<double> freqs;
  if (text == "r") return freqs;
  if (text == "x") {
    if (!rules.hit_freq) {
      problem = "'x' needs an instrument with a \"freq\"";
      return std::nullopt;
    }
    freqs.push_back(*rules.hit_freq);
    return freqs;
  }
  size_t start = 0;
  // The bound is inclusive so that a trailing '+' is caught: in "C4+" start becomes 3, equal to
  // the size, and the empty last part is refused as a note name.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    std::string_view part = text.substr(start, plus == std::string_view::npos ? plus : plus - start);
    auto freq = note_frequency(part, rules.transpose);
    if (!freq) {
      problem = "\"" + std::string(part) + "\" is not a note name (like C4, F#5 or Bb3)";
      return std::nullopt;
    }
    freqs.push_back(*freq);
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return freqs;
}

// The distance to the nearest bar is measured in beats, with a small tolerance because lengths
// such as 1/3 add up inexactly. With 4 beats per bar, 6 beats are 1.5 bars, which is 2 beats off
// and fails.
bool is_whole_bars(double beats, int beats_per_bar) {
  double bars = beats / beats_per_bar;
  return std::fabs(bars - std::round(bars)) * beats_per_bar < 1e-6;
}

}  // namespace

std::optional<double> note_frequency(std::string_view name, int transpose) {
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[name[0] - 'A'];
  size_t pos = 1;
  // The length check above guarantees this character exists. The flat sign is a lowercase b, so it
  // can't be confused with the note B.
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  int octave = 0;
  std::string_view digits = name.substr(pos);
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), octave);
  if (ec != std::errc() || end != digits.data() + digits.size() || octave < 0 || octave > 9) {
    return std::nullopt;
  }
  // A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz. The octave belongs to the letter, so Cb4 has
  // semitone -1 and gives 59, the same pitch as B3.
  int midi = (octave + 1) * 12 + semitone + transpose;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<std::vector<Note>> parse_note_line(std::string_view line, double first_beat,
                                                 const NoteLineRules& rules, std::string& error) {
  std::vector<Note> notes;
  std::istringstream tokens{std::string(line)};
  std::string token;
  double beat = first_beat;
  int number = 0;
  while (tokens >> token) {
    ++number;
    std::string where = "token " + std::to_string(number) + " \"" + token + "\": ";
    if (token == "|") {
      // beat counts from the start of the track, so a bar may begin on one line and end on the
      // next.
      if (!is_whole_bars(beat, rules.beats_per_bar)) {
        std::ostringstream msg;
        msg << where << "the notes before this bar line add up to " << beat
            << " beats, not a whole number of " << rules.beats_per_bar << "-beat bars";
        error = msg.str();
        return std::nullopt;
      }
      continue;
    }
    size_t colon = token.find(':');
    if (colon == std::string::npos) {
      error = where + "expected PITCH:BEATS";
      return std::nullopt;
    }
    auto beats = parse_beats(std::string_view(token).substr(colon + 1));
    if (!beats || *beats <= 0.0) {
      error = where + "the length must be a positive number of beats";
      return std::nullopt;
    }
    std::string problem;
    auto freqs = parse_pitches(std::string_view(token).substr(0, colon), rules, problem);
    if (!freqs) {
      error = where + problem;
      return std::nullopt;
    }
    // Rests are stored too, with no pitches. From beat 4, "C4:1 r:0.5 E4:0.5" gives starts at 4, 5
    // and 5.5.
    notes.push_back(Note{std::move(*freqs), beat, *beats});
    beat += *beats;
  }
  return notes;
}

}  // namespace tf::synth

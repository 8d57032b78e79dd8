// Tests of tinyfarm-synth: the shipped recipes render to files a child can hear safely (levels,
// onsets, lengths, seamless loops), and bad recipes stop the tool with a message that names the
// recipe and the field, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "notes.h"
#include "recipe_parser.h"
#include "render.h"
#include "synth.h"
#include "wav.h"

namespace fs = std::filesystem;
using namespace tf::synth;

namespace {

// An effect counts as sounding once a sample reaches -40 dBFS.
constexpr double kSoundingLevel = 0.01;
// One small audio buffer: an effect must be sounding before this frame.
constexpr size_t kOnsetFrames = 64;

// The floor of 1e-12 turns silence into -240 dB instead of minus infinity, so the level checks
// still compare ordinary numbers. An amplitude of 0.5 gives about -6 dB.
double to_db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }

// Takes the loudest sample of all channels together, by absolute value; an empty sound gives 0.
double peak(const Audio& a) {
  double p = 0.0;
  for (float x : a.samples) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

// Averages over every sample of every channel. The divisor is at least 1, so an empty sound gives
// 0 and not 0/0.
double rms(const Audio& a) {
  double sum = 0.0;
  for (float x : a.samples) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / std::max<size_t>(a.samples.size(), 1));
}

// Samples of one frame lie side by side, so dividing the index by the channel count gives the
// frame: sample 7 of a stereo sound is in frame 3. A sound that never reaches the level gives its
// frame count, one past the last frame.
size_t first_sounding_frame(const Audio& a) {
  for (size_t i = 0; i < a.samples.size(); ++i) {
    if (std::fabs(a.samples[i]) >= kSoundingLevel) return i / a.channels;
  }
  return a.frames();
}

// The jump from the last frame back to the first, and the 99th percentile of the steps between
// neighbouring frames inside the loop, for the channel where the seam is worst.
struct Seam {
  double jump = 0.0;
  double typical_step = 0.0;
};

// Needs at least two frames, because the percentile is read from a list of steps that would
// otherwise be empty. `worst` starts as 0 and 0 and is replaced only by a channel whose jump is
// larger than its typical step. A loop with no such channel therefore comes back as zeros, and the
// callers' `jump <= typical_step` holds for it.
Seam seam_of(const Audio& a) {
  Seam worst;
  for (int c = 0; c < a.channels; ++c) {
    std::vector<double> steps;
    for (size_t i = 1; i < a.frames(); ++i) steps.push_back(std::fabs(a.at(i, c) - a.at(i - 1, c)));
    // Only the element at the 99% position has to be in its sorted place, so a full sort is not
    // needed. With 200 steps that is index 198. A percentile is used and not the maximum, so that
    // one stray large step inside the loop cannot excuse an equally large jump at the seam.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    Seam s{std::fabs(a.at(0, c) - a.at(a.frames() - 1, c)), steps[steps.size() * 99 / 100]};
    if (s.jump - s.typical_step > worst.jump - worst.typical_step) worst = s;
  }
  return worst;
}

// Binary mode keeps the bytes as they are, which matters because the WAV header test reads through
// here too. A file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of this test process's own (ctest runs test processes side by side), emptied on
// first use and removed when the process ends.
fs::path fresh_dir(const std::string& name) {
  struct Root {
    fs::path path = fs::temp_directory_path() / ("tinyfarm_synth_test_" + std::to_string(getpid()));
    ~Root() {
      // The error code overload keeps a failed removal from throwing out of a destructor while the
      // process is ending.
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  // Built on the first call and destroyed at process exit, which is what removes the whole folder
  // after the last test.
  static const Root root;
  fs::path dir = root.path / name;
  // Asking for the same name again throws away what the earlier call's user left there, so two
  // folders needed at the same time must have different names.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Gives the first sound of the text. A function that returns a value cannot use ASSERT, so a
// failed parse is recorded with EXPECT and an empty `Sound` lets the caller run on to its own
// checks.
Sound parse_one(const std::string& text) {
  ParseResult parsed = parse_recipes(text, "test.json");
  EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
  return parsed.ok() ? parsed.book.sounds.front() : Sound{};
}

// ---------------------------------------------------------------------------------------------
// The shipped recipes, rendered once through the tool as the build does.

enum class Kind { Effect, Tune, Buzz };

// The kind chooses the checks: a Tune has its own peak range and may be stereo, only an Effect
// must sound at once, and everything but an Effect is tested as a loop. Both length limits are
// inclusive.
struct Expected {
  // Serves as the recipe name, the WAV file's stem and the test name, so it must be unique and
  // made of letters, digits and underscores, as googletest requires.
  const char* name;
  Kind kind;
  double min_seconds;
  double max_seconds;
};

// A new recipe needs a row here to have its levels and length checked; `RenderAsAWhole` only looks
// for its file. The seam check goes by kind and not by name: `bee_loop` is listed as an Effect, so
// it is held to the onset rule instead.
const Expected kShipped[] = {
    {"click", Kind::Effect, 0.02, 0.3},          {"correct", Kind::Effect, 0.3, 2.0},
    {"wrong", Kind::Effect, 0.3, 1.5},           {"progress", Kind::Effect, 0.1, 1.2},
    {"reward_star", Kind::Effect, 0.3, 2.0},     {"level_complete", Kind::Effect, 2.0, 3.0},
    {"bud", Kind::Effect, 0.05, 1.0},            {"fruit", Kind::Effect, 0.2, 1.5},
    {"chop", Kind::Effect, 0.03, 0.5},           {"cash_register", Kind::Effect, 0.3, 2.0},
    {"cluck1", Kind::Effect, 0.05, 1.0},         {"cluck2", Kind::Effect, 0.05, 1.0},
    {"cluck3", Kind::Effect, 0.05, 1.0},         {"egg_crack", Kind::Effect, 0.05, 1.0},
    {"door_creak", Kind::Effect, 0.5, 2.0},      {"door_bang", Kind::Effect, 0.1, 1.5},
    {"grow", Kind::Effect, 0.5, 2.0},            {"harvest", Kind::Effect, 0.2, 1.5},
    {"water", Kind::Effect, 0.7, 1.5},           {"animal_happy", Kind::Effect, 0.2, 1.5},
    {"pair_moo", Kind::Effect, 0.5, 1.5},        {"pair_oink", Kind::Effect, 0.2, 1.0},
    {"pair_cluck", Kind::Effect, 0.3, 1.0},      {"pair_baa", Kind::Effect, 0.4, 1.2},
    {"pair_crunch", Kind::Effect, 0.1, 0.6},     {"soft_boop", Kind::Effect, 0.05, 0.4},
    {"giggle", Kind::Effect, 0.2, 1.2},          {"twinkle", Kind::Effect, 0.2, 1.5},
    {"star_tick", Kind::Effect, 0.05, 0.6},      {"bee_loop", Kind::Effect, 0.5, 1.2},
    {"rustle", Kind::Effect, 0.2, 0.8},          {"bud_pip", Kind::Effect, 0.05, 0.5},
    {"neigh", Kind::Effect, 0.4, 1.2},           {"squeak", Kind::Effect, 0.1, 0.6},
    {"munch", Kind::Effect, 0.1, 0.5},           {"sleepy_buk", Kind::Effect, 0.1, 0.8},
    {"not_yet", Kind::Effect, 0.3, 1.5},         {"pick", Kind::Effect, 0.2, 1.2},
    {"bee", Kind::Buzz, 0.7, 1.5},               {"music_disco", Kind::Tune, 10.0, 20.0},
    {"music_main", Kind::Tune, 20.0, 40.0},      {"music_pair", Kind::Tune, 20.0, 40.0},
    {"music_night", Kind::Tune, 20.0, 40.0},
};

// The shipped recipe file, parsed once.
const ParseResult& shipped_recipes() {
  // A failed parse is kept as well, so callers test `ok()` before they use the book.
  static const ParseResult parsed = parse_recipes(read_text(TINYFARM_SOUND_RECIPES), "recipes.json");
  return parsed;
}

// One shipped sound, rendered through the tool as the build does, and read back from its file.
std::optional<WavFile> render_shipped(const std::string& name, std::string& error) {
  // A folder per sound keeps one render from wiping another's file, since `fresh_dir` empties what
  // it returns.
  fs::path dir = fresh_dir("shipped_" + name);
  std::ostringstream out, err;
  // The third argument limits the tool to this one sound. On failure its error output becomes the
  // reason the calling test prints.
  if (run_tool({TINYFARM_SOUND_RECIPES, dir.string(), name}, out, err) != 0) {
    error = err.str();
    return std::nullopt;
  }
  // Reading the file back means the checks measure the samples as stored in 16 bits, not the
  // renderer's own floats.
  return read_wav((dir / (name + ".wav")).string(), error);
}

std::vector<Expected> shipped_loops() {
  std::vector<Expected> loops;
  for (const Expected& e : kShipped) {
    if (e.kind != Kind::Effect) loops.push_back(e);
  }
  return loops;
}

// googletest finds this by argument type, so it must stay in the namespace of `Expected`; without
// it a failing case would be printed as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Two fixtures, because each is instantiated with its own list: every row of the table here, only
// the loops below.
class ShippedSounds : public ::testing::TestWithParam<Expected> {};
class ShippedLoops : public ::testing::TestWithParam<Expected> {};

// With no sound name the tool renders the whole recipe file. The files expected come from that
// recipe file and not from `kShipped`, and any error output fails the test even when the exit code
// is 0.
TEST(ShippedRecipes, RenderAsAWhole) {
  fs::path dir = fresh_dir("all");
  std::ostringstream out, err;
  EXPECT_EQ(run_tool({TINYFARM_SOUND_RECIPES, dir.string()}, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  const ParseResult& parsed = shipped_recipes();
  ASSERT_TRUE(parsed.ok());
  for (const Sound& sound : parsed.book.sounds) {
    EXPECT_TRUE(fs::exists(dir / (sound.name + ".wav"))) << sound.name;
  }
}

TEST_P(ShippedSounds, IsSafeAndAsLongAsItShouldBe) {
  const Expected& e = GetParam();
  std::string error;
  auto wav = render_shipped(e.name, error);
  ASSERT_TRUE(wav) << error;
  const Audio& a = wav->audio;
  EXPECT_EQ(wav->sample_rate, kSampleRate);
  EXPECT_EQ(wav->bits, 16);
  // A Buzz takes the second branch, here and for the peak range below: it must be mono and as loud
  // as an effect.
  if (e.kind == Kind::Tune) {
    EXPECT_TRUE(wav->channels == 1 || wav->channels == 2);
  } else {
    EXPECT_EQ(wav->channels, 1) << "effects are mono";
  }
  EXPECT_GE(a.seconds(), e.min_seconds);
  EXPECT_LE(a.seconds(), e.max_seconds);

  // Soft: never at full scale, peaks where the mix is meant to sit, and not a lone spike either.
  size_t at_full_scale = std::count_if(a.samples.begin(), a.samples.end(),
                                       [](float x) { return std::fabs(x) >= 32767.0f / 32768.0f; });
  // The threshold is about 0.99997, so a sample clipped at either end of the range is counted.
  EXPECT_EQ(at_full_scale, 0u);
  double peak_db = to_db(peak(a));
  if (e.kind == Kind::Tune) {
    // As amplitudes this is about 0.28 to 0.50, mostly below the 0.47 to 0.89 allowed for the
    // other sounds, which keeps music under the effects.
    EXPECT_GE(peak_db, -11.0);
    EXPECT_LE(peak_db, -6.0);
  } else {
    EXPECT_GE(peak_db, -6.5);
    EXPECT_LE(peak_db, -1.0);
  }
  // -35 dB is an RMS of about 0.018. A single spike could meet the peak range but would leave this
  // average far lower.
  EXPECT_GT(to_db(rms(a)), -35.0) << "too quiet to hear";

  // Loops are exempt. A silent effect fails too, as long as it has at least 64 frames, because
  // `first_sounding_frame` then returns its length.
  if (e.kind == Kind::Effect) {
    EXPECT_LT(first_sounding_frame(a), kOnsetFrames) << "an effect must sound at once";
  }
}

// Two things make a loop smooth: no jump at the seam that stands out from the steps within the
// sound, and, for tunes, a length that keeps the beat going when it starts again.
TEST_P(ShippedLoops, LoopWithoutAClick) {
  const Expected& e = GetParam();
  std::string error;
  auto wav = render_shipped(e.name, error);
  ASSERT_TRUE(wav) << error;
  Seam seam = seam_of(wav->audio);
  EXPECT_LE(seam.jump, seam.typical_step) << "the seam jumps " << seam.jump;

  if (e.kind == Kind::Tune) {
    const Sound* recipe = shipped_recipes().book.find(e.name);
    ASSERT_NE(recipe, nullptr);
    double frames_per_beat = kSampleRate * recipe->beat_seconds();
    double beats = wav->audio.frames() / frames_per_beat;
    // A file holds whole frames while a beat may not be a whole number of them, so the length may
    // be off by one frame, which is `1 / frames_per_beat` of a beat.
    EXPECT_NEAR(beats, std::round(beats), 1.0 / frames_per_beat) << "not a whole number of beats";
    // Rounding first removes that frame of slack. With 4 beats to the bar, 62 beats leave 2 over
    // and fail, while 64 pass.
    EXPECT_EQ(static_cast<int>(std::round(beats)) % recipe->beats_per_bar, 0) << "not whole bars";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryListedSound, ShippedSounds, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(EveryLoop, ShippedLoops, ::testing::ValuesIn(shipped_loops()),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the first track of each tune: its instrument and the first pitch of each note in order.
// Note lengths are left out, so the same melody in another rhythm would still count as the same
// tune.
TEST(ShippedRecipes, PairTuneIsNotTheMainTune) {
  const ParseResult& parsed = shipped_recipes();
  ASSERT_TRUE(parsed.ok());
  const Sound* main = parsed.book.find("music_main");
  const Sound* pair = parsed.book.find("music_pair");
  ASSERT_TRUE(main && pair);
  EXPECT_NE(main->tracks.front().instrument, pair->tracks.front().instrument);
  std::vector<double> main_tune, pair_tune;
  for (const Note& n : main->tracks.front().notes) main_tune.push_back(n.freqs.front());
  for (const Note& n : pair->tracks.front().notes) pair_tune.push_back(n.freqs.front());
  EXPECT_NE(main_tune, pair_tune);
}

// ---------------------------------------------------------------------------------------------
// Loops whose voices ring past their end: this is where a plain cut clicks.

struct LoopCase {
  const char* label;
  const char* recipe;
  // The exact loop length, worked out by hand from the recipe: beats × 60 / tempo for a wrap loop,
  // so 8 beats at 100 give 4.8 s, and `length` for a crossfade loop.
  double seconds;
};

// In the first case the last note runs up to the end at 2 s and its 0.8 s release falls after it.
// In the second the notes start at 3.6 s and 4.2 s, and their 1.5 s decay and echoes outlast the
// 4.8 s loop. The third holds 61.7 cycles of 123.4 Hz in its 0.5 s, so its ends do not meet by
// themselves.
const LoopCase kLoops[] = {
    {"ReleasePastTheEnd",
     R"({"sounds": [{"name": "t", "tempo": 120, "loop": "wrap", "beats": 4, "tracks": [
         {"instrument": "held", "gate": 1, "notes": "C4:1 E4:1 G4:1 C5:1"}]}],
         "instruments": {"held": {"wave": "triangle", "envelope": {"release": 0.8}}}})",
     2.0},
    {"EchoPastTheEnd",
     R"({"sounds": [{"name": "t", "tempo": 100, "loop": "wrap", "beats": 8,
         "echo": {"delay": 0.35, "feedback": 0.6, "mix": 0.5}, "tracks": [
         {"instrument": "pling", "notes": "r:6 A5:1 E5:1"}]}],
         "instruments": {"pling": {"wave": "sine", "envelope": {"decay": 1.5, "sustain": 0}}}})",
     4.8},
    {"BuzzOfNoWholeCycles",
     R"({"sounds": [{"name": "t", "loop": "crossfade", "length": 0.5, "crossfade": 0.1, "layers": [
         {"wave": "saw", "freq": 123.4, "duration": 1, "vibrato": {"rate": 3.3, "depth": 1}}]}]})",
     0.5},
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.label; }

class LoopSeam : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopSeam, LastSampleLeadsIntoTheFirst) {
  Sound sound = parse_one(GetParam().recipe);
  Audio a = render_sound(sound);
  // The tail has to be folded into the loop, not added to it: a longer file that fades to silence
  // could pass the seam check alone. Rounding guards against a product such as 4.8 × rate landing
  // just under a whole number.
  EXPECT_EQ(a.frames(), static_cast<size_t>(std::llround(GetParam().seconds * kSampleRate)));
  Seam seam = seam_of(a);
  EXPECT_LE(seam.jump, seam.typical_step) << "the seam jumps " << seam.jump;
}

INSTANTIATE_TEST_SUITE_P(Synthetic, LoopSeam, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------------
// Bad recipes: one clear line naming the recipe and the field, a non-zero exit, nothing written.

struct BadRecipe {
  const char* label;
  std::string text;
  std::vector<std::string> expected;  // each must appear in the error output
};

// A file with a good sound first, so "nothing written" means the whole file was refused.
std::string with_sound(const std::string& bad_sound, const std::string& more_instruments = "") {
  // Both arguments are pasted into JSON text. `bad_sound` is one object without a trailing comma,
  // and `more_instruments` must begin with a comma because it follows `bell`. The name `fine` is
  // taken, which the `SameNameTwice` case relies on.
  return R"({"instruments": {"bell": {"wave": "sine", "freq": 880})" + more_instruments + R"(},
             "sounds": [{"name": "fine", "layers": [{"wave": "sine", "freq": 440, "duration": 0.1}]},
                        )" +
         bad_sound + "]}";
}

// Each row breaks one rule, and its expected texts are fragments looked up anywhere in the error
// output. The beat counts follow from the notes: three one-beat notes before a bar line add up to
// 3, the same three repeated twice give 6 of the 8 loop beats, and 1000 repeats of 4 beats at
// tempo 60 last 4000 s against the limit of 300.
std::vector<BadRecipe> bad_recipes() {
  // The two huge whole numbers are picked to look valid if narrowed before the range check:
  // 18446744073709551615 is 2^64 - 1 and would wrap to -1, inside -48 to 48, and 4294967297 is
  // 2^32 + 1 and would become 1, a legal channel count. The 100000 nested brackets must meet the
  // depth limit of 256 before they can use up the stack.
  return {
      {"MalformedJson", R"({"sounds": [{"name": "click",}]})", {"recipes.json: malformed JSON", "line 1"}},
      {"UnknownInstrument",
       with_sound(R"({"name": "tune", "tracks": [{"instrument": "piano", "notes": "C4:1"}]})"),
       {"recipes.json: sound \"tune\": tracks[0].instrument: unknown instrument \"piano\""}},
      {"MissingField", with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "freq": 300}]})"),
       {"sound \"pop\": layers[0].duration: missing field"}},
      {"MissingFreq", with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "duration": 0.1}]})"),
       {"sound \"pop\": layers[0].freq: missing field"}},
      {"MisspeltField",
       with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "freq": 300, "duration": 0.1,
                       "envelope": {"atack": 0.01}}]})"),
       {"sound \"pop\": layers[0].envelope.atack: unknown field"}},
      {"UnknownWave",
       with_sound(R"({"name": "pop", "layers": [{"wave": "sawtooth", "freq": 300, "duration": 0.1}]})"),
       {"sound \"pop\": layers[0].wave: unknown wave \"sawtooth\""}},
      {"WrongType", with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "freq": 300, "duration": "long"}]})"),
       {"sound \"pop\": layers[0].duration: must be a number"}},
      {"BadNoteName", with_sound(R"({"name": "tune", "tracks": [{"instrument": "bell", "notes": ["C4:1", "H4:1"]}]})"),
       {"sound \"tune\": tracks[0].notes[1]: token 1 \"H4:1\"", "not a note name"}},
      {"BarThatDoesNotAddUp",
       with_sound(R"({"name": "tune", "tracks": [{"instrument": "bell", "notes": "C4:1 D4:1 E4:1 | F4:4 |"}]})"),
       {"sound \"tune\": tracks[0].notes: token 4 \"|\"", "add up to 3 beats"}},
      {"LoopTrackTooShort",
       with_sound(R"({"name": "tune", "loop": "wrap", "beats": 8,
                      "tracks": [{"instrument": "bell", "repeat": 2, "notes": "C4:1 D4:1 E4:1"}]})"),
       {"sound \"tune\": tracks[0].notes: the notes add up to 6 beats", "the loop is 8 beats long"}},
      {"WrapLoopWithoutBeats",
       with_sound(R"({"name": "tune", "loop": "wrap", "tracks": [{"instrument": "bell", "notes": "C4:4"}]})"),
       {"sound \"tune\": beats: missing field"}},
      {"HitWithoutPitch",
       with_sound(R"({"name": "tune", "tracks": [{"instrument": "plain", "notes": "x:1"}]})",
                  R"(, "plain": {"wave": "sine"})"),
       {"sound \"tune\": tracks[0].notes: token 1 \"x:1\": 'x' needs an instrument with a \"freq\""}},
      {"LeadingSilence", with_sound(R"({"name": "late", "layers": [{"wave": "sine", "freq": 300, "at": 0.5, "duration": 0.1}]})"),
       {"sound \"late\": layers: a one-shot must sound at once"}},
      {"NameOutsideTheFolder", with_sound(R"({"name": "../evil", "layers": [{"wave": "sine", "freq": 300, "duration": 0.1}]})"),
       {"sound \"../evil\": name: must be 1 to 64 of a-z"}},
      {"SameNameTwice", with_sound(R"({"name": "fine", "layers": [{"wave": "sine", "freq": 300, "duration": 0.1}]})"),
       {"sound \"fine\": name: a second sound with this name"}},
      {"PeakAtFullScale",
       with_sound(R"({"name": "loud", "peak_db": 0, "layers": [{"wave": "sine", "freq": 300, "duration": 0.1}]})"),
       {"sound \"loud\": peak_db: must be a number between -40 and -0.5"}},
      {"BadInstrument",
       with_sound(R"({"name": "tune", "tracks": [{"instrument": "flat", "notes": "C4:1"}]})",
                  R"(, "flat": {"wave": "sine", "sustain": 1})"),
       {"recipes.json: instrument \"flat\": sustain: unknown field"}},
      {"FarTooLong",
       with_sound(R"({"name": "tune", "tempo": 60, "tracks": [{"instrument": "bell", "repeat": 1000, "notes": "C4:4"}]})"),
       {"sound \"tune\": tracks: the sound would be", "at most 300 s"}},
      {"NoSounds", R"({"instruments": {}})", {"recipes.json: sounds: missing field"}},
      {"NumberBeyondADouble",
       with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "freq": 300, "duration": 1e999}]})"),
       {"recipes.json: malformed JSON: number overflow parsing '1e999'"}},
      {"WholeNumberThatWrapsToMinusOne",
       with_sound(R"({"name": "tune", "tracks": [{"instrument": "bell", "transpose": 18446744073709551615,
                      "notes": "C4:1"}]})"),
       {"sound \"tune\": tracks[0].transpose: must be a whole number between -48 and 48, not 18446744073709551615"}},
      {"WholeNumberBeyond32Bits",
       with_sound(R"({"name": "pop", "channels": 4294967297, "layers": [{"wave": "sine", "freq": 300, "duration": 0.1}]})"),
       {"sound \"pop\": channels: must be a whole number between 1 and 2, not 4294967297"}},
      {"NestedWithoutEnd", std::string(100000, '[') + std::string(100000, ']'),
       {"recipes.json: nested deeper than 256 levels"}},
      {"ListNotPrintedWhole",
       with_sound(R"({"name": "pop", "layers": [{"wave": "sine", "freq": 300, "duration": [[[[1]]]]}]})"),
       {"sound \"pop\": layers[0].duration: must be a number between 0 and 600, not a list"}},
  };
}

void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.label; }

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, StopTheToolWithAClearMessage) {
  fs::path dir = fresh_dir("bad");
  {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool opens it.
    std::ofstream(dir / "recipes.json") << GetParam().text;
  }
  // Left uncreated on purpose: its absence after the run shows that the tool refused the file
  // before it made any output, even for the good sound `fine`.
  fs::path out_dir = dir / "out";
  std::ostringstream out, err;
  int code = run_tool({(dir / "recipes.json").string(), out_dir.string()}, out, err);
  EXPECT_NE(code, 0);
  for (const std::string& expected : GetParam().expected) {
    EXPECT_NE(err.str().find(expected), std::string::npos) << "missing \"" << expected << "\" in:\n" << err.str();
  }
  EXPECT_FALSE(fs::exists(out_dir)) << "nothing may be written from a bad file";
}

INSTANTIATE_TEST_SUITE_P(Table, BadRecipes, ::testing::ValuesIn(bad_recipes()),
                         [](const auto& info) { return std::string(info.param.label); });

// Exit code 2 stands for a wrong command line, 1 for a run that could not be done.
TEST(SynthCommandLine, MistakesExitNonZero) {
  std::ostringstream out, err;
  EXPECT_EQ(run_tool({}, out, err), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
  // A new stream for each run, so that a message from an earlier run cannot satisfy a later check.
  std::ostringstream err2;
  EXPECT_EQ(run_tool({"/no/such/recipes.json", "/tmp/x"}, out, err2), 1);
  EXPECT_NE(err2.str().find("/no/such/recipes.json: cannot open"), std::string::npos);
  std::ostringstream err3;
  EXPECT_EQ(run_tool({TINYFARM_SOUND_RECIPES, fresh_dir("only").string(), "no_such_sound"}, out, err3), 1);
  EXPECT_NE(err3.str().find("no sound named \"no_such_sound\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Smaller pieces whose faults the shipped sounds would hide.

TEST(NoteNames, AreEqualTemperedFromA440) {
  struct Case {
    const char* name;
    // Empty for a name that must be refused.
    std::optional<double> hz;
  };
  // Each semitone is a factor of 2^(1/12) from A4: C4 lies 9 below, 440 × 2^(-9/12) = 261.6256,
  // and F#5 lies 9 above. The refused names have an unknown letter, no octave, an octave of 10 or
  // below 0, or a small letter.
  const Case cases[] = {{"A4", 440.0},   {"C4", 261.6256}, {"F#5", 739.9888}, {"Bb3", 233.0819},
                        {"A0", 27.5},    {"B9", 15804.27}, {"H4", std::nullopt}, {"A", std::nullopt},
                        {"A#", std::nullopt}, {"C10", std::nullopt}, {"a4", std::nullopt}, {"C-1", std::nullopt}};
  for (const Case& c : cases) {
    auto hz = note_frequency(c.name);
    // Has to be an ASSERT: once both are known to agree, a value in `hz` means `c.hz` can be read
    // as well.
    ASSERT_EQ(hz.has_value(), c.hz.has_value()) << c.name;
    if (hz) {
      EXPECT_NEAR(*hz, *c.hz, 0.01) << c.name;
    }
  }
}

TEST(SoftLimiter, KeepsAnOverdrivenMixUnderItsPeak) {
  // Ten loud voices in phase, pushed 12 dB into the limiter.
  std::string layers;
  for (int i = 0; i < 10; ++i) {
    // A comma goes before every layer but the first, to keep the list valid JSON.
    layers += std::string(i ? "," : "") + R"({"wave": "square", "hardness": 8, "freq": 220, "duration": 0.3, "gain": 10})";
  }
  Sound s = parse_one(R"({"sounds": [{"name": "loud", "peak_db": -3, "drive_db": 12, "layers": [)" + layers + "]}]}");
  Audio a = render_sound(s);
  // The recipe's -3 dB is an amplitude of about 0.708. The next check wants more than -4 dB, about
  // 0.631, so holding the mix far below its peak does not pass either.
  EXPECT_LT(peak(a), std::pow(10.0, -3.0 / 20.0));
  EXPECT_GT(to_db(peak(a)), -4.0);
}

TEST(SynthOutput, IsTheSameOnEveryRun) {
  Sound s = parse_one(R"({"sounds": [{"name": "spray", "layers": [
      {"wave": "noise", "duration": 0.2, "filter": {"type": "bandpass", "cutoff": 3000}}]}]})");
  // Noise would show a generator that is seeded differently or carries its state from one render
  // to the next. The samples are compared exactly, without a tolerance.
  EXPECT_EQ(render_sound(s).samples, render_sound(s).samples);
}

TEST(SynthOutput, StereoWavKeepsChannelsApartAndItsHeaderAddsUp) {
  Sound s = parse_one(R"({"sounds": [{"name": "left", "channels": 2, "layers": [
      {"wave": "sine", "freq": 440, "duration": 0.1, "pan": -1}]}]})");
  fs::path file = fresh_dir("stereo") / "left.wav";
  Audio rendered = render_sound(s);
  // `write_wav` returns its error message, empty on success.
  ASSERT_EQ(write_wav(file.string(), rendered), "");

  std::string bytes = read_text(file);
  // Reads four bytes, lowest first, as WAV stores them. The casts to `uint8_t` stop a byte of 0x80
  // or more from being sign-extended and spoiling the higher bits.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                 static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint8_t>(bytes[at + 3]) << 24);
  };
  // The RIFF size leaves out the 8 bytes of the tag and of the size field itself. The fixed
  // offsets here and below hold for the plain 44-byte header, where the data chunk directly
  // follows a 16-byte format chunk.
  EXPECT_EQ(u32(4), bytes.size() - 8);                    // RIFF size
  EXPECT_EQ(u32(24), static_cast<uint32_t>(kSampleRate));  // sample rate
  EXPECT_EQ(u32(40), rendered.frames() * 2 * 2);          // data bytes: frames × channels × 16 bit
  // No `.part` file may stay behind next to the finished one.
  EXPECT_FALSE(fs::exists(file.string() + ".part"));

  std::string error;
  auto wav = read_wav(file.string(), error);
  ASSERT_TRUE(wav) << error;
  // Measured per channel, because `peak` takes all channels together and would hide sound leaking
  // to the right.
  double left = 0.0, right = 0.0;
  for (size_t i = 0; i < wav->audio.frames(); ++i) {
    left = std::max(left, static_cast<double>(std::fabs(wav->audio.at(i, 0))));
    right = std::max(right, static_cast<double>(std::fabs(wav->audio.at(i, 1))));
  }
  EXPECT_GT(left, 0.5);
  // 1e-3 is -60 dB: a voice panned fully left may leave next to nothing on the right.
  EXPECT_LT(right, 1e-3);
}

}  // namespace

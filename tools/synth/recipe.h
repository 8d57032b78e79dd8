// tools/synth/recipe.h — what a sound recipe says, after parsing and checking.
// These are plain values: the parser fills them (recipe_parser.h), the renderer reads them (render.h).
// The file format they come from is described in docs/sounds.md.
// Nothing here knows about files, JSON or WAV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf::synth {

/// Every file the tool writes uses this rate (frames per second).
inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// One partial of an additive tone: a frequency ratio to the played pitch and its amplitude.
struct Partial {
  double ratio = 1.0;
  double amplitude = 1.0;
};

/// Attack, decay and release in seconds; sustain as a level in 0..1.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;
};

/// The pitch glides from the played frequency to frequency × ratio over `time` seconds, then stays.
struct Sweep {
  double ratio = 1.0;
  double time = 0.0;
};

/// A slow sine modulation. For vibrato the depth is in semitones; for tremolo it is 0..1 of the level.
struct Wobble {
  double rate = 0.0;   // Hz
  double depth = 0.0;
  double delay = 0.0;  // seconds before it starts (it fades in over the same time again)
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

/// A resonant two-pole filter. With `cutoff_end` set, the cutoff glides (exponentially) from
/// `cutoff` to `cutoff_end` over the time the note is held.
struct Filter {
  FilterType type = FilterType::None;
  double cutoff = 1000.0;  // Hz
  std::optional<double> cutoff_end;
  double q = 0.707;
};

/// A timbre: what one note sounds like, apart from its pitch and length.
struct Voice {
  Wave wave = Wave::Sine;
  std::vector<Partial> partials{Partial{}};
  double hardness = 3.0;      // square only: 1 is nearly a sine, 10 is nearly a hard square
  double detune_cents = 0.0;  // non-zero adds a second, detuned oscillator
  double gain = 1.0;
  std::optional<double> freq;  // default pitch (Hz), used by drum hits "x" and by layers
  Envelope envelope;
  Sweep sweep;
  Wobble vibrato;
  Wobble tremolo;
  Filter filter;
};

/// A feedback delay: each repeat comes `delay` seconds later, `feedback` times quieter.
struct Echo {
  double delay = 0.0;  // seconds; 0 means no echo
  double feedback = 0.3;
  double mix = 0.3;
};

/// One voice placed in time by seconds (effects are mostly built from these).
struct Layer {
  Voice voice;
  double at = 0.0;        // seconds from the start of the sound
  double freq = 440.0;    // Hz
  double duration = 0.1;  // seconds held before the release starts
  double pan = 0.0;       // -1 left .. 1 right (stereo sounds only)
};

/// One event of a track: a rest (no pitches), a single note, or a chord.
struct Note {
  std::vector<double> freqs;  // Hz; empty for a rest
  double beat = 0.0;          // start, in beats from the start of the track
  double beats = 1.0;         // length in beats
};

/// A line of music played by one instrument.
struct Track {
  std::string instrument;
  Voice voice;
  std::vector<Note> notes;  // already repeated and transposed
  double length_beats = 0.0;
  double gain = 1.0;
  double pan = 0.0;
  double gate = 0.9;  // the part of each note's length that it is held before the release
  Echo echo;
};

enum class LoopMode {
  None,       // a one-shot effect: starts at once, ends when the last voice has faded
  Wrap,       // a tune of an exact number of beats; what rings past the end is added to the start
  Crossfade,  // a sustained sound of a set length; its end is faded into what came before its start
};

struct Sound {
  std::string name;
  std::string about;
  int channels = 1;
  double peak_db = -3.0;  // peak of the finished file, dBFS
  double drive_db = 0.0;  // how far the mix is pushed into the soft limiter
  double tempo = 120.0;   // beats per minute
  int beats_per_bar = 4;
  double beats = 0.0;     // length of a Wrap loop
  LoopMode loop = LoopMode::None;
  double length = 0.0;     // seconds, for a Crossfade loop
  double crossfade = 0.1;  // seconds, for a Crossfade loop
  std::vector<Layer> layers;
  std::vector<Track> tracks;
  Echo echo;

  /// Seconds per beat at this sound's tempo.
  double beat_seconds() const { return 60.0 / tempo; }
};

struct RecipeBook {
  std::vector<Sound> sounds;

  /// The sound called `name`, or nullptr. The pointer stays valid while the book is unchanged.
  const Sound* find(const std::string& name) const;
};

}  // namespace tf::synth

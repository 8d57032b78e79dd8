// tools/synth/synth.h — tinyfarm-synth, the build-time maker of every sound and tune of the game.
//
//   tinyfarm-synth RECIPES.json OUT_DIR [NAME...]   renders every sound (or just the named ones)
//                                                   to OUT_DIR/<name>.wav
//   tinyfarm-synth --list RECIPES.json              prints the sound names, one a line
//
// Recipes are data (assets/sounds/recipes.json); their format is described in docs/sounds.md:
// a table of named instruments (wave, partials, envelope, sweep, vibrato, tremolo, filter) and a
// list of sounds, each made of layers (a voice at a time in seconds) and tracks (note lines in
// PITCH:BEATS tokens at a tempo), optionally looping ("wrap" for tunes of an exact number of
// beats, "crossfade" for sustained sounds). Output is 16-bit PCM WAV at 44100 Hz.
//
// The whole file is checked before anything is written: any problem (malformed JSON, a missing or
// unknown field, an unknown instrument, a note line that does not add up) is printed as one line
// naming the file, the recipe and the field, and the run exits non-zero without touching OUT_DIR.
// This library (synth_core) has no dependency on the engine; the tests link it directly.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tf::synth {

/// Runs the tool on `args` (without the program name), writing progress to `out` and problems to
/// `err`. Returns the process exit code: 0 on success, 1 for bad recipes or a failed write, 2 for
/// a wrong command line.
int run_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tf::synth

// tools/synth/notes.h — note names and the compact note lines that tracks are written in.
// A line is whitespace-separated tokens PITCH:BEATS, where PITCH is a note name (C4, F#5, Bb3),
// a chord of names joined by '+' (C4+E4+G4), 'r' for a rest, or 'x' for a hit at the instrument's
// own pitch; BEATS is a number (0.5) or a fraction (1/3). A '|' marks a bar line and checks that
// the notes before it (from the start of the track) fill a whole number of bars.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipe.h"

namespace tf::synth {

/// The equal-tempered frequency (Hz, A4 = 440) of a note name such as "C4", "F#5" or "Bb3",
/// shifted by `transpose` semitones; nullopt when the text is not a note name.
std::optional<double> note_frequency(std::string_view name, int transpose = 0);

/// What a note line needs from its track and sound.
struct NoteLineRules {
  int beats_per_bar = 4;
  int transpose = 0;                // semitones added to every named pitch
  std::optional<double> hit_freq;   // what 'x' plays; 'x' is an error without it
};

/// The notes of one line, starting at `first_beat` beats from the start of the track (bar lines are
/// checked against the track's start). On a bad token returns nullopt and sets
/// `error` to a message naming the token (its 1-based number and text).
std::optional<std::vector<Note>> parse_note_line(std::string_view line, double first_beat,
                                                 const NoteLineRules& rules, std::string& error);

}  // namespace tf::synth

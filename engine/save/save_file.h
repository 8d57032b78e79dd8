// engine/save/save_file.h — the save store's file format, version 1: typed values to text and
// back. Knows nothing of folders, of writing or of the game's keys.
//
//   {"format": 1, "values": {"<key>": {"<type>": <value>}, ...}}
//
// with <type> one of "int" (signed 32 bits), "bool", "string", "map" (an array of [key, value]
// string pairs, in insertion order). Reading is lenient about the values only: the members of
// "values" are told apart by the file's structure (quotes, escapes, brackets) before any one of
// them is read, so a value that does not read (a wrong shape, an invalid UTF-8 byte, a number
// beyond a double) costs only its key. A file whose structure or header is damaged reads as no
// save file at all.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tf {

/// A map from string to string that keeps insertion order. A key appears at most once: when a key
/// repeats in a map handed to the store, the later value replaces the earlier one in its place.
using SaveMap = std::vector<std::pair<std::string, std::string>>;
/// One stored value.
using SaveValue = std::variant<int32_t, bool, std::string, SaveMap>;
using SaveValues = std::map<std::string, SaveValue>;

/// `map` with each repeated key's later value in the place of its first appearance.
SaveMap without_repeats(SaveMap map);

/// The type's name as the file writes it ("int", "bool", "string", "map").
const char* save_type_name(const SaveValue& value);

/// The whole file for `values`, keys sorted. Strings that are not valid UTF-8 are written with
/// U+FFFD in place of the bad bytes.
std::string save_file_text(const SaveValues& values);

struct ParsedSaveFile {
  /// The values that read well; nothing when the text is not a save file of this format.
  std::optional<SaveValues> values;
  /// Why the text is not a save file ("not valid JSON", ...), when `values` is empty.
  std::string reason;
  /// The keys whose values did not read, in file order, as valid UTF-8.
  std::vector<std::string> bad_keys;
};

/// Reads a whole file's text (see the top of this file for what a damaged part costs).
ParsedSaveFile parse_save_file(std::string_view text);

}  // namespace tf

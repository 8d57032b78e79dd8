// engine/data/json_read.h — the one checked reader of the game's JSON data files (scenes,
// templates, animation controllers, sprite sidecars, sound recipes) and of the values in them.
// Parsing never throws: malformed text, a number beyond a double's range (1e999) and nesting
// deeper than kMaxDepth are error messages naming the file. The value readers check type and
// range and return "" or a message saying what is wrong with the value ("expected an integer",
// "3e+09 lies outside the 32-bit integer range"); the caller adds the file, object and field.
// This file knows nothing of the runtime: build tools use it too.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tf::json_read {

/// Arrays and objects nested deeper than this are refused while parsing, so that no reader
/// that walks the value recursively can run out of stack.
constexpr int kMaxDepth = 256;

/// Parses the text of `file` (comments allowed when `comments`). On failure returns nothing and
/// sets `error` to "<file>: malformed JSON: <what>" or "<file>: nested deeper than 256 levels".
std::optional<nlohmann::json> parse(std::string_view text, const std::string& file, std::string& error,
                                    bool comments = true);

/// "" when every key of object `j` is one of `allowed`, else `unknown key "<key>"`.
std::string only_keys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed);

/// A finite number.
std::string read_number(const nlohmann::json& j, double& out);
/// A number that a float holds without becoming infinite (tiny values round to 0).
std::string read_float(const nlohmann::json& j, float& out);
/// A whole number within [lo, hi] (2.0 counts as 2); out of range names the range.
std::string read_integer(const nlohmann::json& j, int64_t lo, int64_t hi, int64_t& out);
/// A whole number in the 32-bit range.
std::string read_int(const nlohmann::json& j, int& out);
std::string read_bool(const nlohmann::json& j, bool& out);
/// Any text.
std::string read_text(const nlohmann::json& j, std::string& out);
/// A non-empty text.
std::string read_name(const nlohmann::json& j, std::string& out);

/// `"<name>"` for messages.
std::string in_quotes(const std::string& name);
/// A short form of a value for messages: scalars as written (cut after a few dozen characters),
/// "a list" or "an object" for containers, which are never printed whole.
std::string describe(const nlohmann::json& j);

}  // namespace tf::json_read

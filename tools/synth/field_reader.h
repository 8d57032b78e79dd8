// tools/synth/field_reader.h — reads one JSON object of a recipe file field by field, checking
// types and ranges, and reports every problem as one line naming the file, the recipe and the
// field path: `recipes.json: sound "click": layers[0].envelope.attack: must be a number ...`.
// Fields it was never asked for are reported as unknown, so a misspelt field never goes unnoticed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf::synth {

/// The problems found in one recipe file, one message each, in the order found.
class RecipeErrors {
 public:
  explicit RecipeErrors(std::string source) : source_(std::move(source)) {}
  /// Adds "<source>: <owner>: <path>: <problem>" (the parts that are empty are left out).
  void add(const std::string& owner, const std::string& path, const std::string& problem);
  const std::vector<std::string>& messages() const { return messages_; }
  size_t count() const { return messages_.size(); }

 private:
  std::string source_;
  std::vector<std::string> messages_;
};

class FieldReader {
 public:
  /// Reads `value`, found at `path` inside the recipe `owner` (such as `sound "click"`).
  /// `value` must outlive the reader. A value that is not an object is reported at once.
  FieldReader(const nlohmann::json& value, std::string owner, std::string path, RecipeErrors& errors);

  bool has(const char* key) const;
  /// The raw value of `key`, or nullptr; marks the key as read.
  const nlohmann::json* get(const char* key);
  /// A reader for the object at `key` (an empty one when it is absent).
  FieldReader child(const char* key);

  /// A number within [lo, hi]: `fallback` when absent, nullopt (and an error) when it is wrong.
  std::optional<double> number(const char* key, double fallback, double lo, double hi);
  /// Like number(), but absent is nullopt, and an error when `required`.
  std::optional<double> maybe_number(const char* key, double lo, double hi, bool required);
  /// A whole number within [lo, hi].
  std::optional<int> integer(const char* key, int fallback, int lo, int hi);
  /// A string: `fallback` when absent; nullopt (and an error) when absent and `required`.
  std::optional<std::string> text(const char* key, bool required, const std::string& fallback = "");
  /// A frequency in Hz, given as a number or as a note name ("A4"); nullopt when absent or wrong.
  std::optional<double> frequency(const char* key, bool required);

  /// Reports a problem with `key`.
  void fail(const char* key, const std::string& problem);
  /// Reports fields present but never read. Call once, after everything was read.
  void finish();

  /// "path.key", the way the field is named in messages.
  std::string path_of(const char* key) const;
  const std::string& owner() const { return owner_; }
  RecipeErrors& errors() { return errors_; }

 private:
  const nlohmann::json& value_;
  std::string owner_;
  std::string path_;
  RecipeErrors& errors_;
  std::vector<std::string> read_;
};

}  // namespace tf::synth

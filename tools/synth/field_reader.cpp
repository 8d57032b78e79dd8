/*
 * Reads the fields of a JSON object with type and range checks, collecting problems instead of
 * stopping at the first. The typed readers fetch their value through get, which records the key;
 * finish then compares the object's keys with that record to find unknown ones. Readers made by
 * child share the same RecipeErrors, so messages from nested objects land in one list in the order
 * found.
 */
#include "field_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/data/json_read.h"
#include "notes.h"

namespace tf::synth {
namespace {

// Static because FieldReader keeps a reference to the object it reads; a temporary would be gone
// before the first lookup.
const nlohmann::json& empty_object() {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  return kEmpty;
}

std::string range_text(double lo, double hi) {
  std::ostringstream out;
  out << "between " << lo << " and " << hi;
  return out.str();
}

}  // namespace

void RecipeErrors::add(const std::string& owner, const std::string& path, const std::string& problem) {
  std::string line = source_;
  for (const std::string* part : {&owner, &path, &problem}) {
    if (part->empty()) continue;
    // The separator goes in only once something precedes it, so an empty path gives "source:
    // owner: problem" with no doubled colon.
    if (!line.empty()) line += ": ";
    line += *part;
  }
  messages_.push_back(std::move(line));
}

// A value of the wrong type is replaced by the empty object, so later lookups find nothing and
// need no type check of their own.
FieldReader::FieldReader(const nlohmann::json& value, std::string owner, std::string path,
                         RecipeErrors& errors)
    : value_(value.is_object() ? value : empty_object()),
      owner_(std::move(owner)),
      path_(std::move(path)),
      errors_(errors) {
  if (!value.is_object()) errors_.add(owner_, path_, "must be an object { ... }");
}

bool FieldReader::has(const char* key) const { return value_.contains(key); }

const nlohmann::json* FieldReader::get(const char* key) {
  // Recorded even when the value turns out to be wrong, so a bad field is reported once and not
  // again as unknown.
  read_.emplace_back(key);
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

FieldReader FieldReader::child(const char* key) {
  const nlohmann::json* v = get(key);
  // An absent object still yields a usable reader: optional fields take their fallbacks, and
  // required ones are reported under their full path.
  return FieldReader(v ? *v : empty_object(), owner_, path_of(key), errors_);
}

std::optional<double> FieldReader::maybe_number(const char* key, double lo, double hi, bool required) {
  const nlohmann::json* v = get(key);
  if (!v) {
    if (required) fail(key, "missing field (a number " + range_text(lo, hi) + ")");
    return std::nullopt;
  }
  double n = 0;
  if (!json_read::read_number(*v, n).empty() || n < lo || n > hi) {
    fail(key, "must be a number " + range_text(lo, hi) + ", not " + json_read::describe(*v));
    return std::nullopt;
  }
  return n;
}

std::optional<double> FieldReader::number(const char* key, double fallback, double lo, double hi) {
  // Absence is settled first because maybe_number returns nullopt for both an absent and a wrong
  // field, and only the absent one may take the fallback.
  if (!has(key)) {
    get(key);
    return fallback;
  }
  return maybe_number(key, lo, hi, false);
}

std::optional<int> FieldReader::integer(const char* key, int fallback, int lo, int hi) {
  const nlohmann::json* v = get(key);
  if (!v) return fallback;
  int64_t n = 0;
  // The type check comes first so that 2.0, which JSON parsing stores as a floating-point number,
  // is refused. The int bounds passed along are what make the narrowing cast below fit.
  if (!v->is_number_integer() || !json_read::read_integer(*v, lo, hi, n).empty()) {
    fail(key, "must be a whole number " + range_text(lo, hi) + ", not " + json_read::describe(*v));
    return std::nullopt;
  }
  return static_cast<int>(n);
}

std::optional<std::string> FieldReader::text(const char* key, bool required, const std::string& fallback) {
  const nlohmann::json* v = get(key);
  if (!v) {
    if (required) fail(key, "missing field (a string)");
    return required ? std::nullopt : std::optional<std::string>(fallback);
  }
  if (!v->is_string()) {
    fail(key, "must be a string, not " + json_read::describe(*v));
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<double> FieldReader::frequency(const char* key, bool required) {
  const nlohmann::json* v = get(key);
  if (!v) {
    if (required) fail(key, "missing field (Hz or a note name like \"A4\")");
    return std::nullopt;
  }
  std::optional<double> hz;
  if (v->is_number()) hz = v->get<double>();
  // Note names must pass the same range check as numbers: "C0" is about 16.35 Hz and is refused,
  // while "A4" gives 440.
  if (v->is_string()) hz = note_frequency(v->get<std::string>());
  if (!hz || !std::isfinite(*hz) || *hz < 20.0 || *hz > 20000.0) {
    fail(key, "must be a frequency in Hz (20 to 20000) or a note name like \"A4\", not " + json_read::describe(*v));
    return std::nullopt;
  }
  return hz;
}

void FieldReader::fail(const char* key, const std::string& problem) {
  errors_.add(owner_, path_of(key), problem);
}

void FieldReader::finish() {
  // Covers this object's own keys only; a nested object needs finish called on its own reader.
  for (const auto& item : value_.items()) {
    if (std::find(read_.begin(), read_.end(), item.key()) == read_.end()) {
      errors_.add(owner_, path_.empty() ? item.key() : path_ + "." + item.key(), "unknown field");
    }
  }
}

std::string FieldReader::path_of(const char* key) const {
  return path_.empty() ? std::string(key) : path_ + "." + key;
}

}  // namespace tf::synth

// engine/data/data_value.h — one value of scene data (a number, text, bool, list, object or null)
// as a field codec reads it and writes it back. It hides the JSON library: a script's fields and
// codecs compile against this small class, and the one place that parses and prints JSON is the
// data module (engine/data/data_json.h joins the two for the engine's own readers).
//
// A value read from a file is a view into the parsed file: valid while the file's data lives (the
// scene load, a codec's read). A value a codec builds (write) owns what it holds; items and
// members read from it keep it alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class DataValue {
 public:
  /// null.
  DataValue();
  DataValue(std::nullptr_t) : DataValue() {}  // NOLINT: `nullptr` reads as the data's null
  DataValue(bool v);                          // NOLINT: built from plain values, as data reads
  DataValue(int v);                           // NOLINT
  DataValue(int64_t v);                       // NOLINT
  DataValue(float v);                         // NOLINT
  DataValue(double v);                        // NOLINT
  DataValue(const char* v);                   // NOLINT
  DataValue(std::string v);                   // NOLINT
  /// A list of `items`, in order.
  static DataValue list(std::vector<DataValue> items = {});
  /// An object of `members` (names are unique; a repeated name keeps the last).
  static DataValue object(std::vector<std::pair<std::string, DataValue>> members = {});

  bool is_null() const;
  bool is_bool() const;
  /// Any number; is_integer() only for whole numbers written without a fraction or exponent.
  bool is_number() const;
  bool is_integer() const;
  bool is_string() const;
  bool is_list() const;
  bool is_object() const;

  /// Items of a list, members of an object, 0 otherwise.
  size_t size() const;
  /// Item `i` of a list (i < size()).
  DataValue operator[](size_t i) const;
  /// Member `name` of an object; null when there is none (or this is no object).
  DataValue operator[](std::string_view name) const;
  bool contains(std::string_view name) const;
  /// The member names of an object, in name order.
  std::vector<std::string> keys() const;

  /// The value as that type; only when the matching is_...() holds (else false, 0 or "").
  bool as_bool() const;
  int64_t as_int() const;
  double as_number() const;
  std::string as_text() const;

  /// The value as compact JSON text ("[1,2]", "\"UI/star\"", "null"): for messages and the
  /// automation driver's `get`.
  std::string dump() const;
  bool operator==(const DataValue& other) const;

 private:
  friend struct DataJson;
  DataValue(std::shared_ptr<const void> owner, const void* json) : owner_(std::move(owner)), json_(json) {}
  std::shared_ptr<const void> owner_;  // what keeps json_ alive; empty for a view into a file
  const void* json_;                   // the library's value
};

}  // namespace tf

/*
 * Holds a JSON value as a pointer plus an optional shared owner. The constructors and the list and
 * object builders allocate a new value and own it. Indexing returns a pointer into the same tree
 * together with the parent's owner, so an item read from an owned value keeps that whole tree
 * alive, while one read from a view stays a view.
 */
#include "engine/data/data_value.h"

#include "engine/data/data_json.h"

namespace tf {
namespace {
// One null shared by default-built values and failed member lookups, so json_ has a target without
// an allocation. As a function static it exists on first use, even during another file's static
// initialisation.
const nlohmann::json& null_json() {
  static const nlohmann::json null;
  return null;
}
}  // namespace

DataValue::DataValue() : json_(&null_json()) {}
DataValue::DataValue(bool v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(int v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(int64_t v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(float v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(double v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(const char* v) : DataValue(DataJson::own(v)) {}
DataValue::DataValue(std::string v) : DataValue(DataJson::own(std::move(v))) {}

DataValue DataValue::list(std::vector<DataValue> items) {
  nlohmann::json a = nlohmann::json::array();
  // Copies the item's JSON, so the list outlives any file the item was a view of.
  for (const DataValue& item : items) a.push_back(json_of(item));
  return DataJson::own(std::move(a));
}

DataValue DataValue::object(std::vector<std::pair<std::string, DataValue>> members) {
  nlohmann::json o = nlohmann::json::object();
  for (const auto& [name, value] : members) o[name] = json_of(value);
  return DataJson::own(std::move(o));
}

bool DataValue::is_null() const { return json_of(*this).is_null(); }
bool DataValue::is_bool() const { return json_of(*this).is_boolean(); }
bool DataValue::is_number() const { return json_of(*this).is_number(); }
bool DataValue::is_integer() const { return json_of(*this).is_number_integer(); }
bool DataValue::is_string() const { return json_of(*this).is_string(); }
bool DataValue::is_list() const { return json_of(*this).is_array(); }
bool DataValue::is_object() const { return json_of(*this).is_object(); }

size_t DataValue::size() const {
  const nlohmann::json& j = json_of(*this);
  // The library's size() is 1 for a number, bool or text, hence the test.
  return j.is_array() || j.is_object() ? j.size() : 0;
}

DataValue DataValue::operator[](size_t i) const { return DataValue(owner_, &json_of(*this)[i]); }

DataValue DataValue::operator[](std::string_view name) const {
  const nlohmann::json& j = json_of(*this);
  if (!j.is_object()) return {};
  // The library's const [] requires the key to exist; find() allows for a missing one.
  auto it = j.find(name);
  return it == j.end() ? DataValue() : DataValue(owner_, &*it);
}

bool DataValue::contains(std::string_view name) const {
  const nlohmann::json& j = json_of(*this);
  return j.is_object() && j.contains(name);
}

std::vector<std::string> DataValue::keys() const {
  std::vector<std::string> out;
  const nlohmann::json& j = json_of(*this);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

bool DataValue::as_bool() const { return is_bool() && json_of(*this).get<bool>(); }
// 2.0 is no integer here and gives 0, while as_number() accepts both 2 and 2.0.
int64_t DataValue::as_int() const { return is_integer() ? json_of(*this).get<int64_t>() : 0; }
double DataValue::as_number() const { return is_number() ? json_of(*this).get<double>() : 0; }
std::string DataValue::as_text() const { return is_string() ? json_of(*this).get<std::string>() : ""; }

std::string DataValue::dump() const { return json_of(*this).dump(); }
// Compares contents, not owners; the library compares numbers by value, so 2 equals 2.0.
bool DataValue::operator==(const DataValue& other) const { return json_of(*this) == json_of(other); }

}  // namespace tf

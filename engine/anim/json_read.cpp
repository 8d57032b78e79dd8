/*
 * Turns single JSON values into checked C++ values for the loaders. Each reader writes `out` only
 * after the value has passed its checks, so when a message comes back the caller's variable still
 * holds what it held before.
 */
#include "engine/anim/json_read.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tf::anim_json {

// Reports only the first unknown key in the object's iteration order; an empty object passes.
std::string only_keys(const nlohmann::json& j, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) return "unknown key " + in_quotes(it.key());
  }
  return "";
}

std::string read_number(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return "expected a number";
  double v = j.get<double>();
  if (!std::isfinite(v)) return "expected a finite number";
  out = v;
  return "";
}

std::string read_int(const nlohmann::json& j, int& out) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return "integer out of the 32-bit range";
    out = static_cast<int>(v);
    return "";
  }
  // Whole floats pass and 2.5 fails the floor test. The bound below 2e9 keeps the cast inside int,
  // so 2000000000.0 is refused although the integer 2000000000 is taken.
  if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() && std::fabs(j.get<double>()) < 2e9) {
    out = static_cast<int>(j.get<double>());
    return "";
  }
  return "expected an integer";
}

std::string read_bool(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return "";
}

std::string read_name(const nlohmann::json& j, std::string& out) {
  if (!j.is_string() || j.get<std::string>().empty()) return "expected a non-empty text";
  out = j.get<std::string>();
  return "";
}

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

}  // namespace tf::anim_json

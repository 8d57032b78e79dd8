/*
 * Turns JSON text into a value tree and checks single values before they reach game data. A value
 * reader first tests the JSON type, then the range, and writes its output only on success, so
 * after an error the caller's variable keeps what it held. The narrower readers build on the wider
 * ones: read_float on read_number, read_int on read_integer. Range messages quote the offending
 * value through describe.
 */
#include "engine/data/json_read.h"

#include <cmath>
#include <exception>
#include <limits>

namespace tf::json_read {
namespace {

// Longest scalar quoted in a message.
constexpr size_t kShownChars = 40;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the file name says enough.
std::string plain_message(const std::string& what) {
  // Cuts after the first "] ", two characters long: "[json.exception.parse_error.101] parse error"
  // becomes "parse error". Text without that mark passes unchanged.
  size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

std::string out_of_range(const nlohmann::json& j, int64_t lo, int64_t hi) {
  return "number " + describe(j) + " out of range: expected a whole number from " + std::to_string(lo) + " to " +
         std::to_string(hi);
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, const std::string& file, std::string& error,
                                    bool comments) {
  bool too_deep = false;
  // Elements below the limit are dropped as they are read, so a hostile file never builds a
  // deep tree; the whole file is refused afterwards.
  nlohmann::json::parser_callback_t limit = [&too_deep](int depth, nlohmann::json::parse_event_t,
                                                        nlohmann::json&) {
    // The flag outlives the callback because dropping an element is not an error to the parser:
    // without it a truncated tree would be returned as a success.
    if (depth > kMaxDepth) too_deep = true;
    return depth <= kMaxDepth;
  };
  try {
    nlohmann::json j = nlohmann::json::parse(text, limit, /*allow_exceptions=*/true, comments);
    if (too_deep) {
      error = file + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return std::nullopt;
    }
    return j;
  } catch (const nlohmann::json::exception& e) {
    error = file + ": malformed JSON: " + plain_message(e.what());
  } catch (const std::exception& e) {
    error = file + ": cannot be read: " + e.what();
  }
  return std::nullopt;
}

// A value that is not an object gives "", so the caller has to check the type itself.
std::string only_keys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) return "";
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : allowed) known = known || it.key() == k;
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

std::string read_float(const nlohmann::json& j, float& out) {
  double v = 0;
  if (auto err = read_number(j, v); !err.empty()) return err;
  // Compared while still a double, since the cast must not see a value beyond float's range: 1e39
  // is refused here, while 1e-50 passes and becomes 0.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    return "number " + describe(j) + " out of range: beyond a 32-bit float";
  out = static_cast<float>(v);
  return "";
}

std::string read_integer(const nlohmann::json& j, int64_t lo, int64_t hi, int64_t& out) {
  // Must come before the is_number_integer test, which is true for unsigned values too: read as
  // int64_t, a number above its maximum would wrap. A negative hi is caught first because its cast
  // to uint64_t would be huge.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (hi < 0 || v > static_cast<uint64_t>(hi)) return out_of_range(j, lo, hi);
    out = static_cast<int64_t>(v);
    return "";
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return out_of_range(j, lo, hi);
    out = v;
    return "";
  }
  if (!j.is_number_float()) return "expected an integer";
  // Whole floats count as integers: 2.0 gives 2, 2.5 is refused. The upper bound below is
  // exclusive because 2^63 is exact as a double but one more than int64_t holds.
  double d = j.get<double>();
  if (!std::isfinite(d) || std::floor(d) != d) return "expected an integer";
  // Compared as doubles first: a cast of a double outside int64_t is undefined.
  if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return out_of_range(j, lo, hi);
  auto v = static_cast<int64_t>(d);
  if (v < lo || v > hi) return out_of_range(j, lo, hi);
  out = v;
  return "";
}

std::string read_int(const nlohmann::json& j, int& out) {
  int64_t v = 0;
  if (auto err = read_integer(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v);
      !err.empty())
    return err;
  out = static_cast<int>(v);
  return "";
}

std::string read_bool(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return "";
}

std::string read_text(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return "expected a text";
  out = j.get<std::string>();
  return "";
}

std::string read_name(const nlohmann::json& j, std::string& out) {
  // The type test must stay first: get_ref throws on a value that is not a string.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) return "expected a non-empty text";
  out = j.get<std::string>();
  return "";
}

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

std::string describe(const nlohmann::json& j) {
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
  // default handler would throw while an error message is being made.
  std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > kShownChars) s = s.substr(0, kShownChars) + "...";
  return s;
}

}  // namespace tf::json_read

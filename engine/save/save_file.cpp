#include "engine/save/save_file.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"

namespace tf {
namespace {

constexpr int kFormat = 1;
using Json = nlohmann::json;

Json value_to_json(const SaveValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return Json{{"int", *i}};
  if (const auto* b = std::get_if<bool>(&value)) return Json{{"bool", *b}};
  if (const auto* s = std::get_if<std::string>(&value)) return Json{{"string", *s}};
  Json pairs = Json::array();
  for (const auto& [k, v] : std::get<SaveMap>(value)) pairs.push_back(Json::array({k, v}));
  return Json{{"map", std::move(pairs)}};
}

std::optional<int32_t> json_to_int(const Json& j) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u <= static_cast<uint64_t>(kMax)) return static_cast<int32_t>(u);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i >= kMin && i <= kMax) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::optional<SaveMap> json_to_map(const Json& j) {
  if (!j.is_array()) return std::nullopt;
  SaveMap map;
  map.reserve(j.size());
  for (const Json& pair : j) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      return std::nullopt;
    map.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return without_repeats(std::move(map));
}

// One stored value: an object with exactly one member naming its type.
std::optional<SaveValue> json_to_value(const Json& j) {
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  const std::string& type = j.begin().key();
  const Json& v = j.begin().value();
  if (type == "int") {
    if (auto i = json_to_int(v)) return SaveValue(std::in_place_type<int32_t>, *i);
  } else if (type == "bool") {
    if (v.is_boolean()) return SaveValue(std::in_place_type<bool>, v.get<bool>());
  } else if (type == "string") {
    if (v.is_string()) return SaveValue(std::in_place_type<std::string>, v.get<std::string>());
  } else if (type == "map") {
    if (auto m = json_to_map(v)) return SaveValue(std::in_place_type<SaveMap>, std::move(*m));
  }
  return std::nullopt;
}

Json parse(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false); }

// Splits JSON text into its parts by structure alone: a string is skipped by its quotes and
// escapes whatever bytes it holds, a number or word by its characters, an array or object by its
// brackets. Nothing inside a value is judged here; that is left to the JSON reader, one value at
// a time. Iterative, so no nesting depth overflows the stack.
class Skimmer {
 public:
  struct Member {
    std::string_view key;  // with its quotes
    std::string_view value;
  };

  explicit Skimmer(std::string_view text) : s_(text) {}

  void skip_space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool at_end() const { return pos_ == s_.size(); }
  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

  // The members of the object that starts here; false when its structure is broken.
  bool members(std::vector<Member>& out) {
    if (!at('{')) return false;
    ++pos_;
    skip_space();
    if (at('}')) {
      ++pos_;
      return true;
    }
    for (;;) {
      Member m;
      if (!at('"') || !value(m.key)) return false;
      skip_space();
      if (!at(':')) return false;
      ++pos_;
      skip_space();
      if (!value(m.value)) return false;
      out.push_back(m);
      skip_space();
      if (at('}')) {
        ++pos_;
        return true;
      }
      if (!at(',')) return false;
      ++pos_;
      skip_space();
    }
  }

  // The value that starts here.
  bool value(std::string_view& out) {
    const size_t start = pos_;
    if (at('"')) {
      if (!skip_string()) return false;
    } else if (at('{') || at('[')) {
      size_t depth = 0;
      do {
        if (at_end()) return false;
        const char c = s_[pos_];
        if (c == '"') {
          if (!skip_string()) return false;
          continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        ++pos_;
      } while (depth > 0);
    } else {
      while (pos_ < s_.size() && std::string_view(",:{}[]\" \t\r\n").find(s_[pos_]) == std::string_view::npos) ++pos_;
      if (pos_ == start) return false;
    }
    out = s_.substr(start, pos_ - start);
    return true;
  }

 private:
  bool skip_string() {
    for (size_t i = pos_ + 1; i < s_.size(); ++i) {
      if (s_[i] == '\\') {
        ++i;
      } else if (s_[i] == '"') {
        pos_ = i + 1;
        return true;
      }
    }
    return false;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// The members of a whole text that is one object and nothing else (but white space).
std::optional<std::vector<Skimmer::Member>> object_members(std::string_view text) {
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);  // a byte order mark
  Skimmer skim(text);
  std::vector<Skimmer::Member> members;
  skim.skip_space();
  if (!skim.members(members)) return std::nullopt;
  skim.skip_space();
  if (!skim.at_end()) return std::nullopt;
  return members;
}

std::optional<std::string> member_key(std::string_view quoted) {
  const Json key = parse(quoted);
  if (!key.is_string()) return std::nullopt;
  return key.get<std::string>();
}

}  // namespace

SaveMap without_repeats(SaveMap map) {
  std::map<std::string, size_t> first_index;
  SaveMap out;
  out.reserve(map.size());
  for (auto& entry : map) {
    auto [it, inserted] = first_index.emplace(entry.first, out.size());
    if (inserted)
      out.push_back(std::move(entry));
    else
      out[it->second].second = std::move(entry.second);
  }
  return out;
}

const char* save_type_name(const SaveValue& value) {
  static constexpr const char* kNames[] = {"int", "bool", "string", "map"};
  return kNames[value.index()];
}

std::string save_file_text(const SaveValues& values) {
  Json entries = Json::object();
  for (const auto& [key, value] : values) entries[key] = value_to_json(value);
  const Json root = {{"format", kFormat}, {"values", std::move(entries)}};
  // The replace handler keeps dump() from throwing on strings that are not valid UTF-8.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ParsedSaveFile parse_save_file(std::string_view text) {
  ParsedSaveFile out;
  const auto top = object_members(text);
  if (!top) {
    out.reason = Json::accept(text.begin(), text.end()) ? "not a save file of format " + std::to_string(kFormat)
                                                        : "not valid JSON";
    return out;
  }
  std::optional<std::string_view> format, values;
  // A repeated member counts with its last value, as a JSON reader takes it.
  for (const auto& member : *top) {
    const auto key = member_key(member.key);
    if (key == "format") format = member.value;
    if (key == "values") values = member.value;
  }
  if (!format || parse(*format) != kFormat) {
    out.reason = "not a save file of format " + std::to_string(kFormat);
    return out;
  }
  std::vector<Skimmer::Member> entries;
  if (!values || !Skimmer(*values).members(entries)) {
    out.reason = values && values->front() == '{' ? "not valid JSON" : "no \"values\" object";
    return out;
  }
  SaveValues read;
  for (const auto& entry : entries) {
    const auto key = member_key(entry.key);
    if (!key) {
      out.bad_keys.push_back(valid_utf8(entry.key.substr(1, entry.key.size() - 2)));
      continue;
    }
    const Json json = parse(entry.value);
    auto value = json.is_discarded() ? std::nullopt : json_to_value(json);
    if (!value) {
      out.bad_keys.push_back(*key);
      read.erase(*key);
      continue;
    }
    read.insert_or_assign(*key, std::move(*value));
  }
  out.values = std::move(read);
  return out;
}

}  // namespace tf

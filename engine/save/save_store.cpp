#include "engine/save/save_store.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace tf {
namespace {

// File shape, version 1:
//   {"format": 1, "values": {"<key>": {"<type>": <value>}, ...}}
// with <type> one of "int", "bool", "string", "map"; a map is an array of [key, value] string pairs.
constexpr int kFormat = 1;
constexpr size_t kKeptBrokenCopies = 5;

using Json = nlohmann::json;
using Values = std::map<std::string, std::variant<int32_t, bool, std::string, SaveMap>>;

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

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

Json value_to_json(const Values::mapped_type& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return Json{{"int", *i}};
  if (const auto* b = std::get_if<bool>(&value)) return Json{{"bool", *b}};
  if (const auto* s = std::get_if<std::string>(&value)) return Json{{"string", *s}};
  Json pairs = Json::array();
  for (const auto& [k, v] : std::get<SaveMap>(value)) pairs.push_back(Json::array({k, v}));
  return Json{{"map", std::move(pairs)}};
}

std::string to_file_text(const Values& values) {
  Json entries = Json::object();
  for (const auto& [key, value] : values) entries[key] = value_to_json(value);
  const Json root = {{"format", kFormat}, {"values", std::move(entries)}};
  // The replace handler keeps dump() from throwing on strings that are not valid UTF-8.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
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
std::optional<Values::mapped_type> json_to_value(const Json& j) {
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  const std::string& type = j.begin().key();
  const Json& v = j.begin().value();
  if (type == "int") {
    if (auto i = json_to_int(v)) return Values::mapped_type(std::in_place_type<int32_t>, *i);
  } else if (type == "bool") {
    if (v.is_boolean()) return Values::mapped_type(std::in_place_type<bool>, v.get<bool>());
  } else if (type == "string") {
    if (v.is_string()) return Values::mapped_type(std::in_place_type<std::string>, v.get<std::string>());
  } else if (type == "map") {
    if (auto m = json_to_map(v)) return Values::mapped_type(std::in_place_type<SaveMap>, std::move(*m));
  }
  return std::nullopt;
}

// Parses a whole file. A value of the wrong shape is left out and its key added to `bad_keys`; a file
// that is not a save file at all returns nothing and sets `reason`.
std::optional<Values> from_file_text(const std::string& text, std::string& reason, std::vector<std::string>& bad_keys) {
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    reason = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object() || !root.contains("format") || root["format"] != kFormat) {
    reason = "not a save file of format " + std::to_string(kFormat);
    return std::nullopt;
  }
  if (!root.contains("values") || !root["values"].is_object()) {
    reason = "no \"values\" object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, entry] : root["values"].items()) {
    auto value = json_to_value(entry);
    if (!value) {
      bad_keys.push_back(key);
      continue;
    }
    values.emplace(key, std::move(*value));
  }
  return values;
}

}  // namespace

SaveStore::SaveStore(FileSystem& files, Log& log, std::string folder, std::string file_name)
    : files_(files), log_(log), folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty()) folder_ = ".";
  path_ = folder_ + "/" + file_name;
  file_name_ = file_name;
  file_name_ok_ = is_plain_file_name(file_name);
  if (!file_name_ok_) {
    log_.error("save store: \"" + file_name + "\" is not a plain file name; values in " + folder_ +
               " are kept in memory only");
    return;
  }
  load();
}

void SaveStore::load() {
  if (!files_.exists(path_)) return;
  const std::optional<std::string> text = files_.read_file(path_);
  if (!text) {
    move_aside("could not be read: " + files_.last_error());
    return;
  }
  std::string reason;
  std::vector<std::string> bad_keys;
  std::optional<Values> values = from_file_text(*text, reason, bad_keys);
  if (!values) {
    move_aside(reason);
    return;
  }
  values_ = std::move(*values);
  if (!bad_keys.empty()) keep_good_keys(*text, bad_keys);
}

void SaveStore::keep_good_keys(const std::string& text, const std::vector<std::string>& bad_keys) {
  std::string keys;
  for (const auto& k : bad_keys) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
  // The file stays in place until the next write replaces it (so a crash before then loses
  // nothing); a copy of its bytes goes aside now.
  changed_ = unsaved_ = true;
  std::string head = "save store: " + path_ + ": dropped the unreadable value" + (bad_keys.size() > 1 ? "s" : "") +
                     " under " + keys + ", kept the other " + std::to_string(values_.size());
  const std::string aside = next_broken_name();
  if (!files_.write_file_atomic(aside, text)) {
    log_.warning(head + "; could not copy the file aside to " + aside + " (" + files_.last_error() + ")");
    return;
  }
  prune_broken_copies();
  log_.warning(head + "; its bytes are copied aside to " + aside);
}

std::string SaveStore::next_broken_name() {
  // One past the newest copy, so an older copy is never overwritten.
  const std::string prefix = file_name_ + ".broken-";
  uint64_t newest = 0;
  for (const std::string& name : files_.list_folder(folder_)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    newest = std::max<uint64_t>(newest, std::stoull(digits));
  }
  uint64_t n = newest + 1;
  while (files_.exists(path_ + ".broken-" + std::to_string(n))) ++n;  // the listing failed or raced
  return path_ + ".broken-" + std::to_string(n);
}

void SaveStore::prune_broken_copies() {
  const std::string prefix = file_name_ + ".broken-";
  std::vector<uint64_t> numbers;
  for (const std::string& name : files_.list_folder(folder_)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stoull(digits));
  }
  if (numbers.size() <= kKeptBrokenCopies) return;
  std::sort(numbers.begin(), numbers.end());
  for (size_t i = 0; i + kKeptBrokenCopies < numbers.size(); ++i)
    files_.remove_file(path_ + ".broken-" + std::to_string(numbers[i]));
}

void SaveStore::move_aside(const std::string& reason) {
  const std::string aside = next_broken_name();
  const std::string head = "save store: " + path_ + " is unusable (" + reason + ")";
  if (!files_.rename_file(path_, aside)) {
    // Not renamed: the values are gone for this run, but the bytes stay where they are until a
    // save would replace them, so keep nothing in the file's place: this run keeps memory only.
    file_name_ok_ = false;
    log_.warning(head + "; could not move it aside to " + aside + " (" + files_.last_error() +
                 "), starting empty and leaving it as it is: nothing is saved in this run");
    return;
  }
  prune_broken_copies();
  log_.warning(head + "; moved it aside to " + aside + ", starting empty");
}

void SaveStore::keep_in_memory_only(const std::string& reason) {
  if (!file_name_ok_) return;
  file_name_ok_ = false;
  log_.warning("save store: " + path_ + ": " + reason + "; values are kept in memory only");
}

bool SaveStore::write() {
  if (!file_name_ok_) {
    unsaved_ = true;
    return false;
  }
  if (!files_.create_directories(folder_) || !files_.write_file_atomic(path_, to_file_text(values_))) {
    unsaved_ = true;
    log_.error("save store: could not write " + path_ + " (" + files_.last_error() +
               "); the values stay in memory and the next change writes them again");
    return false;
  }
  unsaved_ = false;
  return true;
}

bool SaveStore::commit() {
  if (!changed_) return !unsaved_;
  changed_ = false;
  return write();
}

bool SaveStore::flush() {
  changed_ = false;
  return unsaved_ ? write() : true;
}

bool SaveStore::has_key(const std::string& key) const { return values_.count(key) != 0; }

template <typename T>
std::optional<T> SaveStore::get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<int32_t> SaveStore::get_int(const std::string& key) const { return get<int32_t>(key); }
std::optional<bool> SaveStore::get_bool(const std::string& key) const { return get<bool>(key); }
std::optional<std::string> SaveStore::get_string(const std::string& key) const {
  return get<std::string>(key);
}
std::optional<SaveMap> SaveStore::get_map(const std::string& key) const { return get<SaveMap>(key); }

void SaveStore::set_value(const std::string& key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
  } else {
    if (it->second == value) return;
    it->second = std::move(value);
  }
  changed_ = unsaved_ = true;
}

void SaveStore::set_int(const std::string& key, int32_t value) {
  set_value(key, Value(std::in_place_type<int32_t>, value));
}
void SaveStore::set_bool(const std::string& key, bool value) {
  set_value(key, Value(std::in_place_type<bool>, value));
}
void SaveStore::set_string(const std::string& key, std::string value) {
  set_value(key, Value(std::in_place_type<std::string>, std::move(value)));
}
void SaveStore::set_map(const std::string& key, SaveMap value) {
  set_value(key, Value(std::in_place_type<SaveMap>, without_repeats(std::move(value))));
}

void SaveStore::remove(const std::string& key) {
  if (values_.erase(key) != 0) changed_ = unsaved_ = true;
}

void SaveStore::clear() {
  if (values_.empty()) return;
  values_.clear();
  changed_ = unsaved_ = true;
}

}  // namespace tf

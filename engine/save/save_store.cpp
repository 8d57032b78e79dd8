/*
 * Keeps typed values in memory and mirrors them to one file through FileSystem. The constructor
 * loads the file once: a usable one fills values_, an unusable one is renamed away. Getters answer
 * from memory, while setters and removals raise two flags: changed_ asks the next commit() for a
 * write, and unsaved_ stays up until a write succeeds, so flush() can retry. Reads also update
 * mutable sets, which decide whether a type mismatch is reported and which keys of an oversized
 * file are written back. Once file_name_ok_ is false, write() refuses and changes stay in memory.
 */
#include "engine/save/save_store.h"

#include <algorithm>
#include <type_traits>

namespace tf {
namespace {

constexpr size_t kKeptBrokenCopies = 5;

// The name is joined to the folder as it is, so a separator of either kind or a dot name would
// point the path elsewhere, and a NUL would cut it short in C string calls.
bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// These words appear beside those of save_type_name() in one log line, so both must name the types
// alike.
template <typename T>
constexpr const char* type_name() {
  if constexpr (std::is_same_v<T, int32_t>) return "int";
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, std::string>) return "string";
  return "map";
}

}  // namespace

SaveStore::SaveStore(FileSystem& files, Log& log, std::string folder, std::string file_name)
    : files_(files), log_(log), folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  // Trailing slashes are already gone ("saves//" is now "saves"). Left empty, the folder would
  // make the join below give "/save.json", a file at the root.
  if (folder_.empty()) folder_ = ".";
  path_ = folder_ + "/" + file_name;
  file_name_ = file_name;
  file_name_ok_ = is_plain_file_name(file_name);
  if (!file_name_ok_) {
    memory_only_reason_ = "\"" + file_name + "\" is not a plain file name";
    log_.error("save store: \"" + file_name + "\" is not a plain file name; values in " + folder_ +
               " are kept in memory only");
    return;
  }
  load();
}

void SaveStore::load() {
  if (!files_.exists(path_)) return;
  std::optional<std::string> text = files_.read_file(path_);
  if (!text) {
    move_aside("could not be read: " + files_.last_error());
    return;
  }
  ParsedSaveFile parsed = parse_save_file(*text);
  if (!parsed.values) {
    move_aside(parsed.reason);
    return;
  }
  values_ = std::move(*parsed.values);
  // Each loaded key starts out unread. A getter call, a set or a remove takes it out, and a type
  // mismatch is reported only while the key is still in the set.
  for (const auto& entry : values_) unread_from_file_.insert(entry.first);
  loaded_text_ = std::move(*text);
  // Must run before keep_good_keys(): when both apply, copy_aside() hands the second warning the
  // copy already made here instead of making another.
  if (loaded_text_.size() > kLargestFile) set_aside_oversized();
  if (!parsed.bad_keys.empty()) keep_good_keys(parsed.bad_keys);
}

void SaveStore::set_aside_oversized() {
  // The file stays in place until the next write replaces it with the values the game uses.
  for (const auto& entry : values_) left_out_.insert(entry.first);
  // Raised without any setter call, so the next commit() rewrites the file with just the keys read
  // or set by then.
  changed_ = unsaved_ = true;
  const std::string head =
      "save store: " + path_ + " is " + std::to_string(loaded_text_.size()) + " bytes, far more than the game writes";
  const std::string aside = copy_aside();
  log_.warning(head + (aside.empty() ? "; could not copy it aside (" + files_.last_error() + ")"
                                     : "; copied it aside whole to " + aside) +
               ", and from now on only the values the game uses are written");
  loaded_text_.clear();  // not held in memory for a later copy
  loaded_text_.shrink_to_fit();
}

// Makes at most one copy per run: once aside_ is set, that name is returned again. A failed write
// returns "" and leaves loaded_text_ in place, so a later mismatch can try again; success frees
// the text.
std::string SaveStore::copy_aside() const {
  if (!aside_.empty() || loaded_text_.empty()) return aside_;
  const std::string aside = next_broken_name();
  if (!files_.write_file_atomic(aside, loaded_text_)) return "";
  aside_ = aside;
  loaded_text_.clear();
  loaded_text_.shrink_to_fit();
  prune_broken_copies();
  return aside_;
}

void SaveStore::keep_good_keys(const std::vector<std::string>& bad_keys) {
  std::string keys;
  for (const auto& k : bad_keys) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
  // The file stays in place until the next write replaces it (so a crash before then loses
  // nothing); a copy of its bytes goes aside now.
  changed_ = unsaved_ = true;
  std::string head = "save store: " + path_ + ": dropped the unreadable value" + (bad_keys.size() > 1 ? "s" : "") +
                     " under " + keys + ", kept the other " + std::to_string(values_.size());
  const std::string aside = copy_aside();
  if (aside.empty()) {
    log_.warning(head + "; could not copy the file aside (" + files_.last_error() + ")");
    return;
  }
  log_.warning(head + "; its bytes are copied aside to " + aside);
}

void SaveStore::report_mistyped(const std::string& key, const Value& stored, const char* read_as) const {
  const auto article = [](const std::string& type) { return type == "int" ? "an " + type : "a " + type; };
  std::string line = "save store: " + path_ + ": \"" + key + "\" holds " + article(save_type_name(stored)) +
                     " where the game reads " + article(read_as) + "; the game uses its default";
  // Dropped before the copy is tried, so the key is warned about once even when the copy fails.
  unread_from_file_.erase(key);
  if (!file_name_ok_) {
    log_.warning(line);
    return;
  }
  const std::string aside = copy_aside();
  log_.warning(line + (aside.empty() ? "; could not copy the file aside (" + files_.last_error() + ")"
                                     : "; the file's bytes are copied aside to " + aside));
}

std::string SaveStore::next_broken_name() const {
  // One past the newest copy, so an older copy is never overwritten.
  const std::string prefix = file_name_ + ".broken-";
  uint64_t newest = 0;
  for (const std::string& name : files_.list_folder(folder_)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Eighteen digits always fit in 64 bits, so stoull cannot throw here, and a suffix such as
    // "old" is ignored. With copies 2 and 7 present, newest ends as 7 and the new name gets 8;
    // gaps are not filled.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    newest = std::max<uint64_t>(newest, std::stoull(digits));
  }
  uint64_t n = newest + 1;
  while (files_.exists(path_ + ".broken-" + std::to_string(n))) ++n;  // the listing failed or raced
  return path_ + ".broken-" + std::to_string(n);
}

void SaveStore::prune_broken_copies() const {
  const std::string prefix = file_name_ + ".broken-";
  std::vector<uint64_t> numbers;
  for (const std::string& name : files_.list_folder(folder_)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stoull(digits));
  }
  if (numbers.size() <= kKeptBrokenCopies) return;
  // Sorted as numbers, so 10 comes after 9. With copies 1 to 7, the loop removes 1 and 2 and stops
  // at i = 2, because 2 + 5 is not below 7.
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
    memory_only_reason_ = "the unusable file could not be moved aside (" + files_.last_error() + ")";
    log_.warning(head + "; could not move it aside to " + aside + " (" + files_.last_error() +
                 "), starting empty and leaving it as it is: nothing is saved in this run");
    return;
  }
  prune_broken_copies();
  log_.warning(head + "; moved it aside to " + aside + ", starting empty");
}

void SaveStore::keep_in_memory_only(const std::string& reason) {
  // The first reason stands: a store already limited to memory keeps it and logs nothing more.
  if (!file_name_ok_) return;
  file_name_ok_ = false;
  memory_only_reason_ = reason;
  log_.warning("save store: " + path_ + ": " + reason + "; values are kept in memory only");
}

bool SaveStore::write() {
  if (!file_name_ok_) {
    unsaved_ = true;
    return false;
  }
  std::string text;
  // Untouched keys of an oversized file are skipped in the output but stay in values_, so a getter
  // can still find them and bring them into later writes.
  if (left_out_.empty()) {
    text = save_file_text(values_);
  } else {
    SaveValues used;
    for (const auto& entry : values_)
      if (!left_out_.count(entry.first)) used.insert(entry);
    text = save_file_text(used);
  }
  if (!files_.create_directories(folder_) || !files_.write_file_atomic(path_, text)) {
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
  // Lowered before the write, so a failure is not retried every frame. Until something changes or
  // flush() succeeds, later calls return false through unsaved_.
  changed_ = false;
  return write();
}

bool SaveStore::flush() {
  changed_ = false;
  // Goes by unsaved_ rather than changed_, so a write that already failed is tried again.
  return unsaved_ ? write() : true;
}

bool SaveStore::has_key(const std::string& key) const { return values_.count(key) != 0; }

template <typename T>
std::optional<T> SaveStore::get(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Comes before the type check: even a read as the wrong type counts as use and keeps the key in
  // later writes.
  left_out_.erase(key);
  if (const T* value = std::get_if<T>(&it->second)) {
    unread_from_file_.erase(key);
    return *value;
  }
  // A value this run stored with another type is the caller's own business; one from the file
  // is a damaged save.
  if (unread_from_file_.count(key)) report_mistyped(key, it->second, type_name<T>());
  return std::nullopt;
}

std::optional<int32_t> SaveStore::get_int(const std::string& key) const { return get<int32_t>(key); }
std::optional<bool> SaveStore::get_bool(const std::string& key) const { return get<bool>(key); }
std::optional<std::string> SaveStore::get_string(const std::string& key) const { return get<std::string>(key); }
std::optional<SaveMap> SaveStore::get_map(const std::string& key) const { return get<SaveMap>(key); }

// Leaves both sets alone, so a key of an oversized file seen only through here is still left out
// of writes.
const SaveValue* SaveStore::find(const std::string& key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SaveStore::set_value(const std::string& key, Value value) {
  // Both marks go before the comparison below, so setting an equal value still counts as using the
  // key.
  unread_from_file_.erase(key);
  left_out_.erase(key);
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
  } else {
    // Variants holding different types are never equal, so storing bool true over int 1 is a
    // change.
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
  // Repeats are merged before the comparison in set_value(), so it compares maps in their stored
  // form: a=1, b=2, a=3 becomes a=3, b=2.
  set_value(key, Value(std::in_place_type<SaveMap>, without_repeats(std::move(value))));
}

void SaveStore::remove(const std::string& key) {
  unread_from_file_.erase(key);
  left_out_.erase(key);
  if (values_.erase(key) != 0) changed_ = unsaved_ = true;
}

void SaveStore::clear() {
  if (values_.empty()) return;
  // Marks left in the two sets do no harm: they are consulted only for keys present in values_,
  // and set_value() drops them when a key returns.
  values_.clear();
  changed_ = unsaved_ = true;
}

}  // namespace tf

// engine/save/save_store.h — the key-value save store: typed values kept in one file in a folder.
// The store knows nothing of the game's keys, of scenes or of where the user's data folder is: the
// caller passes the folder (tf::user_data_dir on a desktop, the platform's preference path on a phone).
// It reaches the disk only through tf::FileSystem.
//
// The game's progress store and the small preference store are both this class, opened on the same
// folder with different file names (e.g. "save.json" and "prefs.json"); there is no second mechanism.
//
// Behaviour worth knowing:
// - Changes are written together: commit() writes every change made since the last write in ONE
//   atomic write of the whole store (a crash leaves the old file or the new one, never half of a
//   change). Installed with install_saves (save_system.h), the runtime commits at the end of every
//   frame, so the writes of one frame (a purchase's star count and its item) are kept or lost
//   together; flush() writes what is left at shutdown (the store's owner calls it: the destructor
//   does not, as the log it reports to may be gone by then). Setting a value equal
//   to the stored one is no change, so a script may save every frame.
// - A missing file is an empty store. A file that cannot be read or parsed, or is not a save file, is
//   renamed to "<file>.broken-<n>" (n one past the newest copy, so no copy is ever overwritten; the
//   newest 5 copies are kept), the store starts empty, and one warning line in the log names both
//   files. When it cannot be renamed it is left alone and the store keeps values in memory only.
// - A file with some values of the wrong shape keeps every value that reads well: the bad keys are
//   dropped and named in one warning, a copy of the file's bytes goes aside as above, and the next
//   commit writes the good values back. A value that does not read at all (an invalid UTF-8 byte,
//   a number beyond a double) is such a bad value too (save_file.h).
// - A value from the file whose type is not the one the game reads it as ("Stars" saved as a
//   string, read with get_int) is the same fault, found at the first read: one warning, a copy of
//   the file's bytes aside (one per run), and the read gives nothing (the caller's default, which
//   it then saves over the value).
// - A file far larger than the game ever writes (over kLargestFile) is copied aside whole at load,
//   with one warning; its values can all be read, but from then on a write keeps only the keys the
//   game has read or set in this run, so the file it rewrites stays small.
// - A failed write logs one error line; the values stay in memory and the next change's commit (or
//   flush()) writes the whole store again.
// - Keys and values are data: they go into the file's contents only, never into a path.
// - Strings are UTF-8; bytes that are not valid UTF-8 are saved as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/save/save_file.h"

namespace tf {

class SaveStore {
 public:
  /// Bytes of a file beyond which it is taken for damaged (the game's own files are a few KB).
  static constexpr size_t kLargestFile = size_t{1} << 20;

  /// Opens the store kept in `folder`/`file_name` and loads it (see the top of this file for a
  /// missing or broken file). `files` and `log` must outlive the store. `file_name` must be a plain
  /// name (no '/', not "." or ".."); otherwise the store logs an error and keeps values in memory only.
  /// The folder is created at the first write, not here.
  SaveStore(FileSystem& files, Log& log, std::string folder, std::string file_name);
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// True when `key` holds a value of any type.
  bool has_key(const std::string& key) const;

  /// The value under `key`, as the game reads it; empty when the key is absent or holds a value
  /// of another type. A value of another type that came from the file is reported, once (see the
  /// top of this file); the values themselves are not changed by a read.
  std::optional<int32_t> get_int(const std::string& key) const;
  std::optional<bool> get_bool(const std::string& key) const;
  std::optional<std::string> get_string(const std::string& key) const;
  std::optional<SaveMap> get_map(const std::string& key) const;

  /// The value under `key` whatever its type, or nullptr; reports nothing and counts as no read
  /// (for tools that show the store). Valid until the store next changes.
  const SaveValue* find(const std::string& key) const;

  /// Stores `value` under `key`, replacing any value of any type; the next commit() writes it when
  /// the stored value changed. Nothing happens when it is already equal.
  void set_int(const std::string& key, int32_t value);
  void set_bool(const std::string& key, bool value);
  void set_string(const std::string& key, std::string value);
  void set_map(const std::string& key, SaveMap value);

  /// Removes `key` (written by the next commit()); nothing happens when the key is absent.
  void remove(const std::string& key);
  /// Removes every key: one change, so the next commit() writes the empty store in one atomic
  /// write (the file holds all the old values or none of them). Nothing happens when it is empty.
  void clear();

  /// Writes the whole store in one atomic write if it changed since the last write attempt (a
  /// failed write is retried once something changes again, so a full disk costs one log line, not
  /// one per frame). True when the file holds every value.
  bool commit();
  /// Writes the store if anything is not on disk: changes not committed yet, or a failed write.
  /// True when the file holds every value.
  bool flush();

  /// True while some change is held only in memory: not committed yet, or its write failed.
  bool has_unsaved_changes() const { return unsaved_; }

  /// From now on, never touches the file: values are kept in memory only (a second copy of the game
  /// on the same folder, a folder that cannot be written). Logs one warning with `reason`.
  void keep_in_memory_only(const std::string& reason);
  /// True when the store never writes: a file name that is a path, a broken file that could not be
  /// moved aside, or keep_in_memory_only().
  bool keeps_memory_only() const { return !file_name_ok_; }
  /// Why the store never writes; "" while it writes.
  const std::string& memory_only_reason() const { return memory_only_reason_; }

  /// The store's file ("<folder>/<file_name>").
  const std::string& path() const { return path_; }

 private:
  using Value = SaveValue;

  template <typename T>
  std::optional<T> get(const std::string& key) const;
  void report_mistyped(const std::string& key, const Value& stored, const char* read_as) const;
  void set_value(const std::string& key, Value value);
  void load();
  void move_aside(const std::string& reason);
  void keep_good_keys(const std::vector<std::string>& bad_keys);
  void set_aside_oversized();
  std::string copy_aside() const;
  std::string next_broken_name() const;
  void prune_broken_copies() const;
  bool write();

  FileSystem& files_;
  Log& log_;
  std::string folder_;
  std::string path_;
  std::string file_name_;
  SaveValues values_;
  bool unsaved_ = false;  // the file lacks some change
  bool changed_ = false;  // a change since the last write attempt
  bool file_name_ok_ = true;
  std::string memory_only_reason_;
  // What a read records (a read changes no value): loaded keys not yet read as their own type nor
  // set, an oversized file's keys the game has not used yet, the file as loaded until a copy of it
  // is aside, and that copy once made.
  mutable std::set<std::string> unread_from_file_;
  mutable std::set<std::string> left_out_;
  mutable std::string loaded_text_;
  mutable std::string aside_;
};

}  // namespace tf

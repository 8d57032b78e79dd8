#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tf {
namespace {

#ifdef __EMSCRIPTEN__
// In the browser, files live in memory; a folder mounted on IndexedDB (IDBFS) reaches the browser's
// persistent storage only when the file system is synced. Each change starts a sync; changes made
// while one runs are carried by one more. Module.filesSync.busy/again tell the page whether a sync
// is still on its way.
void persist_changes() {
  EM_ASM({
    var sync = Module.filesSync || (Module.filesSync = {busy : false, again : false});
    if (sync.busy) {
      sync.again = true;
      return;
    }
    var run = function() {
      sync.busy = true;
      sync.again = false;
      FS.syncfs(false, function(err) {
        if (err) console.warn("files: could not write to the browser's storage: " + err);
        sync.busy = false;
        if (sync.again) run();
      });
    };
    run();
  });
}
#else
void persist_changes() {}
#endif

std::string parent_folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool write_all(int fd, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a finished rename survive a power loss. Some file systems cannot sync a folder; the rename
// has happened either way, so this is best effort.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool NativeFileSystem::fail(const std::string& what, const std::string& path, int error_number) {
  last_error_ = what + " " + path + ": " + std::strerror(error_number);
  return false;
}

NativeFileSystem::~NativeFileSystem() {
  for (int fd : locks_) ::close(fd);
}

std::optional<std::string> NativeFileSystem::read_file(const std::string& path) {
  // Non-blocking open: a FIFO with no writer would otherwise wait forever here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    fail("open", path, errno);
    return std::nullopt;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error_number = errno;
    ::close(fd);
    fail("stat", path, error_number);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    last_error_ = "open " + path + ": not a regular file";
    return std::nullopt;
  }
  std::string contents;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("read", path, errno);
      ::close(fd);
      return std::nullopt;
    }
    contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return contents;
}

bool NativeFileSystem::write_file_atomic(const std::string& path, std::string_view contents) {
  // One fixed temporary name per target: a crash mid-write leaves at most one stray file, which the
  // next write removes. Whatever is at that name goes first (unlink removes a link, not its target),
  // then the file is created exclusively and without following links: if something appears there
  // in between, the write fails instead of writing through it. One writer per target at a time.
  const std::string temp = path + ".tmp";
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return fail("remove", temp, errno);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", temp, errno);

  const char* step = "write";
  bool ok = write_all(fd, contents);
  if (ok && ::fsync(fd) != 0) {
    step = "fsync";
    ok = false;
  }
  const int error_number = errno;
  if (::close(fd) != 0 && ok) {
    const int close_error = errno;
    ::unlink(temp.c_str());
    return fail("close", temp, close_error);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(step, temp, error_number);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temp.c_str());
    return fail("rename to " + path + " from", temp, rename_error);
  }
  sync_folder(parent_folder(path));
  persist_changes();
  return true;
}

bool NativeFileSystem::rename_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fail("rename to " + to + " from", from, errno);
  persist_changes();
  return true;
}

bool NativeFileSystem::remove_file(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return fail("remove", path, errno);
  persist_changes();
  return true;
}

bool NativeFileSystem::exists(const std::string& path) {
  // lstat: a dangling link still occupies the name and must not be written through blindly.
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool NativeFileSystem::create_directories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  std::error_code probe;
  if (std::filesystem::is_directory(path, probe)) return true;
  last_error_ = "create folder " + path + ": " + (error ? error.message() : "not a folder");
  // "File exists" says little when the name is a link to nothing: name the link (the folder itself
  // or the first of its parents that is one).
  for (std::filesystem::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path()) {
    if (!std::filesystem::is_symlink(at, probe) || std::filesystem::exists(at, probe)) continue;
    const std::filesystem::path target = std::filesystem::read_symlink(at, probe);
    last_error_ = "create folder " + path + ": " + at.string() + " is a link to " + target.string() +
                  ", which does not exist";
    break;
  }
  return false;
}

std::vector<std::string> NativeFileSystem::list_folder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    fail("list", folder, errno);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

FileSystem::FolderLock NativeFileSystem::lock_folder(const std::string& folder) {
  const std::string path = folder + "/.lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int error_number = errno;
    if (error_number == ELOOP) {
      last_error_ = "open " + path + ": it is a link, not a lock file of the game";
    } else if (error_number == EISDIR) {
      last_error_ = "open " + path + ": it is a folder, not a lock file of the game";
    } else {
      fail("open", path, error_number);
    }
    return FolderLock::Unwritable;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    last_error_ = "open " + path + ": not a regular file";
    return FolderLock::Unwritable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error_number = errno;
    ::close(fd);
    if (error_number == EWOULDBLOCK) {
      last_error_ = "lock " + path + ": held by another copy";
      return FolderLock::HeldElsewhere;
    }
    fail("lock", path, error_number);
    return FolderLock::Unwritable;
  }
  // An existing lock file opens for writing in a folder where no new file can be made (a folder
  // without write permission); the saves need new files there.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int error_number = errno;
    ::close(fd);
    fail("write in", folder, error_number);
    return FolderLock::Unwritable;
  }
  locks_.push_back(fd);
  return FolderLock::Held;
}

namespace {

std::string home_dir() {
  std::string home;
  if (const char* env_home = std::getenv("HOME"); env_home && env_home[0] != '\0') {
    home = env_home;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
    home = entry->pw_dir;
  } else {
    home = ".";
  }
  return home;
}

// $<variable>/<app_name> when the variable holds an absolute path, else ~/<fallback>/<app_name>.
std::string xdg_dir(const char* variable, const char* fallback, const std::string& app_name) {
  const char* xdg = std::getenv(variable);
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + app_name;
  return home_dir() + "/" + fallback + "/" + app_name;
}

}  // namespace

std::string user_data_dir(const std::string& app_name) { return xdg_dir("XDG_DATA_HOME", ".local/share", app_name); }

std::string user_cache_dir(const std::string& app_name) { return xdg_dir("XDG_CACHE_HOME", ".cache", app_name); }

}  // namespace tf

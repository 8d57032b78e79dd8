// A folder that cannot be written, whoever runs the tests (root writes through permission bits):
// a child process gets a mount namespace of its own in which the folder is bind-mounted read-only
// onto itself, and runs a check there. Nothing outside the child ever sees the mount.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace tf::test {

namespace read_only_detail {
// A user namespace makes the caller root inside it, so this works without root where the
// machine allows it.
inline bool enter_own_mount_namespace() {
  if (::unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  std::ofstream("/proc/self/setgroups") << "deny";
  std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
  std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  return true;
}
}  // namespace read_only_detail

/// Runs `check` in a child process that sees `folder` (which must exist) as a read-only file
/// system and returns what it returned; nothing when this machine gives a process no mount
/// namespace of its own (the caller skips its test).
inline std::optional<std::string> in_read_only_view(const std::string& folder, const std::function<std::string()>& check) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipe_fds[0]);
    // The kernel ignores the source and type of these three calls; "none" rather than a null
    // pointer keeps valgrind's check of the arguments quiet.
    const bool viewed = read_only_detail::enter_own_mount_namespace() &&
                        ::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0 &&
                        ::mount(folder.c_str(), folder.c_str(), "none", MS_BIND, nullptr) == 0 &&
                        ::mount("none", folder.c_str(), "none", MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!viewed) ::_exit(77);
    const std::string result = check();
    const bool sent = ::write(pipe_fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process failed (status " + std::to_string(status) + ")";
  return result;
}

}  // namespace tf::test

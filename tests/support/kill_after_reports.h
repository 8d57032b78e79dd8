// Kill loops: a child process does work and reports each step it finished by writing one byte to
// a pipe; the parent lets it finish some steps, kills it with SIGKILL somewhere in a later one, and
// then checks what the child left on disk.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tf::test {

/// Forks a child that runs `work(report_fd)` (it writes 'r' once ready, then 'w' per finished step,
/// and never returns), waits for its ready byte and `steps` step bytes, sleeps `delay_us`, kills it
/// and reaps it. Returns the bytes read: "r" followed by `steps` 'w' unless the child failed early.
inline std::string run_and_kill(int steps, useconds_t delay_us, const std::function<void(int)>& work) {
  int report[2];
  if (::pipe(report) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(report[0]);
    work(report[1]);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string reports;
  char byte = 0;
  while (reports.size() < static_cast<size_t>(1 + steps) && ::read(report[0], &byte, 1) == 1) reports += byte;
  ::usleep(delay_us);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(report[0]);
  return reports;
}

}  // namespace tf::test

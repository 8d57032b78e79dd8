// engine/core/log.h — the runtime's leveled log.
// Lines are kept in a bounded buffer that tests and the automation driver read; they are echoed to
// standard error from a settable level (quiet by default in release builds). Never to standard output.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace tf {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static constexpr size_t kKeptLines = 10000;

  /// Records one line. Cheap: one string move into the buffer, plus a write when echoed.
  void write(LogLevel level, std::string line);
  void debug(std::string line) { write(LogLevel::Debug, std::move(line)); }
  void info(std::string line) { write(LogLevel::Info, std::move(line)); }
  void warning(std::string line) { write(LogLevel::Warning, std::move(line)); }
  void error(std::string line) { write(LogLevel::Error, std::move(line)); }

  /// Lines at or above `level` are echoed to standard error.
  void set_echo_level(LogLevel level) { echo_level_ = level; }

  /// The lines written since the last call (at most the last kKeptLines), oldest first.
  std::vector<std::string> take_new_lines();
  /// Every kept line, oldest first (does not consume).
  const std::deque<std::string>& lines() const { return lines_; }
  /// True when some kept line contains `text`.
  bool contains(const std::string& text) const;

 private:
  std::deque<std::string> lines_;
  size_t unread_ = 0;
#ifdef NDEBUG
  LogLevel echo_level_ = LogLevel::Warning;
#else
  LogLevel echo_level_ = LogLevel::Info;
#endif
};

}  // namespace tf

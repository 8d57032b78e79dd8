/*
 * Appends lines to a bounded buffer and counts those not yet taken.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace tf {

void Log::write(LogLevel level, std::string line) {
  if (level >= echo_level_) std::fprintf(stderr, "%s\n", line.c_str());
  lines_.push_back(std::move(line));
  // Capped like the buffer, so take_new_lines cannot step back past the first kept line, even
  // after 10001 unread writes.
  if (unread_ < kKeptLines) ++unread_;
  while (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> Log::take_new_lines() {
  std::vector<std::string> out(lines_.end() - static_cast<long>(unread_), lines_.end());
  unread_ = 0;
  return out;
}

bool Log::contains(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace tf

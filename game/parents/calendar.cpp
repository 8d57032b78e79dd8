/*
 * Turns the device's clock into a local date string and chooses between an installed calendar and
 * a built-in one.
 */
#include "game/parents/calendar.h"

#include <cstdio>
#include <ctime>

#include "engine/core/runtime.h"

namespace tf {

std::string Calendar::today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return "";
  char buf[40];
  // tm_year counts from 1900 and tm_mon from 0, so January's 0 is written as 01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

const Calendar& Calendar::of(const Runtime& rt) {
  static const Calendar device;
  const Calendar* installed = rt.service<Calendar>();
  return installed ? *installed : device;
}

}  // namespace tf

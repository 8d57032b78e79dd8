// game/parents/calendar.h — the device's calendar day, for the daily play time. A runtime service:
// `rt.service<Calendar>()`; with none installed the device's local date is used. Tests install
// one of their own to let a day pass.
#pragma once

#include <string>

namespace tf {

class Runtime;

class Calendar {
 public:
  virtual ~Calendar() = default;
  /// Today's date on the device's local calendar, "YYYY-MM-DD".
  virtual std::string today() const;

  /// The runtime's calendar, or the device's own when none is installed. Valid for the runtime's life.
  static const Calendar& of(const Runtime& rt);
};

}  // namespace tf

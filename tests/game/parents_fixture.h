// The game with a grown-up at hand: preferences written before a start, the gate passed through the
// driver as a tester would, and a calendar the test may turn to another day.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/parents/calendar.h"
#include "game_fixture.h"

namespace tf::test {

/// A calendar that says what the test tells it.
class TestCalendar : public Calendar {
 public:
  std::string day = Calendar().today();
  std::string today() const override { return day; }
};

class ParentsTest : public GameTest {
 protected:
  /// Writes the preference file of the next start (a JSON "values" body).
  void write_prefs(const std::string& values) {
    std::filesystem::create_directories(save_dir());
    std::ofstream(save_dir() + "/preferences.json") << R"({"format": 1, "values": {)" << values << "}}";
  }
  /// Preferences of a day already `seconds` into play under a limit of `minutes`.
  void write_played_today(int minutes, int seconds) {
    write_prefs(R"("TimeLimitMinutes": {"int": )" + std::to_string(minutes) + R"(}, "PlayDay": {"string": ")" +
                calendar.day + R"("}, "PlaySecondsToday": {"int": )" + std::to_string(seconds) + "}");
  }
  /// Starts the game with the test's calendar.
  void start_with_calendar(const std::string& scene) {
    start(scene);
    rt().set_service<Calendar>(&calendar);
  }

  /// The number the gate asks for, read as a tester does.
  std::string gate_answer() {
    std::string reply = run("get ParentGate ParentGateScript answer");
    return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : "";
  }
  /// The answer button that shows `number` ("Answer3"), or "".
  std::string button_showing(const std::string& number) {
    for (int i = 1; i <= 4; ++i)
      if (run("get Answer" + std::to_string(i) + " Text text") == "ok \"" + number + "\"") return "Answer" + std::to_string(i);
    return "";
  }
  /// A button that does not show `number`.
  std::string button_not_showing(const std::string& number) {
    for (int i = 1; i <= 4; ++i)
      if (run("get Answer" + std::to_string(i) + " Text text") != "ok \"" + number + "\"") return "Answer" + std::to_string(i);
    return "";
  }
  /// Opens the gate and answers it rightly: the corner is open after.
  void open_corner() {
    ok("tap ParentBtn");
    ok("frames 1");
    std::string button = button_showing(gate_answer());
    ASSERT_FALSE(button.empty()) << "no button shows the answer";
    ok("tap " + button);
    ok("frames 1");
    ASSERT_EQ(run("find ParentCorner").rfind("ok", 0), 0u) << "the corner did not open";
  }
  std::string scene() { return run("scene").substr(3); }

  TestCalendar calendar;
};

}  // namespace tf::test

// The animation-event relay: a level that is sent on every frame, from the frame after the report,
// to the receivers gathered before the relay's first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/behaviours/add_animation_event_script.h"
#include "game/behaviours/animation_event_controller.h"

namespace tf {
namespace {

std::string* g_heard = nullptr;

class Receiver : public Component, public IRececieveAnimationEvent {
 public:
  std::string label;
  void RecieveTriggeredAnimationEvent(int state) override {
    if (g_heard) *g_heard += (g_heard->empty() ? "" : " ") + label + std::to_string(state);
  }
};

// Plays the part of the animations: in its LateUpdate (after the frame's updates, where the
// animation step reports) each reporter object reports the next number of this frame's list.
class Reports : public Component {
 public:
  std::vector<std::vector<int>> per_frame;
  std::vector<AddAnimationEventScript*> reporters;
  size_t frame = 0;
  void late_update() override {
    if (frame < per_frame.size())
      for (size_t i = 0; i < per_frame[frame].size(); ++i)
        reporters[i % reporters.size()]->AnimationTriggered(per_frame[frame][i]);
    ++frame;
  }
};

// A relay, receivers A and B, an object P without a receiver, and three animated reporters.
struct World {
  std::string heard;
  Runtime rt{3};
  Object* relay_object = rt.spawn("AnimationEventController");
  AnimationEventController* relay = relay_object->add_component<AnimationEventController>();
  Object* a = receiver("A");
  Object* b = receiver("B");
  Object* plain = rt.spawn("P");
  Reports* driver = rt.spawn("Animations")->add_component<Reports>();

  World() {
    for (const char* name : {"Cow", "Bubble", "Bag"}) {
      auto* reporter = rt.spawn(name)->add_component<AddAnimationEventScript>();
      reporter->AnimationEventController = relay_object->ref();
      driver->reporters.push_back(reporter);
    }
  }
  Object* receiver(const std::string& label) {
    Object* o = rt.spawn(label);
    o->add_component<Receiver>()->label = label;
    return o;
  }
  Object* by_label(char l) { return l == 'A' ? a : l == 'B' ? b : plain; }
  /// What the receivers heard in each of `n` frames.
  std::vector<std::string> run(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      heard.clear();
      g_heard = &heard;
      rt.run_frame(1 / 60.f);
      g_heard = nullptr;
      out.push_back(heard);
    }
    return out;
  }
};

TEST(RelayTest, TheLastReportIsSentToEveryListedReceiverOnEveryFollowingFrame) {
  struct Case {
    const char* what;
    std::vector<char> listed;  // 'A', 'B' receivers, 'P' an object without one
    std::vector<std::vector<int>> reports;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"0 before any report, then the level from the next frame on", {'A'}, {{}, {5}}, {"A0", "A0", "A5", "A5"}},
      {"the same number twice is one level", {'A'}, {{3}, {3}, {}}, {"A0", "A3", "A3", "A3"}},
      {"an empty list sends to no one", {}, {{2}}, {"", "", ""}},
      {"a receiver listed twice hears twice", {'A', 'B', 'A'}, {{1}}, {"A0 B0 A0", "A1 B1 A1"}},
      {"an object without a receiver is skipped", {'P', 'B'}, {{4}}, {"B0", "B4"}},
      {"of several reports before one update the last is sent", {'A'}, {{1, 2, 4}, {}}, {"A0", "A4", "A4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    std::vector<ObjectRef> list;
    for (char l : c.listed) list.push_back(w.by_label(l)->ref());
    w.relay->SetObjectsToRecieveAnimationEvent(list);
    w.driver->per_frame = c.reports;
    EXPECT_EQ(w.run(static_cast<int>(c.want.size())), c.want);
  }
}

TEST(RelayTest, ReceiversAreGatheredOnceAndAGoneReceiverIsLeftOut) {
  World w;
  w.relay->_objectsToRecieveAnimationEvent = {w.a->ref(), w.b->ref()};
  w.driver->per_frame = {{7}};
  EXPECT_EQ(w.run(1), std::vector<std::string>{"A0 B0"});
  w.relay->SetObjectsToRecieveAnimationEvent({w.b->ref()});  // after start: changes no one
  EXPECT_EQ(w.run(1), std::vector<std::string>{"A7 B7"});
  w.a->destroy();
  EXPECT_EQ(w.run(2), (std::vector<std::string>{"A7 B7", "B7"}));
  EXPECT_EQ(w.relay->GetAnimationTriggeredState(), 7) << "the relay never resets the level";
}

TEST(RelayTest, AReporterWithoutARelayChangesNothing) {
  World w;
  w.relay->_objectsToRecieveAnimationEvent = {w.a->ref()};
  w.driver->reporters[0]->AnimationEventController = w.plain->ref();
  w.driver->reporters[1]->AnimationEventController = {};
  w.driver->per_frame = {{8, 9}};
  EXPECT_EQ(w.run(2), (std::vector<std::string>{"A0", "A0"}));
}

}  // namespace
}  // namespace tf

// game/behaviours/wiggle.h — a short, gentle wiggle of an object (a few degrees of sway about its
// z axis and a little swell of its scale, fading out), played by a routine of the component that
// owns the Wiggler. Used by the nudge (the thing to touch next moves) and the soft answer to a tap
// on something that cannot act now.
//
// The pose is written by lay(), which the owner calls from its late update, after the animators
// (the routine only keeps the time): a wiggle so lies over an animated rotation or scale, instead
// of being written over by it in the same frame.
//
// One wiggle per object at a time: a wiggle asked for while one plays on the same object is
// ignored, so wiggles never stack and drift. The wiggle lies over the object's own rotation and
// scale: each frame it starts again from a value that something else (an animator's pop or hop)
// wrote since its last frame, channel by channel (a "scale.x" curve leaves y as the wiggle wrote
// it, and that y is not taken for the rest value, or the swell would compound frame by frame).
// When it ends, or its owner is disabled mid-wiggle (restore_all), the object is put back at that
// underlying value, so no object is left tilted or swollen.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace tf {
class Object;
}

namespace tf {

class Component;
class Runtime;

struct WiggleShape {
  float seconds = 0.8f;  // length
  float degrees = 9;     // the largest sway either way
  float swell = 0.08f;   // the largest growth, a share of the scale
  float sways = 2;       // back-and-forth swings over the length
};

class Wiggler {
 public:
  /// Starts a wiggle of `target` as a routine of `owner`; false (nothing happens) when the target
  /// is gone, inactive, or already wiggling under this wiggler.
  bool start(Component& owner, ObjectRef target, WiggleShape shape = {});
  /// Writes every running wiggle over what its object holds now; once a frame, from the owner's
  /// late update.
  void lay();
  /// True while `target` wiggles under this wiggler.
  bool wiggling(const ObjectRef& target) const;
  /// Puts every wiggling object back where its wiggle began and forgets them.
  void restore_all();

 private:
  struct Running {
    ObjectRef target;
    Vec3 euler;  // what lies under the wiggle
    Vec3 scale;
    Vec3 written_euler;  // what the wiggle wrote last
    Vec3 written_scale;
    WiggleShape shape;
    float t = 0;  // seconds into the wiggle
    unsigned id = 0;  // its start(): the routine of a wiggle put back early leaves a newer one alone
  };
  /// Running's underlying values, taken afresh where something else wrote the object.
  static void follow(Running& r, const Object& o);
  Routine run(Runtime& rt, ObjectRef target, WiggleShape shape, unsigned id);
  void finish(const ObjectRef& target);
  Running* find(const ObjectRef& target);
  std::vector<Running> running_;
  unsigned started_ = 0;
};

}  // namespace tf

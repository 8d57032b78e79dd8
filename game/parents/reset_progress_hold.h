// game/parents/reset_progress_hold.h — the parents' corner's reset: the progress is forgotten
// (progress_reset.h) only after the Button on this object has been held for `holdSeconds` (2 s)
// with the pointer on it, while `fill` (an Image, filled from the left) grows. A release, a finger
// sliding off or a cancelled press before then empties it and does nothing. `doneMark` is shown
// once the progress has been reset.
// Read by tests: `resetDone`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Image;

class ResetProgressHold : public Component {
 public:
  static void describe(ClassBuilder<ResetProgressHold>& c);

  float holdSeconds = 2;
  Ref<Image> fill;
  ObjectRef doneMark;
  bool resetDone = false;

 protected:
  void start() override;
  void update() override;

 private:
  bool held_here() const;
  float held_ = 0;
  bool holding_ = false;
  bool spent_ = false;  // this hold has reset already
};

}  // namespace tf

// game/behaviours/nudge.h — a hint for a child who does not know what to touch next: after
// `firstDelay` seconds without a touch, the next of the scene's `candidates` that can be touched
// now gives a gentle wiggle (wiggle.h), and again every `repeatDelay` seconds, taking turns, until
// the screen is touched; any touch starts the wait again, and a press stops a wiggle at once (so
// the button pressed mid-wiggle presses in from where it rests).
//
// A candidate can be touched now when it is active in the hierarchy, if it carries a Button that
// button is clickable (so a Pair tile already turned, a locked board or a won board offers none),
// and if it carries a box collider that collider is enabled. `whileActive` (optional): nudges
// only while that object is active (a game whose touches come in one stage, like a harvest).
// `wantedIn` and `wantedBy` (optional): candidate i is nudged only while `wantedIn` has an active
// child named `wantedBy[i]` (the crate of a vegetable while the order asks for it); an empty name,
// or none at that index, asks nothing. With no candidate left nothing moves; the check comes back every `repeatDelay` seconds.
// The waits are delayed calls, so a screen that waits rests between nudges.
//
// A child who looks away hears the nudge: from the third nudge without a touch (`silentNudges`
// of 2 go before it) each one comes with a soft sound of the thing nudged, at `soundVolume`:
// `sounds[i]` for candidate i, else the candidate's own SoftAnswer sound, else `sound`, else none.
// After `restAfter` seconds (30: six nudges, the last four heard) without a touch the nudges stop
// until the next touch, so a game left alone goes quiet and its screen rests for good. So do the
// invitations that repeat by themselves, the animators on `restingLoops` (a menu picture's
// pulse): each stops at its next still moment, holding its rest pose, and starts again at the
// next touch.
//
// `nudgeCount` (read by tests): the nudges given since the scene began; `heardCount` those that
// came with a sound.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/wiggle.h"

namespace tf {

template <class T>
class ClassBuilder;

class Nudge : public Component {
 public:
  static void describe(ClassBuilder<Nudge>& c);

  /// Wiggles the next candidate that can be touched now (nothing when none can) and waits
  /// `repeatDelay` for the next.
  void NudgeNext();
  /// Stops the animators of `restingLoops` that are still now; tries the others again shortly.
  void RestLoops();

  std::vector<ObjectRef> candidates;
  ObjectRef whileActive;
  ObjectRef wantedIn;
  std::vector<std::string> wantedBy;
  float firstDelay = 8;
  float repeatDelay = 4;
  int silentNudges = 2;
  std::vector<AudioClipRef> sounds;
  AudioClipRef sound;
  float soundVolume = 0.35f;
  float restAfter = 30;
  std::vector<ObjectRef> restingLoops;
  int nudgeCount = 0;
  int heardCount = 0;

 protected:
  void start() override;
  void update() override;
  void late_update() override { wiggler_.lay(); }
  void on_disable() override;
  void on_enable() override;

 private:
  /// Starts the wait for the first nudge again, and the loops that rested.
  void arm();
  bool touchable(size_t i) const;
  bool wanted(size_t i) const;
  /// The soft sound of candidate i (see above); empty for none.
  AudioClipRef sound_of(size_t i) const;

  size_t next_ = 0;
  int sinceTouch_ = 0;    // nudges given since the last touch
  double touchedAt_ = 0;  // game time of the last touch (or of the start)
  Wiggler wiggler_;
};

}  // namespace tf

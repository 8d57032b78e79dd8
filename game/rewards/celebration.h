// game/rewards/celebration.h — keeps the congratulations screen alive for as long as it is shown:
// confetti falls across it without end, the stars twinkle, and a tap anywhere bursts into
// sparkles with a soft twinkle. It only decorates: the award and its timing are CongratsScript's.
//
// On its first frame it makes `pieces` bits of confetti (`confettiSprite`, tinted by turns with
// `colors`) under `confettiLayer` (its own object when none is given; a layer behind the card
// keeps the card clear), spread over the whole screen; each falls at about `fallSpeed` canvas
// units a second, swaying and spinning, and comes back at the top once it has left the bottom.
// Every object of `twinkles` swells and turns gently, each a little after the one before. A press
// anywhere makes `sparklesPerTap` sparkles (`sparkleSprite`) fly out from under the finger and
// fade within kSparkleSeconds, with `tapSound` at `tapVolume`; at most kMostBursts bursts at once.
//
// It asks for every frame while its object is shown, which is what a celebration is for.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class Celebration : public Component {
 public:
  static constexpr float kSparkleSeconds = 0.7f;
  static constexpr int kMostBursts = 8;

  static void describe(ClassBuilder<Celebration>& c);

  SpriteRef confettiSprite;
  ObjectRef confettiLayer;
  int pieces = 36;
  float fallSpeed = 170;
  std::vector<Color> colors;
  std::vector<ObjectRef> twinkles;
  SpriteRef sparkleSprite;
  int sparklesPerTap = 6;
  AudioClipRef tapSound;
  float tapVolume = 0.45f;
  /// Bursts made since the screen was shown (read by tests).
  int burstCount = 0;

 protected:
  void start() override;
  void update() override;

 private:
  struct Piece {
    ObjectRef object;
    Vec2 at;           // anchored position, canvas units from the layer's centre
    float speed;       // canvas units a second, down
    float sway_phase;  // radians
    float spin;        // degrees a second
  };
  struct Sparkle {
    ObjectRef object;
    Vec2 from, direction;  // canvas units from the screen's centre; unit length
    float age;
  };
  struct Twinkle {
    ObjectRef object;
    Vec3 scale;
    float phase;
  };

  void make_confetti();
  void fall(float dt);
  void twinkle();
  void burst(Vec2 screen_pixel);
  void fly_sparkles(float dt);
  /// The size of the screen's rect, canvas units.
  Vec2 area() const;
  /// An image under `parent`, centred at `at` canvas units from its centre.
  Object* make_image(Object& parent, const char* name, const SpriteRef& sprite, Vec2 size, Vec2 at);

  std::vector<Piece> confetti_;
  std::vector<Sparkle> sparkles_;
  std::vector<Twinkle> twinkles_;
};

}  // namespace tf

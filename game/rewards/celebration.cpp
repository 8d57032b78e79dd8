/*
 * Drives the celebration from one component: start builds the confetti and records the resting
 * scale of the stars, then update moves everything each frame and turns a new press into a burst.
 * Confetti, sparkles and stars are kept as small records holding an object handle plus the motion
 * state. Each step looks its object up again through that handle and skips the drawing when it is
 * gone. Confetti is recycled from bottom to top, while sparkles are created per press and
 * destroyed when their time is up.
 */
#include "game/rewards/celebration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr Vec2 kPieceSize{36, 18};
// In canvas units, like kPieceSize.
constexpr Vec2 kSparkleSize{70, 70};
constexpr float kSparkleReach = 190;  // canvas units a sparkle flies out
constexpr float kTwinklePeriod = 1.4f;

// The palette's bright colours, when the data gives none.
const Color kDefaultColors[] = {
    {0.91f, 0.29f, 0.24f, 1}, {1.0f, 0.82f, 0.25f, 1}, {0.49f, 0.76f, 0.26f, 1},
    {0.31f, 0.62f, 0.88f, 1}, {1.0f, 0.56f, 0.67f, 1}, {1.0f, 0.62f, 0.11f, 1},
};

}  // namespace

void Celebration::describe(ClassBuilder<Celebration>& c) {
  // The twinkles follow the clock.
  c.reads_clock();
  c.field("confettiSprite", &Celebration::confettiSprite)
      .field("confettiLayer", &Celebration::confettiLayer)
      .field("pieces", &Celebration::pieces)
      .field("fallSpeed", &Celebration::fallSpeed)
      .field("colors", &Celebration::colors)
      .field("twinkles", &Celebration::twinkles)
      .field("sparkleSprite", &Celebration::sparkleSprite)
      .field("sparklesPerTap", &Celebration::sparklesPerTap)
      .field("tapSound", &Celebration::tapSound)
      .field("tapVolume", &Celebration::tapVolume)
      .field("burstCount", &Celebration::burstCount);
  c.required("confettiSprite", &Celebration::confettiSprite).required("sparkleSprite", &Celebration::sparkleSprite);
}

// Each star's scale is recorded once here, so that twinkle can swell it from a fixed base instead
// of compounding the change every frame.
void Celebration::start() {
  make_confetti();
  float phase = 0;
  for (const ObjectRef& ref : twinkles)
    if (const Object* o = ref.get()) {
      twinkles_.push_back({ref, o->local_scale(), phase});
      // The phase is in radians and advances only for stars that exist, so an empty reference
      // leaves no gap in the wave.
      phase += 0.9f;
    }
}

// Measures the component's own object, even when the confetti hangs under another layer. Without a
// RectTransform it falls back to 1920 by 1080.
Vec2 Celebration::area() const {
  const auto* rect = object().get_component<RectTransform>();
  return rect ? rect->rect().size() : Vec2{1920, 1080};
}

Object* Celebration::make_image(Object& parent, const char* name, const SpriteRef& sprite, Vec2 size, Vec2 at) {
  Object* o = runtime().spawn(name, &parent);
  auto* rect = o->add_component<RectTransform>();
  rect->set_size_delta(size);
  rect->set_anchored_position(at);
  auto* image = o->add_component<Image>();
  image->set_sprite(sprite.get());
  // Keeps the decoration from catching pointer hits meant for the controls beneath it.
  image->set_raycast_target(false);
  return o;
}

void Celebration::make_confetti() {
  Object* layer = confettiLayer.get() ? confettiLayer.get() : &object();
  const Vec2 size = area();
  Random& random = runtime().random();
  for (int i = 0; i < pieces; ++i) {
    Piece p;
    // Starting heights reach a little above the top edge, to 0.6 of the height, so the first
    // pieces are scattered instead of arriving in a row.
    p.at = {random.range(-0.5f, 0.5f) * size.x, random.range(-0.5f, 0.6f) * size.y};
    p.speed = fallSpeed * random.range(0.7f, 1.3f);
    p.sway_phase = random.range(0.0f, kTwoPi);
    p.spin = random.range(-220.0f, 220.0f);
    Object* o = make_image(*layer, "Confetti", confettiSprite, kPieceSize, p.at);
    // Colours go round by index: with the six defaults, piece 6 gets the first colour again.
    const size_t colour = static_cast<size_t>(i);
    if (colors.empty())
      o->get_component<Image>()->set_color(kDefaultColors[colour % std::size(kDefaultColors)]);
    else
      o->get_component<Image>()->set_color(colors[colour % colors.size()]);
    o->set_local_euler({0, 0, random.range(0.0f, 360.0f)});
    p.object = o->ref();
    confetti_.push_back(p);
  }
}

void Celebration::update() {
  const float dt = runtime().delta_time();
  // Existing sparkles are moved before the press is handled, so a new burst starts at age 0 and
  // first moves on the next frame.
  fall(dt);
  twinkle();
  fly_sparkles(dt);
  const Input* input = runtime().service<Input>();
  if (input && input->pointer_pressed()) burst(input->pointer_position());
}

void Celebration::fall(float dt) {
  const Vec2 size = area();
  const float t = static_cast<float>(runtime().time());
  for (Piece& p : confetti_) {
    Object* o = p.object.get();
    if (!o) continue;
    p.at.y -= p.speed * dt;
    // Out at the bottom, in again at the top, somewhere else across.
    if (p.at.y < -0.5f * size.y - kPieceSize.x) {
      p.at.y = 0.5f * size.y + kPieceSize.x;
      p.at.x = runtime().random().range(-0.5f, 0.5f) * size.x;
    }
    // The sway goes only into the drawn position. Added to p.at it would pile up and carry the
    // piece away from its column.
    const float sway = 24 * std::sin(t * 2.1f + p.sway_phase);
    if (auto* rect = o->get_component<RectTransform>()) rect->set_anchored_position({p.at.x + sway, p.at.y});
    const Vec3 e = o->local_euler();
    o->set_local_euler({e.x, e.y, std::fmod(e.z + p.spin * dt, 360.0f)});
  }
}

void Celebration::twinkle() {
  const float t = static_cast<float>(runtime().time());
  for (const Twinkle& tw : twinkles_) {
    Object* o = tw.object.get();
    if (!o) continue;
    const float wave = std::sin(kTwoPi * t / kTwinklePeriod + tw.phase);
    // Both scale and turn are set from the wave, not added to: the scale stays within 8% of the
    // recorded one and the angle within 5 degrees.
    o->set_local_scale(tw.scale * (1 + 0.08f * wave));
    const Vec3 e = o->local_euler();
    o->set_local_euler({e.x, e.y, 5 * wave});
  }
}

void Celebration::burst(Vec2 screen_pixel) {
  auto* rect = object().get_component<RectTransform>();
  if (!rect) return;
  // From screen pixels to canvas units from the screen rect's centre.
  const Rect on_screen = rect->screen_rect();
  const Rect local = rect->rect();
  const Vec2 span = on_screen.size();
  if (span.x <= 0 || span.y <= 0) return;
  // The share is the press's position across the rect, 0 to 1. If the rect spans pixels 0 to 960
  // and local x runs from -960 to 960, a press at 720 gives 0.75 and lands at local x 480.
  const Vec2 share{(screen_pixel.x - on_screen.min.x) / span.x, (screen_pixel.y - on_screen.min.y) / span.y};
  const Vec2 at{local.min.x + share.x * local.size().x, local.min.y + share.y * local.size().y};
  // New sparkles join at the back, so the front holds the oldest and those make room first. With 6
  // per tap the list is cut below 48 before the new ones are added.
  while (static_cast<int>(sparkles_.size()) >= kMostBursts * sparklesPerTap) {
    if (Object* old = sparkles_.front().object.get()) old->destroy();
    sparkles_.erase(sparkles_.begin());
  }
  // One random turn for the whole burst keeps the sparkles evenly spaced, 60 degrees apart for
  // six, while no two bursts need look alike.
  const float turn = runtime().random().range(0.0f, kTwoPi);
  for (int i = 0; i < sparklesPerTap; ++i) {
    const float angle = turn + kTwoPi * static_cast<float>(i) / static_cast<float>(std::max(sparklesPerTap, 1));
    Object* o = make_image(object(), "TapSparkle", sparkleSprite, kSparkleSize, at);
    sparkles_.push_back({o->ref(), at, {std::cos(angle), std::sin(angle)}, 0});
  }
  ++burstCount;
  if (SoundManager* sounds = SoundManager::Instance(); sounds && tapSound) sounds->PlaySoftSoundEffect(tapSound, tapVolume);
}

void Celebration::fly_sparkles(float dt) {
  for (Sparkle& s : sparkles_) s.age += dt;
  // Expired sparkles go before any are drawn, which keeps share below 1 in the loop that follows.
  // The object is destroyed along with its record, since nothing else here would remove it.
  std::erase_if(sparkles_, [](const Sparkle& s) {
    if (s.age < kSparkleSeconds) return false;
    if (Object* o = s.object.get()) o->destroy();
    return true;
  });
  for (const Sparkle& s : sparkles_) {
    Object* o = s.object.get();
    if (!o) continue;
    const float share = s.age / kSparkleSeconds;
    // Halfway through, share is 0.5 and the sparkle has already covered 0.75 of its reach, 142.5
    // units; its scale is then 0.75 and its opacity 0.75.
    const float out = kSparkleReach * (1 - (1 - share) * (1 - share));  // fast, then slowing
    if (auto* rect = o->get_component<RectTransform>())
      rect->set_anchored_position({s.from.x + s.direction.x * out, s.from.y + s.direction.y * out});
    o->set_local_scale(Vec3{1, 1, 1} * (1.1f - 0.7f * share));
    o->set_local_euler({0, 0, 200 * share});
    if (auto* image = o->get_component<Image>()) image->set_color({1, 1, 1, 1 - share * share});
  }
}

}  // namespace tf

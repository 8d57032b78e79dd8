/*
 * Runs one routine per start that brings the labels from the count last shown up to the profile's
 * count. The target is read once, after the first frame, and each step waits, redraws the labels,
 * starts the badge's hop and plays the tick. The wiggler's movement is laid on in late_update and
 * undone when the component is disabled.
 */
#include "game/shell/menu_stars.h"

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/save/save_stores.h"
#include "engine/ui/text.h"
#include "game/shell/player.h"
#include "game/shell/saved_stars.h"
#include "game/shell/sound_manager.h"

namespace tf {

void MenuStars::describe(ClassBuilder<MenuStars>& c) {
  c.field("labels", &MenuStars::labels)
      .field("badge", &MenuStars::badge)
      .field("tickSound", &MenuStars::tickSound)
      .field("tickVolume", &MenuStars::tickVolume)
      .field("stepSeconds", &MenuStars::stepSeconds)
      .field("maxSteps", &MenuStars::maxSteps)
      .field("shown", &MenuStars::shown);
}

void MenuStars::start() { runtime().start_routine(*this, CountUp()); }

void MenuStars::show(int stars) {
  shown = stars;
  for (const ObjectRef& label : labels)
    if (Object* o = label.get())
      if (Text* text = o->get_component<Text>()) text->set_text(std::to_string(stars));
}

Routine MenuStars::CountUp() {
  // The profile reads the saved stars before its first frame; wait for it.
  co_await next_frame();
  Player* player = Player::Instance();
  const int stars = player ? player->StarAmount() : 0;
  auto* stores = runtime().service<SaveStores>();
  std::optional<int32_t> before = stores ? saved_star_count(stores->game, kShownKey, runtime().log()) : std::nullopt;
  // In 64 bits: a count at the 32-bit limit less the steps must not wrap.
  int from = before && *before <= stars ? static_cast<int>(std::max<int64_t>(*before, int64_t{stars} - maxSteps)) : stars;
  show(from);
  while (shown < stars) {
    co_await wait(stepSeconds);
    show(shown + 1);
    wiggler_.start(*this, badge, {0.18f, 5, 0.15f, 0.5f});
    if (SoundManager* sound = SoundManager::Instance(); sound && tickSound)
      sound->PlaySoftSoundEffect(tickSound, tickVolume);
  }
  // Written only after the last step, so a count cut short is counted again from the old number
  // next time.
  if (stores) stores->game.set_int(kShownKey, stars);
}

}  // namespace tf

/*
 * Adds one click listener in start, provided the object has a Button.
 */
#include "game/shell/click_button_sound.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "game/shell/sound_manager.h"

namespace tf {

void ClickButtonSound::describe(ClassBuilder<ClickButtonSound>& c) { c.field("clip", &ClickButtonSound::clip); }

void ClickButtonSound::start() {
  Button* button = object().get_component<Button>();
  if (!button) return;
  // The listener holds a Ref, not this, because the button can outlive the component; clip is read
  // at each click, so a later change is heard.
  Ref<ClickButtonSound> self = ref<ClickButtonSound>();
  button->add_listener([self] {
    ClickButtonSound* me = self.get();
    SoundManager* sm = SoundManager::Instance();
    if (me && sm) sm->SNDPlayCustomClip(me->clip);
  });
}

}  // namespace tf

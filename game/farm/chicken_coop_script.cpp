/*
 * Runs the coop's disco from one flag, isDiscoOn, which update() reads each frame: the on branch
 * mutes the music, counts down to the dance and schedules spotlight work, while the off branch
 * restores the resting state. The coop's audio source decides when the disco ends, so it has to be
 * playing by the end of the update that first sees the flag. Delayed calls use the operation names
 * registered in describe(), so the two must be renamed together.
 */
#include "game/farm/chicken_coop_script.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/shell/sound_manager.h"

namespace tf {

void ChickenCoopScript::describe(ClassBuilder<ChickenCoopScript>& c) {
  c.field("chickenBawkList", &ChickenCoopScript::chickenBawkList)
      .field("chickenDiscoo", &ChickenCoopScript::chickenDiscoo)
      .field("spotlightColorList", &ChickenCoopScript::spotlightColorList)
      .field("spotlightList", &ChickenCoopScript::spotlightList)
      .field("chickenStandList", &ChickenCoopScript::chickenStandList)
      .field("chickenRegularsWrapper", &ChickenCoopScript::chickenRegularsWrapper)
      .field("delayDanceTimer", &ChickenCoopScript::delayDanceTimer)
      .field("isDiscoOn", &ChickenCoopScript::isDiscoOn)
      .field("spotlightTimer", &ChickenCoopScript::spotlightTimer)
      .field("invoketime", &ChickenCoopScript::invoketime)
      .field("farmMusicVolume", &ChickenCoopScript::farmMusicVolume);
  c.min_items("chickenBawkList", &ChickenCoopScript::chickenBawkList, 1)
      .min_items("spotlightList", &ChickenCoopScript::spotlightList, 0)
      .min_items("chickenStandList", &ChickenCoopScript::chickenStandList, 0)
      .required("chickenRegularsWrapper", &ChickenCoopScript::chickenRegularsWrapper);
  // The first problem found is returned as text; an empty string means the data passed. A null
  // wrapper is left to the required() rule above.
  c.check([](const ChickenCoopScript& s) -> std::string {
    for (size_t i = 0; i < s.chickenBawkList.size(); ++i)
      if (s.chickenBawkList[i].empty()) return "field chickenBawkList: entry " + std::to_string(i) + " is empty";
    // Four spotlights with three colours fail here; four with six pass, though only the first four
    // colours are drawn.
    if (s.spotlightColorList.size() < s.spotlightList.size())
      return "field spotlightColorList: needs a colour for each of the " + std::to_string(s.spotlightList.size()) +
             " spotlights, has " + std::to_string(s.spotlightColorList.size());
    for (size_t i = 0; i < s.spotlightColorList.size(); ++i)
      if (!s.spotlightColorList[i]) return "field spotlightColorList: entry " + std::to_string(i) + " is empty";
    for (size_t i = 0; i < s.spotlightList.size(); ++i) {
      const Object* spot = s.spotlightList[i].get();
      const Object* light = spot ? spot->child(0) : nullptr;
      if (!light || !light->get_component<SpriteRenderer>())
        return "field spotlightList: entry " + std::to_string(i) + " has no light (a first child with a SpriteRenderer)";
    }
    if (const Object* w = s.chickenRegularsWrapper.get(); w && !w->get_component<Animator>())
      return "field chickenRegularsWrapper: " + w->name() + " has no Animator";
    return "";
  });
  c.op("PlayChickenSoundOnClick", &ChickenCoopScript::PlayChickenSoundOnClick)
      .op("PlayDiscoOnClick", &ChickenCoopScript::PlayDiscoOnClick)
      .op("TurnOnDisco", &ChickenCoopScript::TurnOnDisco)
      .op("Spotlights", &ChickenCoopScript::Spotlights)
      .op("ChangeDiscoBlinking", &ChickenCoopScript::ChangeDiscoBlinking)
      .op("ChickenStandDance", &ChickenCoopScript::ChickenStandDance)
      .op("ActivateChickenRegular", &ChickenCoopScript::ActivateChickenRegular);
}

void ChickenCoopScript::start() {
  if (auto* s = object().get_component<AudioSource>()) chickenAudio = s->ref<AudioSource>();
  if (Object* w = chickenRegularsWrapper.get())
    if (auto* a = w->get_component<Animator>()) anim = a->ref<Animator>();
  resetDanceTimer = delayDanceTimer;
  resetSpotlightTimer = spotlightTimer;
}

// The volume is read once, before the coop's first adjustment, so its own 0 or farmMusicVolume is
// not mistaken for the one to put back. If 0.6 is found first, on_destroy() hands back 0.6 however
// often the disco ran. Without a sound manager or background source nothing is recorded or
// changed.
void ChickenCoopScript::set_music_volume(float volume) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  AudioSource* bg = sound->snd_playBGSounds.get();
  if (!bg) return;
  if (!found_volume_) {
    found_volume_ = true;
    volume_found_ = bg->volume();
  }
  sound->AdjustBackgroundVolume(volume);
}

void ChickenCoopScript::on_destroy() {
  if (!found_volume_) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->AdjustBackgroundVolume(volume_found_);
}

void ChickenCoopScript::update() {
  const float dt = runtime().delta_time();
  if (isDiscoOn) {
    set_music_volume(0);
    ActivateChickenRegular();
    delayDanceTimer -= dt;
    // The timer keeps falling below zero, so the animator is enabled again on each later disco
    // frame.
    if (delayDanceTimer <= 0)
      if (Animator* a = anim.get()) a->set_enabled(true);
    spotlightTimer -= dt;
    // With 0.5 s rounds and a 2.5 s delay, about five calls of each kind are pending at once: the
    // first turn comes about 3 s into the disco, later ones about 0.5 s apart.
    if (spotlightTimer <= 0) {
      Spotlights();
      runtime().timers().call_later(*this, "ChickenStandDance", invoketime);
      spotlightTimer = resetSpotlightTimer;
    }
  } else {
    set_music_volume(farmMusicVolume);
    // The light is hidden separately from its spotlight, so at the next disco a shown spotlight
    // stays dark until ChangeDiscoBlinking() turns its light on.
    for (const ObjectRef& spot : spotlightList) {
      if (Object* s = spot.get())
        if (Object* light = s->child(0)) light->set_active(false);
      spot.set_active(false);
    }
    if (Animator* a = anim.get()) a->set_enabled(false);
    delayDanceTimer = resetDanceTimer;
  }
  // Runs after both branches, so a flag set while the source is silent is cleared within the same
  // update. A missing source counts as silent.
  const AudioSource* audio = chickenAudio.get();
  if (!audio || !audio->is_playing()) {
    isDiscoOn = false;
    chickenRegularsWrapper.set_active(false);
  }
}

void ChickenCoopScript::PlayChickenSoundOnClick() {
  if (chickenBawkList.empty()) return;
  const int k = runtime().random().range(0, static_cast<int>(chickenBawkList.size()));
  if (AudioSource* s = chickenAudio.get()) s->play_one_shot(chickenBawkList[static_cast<size_t>(k)]);
}

void ChickenCoopScript::PlayDiscoOnClick() {
  if (AudioSource* s = chickenAudio.get()) s->play_one_shot(chickenDiscoo);
}

void ChickenCoopScript::Spotlights() {
  for (const ObjectRef& spot : spotlightList) spot.set_active(true);
  runtime().timers().call_later(*this, "ChangeDiscoBlinking", invoketime);
}

void ChickenCoopScript::ChangeDiscoBlinking() {
  // The smaller size bounds the draw, so the index fits the colour list. Each light draws on its
  // own, and two may match.
  const int colours = static_cast<int>(std::min(spotlightList.size(), spotlightColorList.size()));
  for (const ObjectRef& spot : spotlightList) {
    Object* s = spot.get();
    Object* light = s ? s->child(0) : nullptr;
    if (!light) continue;
    light->set_active(true);
    if (colours <= 0) continue;
    const int k = runtime().random().range(0, colours);
    if (auto* r = light->get_component<SpriteRenderer>()) r->set_sprite(spotlightColorList[static_cast<size_t>(k)].get());
  }
}

void ChickenCoopScript::ChickenStandDance() {
  for (const ObjectRef& stand : chickenStandList)
    if (Object* s = stand.get()) {
      Vec3 e = s->local_euler();
      // One subtraction is enough for an angle that began between 0 and 360: 270 becomes 450, then
      // 90.
      e.y += 180;
      if (e.y >= 360) e.y -= 360;
      s->set_local_euler(e);
    }
}

void ChickenCoopScript::ActivateChickenRegular() { chickenRegularsWrapper.set_active(true); }

}  // namespace tf

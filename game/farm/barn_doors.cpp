/*
 * Passes its operations on to two components of the `Barn` object, looked up once in start(); an
 * operation whose handle yields null does nothing.
 */
#include "game/farm/barn_doors.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/farm/barn_reg_script.h"
#include "game/farm/barn_sound.h"

namespace tf {

void BarnDoors::describe(ClassBuilder<BarnDoors>& c) {
  c.field("Barn", &BarnDoors::Barn).required("Barn", &BarnDoors::Barn);
  c.op("DoorOpenClose", &BarnDoors::DoorOpenClose)
      .op("DoorCollide", &BarnDoors::DoorCollide)
      .op("ShowObject", &BarnDoors::ShowObject)
      .op("HideObject", &BarnDoors::HideObject);
}

void BarnDoors::start() {
  if (Object* barn = Barn.get()) {
    if (auto* s = barn->get_component<BarnSound>()) _barnSound = s->ref<BarnSound>();
    if (auto* r = barn->get_component<BarnRegScript>()) _barnRegScript = r->ref<BarnRegScript>();
  }
}

void BarnDoors::DoorOpenClose() {
  if (BarnSound* s = _barnSound.get()) s->PlayOpenCloseDoor();
}

void BarnDoors::DoorCollide() {
  if (BarnSound* s = _barnSound.get()) s->PlayDoorCollide();
}

void BarnDoors::ShowObject() {
  // The index is read from the barn at the moment of the call, so showing and hiding agree only
  // while no new draw happens in between.
  if (BarnRegScript* barn = _barnRegScript.get()) barn->ShowObject(barn->randomObjectNr);
}

void BarnDoors::HideObject() {
  if (BarnRegScript* barn = _barnRegScript.get()) {
    barn->HideObject(barn->randomObjectNr);
    // Set after the hide, which still needs the old randomObjectNr: a draw made earlier would
    // leave the old surprise showing.
    barn->randomizeObject = true;
  }
}

}  // namespace tf

/*
 * Shows the title's objects one after another: awake() hides all but the lettering, and update()
 * compares the last reported name with the objects' names to decide which one to show next.
 */
#include "game/shell/title_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {
namespace {
// A substring match, so a report may hold more than the bare name; equally, an object called
// "Button" would match a report of "StartButton". An unset or dead reference never matches.
bool reported(const std::string& report, const ObjectRef& ref) {
  const Object* o = ref.get();
  return o && report.find(o->name()) != std::string::npos;
}
}  // namespace

void TitleScript::describe(ClassBuilder<TitleScript>& c) {
  c.field("TitleText", &TitleScript::TitleText)
      .field("StartButton", &TitleScript::StartButton)
      .field("Panda", &TitleScript::Panda)
      .field("Fox", &TitleScript::Fox)
      .field("animationClipComplete", &TitleScript::animationClipComplete)
      .op("GetAnimationComplete", &TitleScript::GetAnimationComplete)
      .op("StartGame", &TitleScript::StartGame);
}

void TitleScript::awake() {
  StartButton.set_active(false);
  Panda.set_active(false);
  Fox.set_active(false);
}

void TitleScript::update() {
  // Polled every frame: showing what is already shown changes nothing.
  const std::string& report = animationClipComplete;
  if (reported(report, TitleText)) StartButton.set_active(true);
  else if (reported(report, StartButton)) Panda.set_active(true);
  else if (reported(report, Panda)) Fox.set_active(true);
}

void TitleScript::StartGame() { log("STart The Game"); }

}  // namespace tf

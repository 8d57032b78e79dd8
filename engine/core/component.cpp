/*
 * Carries a component's enabled switch and passes its change notes and log lines on through the
 * object it is attached to.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace tf {

Runtime& Component::runtime() const { return object_->runtime(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->note_hierarchy_change();
  // Testing awoken_ first keeps a component not yet attached, whose object_ is null, from being
  // dereferenced here.
  if (!awoken_ || !object_->active_in_hierarchy()) return;
  if (enabled && !live_) {
    live_ = true;
    on_enable();
  } else if (!enabled && live_) {
    live_ = false;
    on_disable();
  }
}

void Component::note_change() const {
  if (object_) object_->note_change();
}

bool Component::active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }

void Component::log(std::string line) const { object_->runtime().log().info(std::move(line)); }

}  // namespace tf

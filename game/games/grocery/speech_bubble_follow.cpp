#include "game/games/grocery/speech_bubble_follow.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/rect_transform.h"

namespace tf {

void SpeechBubbleFollow::describe(ClassBuilder<SpeechBubbleFollow>& c) {
  c.field("animals", &SpeechBubbleFollow::animals)
      .field("offset", &SpeechBubbleFollow::offset)
      .field("canvasUnitsPerWorldUnit", &SpeechBubbleFollow::canvasUnitsPerWorldUnit);
  c.check([](const SpeechBubbleFollow& f) -> std::string {
    return f.canvasUnitsPerWorldUnit > 0 ? "" : "field canvasUnitsPerWorldUnit: must be above 0";
  });
}

std::optional<SpeechBubbleFollow::Placement> SpeechBubbleFollow::placement() const {
  const Object* canvas = object().parent();
  if (!canvas || !object().get_component<RectTransform>()) return std::nullopt;
  Placement p;
  const float world_per_unit = canvas->lossy_scale().x;
  if (world_per_unit > 0) {
    const float s = 1.0f / (canvasUnitsPerWorldUnit * world_per_unit);
    p.scale = Vec3{s, s, 1};
  }
  for (const ObjectRef& ref : animals)
    if (const Object* animal = ref.get(); animal && animal->active_in_hierarchy()) {
      // Along the stage with the animal, at the stage's own height: the sway and the hops move
      // the animal, not what it asks for (a bubble bobbing with them redraws a large picture).
      Vec3 at = animal->position();
      if (const Object* stage = animal->parent()) at.y = stage->position().y;
      p.position = canvas->world_matrix().inverse_affine().transform_point(at + Vec3{offset.x, offset.y, 0}).xy();
      break;
    }
  return p;
}

void SpeechBubbleFollow::Follow() {
  const std::optional<Placement> p = placement();
  if (!p) return;
  if (p->scale) object().set_local_scale(*p->scale);
  // The rect exists here: placement() gives nothing without one.
  if (p->position) object().get_component<RectTransform>()->set_anchored_position(*p->position);
}

}  // namespace tf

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

void SpeechBubbleFollow::Follow() {
  Object* canvas = object().parent();
  auto* rect = object().get_component<RectTransform>();
  if (!canvas || !rect) return;
  const float world_per_unit = canvas->lossy_scale().x;
  if (world_per_unit > 0) {
    const float s = 1.0f / (canvasUnitsPerWorldUnit * world_per_unit);
    object().set_local_scale({s, s, 1});
  }
  for (const ObjectRef& ref : animals)
    if (Object* animal = ref.get(); animal && animal->active_in_hierarchy()) {
      const Vec3 at = animal->position() + Vec3{offset.x, offset.y, 0};
      rect->set_anchored_position(canvas->world_matrix().inverse_affine().transform_point(at).xy());
      return;
    }
}

}  // namespace tf

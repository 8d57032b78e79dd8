/*
 * Works out where an element lies on the screen and whether a point falls on it. Draw order comes
 * from the element's canvas, while the area comes from local_rect(), which derived classes may
 * override. That rect goes through the object's world matrix and the main camera to give the four
 * corners used by the hit test.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tf {

Canvas* Graphic::canvas() const { return canvas_of(object()); }

int Graphic::sorting_layer() const {
  const Canvas* c = canvas();
  return c ? c->sorting_layer() : 0;
}

int Graphic::sorting_order() const {
  const Canvas* c = canvas();
  return c ? c->sorting_order() : 0;
}

Rect Graphic::local_rect() const {
  if (const auto* r = object().get_component<RectTransform>()) return r->rect();
  return {};
}

bool Graphic::screen_corners(std::array<Vec2, 4>& out) const {
  Camera* cam = main_camera(runtime());
  if (!cam) return false;
  CameraView view = cam->view();
  Rect r = local_rect();
  Mat4 m = object().world_matrix();
  // Listed around the rect, so neighbours share an edge; contains_screen_point() relies on this
  // order.
  const Vec3 local[4] = {{r.min.x, r.min.y, 0}, {r.max.x, r.min.y, 0}, {r.max.x, r.max.y, 0}, {r.min.x, r.max.y, 0}};
  for (int i = 0; i < 4; ++i) out[i] = view.world_to_screen(m.transform_point(local[i])).xy();
  return true;
}

bool Graphic::contains_screen_point(Vec2 p) const {
  std::array<Vec2, 4> c;
  if (!screen_corners(c)) return false;
  // Inside a convex quad: on the same side of every edge (either winding, for mirrored rects).
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % 4];
    // Positive when p is left of the edge from a to b: for a (0,0), b (10,0) and p (5,3) it is 30.
    // A point on the edge gives 0 and counts for neither side, so it is inside.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) ++positive;
    else if (cross < 0) ++negative;
  }
  // The cross product of the diagonals, twice the signed area: 80 for a 10 by 4 rect. A quad
  // collapsed to a line or point gives 0 and takes no hits.
  float area2 = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[2].y - c[0].y) * (c[3].x - c[1].x);
  return area2 != 0 && (positive == 0 || negative == 0);
}

}  // namespace tf

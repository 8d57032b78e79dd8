#include "engine/platform/sdl/internal/damage.h"

#include <algorithm>
#include <cmath>

namespace tf::sdl {
namespace {

constexpr float kGrow = 2;             // pixels around a box that filtering may touch
constexpr int kNear = 16;              // boxes closer than this merge: one copy beats two
constexpr size_t kMaxAreas = 8;        // more than this and they become one
constexpr double kMostOfTheWindow = 0.6;

SDL_Rect whole(int w, int h) { return {0, 0, w, h}; }

long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect rounded_out(const SDL_FRect& b, int w, int h) {
  int x0 = static_cast<int>(std::floor(b.x - kGrow)), y0 = static_cast<int>(std::floor(b.y - kGrow));
  int x1 = static_cast<int>(std::ceil(b.x + b.w + kGrow)), y1 = static_cast<int>(std::ceil(b.y + b.h + kGrow));
  x0 = std::clamp(x0, 0, w), y0 = std::clamp(y0, 0, h), x1 = std::clamp(x1, 0, w), y1 = std::clamp(y1, 0, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool close(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect grown{a.x - kNear, a.y - kNear, a.w + 2 * kNear, a.h + 2 * kNear};
  return SDL_HasIntersection(&grown, &b);
}

// Merges boxes that touch or lie close until none do; the result is disjoint.
std::vector<SDL_Rect> merged(std::vector<SDL_Rect> boxes) {
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < boxes.size() && !again; ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (close(boxes[i], boxes[j])) {
          SDL_UnionRect(&boxes[i], &boxes[j], &boxes[i]);
          boxes.erase(boxes.begin() + static_cast<long>(j));
          again = true;
          break;
        }
  }
  return boxes;
}

}  // namespace

std::vector<SDL_Rect> damaged_areas(const DrawList& before, const DrawList& after, const ItemBounds& bounds) {
  const int w = after.width, h = after.height;
  if (before.width != w || before.height != h || !(before.clear == after.clear)) return {whole(w, h)};
  // The common start and end of the two lists are unchanged; what lies between changed.
  const auto& a = before.items;
  const auto& b = after.items;
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  std::vector<SDL_Rect> boxes;
  auto add = [&](const DrawItem& item) {
    SDL_Rect r = rounded_out(bounds(item), w, h);
    if (r.w > 0 && r.h > 0) boxes.push_back(r);
  };
  // With as many items on both sides, one that is equal to its counterpart (same place in the
  // order) damages nothing, even between changed ones.
  const bool paired = a.size() == b.size();
  for (size_t i = head; i < a.size() - tail; ++i)
    if (!paired || !(a[i] == b[i])) add(a[i]);
  for (size_t i = head; i < b.size() - tail; ++i)
    if (!paired || !(a[i] == b[i])) add(b[i]);
  boxes = merged(std::move(boxes));
  long long damaged = 0;
  for (const SDL_Rect& r : boxes) damaged += area(r);
  if (boxes.size() > kMaxAreas || damaged > kMostOfTheWindow * w * h) return {whole(w, h)};
  return boxes;
}

}  // namespace tf::sdl

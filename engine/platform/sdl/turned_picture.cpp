#include "engine/platform/sdl/internal/turned_picture.h"

#include <algorithm>
#include <cmath>

namespace tf::sdl {

namespace {

constexpr float kShapeSlack = 0.5f;  // pixels a fourth corner may miss the parallelogram by
constexpr float kUvSlack = 1e-4f;    // the same for texture coordinates
constexpr int kFraction = 16;        // fixed-point bits of a texel position
constexpr int32_t kOne = 1 << kFraction;
constexpr uint32_t kLanes = 0x00ff00ff;  // two 8-bit channels, each with 8 bits of headroom

// The range of pixel centres x + 0.5 along one row where base + slope * x lies within 0..1.
void narrow(double base, double slope, double& lo, double& hi) {
  if (std::fabs(slope) < 1e-12) {
    if (base < 0 || base > 1) hi = lo - 1;  // the whole row is outside
    return;
  }
  double a = (0 - base) / slope, b = (1 - base) / slope;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

bool usable_target(const SDL_Surface* target) {
  const SDL_PixelFormat* f = target ? target->format : nullptr;
  return f && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         (f->Amask == 0 || f->Aloss == 0);
}

// Four ARGB texels mixed by weights that add up to 256, two channels at a time (as a GPU's
// bilinear filter mixes them, straight alpha).
inline uint32_t mixed(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t w00, uint32_t w10,
                      uint32_t w01, uint32_t w11) {
  uint32_t rb = ((p00 & kLanes) * w00 + (p10 & kLanes) * w10 + (p01 & kLanes) * w01 + (p11 & kLanes) * w11) >> 8;
  uint32_t ag = (((p00 >> 8) & kLanes) * w00 + ((p10 >> 8) & kLanes) * w10 + ((p01 >> 8) & kLanes) * w01 +
                 ((p11 >> 8) & kLanes) * w11);
  return (rb & kLanes) | (ag & ~kLanes);
}

}  // namespace

bool draw_turned_picture(const PicturePixels& picture, const Vec2 corners[4], const Vec2 uv[4], SDL_Color tint,
                         SDL_Surface* target, const SDL_Rect& clip) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || !usable_target(target)) return false;
  const Vec2 c0 = corners[0], e1 = corners[1] - corners[0], e3 = corners[3] - corners[0];
  if ((c0 + e1 + e3 - corners[2]).length() > kShapeSlack) return false;
  const Vec2 u0 = uv[0], du1 = uv[1] - uv[0], du3 = uv[3] - uv[0];
  if ((u0 + du1 + du3 - uv[2]).length() > kUvSlack) return false;
  const double det = double(e1.x) * e3.y - double(e1.y) * e3.x;
  if (std::fabs(det) < 1e-6) return true;  // edge-on

  // Where a target pixel centre (px, py) falls along the quad's sides: s along e1, t along e3.
  const double ds_dx = e3.y / det, ds_dy = -e3.x / det;
  const double dt_dx = -e1.y / det, dt_dy = e1.x / det;
  auto s_at = [&](double px, double py) { return (px - c0.x) * ds_dx + (py - c0.y) * ds_dy; };
  auto t_at = [&](double px, double py) { return (px - c0.x) * dt_dx + (py - c0.y) * dt_dy; };
  // And which texel that is, in texel units whose centres sit at whole numbers.
  const double w = picture.width, h = picture.height;
  auto tex_x = [&](double s, double t) { return (u0.x + s * du1.x + t * du3.x) * w - 0.5; };
  auto tex_y = [&](double s, double t) { return (u0.y + s * du1.y + t * du3.y) * h - 0.5; };
  const double dtx_dx = (ds_dx * du1.x + dt_dx * du3.x) * w, dty_dx = (ds_dx * du1.y + dt_dx * du3.y) * h;
  const auto step_x = static_cast<int32_t>(std::lround(dtx_dx * kOne));
  const auto step_y = static_cast<int32_t>(std::lround(dty_dx * kOne));

  // The rows and columns to visit: the quad's box within the clip and the target.
  float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[3].x};
  float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[3].y};
  int x_min = std::max({clip.x, 0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4)))});
  int x_max = std::min({clip.x + clip.w, target->w, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)))});
  int y_min = std::max({clip.y, 0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4)))});
  int y_max = std::min({clip.y + clip.h, target->h, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)))});
  if (x_min >= x_max || y_min >= y_max) return true;

  // The tint as factors of 256 (white and opaque: none).
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  const uint32_t k_r = tint.r + (tint.r >> 7), k_g = tint.g + (tint.g >> 7), k_b = tint.b + (tint.b >> 7),
                 k_a = tint.a + (tint.a >> 7);

  const SDL_PixelFormat* f = target->format;
  // The usual window and screenshot layouts (xRGB, ARGB) blend two channels at a time.
  const bool argb_order = f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0;
  // Copies, since writing pixels could otherwise change them for all the compiler knows.
  const uint32_t r_mask = f->Rmask, g_mask = f->Gmask, b_mask = f->Bmask, a_mask = f->Amask;
  const int r_shift = f->Rshift, g_shift = f->Gshift, b_shift = f->Bshift, a_shift = f->Ashift;
  const uint32_t keep = ~(r_mask | g_mask | b_mask | a_mask);
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  if (SDL_MUSTLOCK(target) && !locked) return false;
  const auto* src = static_cast<const uint8_t*>(picture.pixels);
  const int src_pitch = picture.pitch, last_x = picture.width - 1, last_y = picture.height - 1;
  auto* const dst = static_cast<uint8_t*>(target->pixels);
  const int dst_pitch = target->pitch;

  for (int y = y_min; y < y_max; ++y) {
    const double py = y + 0.5;
    // Columns whose centres lie inside the quad: both s and t within 0..1.
    const double s0 = s_at(0, py), t0 = t_at(0, py);
    double lo = x_min + 0.5, hi = x_max - 0.5;
    narrow(s0, ds_dx, lo, hi);
    narrow(t0, dt_dx, lo, hi);
    if (lo > hi) continue;
    const int from = std::max(x_min, static_cast<int>(std::ceil(lo - 0.5)));
    const int to = std::min(x_max - 1, static_cast<int>(std::floor(hi - 0.5)));
    if (from > to) continue;
    const double s = s0 + ds_dx * (from + 0.5), t = t0 + dt_dx * (from + 0.5);
    auto tx = static_cast<int32_t>(std::lround(tex_x(s, t) * kOne));
    auto ty = static_cast<int32_t>(std::lround(tex_y(s, t) * kOne));
    auto* out = reinterpret_cast<uint32_t*>(dst + y * dst_pitch) + from;
    for (int x = from; x <= to; ++x, ++out, tx += step_x, ty += step_y) {
      // The four texels around the sample, clamped to the picture's edge, weighted in 16ths.
      const int ix = tx >> kFraction, iy = ty >> kFraction;
      const uint32_t fx = (tx >> (kFraction - 4)) & 15, fy = (ty >> (kFraction - 4)) & 15;
      const int x0 = std::clamp(ix, 0, last_x), x1 = std::clamp(ix + 1, 0, last_x);
      const int y0 = std::clamp(iy, 0, last_y), y1 = std::clamp(iy + 1, 0, last_y);
      const auto* row0 = reinterpret_cast<const uint32_t*>(src + y0 * src_pitch);
      const auto* row1 = reinterpret_cast<const uint32_t*>(src + y1 * src_pitch);
      const uint32_t p00 = row0[x0], p10 = row0[x1], p01 = row1[x0], p11 = row1[x1];
      if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;  // all clear
      // Cartoon art is mostly flat colour: four equal texels need no mixing.
      uint32_t sample = p00 == p10 && p00 == p01 && p00 == p11
                            ? p00
                            : mixed(p00, p10, p01, p11, (16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy, fx * fy);
      uint32_t a = sample >> 24, r = (sample >> 16) & 0xff, g = (sample >> 8) & 0xff, b = sample & 0xff;
      if (tinted) {
        a = (a * k_a) >> 8, r = (r * k_r) >> 8, g = (g * k_g) >> 8, b = (b * k_b) >> 8;
        sample = (a << 24) | (r << 16) | (g << 8) | b;
      }
      if (a == 0) continue;
      const uint32_t was = *out, cover = a + (a >> 7), rest = 256 - cover;
      if (argb_order) {
        if (a == 255) {  // covers what was there
          *out = (was & keep) | (sample & 0xffffff) | (a_mask ? 0xff000000 : 0);
          continue;
        }
        uint32_t rb = (((sample & kLanes) * cover + (was & kLanes) * rest) >> 8) & kLanes;
        uint32_t gg = (((sample & 0xff00) * cover + (was & 0xff00) * rest) >> 8) & 0xff00;
        uint32_t pixel = (was & keep) | rb | gg;
        if (a_mask) pixel |= (a + (((was >> 24) * rest) >> 8)) << 24;
        *out = pixel;
        continue;
      }
      auto over = [&](uint32_t s_ch, uint32_t mask, int shift) {
        return ((s_ch * cover + ((was & mask) >> shift) * rest) >> 8) << shift;
      };
      uint32_t pixel = (was & keep) | over(r, r_mask, r_shift) | over(g, g_mask, g_shift) | over(b, b_mask, b_shift);
      if (a_mask) pixel |= (a + ((((was & a_mask) >> a_shift) * rest) >> 8)) << a_shift;
      *out = pixel;
    }
  }
  if (locked) SDL_UnlockSurface(target);
  return true;
}

std::optional<TurnedRaster> make_turned_raster(const PicturePixels& picture, const Vec2 corners[4], const Vec2 uv[4],
                                               size_t max_pixels) {
  float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[3].x};
  float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[3].y};
  TurnedRaster raster;
  raster.left = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
  raster.top = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
  raster.width = std::max(1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) - raster.left);
  raster.height = std::max(1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) - raster.top);
  if (size_t(raster.width) * size_t(raster.height) > max_pixels) return std::nullopt;
  raster.pixels.assign(size_t(raster.width) * size_t(raster.height), 0);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(raster.pixels.data(), raster.width, raster.height, 32, raster.width * 4,
                                         SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return std::nullopt;
  Vec2 shifted[4];
  for (int i = 0; i < 4; ++i) shifted[i] = corners[i] - Vec2{float(raster.left), float(raster.top)};
  // Over clear pixels the blend leaves each colour multiplied by its cover: premultiplied.
  const bool drawn = draw_turned_picture(picture, shifted, uv, SDL_Color{255, 255, 255, 255}, surface,
                                         SDL_Rect{0, 0, raster.width, raster.height});
  SDL_FreeSurface(surface);
  if (!drawn) return std::nullopt;
  return raster;
}

bool blend_turned_raster(const TurnedRaster& raster, int x, int y, SDL_Color tint, SDL_Surface* target,
                         const SDL_Rect& clip) {
  if (!usable_target(target)) return false;
  const SDL_PixelFormat* f = target->format;
  if (f->Rshift != 16 || f->Gshift != 8 || f->Bshift != 0) return false;
  const int x0 = std::max({clip.x, 0, x + raster.left}), x1 = std::min({clip.x + clip.w, target->w, x + raster.left + raster.width});
  const int y0 = std::max({clip.y, 0, y + raster.top}), y1 = std::min({clip.y + clip.h, target->h, y + raster.top + raster.height});
  if (x0 >= x1 || y0 >= y1) return true;
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  if (SDL_MUSTLOCK(target) && !locked) return false;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  // Colours scale by their tint and the tint's alpha (they are premultiplied), the alpha by the latter.
  const uint32_t k_a = tint.a + (tint.a >> 7);
  const uint32_t k_r = (tint.r + (tint.r >> 7)) * k_a >> 8, k_g = (tint.g + (tint.g >> 7)) * k_a >> 8,
                 k_b = (tint.b + (tint.b >> 7)) * k_a >> 8;
  const uint32_t a_mask = f->Amask, keep = ~(f->Rmask | f->Gmask | f->Bmask | f->Amask);
  auto* const dst = static_cast<uint8_t*>(target->pixels);
  for (int row = y0; row < y1; ++row) {
    const uint32_t* in = raster.pixels.data() + size_t(row - y - raster.top) * raster.width + (x0 - x - raster.left);
    auto* out = reinterpret_cast<uint32_t*>(dst + row * target->pitch) + x0;
    for (int col = x0; col < x1; ++col, ++in, ++out) {
      uint32_t p = *in;
      if (p >> 24 == 0) continue;
      if (tinted) {
        uint32_t a = ((p >> 24) * k_a) >> 8, r = (((p >> 16) & 0xff) * k_r) >> 8, g = (((p >> 8) & 0xff) * k_g) >> 8,
                 b = ((p & 0xff) * k_b) >> 8;
        if (a == 0) continue;
        p = (a << 24) | (r << 16) | (g << 8) | b;
      }
      const uint32_t a = p >> 24, was = *out;
      if (a == 255) {
        *out = (was & keep) | (p & 0xffffff) | (a_mask ? 0xff000000 : 0);
        continue;
      }
      const uint32_t rest = 256 - (a + (a >> 7));
      const uint32_t rb = ((p & kLanes) + ((((was & kLanes) * rest) >> 8) & kLanes)) & kLanes;
      const uint32_t gg = ((p & 0xff00) + ((((was & 0xff00) * rest) >> 8) & 0xff00)) & 0xff00;
      uint32_t pixel = (was & keep) | rb | gg;
      if (a_mask) pixel |= (a + (((was >> 24) * rest) >> 8)) << 24;
      *out = pixel;
    }
  }
  if (locked) SDL_UnlockSurface(target);
  return true;
}

}  // namespace tf::sdl

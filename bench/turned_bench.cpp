// What a wiggling picture costs to draw in software: a 201 x 189 picture swaying up to 9 degrees
// and swelling up to 8 % (the nudge's wiggle), a wiggle every 4 seconds at 60 frames a second with
// frame times that wander as a real window's do. Each frame's shape drawn straight (sampling the
// picture anew) against the same shapes through the kept rasters of TurnedCache. Prints
// microseconds a frame and the memory kept; asserts nothing.
//   turned_bench [wiggles=20]
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/platform/sdl/internal/turned_cache.h"

namespace {

constexpr int kW = 201, kH = 189;

// A cartoon-like picture: a round body in two flat colours with an outline, clear around it.
std::vector<uint32_t> picture_pixels() {
  std::vector<uint32_t> px(kW * kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      double dx = (x - kW / 2.0) / (kW / 2.0), dy = (y - kH / 2.0) / (kH / 2.0), r = std::sqrt(dx * dx + dy * dy);
      if (r > 0.98) continue;
      px[y * kW + x] = r > 0.9 ? 0xff553311u : (y < kH / 2 ? 0xffffaa33u : 0xffee7711u);
    }
  return px;
}

struct Shape {
  tf::Vec2 corners[4];
};

// The corners of every frame of `wiggles` wiggles, centred at (640, 360).
std::vector<Shape> frames(int wiggles) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> frame_time(0.0160, 0.0175);
  std::vector<Shape> out;
  const double length = 0.8, period = 4.0;
  for (int w = 0; w < wiggles; ++w) {
    for (double t = 0; t < period; t += frame_time(random)) {
      if (t >= length) continue;  // between wiggles nothing moves and nothing is drawn
      double fade = 1 - t / length;
      double degrees = 9 * std::sin(2 * M_PI * 2 * t / length) * fade;
      double scale = 1 + 0.08 * std::sin(M_PI * t / length);
      double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
      auto at = [&](double x, double y) {
        return tf::Vec2{float(640 + scale * (c * x - s * y)), float(360 + scale * (s * x + c * y))};
      };
      Shape shape;
      shape.corners[0] = at(-kW / 2.0, kH / 2.0);
      shape.corners[1] = at(kW / 2.0, kH / 2.0);
      shape.corners[2] = at(kW / 2.0, -kH / 2.0);
      shape.corners[3] = at(-kW / 2.0, -kH / 2.0);
      tf::sdl::TurnedCache::snap(shape.corners, shape.corners);
      out.push_back(shape);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int wiggles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<uint32_t> pixels = picture_pixels();
  tf::sdl::PicturePixels picture{pixels.data(), kW, kH, kW * 4};
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  if (!target) {
    std::fprintf(stderr, "turned_bench: no surface: %s\n", SDL_GetError());
    return 1;
  }
  const tf::Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const SDL_Rect whole{0, 0, 1280, 720};
  const std::vector<Shape> shapes = frames(wiggles);
  auto time_us = [&](auto draw) {
    auto start = std::chrono::steady_clock::now();
    for (const Shape& s : shapes) draw(s);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           double(shapes.size());
  };
  const double straight = time_us([&](const Shape& s) {
    tf::sdl::draw_turned_picture(picture, s.corners, uv, SDL_Color{255, 255, 255, 255}, target, whole);
  });
  tf::sdl::TurnedCache cache;
  const auto* texture = reinterpret_cast<const SDL_Texture*>(&pixels);  // one picture: any fixed id
  size_t kept_draws = 0;
  const double kept = time_us([&](const Shape& s) {
    if (cache.draw(texture, picture, s.corners, uv, SDL_Color{255, 255, 255, 255}, target, whole)) {
      ++kept_draws;
    } else {
      tf::sdl::draw_turned_picture(picture, s.corners, uv, SDL_Color{255, 255, 255, 255}, target, whole);
    }
  });
  std::printf("turned_bench: %d wiggles, %zu frames drawn: straight %.1f us a frame; through kept rasters %.1f us "
              "a frame (%.2fx), %llu shapes kept (%zu now, %.1f MiB), %zu of the frames from a kept raster\n",
              wiggles, shapes.size(), straight, kept, kept / straight, static_cast<unsigned long long>(cache.made()),
              cache.raster_count(), cache.bytes() / 1048576.0, kept_draws - size_t(cache.made()));
  SDL_FreeSurface(target);
  return 0;
}

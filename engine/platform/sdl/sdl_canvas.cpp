#include "engine/platform/sdl/internal/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/internal/turned_picture.h"

namespace tf::sdl {

namespace {

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color to_sdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

float distance(Vec2 a, Vec2 b) { return (b - a).length(); }

// Pixels by which a quad's edges may miss being level or plumb and it still counts as upright.
constexpr float kUprightSlack = 0.01f;

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn, SDL_Surface* target,
                     RasterStore* store)
    : renderer_(renderer), target_(target), pictures_(renderer, assets, warn, store), texts_(renderer, assets, warn) {
  pictures_.set_on_drop([this](SDL_Texture* texture) { turned_.forget(texture); });
}

void SdlCanvas::draw(const DrawList& list) {
  SDL_Color clear = to_sdl(list.clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // What lies off the target is not drawn: a picture waiting off screen is not rasterised for the
  // first frame.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  draw_items(list, nullptr, SDL_FRect{0, 0, static_cast<float>(w), static_cast<float>(h)});
  pictures_.end_frame();
  texts_.end_frame();
  turned_.end_frame();
}

void SdlCanvas::draw(const DrawList& list, const std::vector<SDL_Rect>& areas) {
  SDL_Color clear = to_sdl(list.clear);
  for (const SDL_Rect& area : areas) {
    SDL_RenderSetClipRect(renderer_, &area);
    // A clear ignores the clip rectangle: the area is filled instead.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &area);
    draw_items(list, &area, SDL_FRect{static_cast<float>(area.x), static_cast<float>(area.y),
                                      static_cast<float>(area.w), static_cast<float>(area.h)});
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.end_frame();
  texts_.end_frame();
  turned_.end_frame();
}

void SdlCanvas::draw_items(const DrawList& list, const SDL_Rect* area, const SDL_FRect& clip) {
  // Flat quads blend like pictures do.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const bool cull = clip.w > 0 && clip.h > 0;
  for (const DrawItem& item : list.items) {
    if (cull) {
      // What lies wholly outside the area costs nothing, and keeps its picture for later.
      SDL_FRect b = bounds(item);
      if (!SDL_HasIntersectionF(&b, &clip)) {
        if (item.kind == DrawItem::Kind::Quad && !item.quad.picture.empty()) keep_picture(item.quad);
        continue;
      }
    }
    if (item.kind == DrawItem::Kind::Quad) {
      draw_quad(item.quad, area);
    } else {
      draw_text(item.text);
    }
  }
}

SDL_FRect SdlCanvas::bounds(const DrawItem& item) {
  if (item.kind == DrawItem::Kind::Text) {
    auto placed = place_text(item.text);
    if (!placed) return {item.text.box_min.x, item.text.box_min.y, item.text.box_size.x, item.text.box_size.y};
    return placed->second;
  }
  const Vec2* c = item.quad.corners;
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 SdlCanvas::seen_size(const DrawQuad& quad) {
  // Without a stated size, the quad's own edges say how large the picture is seen.
  return {quad.raster_width > 0 ? quad.raster_width : distance(quad.corners[0], quad.corners[1]),
          quad.raster_height > 0 ? quad.raster_height : distance(quad.corners[0], quad.corners[3])};
}

void SdlCanvas::keep_picture(const DrawQuad& quad) {
  Vec2 seen = seen_size(quad);
  pictures_.keep(quad.picture, seen.x, seen.y);
}

void SdlCanvas::draw_quad(const DrawQuad& quad, const SDL_Rect* area) {
  if (quad.color.a <= 0) return;
  SDL_Texture* texture = nullptr;
  if (!quad.picture.empty()) {
    Vec2 seen = seen_size(quad);
    texture = pictures_.get(quad.picture, seen.x, seen.y);
    if (!texture) return;  // already logged by the cache
  }
  SDL_Color color = to_sdl(quad.color);
  if (draw_upright(quad, texture, color)) return;
  if (draw_turned(quad, texture, color, area)) return;
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = {quad.corners[i].x, quad.corners[i].y};
    vertices[i].color = color;
    vertices[i].tex_coord = {quad.uv[i].x, quad.uv[i].y};
  }
  static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kTriangles, 6);
}

bool SdlCanvas::upright(const DrawQuad& quad) {
  const Vec2* c = quad.corners;
  const Vec2* uv = quad.uv;
  auto same = [](float a, float b) { return std::fabs(a - b) < kUprightSlack; };
  bool rect = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x);
  bool upright_uv = same(uv[0].x, uv[3].x) && same(uv[1].x, uv[2].x) && same(uv[0].y, uv[1].y) &&
                    same(uv[2].y, uv[3].y) && uv[0].x < uv[1].x && uv[3].y < uv[0].y;
  return rect && upright_uv;
}

void SdlCanvas::as_drawn(const DrawList& list, DrawList& out) const {
  out = list;
  if (!target_) return;
  for (DrawItem& item : out.items) {
    DrawQuad& q = item.quad;
    // Only pictures go onto a software target turned (draw_turned); flat quads are SDL's triangles.
    if (item.kind != DrawItem::Kind::Quad || q.picture.empty() || upright(q)) continue;
    // Its raster is chosen by the size seen in whole pixels (PictureCache): a turn computes that
    // size anew each frame, a hair's breadth apart.
    const Vec2 seen = seen_size(q);
    q.raster_width = std::ceil(seen.x - 0.01f);
    q.raster_height = std::ceil(seen.y - 0.01f);
    Vec2 snapped[4];
    TurnedCache::snap(q.corners, snapped);
    std::copy(snapped, snapped + 4, q.corners);
  }
}

bool SdlCanvas::draw_upright(const DrawQuad& quad, SDL_Texture* texture, SDL_Color color) {
  // SDL's software renderer maps large textures onto triangles with visible seams, so quads that
  // are plain (possibly mirrored) rectangles with upright texture coordinates are copied as
  // rectangles instead; turned quads still go through the geometry path.
  constexpr float kEps = kUprightSlack;
  const Vec2* c = quad.corners;
  const Vec2* uv = quad.uv;
  if (!upright(quad)) return false;
  SDL_FRect dst{std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::fabs(c[1].x - c[0].x),
                std::fabs(c[0].y - c[3].y)};
  if (dst.w < kEps || dst.h < kEps) return true;  // edge-on: nothing to see
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(uv[0].x * tw)), static_cast<int>(std::lround(uv[3].y * th)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(uv[1].x * tw)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(uv[0].y * th)) - src.y);
  if (target_ && std::fabs(dst.w - src.w) <= PictureCache::kCopySlack &&
      std::fabs(dst.h - src.h) <= PictureCache::kCopySlack) {
    // A raster made for this size (picture_cache.h): copied one to one, which a software renderer
    // does several times faster than scaling it by a pixel.
    dst = {std::round(dst.x + (dst.w - src.w) / 2), std::round(dst.y + (dst.h - src.h) / 2), float(src.w),
           float(src.h)};
  }
  int flip = SDL_FLIP_NONE;
  if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
  if (c[3].y > c[0].y) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The geometry path colours by vertex; leave the shared texture unmodulated for it.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

bool SdlCanvas::draw_turned(const DrawQuad& quad, SDL_Texture* texture, SDL_Color color, const SDL_Rect* area) {
  Uint32 format = 0;
  PicturePixels picture;
  if (!target_ || !texture || SDL_QueryTexture(texture, &format, nullptr, &picture.width, &picture.height) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // What the renderer has queued lies below this quad: it goes onto the surface first.
  SDL_RenderFlush(renderer_);
  void* pixels = nullptr;
  if (SDL_LockTexture(texture, nullptr, &pixels, &picture.pitch) != 0) return false;
  picture.pixels = pixels;
  const SDL_Rect whole{0, 0, target_->w, target_->h};
  // Drawn at its shape's step, kept for the next frame that shows the same shape.
  Vec2 corners[4];
  TurnedCache::snap(quad.corners, corners);
  bool drawn = turned_.draw(texture, picture, corners, quad.uv, color, target_, area ? *area : whole) ||
               draw_turned_picture(picture, corners, quad.uv, color, target_, area ? *area : whole);
  SDL_UnlockTexture(texture);
  return drawn;
}

void SdlCanvas::draw_text(const DrawText& text) {
  if (text.color.a <= 0) return;
  auto placed = place_text(text);
  if (!placed) return;
  SDL_SetTextureAlphaMod(placed->first.texture, channel(text.color.a));
  SDL_RenderCopyF(renderer_, placed->first.texture, nullptr, &placed->second);
}

std::optional<std::pair<LabelTexture, SDL_FRect>> SdlCanvas::place_text(const DrawText& text) {
  std::optional<LabelTexture> label = texts_.get(text);
  if (!label) return std::nullopt;
  // Align the letters (not their outline) in the box; the outline spills over its edges.
  int inner_w = label->width - 2 * label->outline;
  int inner_h = label->height - 2 * label->outline;
  float x = text.box_min.x;
  if (text.align == TextAlign::Center) x += (text.box_size.x - inner_w) / 2;
  if (text.align == TextAlign::Right) x += text.box_size.x - inner_w;
  float y = text.box_min.y;
  if (text.valign == TextVAlign::Middle) y += (text.box_size.y - inner_h) / 2;
  if (text.valign == TextVAlign::Bottom) y += text.box_size.y - inner_h;
  // Whole pixels keep the letters crisp.
  SDL_FRect at{std::round(x) - label->outline, std::round(y) - label->outline, static_cast<float>(label->width),
               static_cast<float>(label->height)};
  return std::make_pair(*label, at);
}

void SdlCanvas::clear_textures() {
  pictures_.clear();
  texts_.clear();
  turned_.clear();
}

}  // namespace tf::sdl

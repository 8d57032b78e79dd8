// engine/platform/sdl/internal/sdl_canvas.h — draws a DrawList with an SDL renderer: the one drawing code
// of the backend, used for the window (a GPU renderer) and for screenshots (a software renderer on
// a surface), so a screenshot shows what the window shows.
// Every quad is drawn as its true projected shape: an upright one as a copy of its picture, a
// turned one as two triangles through its four corners with their texture coordinates (or, on a
// software target, by turned_picture.h), tinted by its colour; a quad without a picture is a flat
// colour.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/draw_list.h"
#include "engine/platform/sdl/internal/picture_cache.h"
#include "engine/platform/sdl/internal/text_cache.h"
#include "engine/platform/sdl/internal/turned_cache.h"

namespace tf::sdl {

class SdlCanvas {
 public:
  /// `renderer` and `assets` must outlive the canvas; `warn` receives one line per problem
  /// (a missing picture, a font that cannot be read). `target`, when given, is the surface a
  /// software `renderer` draws on: turned pictures are then drawn straight onto it
  /// (turned_picture.h) instead of through SDL's triangles. `store`, when given, keeps vector
  /// rasters on disk between starts (raster_store.h); it must outlive the canvas.
  SdlCanvas(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn, SDL_Surface* target = nullptr,
            RasterStore* store = nullptr);

  /// Opens the font files now (to fail at start-up rather than at the first label).
  bool open_fonts(std::string& error) { return texts_.open_fonts(error); }
  /// Clears the target to the list's clear colour and draws its items in order (those wholly off
  /// the target are skipped, so their pictures are not even read). Does not present.
  void draw(const DrawList& list);
  /// Draws the list only inside `areas` (target pixels): each is filled with the clear colour and
  /// gets the items that reach into it, clipped to it; pixels outside keep what they showed. Does
  /// not present. The same picture as draw() inside the areas.
  void draw(const DrawList& list, const std::vector<SDL_Rect>& areas);
  /// The target pixels an item may touch (its corners' box; a label where its letters land).
  SDL_FRect bounds(const DrawItem& item);
  /// `list` as this canvas draws it, into `out`: on a software target every turned picture at the
  /// step of its shape (TurnedCache::snap), with the size it is seen at. Two lists alike so draw
  /// the same pixels, so a window that redraws what changed compares these: a sway by less than a
  /// step changes nothing on the screen and redraws nothing. Elsewhere `out` is `list`.
  void as_drawn(const DrawList& list, DrawList& out) const;
  /// Forgets the textures the last drawn frame did not use (the screen is about to rest); returns
  /// how many went. The turned rasters stay (a nudge comes back to the same shapes a few seconds
  /// later): trim_turned() lets them go.
  size_t trim() { return pictures_.trim() + texts_.trim(); }
  size_t trim_turned() { return turned_.trim(); }
  /// Forgets every texture (the render device was lost); they are made again when drawn.
  void clear_textures();

  PictureCache& pictures() { return pictures_; }
  TextCache& texts() { return texts_; }
  TurnedCache& turned() { return turned_; }

 private:
  void draw_quad(const DrawQuad& quad, const SDL_Rect* area);
  /// The size in pixels at which a quad's picture is seen.
  static Vec2 seen_size(const DrawQuad& quad);
  /// Keeps the raster of a quad's picture that is on the screen but not redrawn.
  void keep_picture(const DrawQuad& quad);
  /// A plain (possibly mirrored) rectangle with upright texture coordinates: drawn as a copy.
  static bool upright(const DrawQuad& quad);
  /// Draws an upright or mirrored rectangle as a copy; false when the quad needs triangles.
  bool draw_upright(const DrawQuad& quad, SDL_Texture* texture, SDL_Color color);
  /// Draws a turned picture straight onto the target surface; false when it cannot.
  bool draw_turned(const DrawQuad& quad, SDL_Texture* texture, SDL_Color color, const SDL_Rect* area);
  /// Draws the items that reach into `clip` (all of them when it is empty), clipped to `area`.
  void draw_items(const DrawList& list, const SDL_Rect* area, const SDL_FRect& clip);
  void draw_text(const DrawText& text);
  /// Where a label's texture is drawn, or nothing when it has no texture.
  std::optional<std::pair<LabelTexture, SDL_FRect>> place_text(const DrawText& text);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  PictureCache pictures_;
  TextCache texts_;
  TurnedCache turned_;
};

}  // namespace tf::sdl

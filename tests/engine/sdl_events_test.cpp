// What touch, mouse and keys become on a high-density screen.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

TEST(SdlEventTranslation, TouchMouseAndKeysOnAHighDensityScreen) {
  // A 640 × 360 window whose drawable is 1280 × 720 pixels.
  sdl::EventTranslator translator;
  // The drawable has twice the window's size each way, so a mouse position doubles, while a finger
  // position, a fraction from 0 to 1, is multiplied by the drawable's size.
  translator.set_sizes(640, 360, 1280, 720);
  struct Case {
    const char* what;
    SDL_Event event;
    // The text form of the resulting events; an empty string means the event must produce nothing.
    const char* want;
  };
  // Finger 0.5, 0.25 becomes 0.5 × 1280 = 640 and 0.25 × 720 = 180; mouse 100, 50 becomes 200,
  // 100. Fingers keep their own id, here 7, and the mouse reports as -1. SDL can send a mouse copy
  // of a touch and a touch copy of a mouse press, so the copies must be dropped or one tap would
  // press twice.
  const Case cases[] = {
      {"finger down, normalised to the drawable", finger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.25f), "press 7 640,180"},
      {"finger moves", finger(SDL_FINGERMOTION, 1, 7, 0.75f, 0.5f), "move 7 960,360"},
      {"finger up", finger(SDL_FINGERUP, 1, 7, 1, 1), "release 7 1280,720"},
      {"touch made up from the mouse", finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), ""},
      {"mouse press, window units to pixels", mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 50),
       "press -1 200,100"},
      {"mouse release", mouse_button(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 101, 51), "release -1 202,102"},
      {"mouse motion", mouse_motion(0, 10, 20), "move -1 20,40"},
      {"mouse press made up from touch",
       mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 50), ""},
      {"mouse motion made up from touch", mouse_motion(SDL_TOUCH_MOUSEID, 10, 20), ""},
      {"right button", mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 100, 50), ""},
      {"Escape", key(SDLK_ESCAPE), "back"},
      {"Android back key", key(SDLK_AC_BACK), "back"},
      {"a held key repeating", key(SDLK_ESCAPE, 1), ""},
      {"another key", key(SDLK_a), ""},
      {"the window closes", of_type(SDL_QUIT), "quit"},
  };
  // One translator handles the cases in order, but each gets an empty output list, so an event is
  // judged only by what it adds itself.
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    translator.translate(c.event, out);
    EXPECT_EQ(describe(out), c.want) << c.what;
  }
}

}  // namespace
}  // namespace tf

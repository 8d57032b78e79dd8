// The window platform's life: opening, presenting and quitting, frames skipped when nothing
// changed, every finger kept, the clock and the sound stopped in the background, a resize, and
// start-up without a display or without the bundled font.
#include "sdl_backend_fixture.h"

#include <map>
#include <optional>

namespace tf {
namespace {

using namespace sdl_test;

// ---- the window platform ----

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_windowless_drivers();
    SdlOptions options;
    options.title = "sdl backend test";
    options.width = 320;
    options.height = 240;
    std::string error;
    std::unique_ptr<Platform> made = create_sdl_platform(options, assets_.files(), log_, error);
    if (!made && (error.find("renderer") != std::string::npos || error.find("window") != std::string::npos)) {
      GTEST_SKIP() << "the offscreen video driver cannot make a window with a renderer here: " << error;
    }
    ASSERT_TRUE(made) << error;
    platform_.reset(static_cast<SdlWindowPlatform*>(made.release()));
    platform_->poll_events();  // what the driver says about the new window
  }

  std::vector<InputEvent> push_and_poll(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    return platform_->poll_events();
  }

  BackendAssets assets_;
  Log log_;
  std::unique_ptr<SdlWindowPlatform> platform_;
};

TEST_F(SdlWindowTest, OpensPresentsFramesAndQuitsCleanly) {
  EXPECT_EQ(platform_->screen_width(), 320);
  EXPECT_EQ(platform_->screen_height(), 240);
  DrawList list = sample_list();
  for (int i = 0; i < 3; ++i) {
    list.items[0].quad.corners[0].x += 1;
    platform_->present(list);
    platform_->wait_for_next_frame();
  }
  EXPECT_EQ(platform_->frames_drawn(), 3u);
  EXPECT_EQ(describe(push_and_poll({of_type(SDL_QUIT)})), "quit");
  EXPECT_TRUE(log_.contains("renderer")) << "the log names the renderer";
  platform_.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u) << "everything SDL started is shut down";
}

TEST_F(SdlWindowTest, UnchangedFrameIsNotDrawnAgainUnlessTheWindowNeedsIt) {
  DrawList list = sample_list();
  platform_->present(list);
  platform_->present(list);
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 1u);
  list.items.back().text.text = "Bye";
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 2u);
  push_and_poll({window_event(SDL_WINDOWEVENT_EXPOSED)});
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 3u) << "an exposed window is drawn again";
  // A still screen sleeps out its frames instead of spinning: five waits take at least four frames
  // (the first may find part of its frame gone already).
  platform_->wait_for_next_frame();
  double before = platform_->now();
  for (int i = 0; i < 5; ++i) platform_->wait_for_next_frame();
  EXPECT_GE(platform_->now() - before, 4 * SdlWindowPlatform::kFrameSeconds);
}

TEST_F(SdlWindowTest, PointerEventsKeepEveryFingerAndDropMadeUpMouseEvents) {
  // Finger 1 rests on the screen while finger 2 taps: both are reported, each with its id.
  std::vector<InputEvent> events = push_and_poll({
      finger(SDL_FINGERDOWN, 1, 1, 0.25f, 0.5f),
      mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 80, 120),
      finger(SDL_FINGERDOWN, 1, 2, 0.75f, 0.5f),
      finger(SDL_FINGERUP, 1, 2, 0.75f, 0.5f),
      finger(SDL_FINGERMOTION, 1, 1, 0.5f, 0.5f),
      mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20),
      key(SDLK_AC_BACK),
      key(SDLK_ESCAPE),
  });
  EXPECT_EQ(describe(events), "press 1 80,120; press 2 240,120; release 2 240,120; move 1 160,120; press -1 10,20; back; back");
}

TEST_F(SdlWindowTest, BackgroundStopsTheClockAndTheSoundAndNothingIsDrawn) {
  DrawList list = sample_list();
  platform_->present(list);
  EXPECT_EQ(describe(push_and_poll({of_type(SDL_APP_WILLENTERBACKGROUND), window_event(SDL_WINDOWEVENT_MINIMIZED)})),
            "background");
  EXPECT_TRUE(platform_->in_background());
  double paused_at = platform_->now();
  SDL_Delay(80);
  EXPECT_EQ(platform_->now(), paused_at);
  list.items.back().text.text = "Changed";
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 1u);
  VoiceId voice = platform_->audio().play("sounds/quarter.wav", 1, true);
  if (!platform_->sdl_audio().silent()) {
    EXPECT_TRUE(platform_->sdl_audio().channel_paused(voice));
  }

  EXPECT_EQ(describe(push_and_poll({of_type(SDL_APP_DIDENTERFOREGROUND)})), "foreground");
  EXPECT_LT(platform_->now() - paused_at, 0.04) << "the time in the background is left out";
  if (!platform_->sdl_audio().silent()) {
    EXPECT_FALSE(platform_->sdl_audio().channel_paused(voice));
  }
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 2u);
  // A desktop window minimised and restored is the same.
  EXPECT_EQ(describe(push_and_poll({window_event(SDL_WINDOWEVENT_MINIMIZED)})), "background");
  EXPECT_EQ(describe(push_and_poll({window_event(SDL_WINDOWEVENT_RESTORED)})), "foreground");
}

TEST_F(SdlWindowTest, ResizedWindowReportsItsNewDrawableSizeOnce) {
  SDL_SetWindowSize(platform_->window(), 400, 300);
  EXPECT_EQ(describe(platform_->poll_events()), "resized 400x300");
  EXPECT_EQ(platform_->screen_width(), 400);
  EXPECT_EQ(platform_->screen_height(), 300);
}

TEST(SdlWindowStart, NoDisplayFailsWithAMessageThatPointsToHeadless) {
  BackendAssets assets;
  Log log;
  // A driver that does not exist, and (on a machine without a display) no driver asked for, when
  // SDL would quietly fall back to its window-less one.
  std::vector<const char*> drivers = {"no-such-display"};
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) drivers.push_back(nullptr);
  for (const char* driver : drivers) {
    if (driver) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    std::string error;
    std::unique_ptr<Platform> platform = create_sdl_platform(SdlOptions{}, assets.files(), log, error);
    use_windowless_drivers();
    EXPECT_EQ(platform, nullptr) << (driver ? driver : "no driver asked for");
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
}

// A label font that is missing from the assets or damaged there: the system's copy stands in, and
// the log says which file and why. The window starts either way.
TEST(SdlWindowStart, AFontMissingOrDamagedInTheAssetsFallsBackToTheSystemFontAndSaysSo) {
  use_windowless_drivers();
  struct Case {
    const char* what;
    void (*lay)(const std::string& font_file);
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "is not in the assets"},
      {"empty", [](const std::string& f) { std::ofstream(f, std::ios::binary); }, "in the assets is empty"},
      {"garbage", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string("\0\1\0\0 not a font", 16); },
       "in the assets cannot be opened"},
      {"a FIFO", [](const std::string& f) { ::mkfifo(f.c_str(), 0644); }, "in the assets is not a regular file"},
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, "in the assets is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackendAssets assets(/*with_fonts=*/false);
    std::filesystem::create_directories(assets.root() + "/fonts");
    for (const char* font : {sdl::kRegularFontFile, sdl::kBoldFontFile}) c.lay(assets.root() + "/fonts/" + font);
    Log log;
    std::string error;
    std::unique_ptr<Platform> platform = create_sdl_platform(SdlOptions{"t", 64, 64}, assets.files(), log, error);
    if (!platform && error.find("renderer") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(platform) << error;
    for (const char* font : {sdl::kRegularFontFile, sdl::kBoldFontFile}) {
      const std::string head = std::string("font fonts/") + font + " " + c.says;
      const auto line = std::find_if(log.lines().begin(), log.lines().end(),
                                     [&](const std::string& l) { return l.find(head) != std::string::npos; });
      ASSERT_NE(line, log.lines().end()) << head;
      EXPECT_NE(line->find(std::string("; using ") + sdl::kSystemFontDir + font), std::string::npos) << *line;
    }
  }
}

}  // namespace

// A window left to choose how it draws finds out at most once on a machine: the second start takes
// the first one's answer (or the machine tells without trying) and keeps nothing new.
TEST(SdlWindowStart, HowToDrawIsFoundOnceAndKeptForTheNextStart) {
  use_windowless_drivers();
  BackendAssets assets;
  std::map<std::string, bool> kept;
  int tries = 0;
  SdlOptions options{"draw choice test", 64, 64};
  options.remembered = [&](const std::string& key) -> std::optional<bool> {
    auto it = kept.find(key);
    return it == kept.end() ? std::nullopt : std::optional<bool>(it->second);
  };
  options.remember = [&](const std::string& key, bool software) {
    kept[key] = software;
    ++tries;
  };
  std::optional<bool> first;
  for (int start = 0; start < 2; ++start) {
    Log log;
    std::string error;
    std::unique_ptr<Platform> made = create_sdl_platform(options, assets.files(), log, error);
    if (!made && (error.find("renderer") != std::string::npos || error.find("window") != std::string::npos))
      GTEST_SKIP() << error;
    ASSERT_TRUE(made) << error;
    bool software = static_cast<SdlWindowPlatform&>(*made).draws_in_software();
    if (first) {
      EXPECT_EQ(software, *first) << "the second start draws as the first";
    }
    first = software;
    EXPECT_TRUE(log.contains("renderer")) << "the log names the renderer";
  }
  EXPECT_LE(tries, 1) << "a GPU renderer is tried at most once";

  // An answer kept as software is taken: no GPU renderer is made to check it.
  for (auto& [key, software] : kept) software = true;
  if (kept.empty()) kept["unused"] = true;
  Log log;
  std::string error;
  std::unique_ptr<Platform> made = create_sdl_platform(options, assets.files(), log, error);
  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(static_cast<SdlWindowPlatform&>(*made).draws_in_software());
  EXPECT_LE(tries, 1);
}
}  // namespace tf

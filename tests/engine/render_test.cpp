// The render model: picture sizes, the sprite library and sprite references in scene data, camera
// conversions on several screen shapes, projected quads (turns, mirrors, parents, fills), draw
// order, the screen size service, and building the draw list only when asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/data/scene_library.h"
#include "engine/render/picture_size.h"
#include "engine/render/render_module.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// std::to_string writes a float with six decimals, so 100 becomes "100.000000" and every size made
// here is read back through the decimal path of the SVG parser.
std::string svg(float w, float h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"10\" height=\"10\"/></svg>";
}

// Builds just enough of a PNG to be measured: 8 bytes of signature, 8 of chunk length and type, 8
// of size, 5 of format fields and 4 of checksum, 33 in all. No pixels follow and the checksum is
// left zero, so these headers measure only while png_size does not verify it.
std::string png_header(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  // The explicit length 4 keeps the leading zero bytes; built from a plain C string, the text
  // would end at the first of them. The value 13 is the length of the chunk's data: two sizes of 4
  // bytes and 5 format bytes.
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  // PNG stores sizes with the highest byte first, so 300 (0x12c) is written as 00 00 01 2c.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour type, ..., crc
  return b;
}

// A small asset tree of its own per test: sprites and the scenes that name them.
class AssetTree {
 public:
  // Lays out the files that every test of the fixture may count on. Many expected values below
  // come straight from these sizes and sidecars, so changing one means changing the tests that
  // name it.
  AssetTree() {
    // GoogleTest returns null here when no test is running, so a tree may only be built inside a
    // test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id too: other checkouts on the machine run the same tests at the same time.
    root_ = fs::temp_directory_path() / ("tf_render_" + std::to_string(::getpid()) + "_" +
                                         std::string(info->test_suite_name()) + "_" + info->name());
    // Clears what a killed run with the same process id and test name may have left; stray files
    // would otherwise turn up in the library as extra sprites.
    fs::remove_all(root_);
    put("sprites/UI/star.svg", svg(100, 100));
    put("sprites/UI/corner.svg", svg(100, 50));
    // At 50 pixels per unit the 100x50 picture measures 2x1 world units, and its pivot at the
    // corner instead of the middle makes offset mistakes visible.
    put("sprites/UI/corner.sprite.json", R"({"pivot": [0, 0], "ppu": 50})");
    // 0b is written before 0a so that a sorted listing cannot come from the order of creation.
    put("sprites/GFX/PairGame/0b.svg", svg(80, 80));
    put("sprites/GFX/PairGame/0a.svg", svg(80, 80));
    put("sprites/GFX/PairGame/sub/9.svg", svg(80, 80));
    // The folder name is a prefix of PairGame, which catches a folder lookup that compares text
    // without regard to the slash.
    put("sprites/GFX/Pair/x.svg", svg(8, 8));
    put("sprites/Pics/photo.png", png_header(300, 7));
    put("sprites/Pics/notes.txt", "not a picture");
  }
  // Files that are not usable sprites, each for its own reason.
  void put_broken_sprites() const {
    // The root has neither width and height nor a viewBox, so there is nothing to measure it by.
    put("sprites/Broken/nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>");
    put("sprites/Broken/badppu.svg", svg(10, 10));
    put("sprites/Broken/badppu.sprite.json", R"({"ppu": 0})");
    // A sidecar with no picture of the same name.
    put("sprites/Broken/lonely.sprite.json", R"({"ppu": 10})");
    // Two pictures that share the sprite path UI/dup; the SVG is expected to win and the PNG to be
    // reported.
    put("sprites/UI/dup.svg", svg(10, 10));
    put("sprites/UI/dup.png", png_header(4, 4));
  }
  ~AssetTree() { fs::remove_all(root_); }
  // Writes a file below the root, creating its folders first and replacing an earlier file of that
  // name. It is const because only the disk changes, not the object.
  void put(const std::string& rel, const std::string& text) const {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read at once.
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string root() const { return root_.string(); }

 private:
  fs::path root_;
};

// Gives each test its own asset tree, runtime and installed render system on a 1000x1000 screen.
// Tests that put more picture files on disk build a new SpriteLibrary, or install rendering in a
// new runtime, so that those files are scanned.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : files(tree.root()) {
    register_render_classes();
    render = &install_render(rt, files);
    render->screen().set_size(1000, 1000);
  }

  // A camera at (0, 0, -10) showing 5 units above and below: 100 pixels per unit on 1000x1000.
  Camera* add_camera(Vec3 at = {0, 0, -10}, float size = 5) {
    Object* o = rt.spawn("Camera");
    o->set_local_position(at);
    Camera* cam = o->add_component<Camera>();
    cam->set_orthographic_size(size);
    return cam;
  }
  SpriteRenderer* add_sprite(const std::string& name, const char* sprite = "UI/star", Object* parent = nullptr) {
    Object* o = rt.spawn(name, parent);
    auto* r = o->add_component<SpriteRenderer>();
    // An unknown path makes find return null, which leaves the renderer without a sprite; the draw
    // list test uses this on purpose.
    r->set_sprite(render->sprites().find(sprite));
    return r;
  }
  // For paths that the asset tree is known to hold. The check is EXPECT_NE because ASSERT_NE can
  // only be used in functions that return void.
  const Sprite& sprite(const char* path) {
    const Sprite* s = render->sprites().find(path);
    EXPECT_NE(s, nullptr) << path;
    return *s;
  }

  // Members are built from top to bottom and destroyed in reverse. The tree must come first: files
  // needs its root, and the folder is then removed only after the runtime and the file reader are
  // gone.
  AssetTree tree;
  AssetFiles files;
  Runtime rt{7};
  RenderSystem* render = nullptr;
};

// The tolerance is absolute and in the units of the points: by default a thousandth of a pixel or
// of a world unit. The type of the first argument picks the overload, so callers can write the
// wanted point as a bare {x, y}.
void expect_near(Vec2 got, Vec2 want, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

// The same check with depth, for screen points (pixels, pixels, distance from the camera) as well
// as world points.
void expect_near(Vec3 got, Vec3 want, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// ---- picture sizes ----

TEST(PictureSizeTest, SvgRootElementSizes) {
  struct Case {
    const char* what;
    std::string text;
    float w, h;
    const char* error;  // a part of the message, or nullptr when it measures
  };
  // Where only one side is given, the viewBox supplies the ratio: width 240 with a 120x60 box
  // gives 240 * 60 / 120 = 120, and height 30 gives 30 * 120 / 60 = 60. At 96 pixels per inch,
  // 72pt is one inch and so 96. The decoy case makes the scan pass a byte order mark, a comment
  // that contains an svg tag, and a doctype whose entity holds angle brackets.
  const Case cases[] = {
      {"unitless", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", 64, 32, nullptr},
      {"px after a prolog whose comment holds a decoy",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
       "<!DOCTYPE svg [<!ENTITY e \"<x>\">]>\n<svg width='10px' height = '20.5px'/>",
       10, 20.5f, nullptr},
      {"viewBox only", R"(<svg viewBox="0 0 36 36"/>)", 36, 36, nullptr},
      {"width and viewBox keep the aspect", R"(<svg viewBox="0,0,120,60" width="240"/>)", 240, 120, nullptr},
      {"height and viewBox keep the aspect", R"(<svg viewBox="0 0 120 60" height="30"/>)", 60, 30, nullptr},
      {"percent falls back to the viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 50 25"/>)", 50, 25, nullptr},
      {"stroke-width is not the width", R"(<svg stroke-width="3" viewBox="-5 -5 40 20"/>)", 40, 20, nullptr},
      {"namespaced root", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="12" height="8"/>)", 12, 8, nullptr},
      {"absolute units at 96 per inch", R"(<svg width="1in" height="72pt"/>)", 96, 96, nullptr},
      {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"><g/></svg>)", 0, 0, "no width and height and no viewBox"},
      {"garbage width", R"(<svg width="wide" height="2"/>)", 0, 0, "bad width \"wide\""},
      {"negative height", R"(<svg width="10" height="-3"/>)", 0, 0, "bad height"},
      {"empty viewBox area", R"(<svg viewBox="0 0 0 10"/>)", 0, 0, "bad viewBox"},
      {"another root element", R"(<html><svg width="1" height="1"/></html>)", 0, 0, "root element is <html>"},
      {"unterminated tag", R"(<svg width="1)", 0, 0, "malformed"},
      {"empty file", "", 0, 0, "no <svg> element"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the search below.
    std::string error;
    auto size = svg_size(c.text, error);
    if (c.error) {
      EXPECT_FALSE(size) << c.what;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    } else {
      // Must stop the test on failure, because the next lines dereference the optional.
      ASSERT_TRUE(size) << c.what << ": " << error;
      EXPECT_NEAR(size->width, c.w, 1e-3) << c.what;
      EXPECT_NEAR(size->height, c.h, 1e-3) << c.what;
    }
  }
}

TEST(PictureSizeTest, PngHeader) {
  std::string error;
  // Unequal sides, 300 and 7, show up a swap of width and height; 300 also needs more than one
  // byte.
  auto size = png_size(png_header(300, 7), error);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 300);
  EXPECT_EQ(size->height, 7);
  // The header is well formed, but a picture without width is still refused.
  EXPECT_FALSE(png_size(png_header(0, 7), error));
  // The text is 39 bytes, longer than the 33-byte header, so it is refused for its signature and
  // not for its length.
  EXPECT_FALSE(png_size("GIF89a and more bytes than a png header", error));
  EXPECT_EQ(error, "not a PNG file");
  // Twenty bytes end right after the width, so the height is missing.
  EXPECT_FALSE(png_size(png_header(3, 3).substr(0, 20), error));  // cut short
}

// ---- the sprite library ----

TEST_F(RenderTest, LibraryMeasuresSpritesAndReadsSidecars) {
  // The star has no sidecar, so its pivot and pixels per unit are the defaults. The path drops the
  // sprites folder and the extension, while picture keeps both.
  const Sprite& star = sprite("UI/star");
  EXPECT_EQ(star.name, "star");
  EXPECT_EQ(star.path, "UI/star");
  EXPECT_EQ(star.picture, "sprites/UI/star.svg");
  EXPECT_EQ(star.width, 100);
  EXPECT_EQ(star.height, 100);
  EXPECT_EQ(star.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(star.pixels_per_unit, 100);

  const Sprite& corner = sprite("UI/corner");
  EXPECT_EQ(corner.pivot, (Vec2{0, 0}));
  EXPECT_EQ(corner.pixels_per_unit, 50);
  // 100x50 pixels at 50 per unit make 2x1 units. With the pivot at (0, 0) the local rect starts at
  // the origin; a centred pivot would put it from (-1, -0.5) to (1, 0.5).
  EXPECT_EQ(corner.world_size(), (Vec2{2, 1}));
  EXPECT_EQ(corner.local_rect(), (Rect{{0, 0}, {2, 1}}));

  const Sprite& photo = sprite("Pics/photo");
  EXPECT_EQ(photo.width, 300);
  EXPECT_EQ(photo.height, 7);
  // A file that is not a picture gives no sprite.
  EXPECT_EQ(render->sprites().find("Pics/notes"), nullptr);
}

// The library reads only the first bytes of a picture for its size; where the root element ends
// past them (a long comment ahead of it, or a root tag cut by the first read), the file is read
// whole, never measured wrong.
TEST_F(RenderTest, ASizeBeyondTheFirstBytesOfTheFileIsStillRead) {
  const std::string root = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'></svg>";
  struct Case {
    const char* what;
    // Must be 0 or at least 7, the length of the comment's opening and closing marks: the padding
    // is computed as lead - 7 in an unsigned type and would wrap below that.
    size_t lead;  // bytes of comment before the root element
  };
  const Case cases[] = {{"root at the start", 0}, {"root cut by the first read", 4060}, {"root far down", 9000}};
  for (size_t i = 0; i < std::size(cases); ++i)
    tree.put("sprites/Long/l" + std::to_string(i) + ".svg",
             cases[i].lead ? "<!--" + std::string(cases[i].lead - 7, '-') + "-->" + root : root);
  // Built after the files are written; the fixture's own library was made before they existed.
  SpriteLibrary lib(files);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Sprite* s = lib.find("Long/l" + std::to_string(i));
    ASSERT_NE(s, nullptr) << lib.problem("Long/l" + std::to_string(i));
    EXPECT_EQ(s->width, 64);
    EXPECT_EQ(s->height, 32);
  }
}

TEST_F(RenderTest, UnderListsAFolderAndItsSubfoldersInOrder) {
  auto paths = [&](const char* folder) {
    std::vector<std::string> out;
    for (const Sprite* s : render->sprites().under(folder)) out.push_back(s->path);
    return out;
  };
  // The order is by path, with the subfolder's sprite listed among the others by its full path.
  EXPECT_EQ(paths("GFX/PairGame"),
            (std::vector<std::string>{"GFX/PairGame/0a", "GFX/PairGame/0b", "GFX/PairGame/sub/9"}));
  EXPECT_EQ(paths("GFX/Pair/"), (std::vector<std::string>{"GFX/Pair/x"}));  // not GFX/PairGame
  EXPECT_EQ(paths("GFX/PairGame/0a"), (std::vector<std::string>{}));       // a sprite is not a folder
  // The empty folder name stands for the whole library.
  EXPECT_EQ(paths("").size(), render->sprites().size());
}

TEST_F(RenderTest, BrokenSpritesAreNamedInTheLog) {
  tree.put_broken_sprites();
  // A second runtime brings its own log, so the messages checked below can only come from the scan
  // that sees the broken files.
  Runtime fresh{1};
  const SpriteLibrary& lib = install_render(fresh, files).sprites();
  EXPECT_EQ(lib.find("Broken/nosize"), nullptr);
  EXPECT_EQ(lib.find("Broken/badppu"), nullptr);
  EXPECT_NE(lib.problem("Broken/nosize").find("sprites/Broken/nosize.svg: cannot measure it"), std::string::npos);
  EXPECT_NE(lib.problem("Broken/badppu").find("sprites/Broken/badppu.sprite.json: ppu"), std::string::npos);
  // A usable sprite has an empty problem text, which is how callers can tell it from a refused
  // one.
  EXPECT_EQ(lib.problem("UI/star"), "");
  EXPECT_NE(lib.find("UI/star"), nullptr);
  EXPECT_EQ(lib.find("UI/dup")->picture, "sprites/UI/dup.svg");  // the vector picture wins
  EXPECT_TRUE(fresh.log().contains("sprites/Broken/nosize.svg: cannot measure it"));
  EXPECT_TRUE(fresh.log().contains("sprites/Broken/lonely.sprite.json: no picture beside it"));
  EXPECT_TRUE(fresh.log().contains("sprites/UI/dup.png: ignored"));
}

TEST_F(RenderTest, ABadSidecarRefusesItsSpriteWithTheReason) {
  struct Case {
    const char* sidecar;
    const char* problem;
  };
  // The three large numbers fail at different stages. 1e39 is a valid double but lies above the
  // float maximum of about 3.4e38, so the ppu check refuses it; 1e999 does not fit a double, so
  // the JSON parser itself gives up; 1e300 parses and is then out of range for a pivot coordinate.
  const Case cases[] = {
      {R"({"ppu": 0})", "ppu: expected a positive number"},
      {R"({"ppu": 1e39})", "ppu: expected a positive number"},
      {R"({"ppu": 1e999})", "malformed JSON: number overflow parsing '1e999'"},
      {R"({"pivot": [0.5, 1e300]})", "pivot: number 1e+300 out of range"},
      {R"({"pivot": "middle"})", "pivot: expected [x, y]"},
      {R"({"pivot": [0, 0], "size": 3})", "unknown key \"size\""},
      {R"([1, 2])", "expected {\"pivot\": [x, y], \"ppu\": n}"},
      {R"({"ppu": )", "malformed JSON"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    tree.put("sprites/Side/s" + std::to_string(i) + ".svg", svg(10, 10));
    tree.put("sprites/Side/s" + std::to_string(i) + ".sprite.json", cases[i].sidecar);
  }
  SpriteLibrary lib(files);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].sidecar);
    std::string path = "Side/s" + std::to_string(i);
    EXPECT_EQ(lib.find(path), nullptr);
    // The message must start its reason with the sidecar's path, not the picture's, so that the
    // reader is sent to the file that needs mending.
    EXPECT_NE(lib.problem(path).find("sprites/" + path + ".sprite.json: " + cases[i].problem), std::string::npos)
        << lib.problem(path);
  }
}

// ---- sprite references in scene data ----

TEST_F(RenderTest, SpriteFieldsLoadFromSceneData) {
  struct Case {
    const char* scene;
    const char* components;
    const char* error;  // a part of the message, or nullptr when it loads
  };
  // An error is expected to name the component and field, and for a missing sprite also the scene
  // file and the object. A sprite that exists but was refused gets a different message from one
  // that does not exist, and passes on the library's reason.
  const Case cases[] = {
      {"Good", R"([{"type": "SpriteRenderer", "sprite": "UI/star", "color": "#ff000080", "sortingOrder": 3}])", nullptr},
      {"NoSprite", R"([{"type": "SpriteRenderer", "sprite": null}])", nullptr},
      {"Missing", R"([{"type": "SpriteRenderer", "sprite": "UI/nothing"}])",
       "scenes/Missing.json: Thing: SpriteRenderer.sprite: no sprite UI/nothing"},
      {"Unmeasurable", R"([{"type": "SpriteRenderer", "sprite": "Broken/nosize"}])",
       "SpriteRenderer.sprite: sprite Broken/nosize cannot be used: sprites/Broken/nosize.svg"},
      {"NotAPath", R"([{"type": "SpriteRenderer", "sprite": 3}])", "expected a sprite path or null"},
      {"FlatCamera", R"([{"type": "Camera", "orthographicSize": 0}])", "orthographicSize: must be greater than 0"},
  };
  tree.put_broken_sprites();
  SpriteLibrary sprites(files);  // rescanned with the broken files in place
  // Replaces the fixture's library as the service, so that scene loading resolves paths in the one
  // that has seen the broken files. The pointer comparison further down depends on this too.
  rt.set_service<SpriteLibrary>(&sprites);
  SceneLibrary scenes(files);
  rt.set_scene_source(&scenes);
  for (const Case& c : cases) {
    // Each scene is written after the SceneLibrary was built, so the library has to find the file
    // at load time.
    tree.put(std::string("scenes/") + c.scene + ".json",
             std::string(R"({"objects": [{"name": "Thing", "components": )") + c.components + "}]}");
    // The result holds a message on failure and is empty on success.
    auto err = rt.load_scene_now(c.scene);
    if (c.error) {
      ASSERT_TRUE(err) << c.scene;
      EXPECT_NE(err->find(c.error), std::string::npos) << *err;
    } else {
      ASSERT_FALSE(err) << *err;
    }
  }
  // Loaded again because the cases after Good have since loaded or tried other scenes.
  rt.load_scene_now("Good");
  auto* r = rt.find("Thing")->get_component<SpriteRenderer>();
  EXPECT_EQ(r->sprite(), sprites.find("UI/star"));
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255.
  EXPECT_EQ(r->color(), (Color{1, 0, 0, 128 / 255.f}));
  EXPECT_EQ(r->sorting_order(), 3);
  const FieldInfo* field = r->component_class()->field("sprite");
  // Saving turns the sprite pointer back into the path it was loaded from; a renderer without a
  // sprite saves null.
  EXPECT_EQ(json_of(field->save(*r)), nlohmann::json("UI/star"));
  r->set_sprite(nullptr);
  EXPECT_TRUE(field->save(*r).is_null());
}

TEST_F(RenderTest, SetSpriteByPathKeepsTheSpriteWhenThePathIsWrong) {
  SpriteRenderer* r = add_sprite("S");
  EXPECT_TRUE(r->set_sprite_by_path("UI/corner"));
  // A wrong path returns false and logs the object's name, but the earlier sprite stays in place.
  EXPECT_FALSE(r->set_sprite_by_path("UI/none"));
  EXPECT_EQ(r->sprite(), &sprite("UI/corner"));
  EXPECT_TRUE(rt.log().contains("S: SpriteRenderer: no sprite UI/none"));
}

// ---- camera ----

TEST_F(RenderTest, CameraConversionsOnEveryScreenShape) {
  struct Shape {
    int w, h;
  };
  const Shape shapes[] = {{1920, 1080}, {1024, 768}, {2340, 1080}, {768, 1024}, {1000, 1000}};
  // Placed off the origin so that a conversion that forgets the camera's position fails.
  Camera* cam = add_camera({3, -2, -10}, 5);
  for (Shape s : shapes) {
    render->screen().set_size(s.w, s.h);
    std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_NEAR(cam->aspect(), float(s.w) / s.h, 1e-6) << what;
    Rect r = cam->visible_world_rect();
    // The height is twice the orthographic size on every screen, and only the width follows the
    // aspect: 1920x1080 shows 10 units up and about 17.8 across.
    EXPECT_NEAR(r.size().y, 10, 1e-4) << what;
    EXPECT_NEAR(r.size().x, 10 * float(s.w) / s.h, 1e-4) << what;
    expect_near(r.center(), {3, -2}, what);
    // The visible rect's corners are the screen's corners, bottom-left origin, depth from the camera.
    expect_near(cam->world_to_screen({r.min.x, r.min.y, 0}), {0, 0, 10}, what + " bottom-left");
    // Depth is measured from the camera along z: a point at z 2 seen from z -10 is 12 away.
    expect_near(cam->world_to_screen({r.max.x, r.max.y, 2}), {float(s.w), float(s.h), 12}, what + " top-right");
    expect_near(cam->screen_to_world({0, float(s.h), 10}), {r.min.x, r.max.y, 0}, what + " top-left");
    // Window pixels count y down from the top, screen points count it up from the bottom, so the
    // same world corner has y 0 here and y equal to the height above.
    expect_near(cam->view().world_to_window({r.min.x, r.max.y, 0}), {0, 0}, what + " window top-left");
    expect_near(cam->view().world_to_window({r.max.x, r.min.y, 0}), {float(s.w), float(s.h)}, what + " window bottom-right");
    // Square pixels: a world unit is as many pixels across as up.
    Vec3 o = cam->world_to_screen({0, 0, 0});
    // Differences between projected points cancel the camera's offset and leave the scale: 1080
    // pixels over 10 units are 108 per unit on both axes.
    Vec3 dx = cam->world_to_screen({1, 0, 0}) - o, dy = cam->world_to_screen({0, 1, 0}) - o;
    EXPECT_NEAR(dx.x, float(s.h) / 10, 1e-3) << what;
    EXPECT_NEAR(dy.y, float(s.h) / 10, 1e-3) << what;
    // The last point lies behind the camera, at depth -10; the projection is orthographic, so it
    // must still convert back exactly.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-7.25f, 4.5f, 3}, Vec3{100, -100, -20}}) {
      expect_near(cam->screen_to_world(cam->world_to_screen(p)), p, what + " world round trip");
      // Here p is read as a screen point. The tolerance is wider because a rounding error in world
      // units is multiplied by about a hundred pixels per unit on the way back.
      expect_near(cam->world_to_screen(cam->screen_to_world(p)), p, what + " screen round trip", 1e-2f);
    }
  }
}

TEST_F(RenderTest, MainCameraIsTheFirstActiveEnabledOneInSceneOrder) {
  EXPECT_EQ(main_camera(rt), nullptr);
  Camera* hidden = add_camera();
  Camera* disabled = add_camera();
  Camera* second = add_camera();
  Camera* third = add_camera();
  // The two ways of being out of use are kept apart: one camera's object is inactive, the other
  // camera is itself disabled.
  hidden->object().set_active(false);
  disabled->set_enabled(false);
  EXPECT_EQ(main_camera(rt), second);
  second->object().set_active(false);
  EXPECT_EQ(main_camera(rt), third);
  // Turned on again, the camera regains its place at the front, since scene order decides and not
  // the time of activation.
  hidden->object().set_active(true);
  EXPECT_EQ(main_camera(rt), hidden);
}

// ---- the screen ----

std::vector<std::string>* g_heard = nullptr;

// Notes each announcement in the vector behind g_heard. The pointer is a global because
// add_component creates the component without arguments; it must point to a live vector whenever
// the screen size changes.
class SizeListener : public Component, public ScreenSizeListener {
 public:
  void on_screen_size_changed(int w, int h) override {
    g_heard->push_back(object().name() + ":" + std::to_string(w) + "x" + std::to_string(h));
  }
};

TEST_F(RenderTest, ScreenSizeChangesAreAnnouncedInSceneOrder) {
  std::vector<std::string> heard;
  g_heard = &heard;
  Object* a = rt.spawn("A");
  Object* b = rt.spawn("B");
  Object* c = rt.spawn("C");
  // Spawned last but as a child of A, so scene order visits it right after A and before B; an
  // order by creation would put it at the end.
  Object* d = rt.spawn("D", a);
  for (Object* o : {a, b, c, d}) o->add_component<SizeListener>();
  rt.spawn("Plain");
  b->set_active(false);
  c->get_component<SizeListener>()->set_enabled(false);

  render->screen().set_size(800, 600);
  EXPECT_EQ(heard, (std::vector<std::string>{"A:800x600", "D:800x600"}));
  heard.clear();
  render->screen().set_size(800, 600);  // no change
  render->screen().set_size(0, 0);      // a minimised window
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(render->screen().width(), 800);
  EXPECT_EQ(render->screen().height(), 600);
  // B missed the earlier change while inactive and is told only of the next one, in its own place
  // after D.
  b->set_active(true);
  render->screen().set_size(600, 800);
  EXPECT_EQ(heard, (std::vector<std::string>{"A:600x800", "D:600x800", "B:600x800"}));
  // The vector is local to this test, so the global must not outlive it.
  g_heard = nullptr;
}

// ---- quads ----

struct Placement {
  // A placement written as {} is the identity, because an omitted scale is 1. Angles are in
  // degrees.
  Vec3 position, euler, scale{1, 1, 1};
};

TEST_F(RenderTest, SpriteQuadsAreTheirTrueProjection) {
  struct Case {
    const char* what;
    Placement parent, self;
    const char* sprite;
    // Window y grows downwards. For "moved and scaled", the centre (1, 2) lands on (600, 300) and
    // the 2x0.5 unit quad reaches 100 and 25 pixels from it. For the turned parent, the child's
    // offset (1, 0) is doubled and turned to (0, 2), which puts its centre at world (3 - 1, 3) and
    // so at window (700, 200).
    Vec2 corners[4];  // window pixels: picture bottom-left, bottom-right, top-right, top-left
    // The size at which the picture is seen, measured along its own edges, so turns and mirrors do
    // not change it. The sliver, seen edge on, has a projected width of 0 but expects 1.
    float raster_w, raster_h;
  };
  // 1000x1000 screen, 100 px per unit, world origin at window (500, 500); star is 1x1 units.
  const Case cases[] = {
      {"identity", {}, {}, "UI/star", {{450, 550}, {550, 550}, {550, 450}, {450, 450}}, 100, 100},
      {"moved and scaled", {}, {{1, 2, 5}, {}, {2, 0.5f, 1}}, "UI/star",
       {{500, 325}, {700, 325}, {700, 275}, {500, 275}}, 200, 50},
      {"quarter turn about z", {}, {{}, {0, 0, 90}, {1, 1, 1}}, "UI/star", {{550, 550}, {550, 450}, {450, 450}, {450, 550}}, 100, 100},
      {"half turn about y mirrors", {}, {{}, {0, 180, 0}, {1, 1, 1}}, "UI/star",
       {{550, 550}, {450, 550}, {450, 450}, {550, 450}}, 100, 100},
      {"quarter turn about y is a sliver", {}, {{}, {0, 90, 0}, {1, 1, 1}}, "UI/star",
       {{500, 550}, {500, 550}, {500, 450}, {500, 450}}, 1, 100},
      {"negative x scale mirrors", {}, {{}, {}, {-1, 1, 1}}, "UI/star",
       {{550, 550}, {450, 550}, {450, 450}, {550, 450}}, 100, 100},
      {"negative y scale flips", {}, {{}, {}, {1, -1, 1}}, "UI/star",
       {{450, 450}, {550, 450}, {550, 550}, {450, 550}}, 100, 100},
      {"turned, scaled parent", {{2, 1, 0}, {0, 0, 90}, {2, 2, 1}}, {{1, 0, 0}, {}, {1, 1, 1}}, "UI/star",
       {{800, 300}, {800, 100}, {600, 100}, {600, 300}}, 200, 200},
      {"pivot and ppu from the sidecar", {}, {{-1, 0, 0}, {}, {1, 1, 1}}, "UI/corner",
       {{400, 500}, {600, 500}, {600, 400}, {400, 400}}, 200, 100},
  };
  add_camera();
  for (const Case& c : cases) {
    Object* parent = rt.spawn("Parent");
    parent->set_local_position(c.parent.position);
    parent->set_local_euler(c.parent.euler);
    parent->set_local_scale(c.parent.scale);
    SpriteRenderer* r = add_sprite("S", c.sprite, parent);
    r->set_color({1, 0.5f, 0.25f, 0.5f});
    r->object().set_local_position(c.self.position);
    r->object().set_local_euler(c.self.euler);
    r->object().set_local_scale(c.self.scale);
    const DrawList& list = render->build_draw_list(rt);
    // Stops the test on failure, as items[0] is read next.
    ASSERT_EQ(list.items.size(), 1u) << c.what;
    const DrawQuad& q = list.items[0].quad;
    EXPECT_EQ(q.picture, sprite(c.sprite).picture);
    for (int i = 0; i < 4; ++i) expect_near(q.corners[i], c.corners[i], std::string(c.what) + " corner " + std::to_string(i));
    // Corner 1 is the picture's bottom right, and (1, 1) shows that v runs from the top of the
    // picture down.
    EXPECT_EQ(q.uv[1], (Vec2{1, 1})) << c.what;
    EXPECT_EQ(q.color, (Color{1, 0.5f, 0.25f, 0.5f})) << c.what;
    EXPECT_NEAR(q.raster_width, c.raster_w, 1e-2) << c.what;
    EXPECT_NEAR(q.raster_height, c.raster_h, 1e-2) << c.what;
    // World bounds are the same quad's box, in world units.
    Rect want = Rect::around(c.corners, 4);
    Rect b = r->world_bounds();
    // Undoes the projection by hand. As y is flipped, the largest window y gives the smallest
    // world y: for "moved and scaled", 325 becomes (500 - 325) / 100 = 1.75.
    expect_near(b.min, {(want.min.x - 500) / 100, (500 - want.max.y) / 100}, std::string(c.what) + " bounds min");
    expect_near(b.max, {(want.max.x - 500) / 100, (500 - want.min.y) / 100}, std::string(c.what) + " bounds max");
    parent->destroy();
    // Runs a frame after the destroy so that this case's objects are gone before the next one,
    // which expects exactly one item in the list.
    rt.run_frame(1 / 60.f);
  }
}

TEST_F(RenderTest, FillCutsTheQuadAndItsUvsFromThePicturesLeft) {
  // A view made directly from its values, at z -10 with half height 5 on 1000x1000, so sprite_quad
  // is tested without a camera object or a draw list.
  CameraView view{{0, 0, -10}, 5, 1000, 1000};
  const Sprite& star = sprite("UI/star");
  struct Case {
    const char* what;
    Vec3 euler;
    float fill;
    Vec2 corners[4];
    float u;
  };
  // A quarter of 100 pixels ends the quad at 450 + 25 = 475. In the mirrored case the picture's
  // left edge is at 550, so half a fill runs from there to 500.
  const Case cases[] = {
      {"a quarter", {}, 0.25f, {{450, 550}, {475, 550}, {475, 450}, {450, 450}}, 0.25f},
      {"more than full is full", {}, 1.5f, {{450, 550}, {550, 550}, {550, 450}, {450, 450}}, 1},
      {"mirrored: the picture's left is on the screen's right", {0, 180, 0}, 0.5f,
       {{550, 550}, {500, 550}, {500, 450}, {550, 450}}, 0.5f},
  };
  for (const Case& c : cases) {
    auto q = sprite_quad(view, star, Mat4::trs({}, Quat::from_euler(c.euler), {1, 1, 1}), Color::white(), c.fill);
    ASSERT_TRUE(q) << c.what;
    for (int i = 0; i < 4; ++i) expect_near(q->corners[i], c.corners[i], std::string(c.what) + " corner " + std::to_string(i));
    // Only the two right-hand corners take the cut u; with u left at 1 the whole picture would be
    // squeezed into the narrower quad.
    const Vec2 uv[4] = {{0, 1}, {c.u, 1}, {c.u, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q->uv[i], uv[i]) << c.what << " uv " << i;
    // The picture is still seen at its whole size; only part of it shows.
    EXPECT_NEAR(q->raster_width, 100, 1e-3) << c.what;
  }
  // A fill of zero or less gives no quad at all rather than one without width.
  EXPECT_FALSE(sprite_quad(view, star, Mat4{}, Color::white(), 0));
  EXPECT_FALSE(sprite_quad(view, star, Mat4{}, Color::white(), -1));
}

// ---- draw order ----

std::string label_of(const DrawItem& item) {
  // Takes the part after the last '#'. Without one, rfind returns npos and adding 1 wraps to 0, so
  // the whole picture name is the label.
  return item.kind == DrawItem::Kind::Text ? item.text.text : item.quad.picture.substr(item.quad.picture.rfind('#') + 1);
}

// A drawable as the UI module writes one: it emits text in the draw context.
class Caption : public Component, public Drawable {
 public:
  int layer = 0, order = 0;
  int sorting_layer() const override { return layer; }
  int sorting_order() const override { return order; }
  void draw(DrawContext& ctx) const override {
    DrawText t;
    t.text = object().name();
    // Only the text and one corner of the box are filled in, since the test reads nothing but the
    // label.
    t.box_min = ctx.world_to_window(object().position());
    ctx.add_text(t);
  }
};

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenFarthestFirstThenSceneOrder) {
  struct Case {
    const char* name;
    int layer, order;
    float z;
    const char* parent;
    const char* state;  // "", "hidden", "disabled", "inactive-parent", "text"
  };
  const Case cases[] = {
      {"a", 0, 0, 0, nullptr, ""},
      {"child-of-a", 0, 0, 0, "a", ""},  // same key as a: scene order puts it right after a
      {"noisy-child-of-a", 0, 0, 3e-6f, "a", ""},  // rounding's few millionths: still the same depth
      {"b", 1, 0, 0, nullptr, ""},
      {"c", 0, 5, 0, nullptr, ""},
      {"far", 0, 0, 3, nullptr, ""},
      {"near", 0, 0, -3, nullptr, ""},
      {"e", 0, 0, 0, nullptr, ""},
      {"slightly-near", 0, 0, -1e-3f, nullptr, ""},  // a thousandth is a real step
      {"low-layer", -1, 9, -5, nullptr, ""},
      {"hidden", 2, 0, 0, nullptr, "hidden"},
      {"disabled", 2, 0, 0, nullptr, "disabled"},
      {"caption", 1, -1, 0, nullptr, "text"},
      {"under-hidden-parent", 2, 0, 0, "hidden-parent", ""},
  };
  add_camera();
  std::deque<Sprite> pictures;  // stable addresses for the renderers
  rt.spawn("hidden-parent")->set_active(false);
  for (const Case& c : cases) {
    // A parent that find does not return is looked up by name in scene_order(false); the parent in
    // question is the inactive hidden-parent.
    Object* parent = c.parent ? rt.find(c.parent) : nullptr;
    if (c.parent && !parent)
      for (Object* o : rt.scene_order(false))
        if (o->name() == c.parent) parent = o;
    Object* o = rt.spawn(c.name, parent);
    // Sets the world position, so a child's z in the table is its real depth whatever its parent's
    // place.
    o->set_position({0, 0, c.z});
    if (std::string(c.state) == "text") {
      auto* t = o->add_component<Caption>();
      t->layer = c.layer;
      t->order = c.order;
      continue;
    }
    auto* r = o->add_component<SpriteRenderer>();
    // Each renderer gets its own picture name so that the list tells them apart.
    pictures.push_back(sprite("UI/star"));
    pictures.back().picture += std::string("#") + c.name;
    r->set_sprite(&pictures.back());
    r->set_sorting_layer(c.layer);
    r->set_sorting_order(c.order);
    if (std::string(c.state) == "hidden") r->set_visible(false);
    if (std::string(c.state) == "disabled") r->set_enabled(false);
  }
  // The list is built as part of the frame here; no test code asks for it.
  rt.run_frame(1 / 60.f);
  std::vector<std::string> drawn;
  for (const DrawItem& item : render->last_draw_list().items) drawn.push_back(label_of(item));
  // low-layer comes first despite its high order and nearness, because the layer outranks both.
  // Within layer 0 and order 0 the depths run 13, then 10 for a, its children and e, then 9.999
  // and 7. c follows with order 5, and in layer 1 the caption's order -1 goes before b's 0, so
  // text and sprites share one ordering.
  EXPECT_EQ(drawn, (std::vector<std::string>{"low-layer", "far", "a", "child-of-a", "noisy-child-of-a", "e",
                                              "slightly-near", "near", "c", "caption", "b"}));

  // Hit testing reads the same keys: the topmost is the one drawn last.
  auto key = [&](const char* name) { return *sort_key_of(*rt.find(name)); };
  EXPECT_TRUE(drawn_before(key("far"), key("a")));
  EXPECT_TRUE(drawn_before(key("c"), key("b")));
  // Equal keys are before each other in neither direction: the key carries no scene order, which
  // the list has to add itself.
  EXPECT_FALSE(drawn_before(key("a"), key("e")));
  EXPECT_FALSE(drawn_before(key("e"), key("a")));
}

TEST_F(RenderTest, SortKeyOfAnObjectIsItsFirstActiveDrawable) {
  add_camera({0, 0, -10});
  Object* o = rt.spawn("O");
  o->set_position({1, 1, 4});
  // Comes first on the object but is disabled, so the key must be taken from the second renderer.
  auto* off = o->add_component<SpriteRenderer>();
  off->set_sorting_layer(9);
  off->set_enabled(false);
  auto* on = o->add_component<SpriteRenderer>();
  on->set_sorting_layer(2);
  on->set_sorting_order(3);
  on->set_visible(false);  // hidden still has its place
  auto k = sort_key_of(*o);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->layer, 2);
  EXPECT_EQ(k->order, 3);
  // The object's z of 4 less the camera's -10.
  EXPECT_FLOAT_EQ(k->depth, 14);
  EXPECT_FALSE(sort_key_of(*rt.spawn("Bare")));
  o->set_active(false);
  // An inactive object has no key even though its renderer is enabled.
  EXPECT_FALSE(sort_key_of(*o));
}

// ---- the draw list ----

TEST_F(RenderTest, DrawListCarriesScreenSizeAndBackgroundAndLeavesOutWhatCannotBeSeen) {
  // Building without a camera is allowed: it leaves an empty list and a line in the log.
  render->build_draw_list(rt);
  EXPECT_TRUE(render->last_draw_list().items.empty());
  EXPECT_TRUE(rt.log().contains("render: no active camera"));

  Camera* cam = add_camera();
  cam->set_background({0.1f, 0.2f, 0.3f, 1});
  add_sprite("OnScreen");
  // The camera shows about 6.7 units to each side at 640x480, so x = 20 is well outside.
  add_sprite("OffScreen")->object().set_position({20, 0, 0});
  add_sprite("Invisible")->set_color({1, 1, 1, 0});
  add_sprite("NoSprite", "UI/missing");
  // Resized after the objects are made, so the list must take the size that holds when it is
  // built.
  render->screen().set_size(640, 480);
  const DrawList& list = render->build_draw_list(rt);
  EXPECT_EQ(list.width, 640);
  EXPECT_EQ(list.height, 480);
  EXPECT_EQ(list.clear, (Color{0.1f, 0.2f, 0.3f, 1}));
  // Only OnScreen remains: the others are outside the view, fully transparent or without a sprite.
  EXPECT_EQ(list.items.size(), 1u);
}

TEST_F(RenderTest, ListIsBuiltOnlyWhenAskedWhenEveryFrameIsOff) {
  add_camera();
  add_sprite("S");
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(render->last_built_frame(), rt.frame_count());
  EXPECT_EQ(render->last_draw_list().items.size(), 1u);

  render->set_build_every_frame(false);
  // Moves the sprite one unit to the right, which is 100 pixels, so an old list and a new one can
  // be told apart by their first corner.
  rt.find("S")->set_position({1, 0, 0});
  rt.run_frame(1 / 60.f);
  // The frame count moved on but the list did not, so the last build is now one frame behind.
  EXPECT_EQ(render->last_built_frame(), rt.frame_count() - 1);
  expect_near(render->last_draw_list().items[0].quad.corners[0], {450, 550}, "the old list stays");

  // A request serves one frame only: the next frame builds the list, and the one after it leaves
  // it alone again.
  render->request_draw_list();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(render->last_built_frame(), rt.frame_count());
  expect_near(render->last_draw_list().items[0].quad.corners[0], {550, 550}, "the requested list");
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(render->last_built_frame(), rt.frame_count() - 1);
}

}  // namespace
}  // namespace tf

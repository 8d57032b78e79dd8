// The farm scene on the headless backend: a save folder seeded with a file as a returning player
// would have it, and what a child would look at (which building stands on which spot, what the
// sky and ground show).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/save/save_stores.h"
#include "game/farm/my_farm_logistics_script.h"
#include "game/farm/shop_items.h"
#include "game/shell/player.h"
#include "game_fixture.h"

namespace tf::test {

class FarmTest : public GameTest {
 protected:
  /// Writes the save file before the game starts: `values` is the inside of the file's
  /// "values" object, e.g. R"("Stars": {"int": 5})". The first visit is over unless `first_visit`.
  void seed(const std::string& values, bool first_visit = false) {
    std::filesystem::create_directories(save_dir());
    std::ofstream(save_dir() + "/save.json")
        << R"({"format": 1, "values": {)" << (first_visit ? "" : R"("FirstTime": {"bool": false})")
        << (!first_visit && !values.empty() ? ", " : "") << values << "}}";
  }
  /// Starts the app at the farm (on the same save folder each time: a restart) and runs its first frames.
  void open_farm(int width = 1280, int height = 720) {
    start("MyFarm", width, height);
    before_first_frame();
    ok("frames 2");
  }
  /// Runs between the scene's creation and its first frame; a test may add objects here.
  virtual void before_first_frame() {}

  MyFarmLogisticsScript& farm() { return *MyFarmLogisticsScript::Instance(); }
  SaveStore& store() { return rt().service<SaveStores>()->game; }
  Object& object(const std::string& name) {
    Object* o = rt().find(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }
  /// The names of the shown objects standing on spot SP<i>, in child order.
  std::vector<std::string> standing_on(int i) {
    std::vector<std::string> out;
    if (Object* spot = rt().find("SP" + std::to_string(i)))
      for (const auto& c : spot->children())
        if (Object* o = c.get(); o && o->active_in_hierarchy()) out.push_back(o->name());
    return out;
  }
  std::string sprite_of(const std::string& name) {
    const auto* r = object(name).get_component<SpriteRenderer>();
    return r && r->sprite() ? r->sprite()->name : "";
  }
  int stars() { return Player::Instance()->StarAmount(); }
};

}  // namespace tf::test

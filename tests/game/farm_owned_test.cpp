// What the child owns on the farm: a sky, ground or building once bought is theirs, chosen again
// for free; what the farm shows is not sold again; a replaced building is kept and can stand on
// any spot; a press on an entry the stars do not pay yet is answered with "not yet". Each case is
// played through the shop as a child would, then the app is started again on the same save.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "farm_fixture.h"
#include "game/farm/shop_entity_p_script.h"
#include "game/farm/shop_panel_handler.h"

namespace tf::test {
namespace {

using State = ShopEntityPScript::EntryState;

// Gives the text that the tables below compare states with. The switch has no default, so a
// compiler can warn when an enumerator is added without a name here; a value outside the
// enumerators falls through to "?".
const char* name_of(State s) {
  switch (s) {
    case State::ForSale: return "for sale";
    case State::TooDear: return "too dear";
    case State::Owned: return "owned";
    case State::Shown: return "shown";
  }
  return "?";
}

// Opens nothing by itself: a test first calls seed and then open_farm, because the save has to be
// on disk before the app reads it at start-up.
class OwnedTest : public FarmTest {
 protected:
  // Looked up anew on each call, so it stays right after open_farm has started the app again; a
  // reference kept across a restart would not.
  ShopPanelHandler& shop() { return *object("ShopCanvas").get_component<ShopPanelHandler>(); }
  /// A shop entry by name, in whichever panel it is (shown or not).
  ShopEntityPScript* entry(const std::string& name) {
    // The first match wins, so entry names have to be unique across the three panels. Entries are
    // lower case ("bu_house"), while the buildings they place are not ("BU_house").
    for (const auto* holder : {&shop().backgroundsHolder, &shop().foregroundsHolder, &shop().buildingsHolder})
      for (const ObjectRef& ref : *holder)
        if (Object* e = ref.get(); e && e->name() == name) return e->get_component<ShopEntityPScript>();
    // ADD_FAILURE marks the test failed but lets it run on, so a caller has to cope with the null
    // that follows.
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  // A missing entry gives "", which equals none of the names from name_of, so the caller's
  // comparison fails as well.
  std::string state(const std::string& name) {
    ShopEntityPScript* e = entry(name);
    return e ? name_of(e->State()) : "";
  }
  /// The names in the saved owned set, in order; empty when none is saved.
  std::vector<std::string> saved_owned() {
    std::vector<std::string> out;
    // The name is kept and the kind ("sky", "building") dropped. Order matters, since callers
    // compare whole vectors.
    for (const auto& [name, kind] : store().get_map("FarmOwned").value_or(SaveMap{})) out.push_back(name);
    return out;
  }
  // Maps the spot number to the building on it. A free spot has no key, so comparing whole maps
  // also checks that the spots left out are empty.
  std::map<int, std::string> standing() {
    std::map<int, std::string> out;
    // `names` is still in scope in the else branch: an empty spot passes there and adds nothing,
    // while two buildings on one spot fail and are left out of the map too.
    for (int i = 0; i < 3; ++i)
      if (auto names = standing_on(i); names.size() == 1) out[i] = names[0];
      else EXPECT_LE(names.size(), 1u) << "one building per spot";
    return out;
  }
};

// Each row is a whole life of a save: seed it, play the taps, compare stars, sounds, sky,
// buildings and entry states, then start again and check that the result was kept.
TEST_F(OwnedTest, BuyingChoosingAgainAndMovingSpendStarsOnlyOnWhatIsNew) {
  struct Case {
    const char* name;
    std::string seeded;               // inside of the save file's "values", besides "FirstTime"
    std::vector<std::string> taps;    // driver commands, played in order
    // The difference is the price of what is new: 5 to 3 for bg_sunset means it costs 2, and equal
    // numbers mean that nothing was paid.
    int stars_before, stars_after;
    size_t tills, picks;              // sales heard, owned things chosen again heard
    bool shop_open;                   // after the last tap
    const char* sky;
    std::map<int, std::string> standing;
    std::vector<std::string> owned;   // the saved set after the taps ({} when nothing was saved)
    std::map<std::string, std::string> states;  // entries, after the taps (buildings: for the last "+")
  };
  // "0" in the saved map stands for a free spot, so this save has a house on SP0 and nothing on
  // the other two.
  const std::string house_on_0 = R"("savedBuSpawnPos": {"map": [["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]]})";
  // The numbers hang together through the prices: house 2, silo 3, windmill 5. Buying the house
  // with 5 stars leaves 3, so the silo is still for sale and the windmill too dear. In the
  // replacing row, 17 less 3 for the silo gives 14, and the windmill, already owned, costs
  // nothing. Owned names are listed as a saved set first, then the starting sky and ground, then
  // what the save shows, then purchases. Rows that neither buy nor choose again expect {}, as
  // nothing gets saved.
  const Case cases[] = {
      {"a new sky is bought",
       "",
       {"tap ShopBtn", "tap bg_sunset"},
       5, 3, 1, 0, false, "bg_sunset", {},
       {"bg_day", "ground_grass", "bg_sunset"},
       {{"bg_sunset", "shown"}, {"bg_day", "owned"}, {"bg_night", "too dear"}, {"ground_grass", "shown"}}},
      {"the sky shown from the start is not sold",
       "",
       {"tap ShopBtn", "tap bg_day"},
       5, 5, 0, 0, true, "bg_day", {},
       {},
       {{"bg_day", "shown"}, {"bg_sunset", "for sale"}}},
      {"a sky bought once is chosen again for free, back and forth",
       "",
       {"tap ShopBtn", "tap bg_sunset", "tap ShopBtn", "tap bg_day", "tap ShopBtn", "tap bg_sunset"},
       5, 3, 1, 2, false, "bg_sunset", {},
       {"bg_day", "ground_grass", "bg_sunset"},
       {{"bg_sunset", "shown"}, {"bg_day", "owned"}}},
      {"an owned sky is free with no stars at all",
       R"("BG": {"string": "bg_night"}, "FarmOwned": {"map": [["bg_night", "sky"]]})",
       {"tap ShopBtn", "tap bg_day"},
       0, 0, 0, 1, false, "bg_day", {},
       {"bg_night", "bg_day", "ground_grass"},
       {{"bg_day", "shown"}, {"bg_night", "owned"}, {"bg_sunset", "too dear"}}},
      {"a building is bought for a spot",
       "",
       {"tap addBUbtn2", "tap bu_house"},
       5, 3, 1, 0, false, "bg_day", {{1, "BU_house"}},
       {"bg_day", "ground_grass", "BU_house"},
       {{"bu_house", "shown"}, {"bu_silo", "for sale"}, {"bu_windmill", "too dear"}}},
      {"the building on the chosen spot is not sold again",
       house_on_0,
       {"tap addBUbtn1", "tap bu_house"},
       5, 5, 0, 0, true, "bg_day", {{0, "BU_house"}},
       {},
       {{"bu_house", "shown"}}},
      {"an owned building moves to another spot for free",
       house_on_0,
       {"tap addBUbtn2", "tap bu_house"},
       0, 0, 0, 1, false, "bg_day", {{1, "BU_house"}},
       {"bg_day", "ground_grass", "BU_house"},
       {{"bu_house", "shown"}, {"bu_silo", "too dear"}}},
      {"a replaced building is kept and placed again for free",
       R"("savedBuSpawnPos": {"map": [["SP0", "BU_windmill"], ["SP1", "0"], ["SP2", "0"]]})",
       {"tap addBUbtn1", "tap bu_silo", "tap addBUbtn2", "tap bu_windmill"},
       17, 14, 1, 1, false, "bg_day", {{0, "BU_silo"}, {1, "BU_windmill"}},
       {"bg_day", "ground_grass", "BU_windmill", "BU_silo"},
       {{"bu_windmill", "shown"}, {"bu_silo", "owned"}, {"bu_house", "for sale"}}},
      {"a building for the third spot, from its own \"+\"",
       "",
       {"tap addBUbtn3", "tap bu_silo"},
       3, 0, 1, 0, false, "bg_day", {{2, "BU_silo"}},
       {"bg_day", "ground_grass", "BU_silo"},
       {{"bu_silo", "shown"}, {"bu_house", "too dear"}}},
      {"a building replaced by an owned one goes back to the owned ones",
       R"("savedBuSpawnPos": {"map": [["SP0", "BU_house"], ["SP1", "BU_silo"], ["SP2", "0"]]})",
       {"tap addBUbtn1", "tap bu_silo"},
       1, 1, 0, 1, false, "bg_day", {{0, "BU_silo"}},
       {"bg_day", "ground_grass", "BU_house", "BU_silo"},
       {{"bu_silo", "shown"}, {"bu_house", "owned"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest calls TearDown once per test, not per row, so it is called by hand to end the
    // previous row's app before its save is replaced. On the first row it runs before any
    // open_farm, so it has to bear that.
    TearDown();
    // The comma goes in just when more values follow, as JSON allows no trailing one. seed puts
    // "FirstTime" and its own comma in front.
    seed(R"("Stars": {"int": )" + std::to_string(c.stars_before) + "}" + (c.seeded.empty() ? "" : ", " + c.seeded));
    open_farm();
    // Counted after start-up, so that the differences below cover the taps alone.
    const size_t tills_before = plays("sounds/cash_register"), picks_before = plays("sounds/pick");
    for (const std::string& tap : c.taps) ok(tap);
    EXPECT_EQ(stars(), c.stars_after);
    // The line above asks the running player, this one the save store; a star change that was not
    // stored would show up here.
    EXPECT_EQ(store().get_int("Stars"), c.stars_after);
    EXPECT_EQ(plays("sounds/cash_register") - tills_before, c.tills);
    EXPECT_EQ(plays("sounds/pick") - picks_before, c.picks);
    EXPECT_EQ(shown("ShopWrapper"), c.shop_open);
    EXPECT_EQ(sprite_of("FarmSky"), c.sky);
    EXPECT_EQ(standing(), c.standing);
    EXPECT_EQ(saved_owned(), c.owned);
    // A building's state depends on the spot whose "+" was tapped last. In the replacing row that
    // is SP1, so the windmill there is "shown", while the silo standing on SP0 is merely "owned".
    for (const auto& [name, want] : c.states) EXPECT_EQ(state(name), want) << name;

    open_farm();  // the app again, on the same save
    EXPECT_EQ(stars(), c.stars_after) << "after the restart";
    EXPECT_EQ(sprite_of("FarmSky"), c.sky) << "after the restart";
    EXPECT_EQ(standing(), c.standing) << "after the restart";
    EXPECT_EQ(saved_owned(), c.owned) << "the restart writes nothing";
    // Skies alone are compared again: no "+" has been tapped since the restart, so a building's
    // state has no chosen spot to refer to. After the first row bg_day must be "owned" and
    // bg_sunset "shown".
    for (const std::string& name : c.owned)
      if (name.rfind("bg_", 0) == 0) {
        EXPECT_EQ(state(name), name == c.sky ? "shown" : "owned") << name << " after the restart";
      }
  }
}

// The owned set is completed in memory from what the save shows, and the file must stay untouched
// while that happens.
TEST_F(OwnedTest, ASaveFromBeforeOwnsWhatItShowsAndStartingWritesNothing) {
  struct Case {
    const char* name;
    std::string values;
    // The order is part of the check: the saved set, then the starting sky and ground, then the
    // shown sky, ground and buildings by spot, without repeats. With BU_windmill and bg_rainbow
    // saved and a house on SP0, the result is those two, bg_day, ground_grass, BU_house. A "0"
    // spot adds nothing.
    std::vector<std::string> owned;  // in memory after start-up
    bool warns;
  } const cases[] = {
      {"a new player", "", {"bg_day", "ground_grass"}, false},
      {"sky, ground and two buildings",
       R"("BG": {"string": "bg_night"}, "GR": {"string": "ground_snow"},
          "savedBuSpawnPos": {"map": [["SP0", "BU_silo"], ["SP1", "0"], ["SP2", "BU_greenhouse"]]})",
       {"bg_day", "ground_grass", "bg_night", "ground_snow", "BU_silo", "BU_greenhouse"}, false},
      {"a saved sky that matches no sprite owns nothing more", R"("BG": {"string": "bg_moon"})",
       {"bg_day", "ground_grass"}, false},
      {"a saved set keeps its order and gains what is shown",
       R"("FarmOwned": {"map": [["BU_windmill", "building"], ["bg_rainbow", "sky"]]},
          "savedBuSpawnPos": {"map": [["SP0", "BU_house"]]})",
       {"BU_windmill", "bg_rainbow", "bg_day", "ground_grass", "BU_house"}, false},
      {"a saved set of the wrong type reads as none", R"("FarmOwned": {"string": "bg_rainbow"})",
       {"bg_day", "ground_grass"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    seed(c.values);
    std::string before;
    {
      // The inner block closes the stream before the app starts on the same file.
      std::ifstream in(save_dir() + "/save.json");
      before.assign(std::istreambuf_iterator<char>(in), {});
    }
    open_farm();
    std::vector<std::string> owned;
    // Reads the farm's set in memory; saved_owned() would show just what the store holds, which is
    // nothing for a new player.
    for (const auto& [name, kind] : farm().Owned().entries()) owned.push_back(name);
    EXPECT_EQ(owned, c.owned);
    // Looks for the key's name anywhere in the log, so an ordinary log line that mentions
    // FarmOwned would break the rows that expect no warning.
    EXPECT_EQ(rt().log().contains("FarmOwned"), c.warns);
    // Further frames give a write that comes later than start-up the chance to show in the
    // comparison below.
    ok("frames 5");
    std::ifstream in(save_dir() + "/save.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file is as it was";
  }
}

// One star against a silo that costs 3, with a house already owned, lets the same panel show both
// the refusal and the free move.
TEST_F(OwnedTest, AnEntryTheStarsDoNotPayYetAnswersNotYetAndTheShopStaysOpen) {
  seed(R"("Stars": {"int": 1}, "savedBuSpawnPos": {"map": [["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]]})");
  open_farm();
  ok("tap addBUbtn2");
  ASSERT_TRUE(shown("ShopBUPanel"));
  ASSERT_EQ(state("bu_silo"), "too dear");
  Object& counter = object("StarCounter");
  // Copied before the press, as the wiggle may change the scale and the end of the test needs the
  // resting value.
  const Vec3 rest_scale = counter.local_scale();
  const size_t tills = plays("sounds/cash_register");

  ok("down " + screen_of("bu_silo"));
  ok("frames 6");
  // Checked with the finger still down: the answer comes with the press, not with the release.
  EXPECT_EQ(shop().notYetCount, 1);
  EXPECT_EQ(plays("sounds/not_yet"), 1u);
  // Either sign of movement will do, since one of them may be passing through its resting value in
  // this very frame.
  EXPECT_TRUE(counter.local_euler().z != 0 || counter.local_scale() != rest_scale) << "the star counter wiggles";
  ok("up");
  ok("tap bu_silo");  // drumming while it still wiggles: one answer at a time
  EXPECT_EQ(shop().notYetCount, 1);
  ok("wait 1");
  EXPECT_EQ(counter.local_euler().z, 0);
  EXPECT_EQ(counter.local_scale(), rest_scale) << "put back as it was";
  ok("tap bu_silo");
  EXPECT_EQ(shop().notYetCount, 2) << "and answers again once it is still";
  EXPECT_EQ(plays("sounds/not_yet"), 2u);
  EXPECT_TRUE(shown("ShopBUPanel")) << "the shop stays open";
  EXPECT_EQ(stars(), 1);
  EXPECT_EQ(plays("sounds/cash_register"), tills);
  EXPECT_EQ(standing_on(1), std::vector<std::string>{});

  // Lets the second wiggle end before the next tap.
  ok("wait 1");
  ok("tap bu_house");  // owned, standing on SP0: moved here free
  EXPECT_FALSE(shown("ShopWrapper"));
  EXPECT_EQ(standing_on(1), std::vector<std::string>{"BU_house"});
  EXPECT_EQ(shop().notYetCount, 2) << "an owned entry never answers not yet";
  EXPECT_EQ(stars(), 1);
}

// Shown and too dear entries are alike in taking no tap, so the colour is what tells them apart;
// with 0 stars bg_sunset is too dear.
TEST_F(OwnedTest, WhatTheFarmShowsCannotBeTappedButIsNotGreyed) {
  seed(R"("Stars": {"int": 0})");
  open_farm();
  ok("tap ShopBtn");
  ShopEntityPScript* day = entry("bg_day");
  ShopEntityPScript* sunset = entry("bg_sunset");
  ASSERT_TRUE(day && sunset);
  EXPECT_FALSE(day->object().get_component<Button>()->interactable());
  EXPECT_FALSE(sunset->object().get_component<Button>()->interactable());
  // Lets a frame pass before the entries' colours are read.
  ok("frames 1");
  auto alpha = [](ShopEntityPScript* e) { return e->ShopImage.get()->color().a; };
  EXPECT_EQ(alpha(day), 1.f) << "shown: in full colour";
  EXPECT_LT(alpha(sunset), 0.5f) << "too dear: greyed";
  ok("tap bg_day");
  EXPECT_TRUE(shown("ShopWrapper"));
  EXPECT_EQ(shop().notYetCount, 0) << "what is shown is no 'not yet'";
  // The seed has no "BG", so the key would exist only if the tap had chosen the sky.
  EXPECT_FALSE(store().has_key("BG"));
}

// The seed brings together a shown sky, an owned one and, with 3 stars, some that are too dear, so
// both looks of an entry occur.
TEST_F(OwnedTest, EveryEntryCountsItsPriceInSmallStarsOrShowsTheTickOfWhatTheChildOwns) {
  seed(R"("Stars": {"int": 3}, "BG": {"string": "bg_sunset"}, "FarmOwned": {"map": [["bg_night", "sky"]]})");
  open_farm();
  int entries = 0;
  const struct {
    const char* opener;
    // Has to stay a reference: the data() comparison in the loop tells the panels apart by
    // address, and a copy would never match.
    const std::vector<ObjectRef>& holder;
  } panels[] = {{"ShopBtn", shop().backgroundsHolder},
                {"ShopGRTab", shop().foregroundsHolder},
                {"addBUbtn2", shop().buildingsHolder}};
  for (const auto& panel : panels) {
    // True for the buildings alone. ShopGRTab is reached with the shop open, but the "+" stands on
    // the farm, so the shop is closed before it is tapped.
    if (panel.holder.data() == shop().buildingsHolder.data()) ok("tap ShopCloseBtn");
    ok(std::string("tap ") + panel.opener);
    for (const ObjectRef& ref : panel.holder) {
      ShopEntityPScript* e = ref.get()->get_component<ShopEntityPScript>();
      SCOPED_TRACE(e->object().name());
      ++entries;
      EXPECT_EQ(e->PriceStarCount(), e->Price) << "one small star per star of the price";
      size_t stars = 0;
      // Adds up the active flags of the children, so small stars that exist but are switched off
      // do not count. This checks the picture itself, apart from PriceStarCount.
      for (const auto& child : e->PriceStars.get()->children()) stars += child.get()->active_self();
      EXPECT_EQ(stars, static_cast<size_t>(e->Price));
      const bool mine = e->State() == State::Owned || e->State() == State::Shown;
      // Badge and tick exclude each other, and the shown mark comes on top of the tick.
      // active_self reads the object's own flag, whatever its parents' state.
      EXPECT_EQ(e->PriceBadge.get()->active_self(), !mine) << name_of(e->State());
      EXPECT_EQ(e->OwnedMark.get()->active_self(), mine) << name_of(e->State());
      EXPECT_EQ(e->ShownMark.get()->active_self(), e->State() == State::Shown) << name_of(e->State());
    }
  }
  // Keeps the loops honest: with an empty holder the checks inside would pass without having
  // looked at anything.
  EXPECT_EQ(entries, 12);
  EXPECT_EQ(state("bg_sunset"), "shown");
  EXPECT_EQ(state("bg_night"), "owned");
  // Owned although the saved set names just bg_night, because the starting sky is added at
  // start-up.
  EXPECT_EQ(state("bg_day"), "owned");
  EXPECT_EQ(state("bg_rainbow"), "too dear");
}

TEST_F(OwnedTest, ATapAroundTheShopClosesItAndATapOnItsPanelDoesNot) {
  seed(R"("Stars": {"int": 5})");
  open_farm();
  ok("tap ShopBtn");
  // A point of the panel's own picture (between its cards and tabs) and one of the screen around it.
  std::string on_panel, around;
  // Scans the default 1280 by 720 window in steps of 20 and keeps the first hit of each kind.
  // Searching by what lies on top, rather than using fixed points, lets the layout change without
  // breaking the test.
  for (int y = 20; y < 720 && (on_panel.empty() || around.empty()); y += 20)
    for (int x = 20; x < 1280; x += 20) {
      // Gives null where no graphic lies. A hit on ShopPanel itself means that no card or tab
      // covers that point.
      const Graphic* g = EventSystem::graphic_at(rt(), {float(x), float(y)});
      const std::string at = std::to_string(x) + " " + std::to_string(y);
      if (g && g->object().name() == "ShopPanel" && on_panel.empty()) on_panel = at;
      if (g && g->object().name() == "ShopWrapper" && around.empty()) around = at;
    }
  // Fatal, because an empty string would send "down" without coordinates.
  ASSERT_FALSE(on_panel.empty());
  ASSERT_FALSE(around.empty());
  const size_t clicks = plays("sounds/click");
  ok("down " + on_panel);
  ok("up");
  EXPECT_TRUE(shown("ShopBGPanel")) << "a tap on the panel between its entries keeps it open";
  ok("down " + around);
  ok("up");
  EXPECT_FALSE(shown("ShopWrapper")) << "a tap around it closes it";
  // Counted from before both taps, so it also shows that the tap on the panel made no click.
  EXPECT_EQ(plays("sounds/click"), clicks + 1);
  EXPECT_EQ(run("get ShopBtn ToggleButton IsToggled"), "ok false") << "the shop button shows it closed";
  EXPECT_EQ(stars(), 5) << "and nothing is bought";
  EXPECT_FALSE(store().has_key("BG"));
  ok("tap ShopBtn");
  EXPECT_TRUE(shown("ShopBGPanel")) << "the shop opens again";
}

TEST_F(OwnedTest, EveryFreeSpotHasItsPlusOnItAndATakenSpotBesideItsBuilding) {
  seed(R"("Stars": {"int": 9}, "savedBuSpawnPos": {"map": [["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]]})");
  open_farm();
  // Buttons count from 1 and spots from 0, so addBUbtn3 belongs to SP2. The distance is sideways
  // only, and positions are read afresh at each call.
  auto off_centre = [&](int i) {
    return std::abs(object("addBUbtn" + std::to_string(i + 1)).position().x - object("SP" + std::to_string(i)).position().x);
  };
  EXPECT_GT(off_centre(0), 1.f) << "SP0 has a house: its \"+\" stands aside";
  EXPECT_LT(off_centre(1), 0.1f) << "SP1 is free: its \"+\" stands on it";
  EXPECT_LT(off_centre(2), 0.1f);
  ok("tap addBUbtn3");
  ok("tap bu_windmill");
  EXPECT_EQ(standing_on(2), std::vector<std::string>{"BU_windmill"});
  ok("frames 1");
  EXPECT_GT(off_centre(2), 0.3f) << "moved off the building by the next frame";
  ok("tap addBUbtn1");
  ok("tap bu_windmill");  // owned: moved from SP2 onto SP0, the house back to the owned ones
  EXPECT_EQ(standing_on(0), std::vector<std::string>{"BU_windmill"});
  ok("frames 1");
  EXPECT_LT(off_centre(2), 0.1f) << "SP2 is free again";
  // 9 less 5 for the windmill; moving it to SP0 afterwards cost nothing.
  EXPECT_EQ(stars(), 4);
}

}  // namespace
}  // namespace tf::test

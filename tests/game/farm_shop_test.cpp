// The farm shop as a child uses it: which entries can be tapped for a balance, what a sale does
// (the shop closes, the stars fall and are saved, the till, the item on the farm, the balance
// label a frame later), what a tap that cannot be a sale does (nothing but close the shop), the
// shop button telling the truth however the shop opened, and the shop covering the farm.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "farm_fixture.h"
#include "game/farm/shop_panel_handler.h"
#include "game/shell/toggle_button.h"

namespace tf::test {
namespace {

class ShopTest : public FarmTest {
 protected:
  size_t tills() { return plays("sounds/cash_register"); }
  bool interactable(const std::string& entry) { return object(entry).get_component<Button>()->interactable(); }
  std::string balance_label() { return object("StarCount").get_component<Text>()->text(); }
  ToggleButton& shop_button() { return *object("ShopBtn").get_component<ToggleButton>(); }
  std::string shop_button_picture() {
    const Image* img = object("ShopBtn").get_component<Image>();
    return img && img->sprite() ? img->sprite()->name : "";
  }
  /// Presses where a world object is on the screen and releases there, or (slide_off) after
  /// sliding to an empty bit of sky, so that no button under the finger is clicked.
  void touch_where(const std::string& name, bool slide_off = false) {
    std::string at = field(run("find " + name), "screen");
    std::string x = at.substr(0, at.find(',')), y = at.substr(at.find(',') + 1);
    ok("down " + x + " " + y);
    if (slide_off) ok("move 1240 420");
    ok("up");
  }
};

TEST_F(ShopTest, AnEntryIsSoldExactlyWhenTheStarsPayForItAndTheFarmCanShowIt) {
  struct Case {
    const char* name;
    int balance;
    const char* entry;      // the shipped entry tapped (bg_sunset and bu_house cost 2)
    const char* rename_to;  // gives the entry a name the farm cannot show, or nullptr
    bool from_plus;         // opened from addBUbtn1 (buildings), else from the shop button (skies)
    int spot;               // the farm's selected spot before the tap (buildings only)
    bool force;             // the entry reaches the sale although it is greyed (a click of a frame before)
    bool interactable;
    int stars_after;
    const char* sky_after;
    const char* on_spot0;   // what stands on SP0 after, "" for nothing
  } const cases[] = {
      {"a balance above the price", 5, "bg_sunset", nullptr, false, 0, false, true, 3, "bg_sunset", ""},
      {"a balance equal to the price", 2, "bg_sunset", nullptr, false, 0, false, true, 0, "bg_sunset", ""},
      {"a balance below the price: greyed", 1, "bg_sunset", nullptr, false, 0, false, false, 1, "bg_day", ""},
      {"a click on a dearer entry that reaches the sale", 1, "bg_sunset", nullptr, false, 0, true, false, 1, "bg_day", ""},
      {"a sky the farm has no picture for", 5, "bg_sunset", "bg_moon", false, 0, false, true, 5, "bg_day", ""},
      {"a building", 5, "bu_house", nullptr, true, 0, false, true, 3, "bg_day", "BU_house"},
      {"a building for a spot the farm lacks", 5, "bu_house", nullptr, true, 7, false, true, 5, "bg_day", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    seed(R"("Stars": {"int": )" + std::to_string(c.balance) + "}");
    open_farm();
    if (c.from_plus) ok("tap addBUbtn1");
    else ok("tap ShopBtn");
    ASSERT_TRUE(shown("ShopWrapper"));
    std::string entry = c.entry;
    if (c.rename_to) {
      object(entry).set_name(c.rename_to);
      entry = c.rename_to;
    }
    EXPECT_EQ(interactable(entry), c.interactable);
    farm().selectedBuSpawnPos = c.from_plus ? c.spot : 0;
    size_t before = tills();
    if (c.force) {
      object("ShopCanvas").get_component<ShopPanelHandler>()->clickedShopItemObject = object(entry).ref();
      ok("frames 1");
    } else {
      ok("tap " + entry);
    }
    bool tappable = c.interactable;
    bool sold = c.stars_after != c.balance;
    EXPECT_EQ(shown("ShopWrapper"), !tappable) << "every tap on an entry closes the shop";
    EXPECT_EQ(stars(), c.stars_after);
    EXPECT_EQ(store().get_int("Stars"), c.stars_after) << "saved";
    EXPECT_EQ(tills(), before + (sold ? 1 : 0)) << "the till";
    EXPECT_EQ(sprite_of("FarmSky"), c.sky_after);
    EXPECT_EQ(store().has_key("BG"), sold && !c.from_plus);
    EXPECT_EQ(standing_on(0), c.on_spot0[0] ? std::vector<std::string>{c.on_spot0} : std::vector<std::string>{});
    EXPECT_EQ(balance_label(), std::to_string(c.balance)) << "the label shows the new balance from the next frame";
    ok("frames 1");
    EXPECT_EQ(balance_label(), std::to_string(c.stars_after));
  }
}

TEST_F(ShopTest, APressAndAReleaseInOnePollOnASlowDeviceStillBuy) {
  seed(R"("Stars": {"int": 5})");
  open_farm();
  ok("fps 5");
  // A quick tap between two frames: the press and the release arrive in the same poll.
  auto quick_tap = [&](const std::string& name) {
    std::string at = field(run("find " + name), "screen");
    at.replace(at.find(','), 1, " ");
    ok("steps down " + at + " up");
    ok("frames 2");
  };
  quick_tap("ShopBtn");
  ASSERT_TRUE(shown("ShopWrapper")) << "the shop opened";
  quick_tap("bg_sunset");
  EXPECT_FALSE(shown("ShopWrapper")) << "the sale closed the shop";
  EXPECT_EQ(run("save Stars"), "ok 3") << "bought for 2";
}

TEST_F(ShopTest, EntriesAreCheckedAgainstTheBalanceWhenAPanelOpensAndAfterASale) {
  seed(R"("Stars": {"int": 5})");
  open_farm();
  ok("tap ShopBtn");
  EXPECT_TRUE(interactable("bg_night")) << "4 for 5";
  EXPECT_FALSE(interactable("bg_rainbow"));
  ok("tap bg_sunset");  // 2: 3 left
  ok("tap ShopBtn");
  EXPECT_TRUE(interactable("bg_day"));
  EXPECT_FALSE(interactable("bg_night"));
  ok("tap ShopGRTab");
  EXPECT_TRUE(shown("ShopGRPanel"));
  EXPECT_FALSE(shown("ShopBGPanel"));
  EXPECT_TRUE(interactable("ground_sand")) << "2 for 3";
  EXPECT_FALSE(interactable("ground_flowers"));
}

TEST_F(ShopTest, TheShopButtonIsOnWhileTheShopIsOpenAndOffOnceItClosesHoweverItOpened) {
  struct Case {
    const char* opener;
    const char* closer;  // an entry bought, or the shop's close button
  } const cases[] = {{"ShopBtn", "bg_sunset"}, {"addBUbtn1", "bu_house"}, {"addBUbtn1", "ShopCloseBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + ", then " + c.closer);
    TearDown();
    seed(R"("Stars": {"int": 9})");
    open_farm();
    EXPECT_FALSE(shop_button().IsToggled);
    ok(std::string("tap ") + c.opener);
    EXPECT_TRUE(shown("ShopWrapper"));
    EXPECT_TRUE(shop_button().IsToggled);
    EXPECT_EQ(shop_button_picture(), "btn_shop_on");
    ok(std::string("tap ") + c.closer);
    EXPECT_FALSE(shown("ShopWrapper"));
    EXPECT_FALSE(shop_button().IsToggled);
    EXPECT_EQ(shop_button_picture(), "btn_shop");
    ok("tap ShopBtn");
    EXPECT_TRUE(shown("ShopWrapper")) << "the next tap opens the shop";
    EXPECT_TRUE(shown("ShopBGPanel"));
    EXPECT_EQ(shop_button_picture(), "btn_shop_on");
    ok("tap ShopBtn");
    EXPECT_FALSE(shown("ShopWrapper")) << "and the one after closes it";
    EXPECT_EQ(shop_button_picture(), "btn_shop");
  }
}

TEST_F(ShopTest, TheOpenShopAndTheInstructionsCoverTheFarm) {
  seed(R"("Stars": {"int": 9})", true);
  open_farm();
  ASSERT_TRUE(shown("InstructionsMenu"));
  size_t clicks = plays("sounds/click");
  touch_where("addBUbtn1");
  ok("frames 2");
  EXPECT_FALSE(shown("ShopWrapper")) << "a touch on the instructions reaches no building button";
  EXPECT_EQ(plays("sounds/click"), clicks) << "nor clicks";
  ok("tap InstructionsCloseBtn");

  ok("tap ShopBtn");
  ASSERT_TRUE(shown("ShopBGPanel"));
  int selected = farm().selectedBuSpawnPos;
  touch_where("addBUbtn2", true);  // under the open shop at 16:9
  ok("frames 2");
  EXPECT_TRUE(shown("ShopBGPanel")) << "the buildings panel did not open";
  EXPECT_FALSE(shown("ShopBUPanel"));
  EXPECT_EQ(farm().selectedBuSpawnPos, selected);
  EXPECT_FALSE(farm().hit) << "the farm's hit is cleared, so nothing reopens later";

  ok("tap ShopBtn");  // closed: the same touch now reaches the button
  clicks = plays("sounds/click");
  touch_where("addBUbtn2");
  EXPECT_TRUE(shown("ShopBUPanel"));
  EXPECT_EQ(plays("sounds/click"), clicks + 1) << "one click for the press";
  EXPECT_EQ(farm().selectedBuSpawnPos, 1);
}

}  // namespace
}  // namespace tf::test

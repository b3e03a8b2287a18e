// The priced vehicle selection's controller beyond what the selection scenarios play: a price
// that is no multiple of the count-up step, a record priced 0, the order of PLAY's events, the
// two timed ways out and a scene file's vehicle records.
#include "game/selection/vehicle_selection_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/services/analytics_service.h"
#include "engine/ui/text.h"
#include "game/core/game_manager1.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

using dq::kit::test::kFrame;

// GameManager1 keeps its state outside the World, so the fixture resets it before and after each
// test; otherwise coins from one test would reach the next. The two scenes load nothing, which is
// enough to check where a way out leads by the name of the active scene.
class VehicleSelectionControllerTest : public CombatTest {
 protected:
  // A World without the host's analytics records the events in memory.
  dq::AnalyticsService& analytics() { return world.services().obtain<dq::AnalyticsService>(); }
  VehicleSelectionControllerTest() {
    GameManager1::resetForTests();
    for (const char* name : {"MainMenu", "LevelSelection"})
      world.addScene(name, [](dq::World&, dq::Scene&, std::string&) { return true; });
  }
  ~VehicleSelectionControllerTest() override { GameManager1::resetForTests(); }

  /// A screen with one model per price and the labels and buttons it shows and hides.
  VehicleSelectionController& screen(const std::vector<int>& prices) {
    dq::GameObject& models = world.createGameObject("Models");
    dq::GameObject& o = world.createGameObject("Selection");
    auto* c = o.addComponent<VehicleSelectionController>();
    // The records, labels and buttons are all in place before the first frame runs, so the
    // controller starts with a complete screen. Only the first model is active, and each ID equals
    // its index.
    for (size_t i = 0; i < prices.size(); ++i) {
      dq::GameObject& m = world.createGameObject("Model" + std::to_string(i), &models);
      m.setActive(i == 0);
      c->Vehicles_List.push_back(Vehicle{&m, int(i), prices[i]});
    }
    c->VehicleModels = &models;
    // LastIndex receives the number of records, not the index of the last one: three prices give
    // 3.
    c->LastIndex = int(prices.size());
    c->TotalCoinsText = world.createGameObject("Coins").addComponent<dq::Text>();
    c->VehiclePriceText = world.createGameObject("Price").addComponent<dq::Text>();
    c->BuyButton = &world.createGameObject("Buy");
    c->PlayButton = &world.createGameObject("Play");
    c->BuyDlg = &world.createGameObject("BuyDlg");
    frames(1);
    return *c;
  }
  std::string scene() const { return world.activeScene() ? world.activeScene()->name() : ""; }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& e : analytics().events()) out.push_back(e.name);
    return out;
  }
};

// The shown price grows by 100 a frame until it reaches or passes the real one. 1050 needs 11
// frames and ends at 1100, 1000 needs exactly 10, and 40 is passed in the first frame, at 100.
TEST_F(VehicleSelectionControllerTest, APriceOffTheStepCountsPastItToTheNextHundredThenRests) {
  struct Case {
    int price, frames;
    const char* last;
  };
  for (const Case& c : {Case{1050, 11, "1100"}, Case{1000, 10, "1000"}, Case{40, 1, "100"}}) {
    SCOPED_TRACE(c.price);
    VehicleSelectionController& s = screen({0, c.price});
    s.Next();
    // Stops one frame short, to show that the last value does not come early. For the price of 40
    // this is no frame at all, so the label is checked straight after Next().
    frames(c.frames - 1);
    EXPECT_NE(s.VehiclePriceText->text, c.last);
    frames(1);
    EXPECT_EQ(s.VehiclePriceText->text, c.last);
    // Three more frames would carry the label on by 300 if the count-up did not stop.
    frames(3);
    EXPECT_EQ(s.VehiclePriceText->text, c.last);
    EXPECT_EQ(s.TempPrice, 0) << "ready for the next count-up";
    world.destroy(s.gameObject());
    frames(1);
  }
}

// The first record has a real price and shows the buy button, so its disappearance at the next two
// can be seen. Any price below 1 counts as owned, -5 as well as 0.
TEST_F(VehicleSelectionControllerTest, ARecordPricedZeroIsOwnedAndOneBelowOneIsToo) {
  VehicleSelectionController& s = screen({1000, 0, -5});
  EXPECT_TRUE(s.BuyButton->activeSelf());
  for (int i = 1; i <= 2; ++i) {
    s.Next();
    EXPECT_FALSE(s.BuyButton->activeSelf()) << i;
    EXPECT_TRUE(s.PlayButton->activeSelf()) << i;
    EXPECT_FALSE(s.VehiclePriceText->gameObject().activeSelf()) << i;
  }
}

// A store edited by hand may hold any price: the balance change saturates instead of wrapping.
TEST_F(VehicleSelectionControllerTest, ABuyWithAPriceFromAnEditedStoreNeverWrapsTheBalance) {
  // The balance goes into the store first, because the manager reads it from there in the next
  // line.
  prefs->setInt("Points", 2147483000);
  GameManager1::Instance(world)->LoadPoints_Coins();
  // The lowest int is written as a subtraction because 2147483648 by itself does not fit an int.
  // Taking this price off the balance would add 2147483648, far past the largest int, so the
  // result must stop at 2147483647.
  VehicleSelectionController& s = screen({-2147483647 - 1});
  s.OnBuyYes();
  // The balance is checked both in the manager and in the store, since a purchase has to change
  // the two alike.
  EXPECT_EQ(GameManager1::Instance(world)->Coins(), 2147483647);
  EXPECT_EQ(prefs->getInt("Points"), 2147483647);
}

// All three records cost 0 and are owned, so two calls of Next() reach index 2 and it can be
// played. That index is what is stored, and it also ends the second event's name.
TEST_F(VehicleSelectionControllerTest, PlayStoresTheShownVehicleAndSendsItsTwoEventsInOrder) {
  VehicleSelectionController& s = screen({0, 0, 0});
  s.Next();
  s.Next();
  s.OnPlay();
  EXPECT_EQ(prefs->getInt("VehicleNumber", -1), 2);
  EXPECT_EQ(events(), (std::vector<std::string>{"level_started_Play_VehicleSelection_",
                                                "level_started_Player_2"}));
  // The scene changes in the frame after OnPlay(), not inside the call.
  frames(1);
  EXPECT_EQ(scene(), "LevelSelection");
}

// Both routines are started directly through member pointers, without the buttons that would lead
// to them.
TEST_F(VehicleSelectionControllerTest, TheTimedWaysOutWaitAFrameThenTheirSeconds) {
  struct Case {
    dq::Routine (VehicleSelectionController::*routine)();
    float seconds;
    const char* next;
  };
  for (const Case& c : {Case{&VehicleSelectionController::waitfirst, 1.0f, "LevelSelection"},
                        Case{&VehicleSelectionController::backfirst, 2.0f, "MainMenu"}}) {
    SCOPED_TRACE(c.next);
    VehicleSelectionController& s = screen({0});
    s.startRoutine((s.*c.routine)());
    // Converts the seconds to whole frames, rounded so that a float quotient just below the number
    // does not lose one: at 0.02 s a frame, 1 s gives 50 and 2 s give 100.
    const int due = int(c.seconds / float(kFrame) + 0.5f);
    // One frame before the seconds are up the scene must not have changed. The four frames that
    // follow leave room for the extra frame at the start and for the load itself.
    frames(due - 1);
    EXPECT_NE(scene(), c.next);
    frames(4);
    EXPECT_EQ(scene(), c.next);
  }
}

TEST_F(VehicleSelectionControllerTest, AVehicleRecordInASceneFileIsObjectIdAndPrice) {
  const dq::FieldInfo* list = dq::classOf<VehicleSelectionController>().field("Vehicles_List");
  ASSERT_NE(list, nullptr);
  VehicleSelectionController& s = screen({});
  dq::GameObject& model = world.createGameObject("Quad");
  std::string error;
  // Sets the list through its field description, with each record given as object, ID and price in
  // that order. An empty value in the first place stands for no object and is accepted.
  ASSERT_TRUE(list->set(
      &s, dq::ValueList{dq::ValueList{&model, 3, 2500}, dq::ValueList{dq::Value(), 4, 0}}, error))
      << error;
  ASSERT_EQ(s.Vehicles_List.size(), 2u);
  EXPECT_EQ(s.Vehicles_List[0].Vehicles.get(), &model);
  EXPECT_EQ(s.Vehicles_List[0].ID, 3);
  EXPECT_EQ(s.Vehicles_List[0]._VehiclePrice, 2500);
  EXPECT_EQ(s.Vehicles_List[1].Vehicles.get(), nullptr);

  // Three ways to be wrong: a record with only two values, a negative ID, and a price that is
  // text. Each must be refused with an error that names the entry by its index.
  for (const dq::Value& bad :
       {dq::Value(dq::ValueList{3, 2500}), dq::Value(dq::ValueList{dq::Value(), -1, 0}),
        dq::Value(dq::ValueList{dq::Value(), 1, "free"})}) {
    EXPECT_FALSE(list->set(&s, dq::ValueList{bad}, error));
    EXPECT_NE(error.find("entry 0"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game::test

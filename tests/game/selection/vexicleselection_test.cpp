// The chosen-vehicle display: the stored choice shown each time it is enabled, nothing hidden,
// and a bad stored choice clamped.
#include "game/selection/vexicleselection.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

class VexicleselectionTest : public CombatTest {
 protected:
  // The object is inactive while its list is filled, so nothing is shown until a test enables it,
  // and by then the list is complete.
  vexicleselection& display(int count) {
    dq::GameObject& o = world.createGameObject("Display");
    o.setActive(false);
    auto* d = o.addComponent<vexicleselection>();
    for (int i = 0; i < count; ++i) {
      dq::GameObject& q = world.createGameObject("Quad" + std::to_string(i));
      q.setActive(false);
      d->quadbike.push_back(&q);
    }
    return *d;
  }
  // One flag for each vehicle in list order, so a test checks the whole row and not just the
  // chosen one.
  static std::vector<bool> shown(const vexicleselection& d) {
    std::vector<bool> out;
    for (auto& q : d.quadbike) out.push_back(q->activeSelf());
    return out;
  }
};

// The second enabling reads the store again and adds vehicle 1, while vehicle 3 stays shown from
// the first.
TEST_F(VexicleselectionTest, ShowsTheStoredVehicleEachTimeItIsEnabledAndHidesNothing) {
  vexicleselection& d = display(5);
  prefs->setInt("VehicleNumber", 3);
  d.gameObject().setActive(true);
  EXPECT_EQ(shown(d), (std::vector<bool>{false, false, false, true, false}));
  prefs->setInt("VehicleNumber", 1);
  d.gameObject().setActive(false);
  d.gameObject().setActive(true);
  EXPECT_EQ(shown(d), (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(VexicleselectionTest, AbsentShowsTheFirstAndOutsideTheListShowsTheNearestQuietly) {
  // Nothing has been stored yet, so the display falls back to index 0.
  vexicleselection& absent = display(5);
  absent.gameObject().setActive(true);
  EXPECT_TRUE(absent.quadbike[0]->activeSelf());

  // Index 9 in a list of five is brought down to 4, the last one.
  prefs->setInt("VehicleNumber", 9);
  vexicleselection& d = display(5);
  dq::LogCapture log;
  d.gameObject().setActive(true);
  EXPECT_EQ(shown(d), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_TRUE(log.lines().empty()) << "the level controller reports a bad stored vehicle";

  // The stored 9 still applies here, but an empty list has no nearest index to fall back to.
  vexicleselection& none = display(0);
  none.gameObject().setActive(true);  // an empty list shows nothing and does not fail
}

}  // namespace
}  // namespace game::test

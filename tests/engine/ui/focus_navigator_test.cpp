// Keyboard and pad focus: moving to the nearest reachable button, pressing it, and dialogs that
// take the focus and the back key while they are up.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/focus_scope.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// Lays out buttons on a canvas, plays key presses and stick pushes through scripted controls, and
// checks which button holds the focus and which were clicked. The navigator sits on the canvas
// root and its state is read after world.step, so a press or a change of visibility needs a step
// before it shows. Each button made by the helper adds its name and a space to one shared string,
// which records both the clicks and their order.
class FocusNavigatorTest : public UiFixture {
 protected:
  FocusNavigatorTest() {
    input.attachTo(world);
    root = &canvas();
    nav = root->addComponent<FocusNavigator>();
    highlight = &rect(*root, "Highlight", {0, 0}, {10, 10});
    nav->highlight = highlight;
  }
  // The input is a member of this class and is destroyed before the base fixture, so the world
  // must let go of it first.
  ~FocusNavigatorTest() override { world.removeSubsystem(&input); }

  Button* button(GameObject& parent, const std::string& name, glm::vec2 at) {
    Button* b = image(parent, name, at, {100, 100}).addComponent<Button>();
    b->addListener([this, name] { clicks += name + " "; });
    return b;
  }
  // Press and release each get their own step, so two taps of the same control count as two
  // separate presses.
  void tap(const std::string& control) {
    input.controls().scriptPress(control);
    world.step(0.02);
    input.controls().scriptRelease(control);
    world.step(0.02);
  }

  Input input;
  GameObject* root = nullptr;
  GameObject* highlight = nullptr;
  FocusNavigator* nav = nullptr;
  std::string clicks;
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestButtonThatWayAndSubmitPressesIt) {
  Button* a = button(*root, "A", {100, 500});
  Button* b = button(*root, "B", {400, 520});   // right of A, a little higher
  Button* c = button(*root, "C", {120, 200});   // under A
  button(*root, "Far", {1500, 900});
  world.step(0.02);
  EXPECT_EQ(nav->focused(), a) << "the first reachable button";
  EXPECT_FALSE(highlight->activeSelf()) << "no highlight for touch players";
  tap("Right");
  EXPECT_EQ(nav->focused(), a) << "the first push only shows the focus";
  EXPECT_EQ(highlight->parent(), &a->gameObject());
  EXPECT_TRUE(highlight->activeSelf());
  // From A at (100, 500), B is 300 across and 20 up, while Far is 1400 across and 400 up.
  tap("Right");
  EXPECT_EQ(nav->focused(), b) << "straight ahead beats the far corner";
  tap("Left");
  tap("Down");
  EXPECT_EQ(nav->focused(), c);
  tap("Down");
  EXPECT_EQ(nav->focused(), c) << "nothing below: the focus stays";
  // The stick counts once per push past the middle.
  input.controls().scriptAxis("Vertical", 1.0f);
  // Held for five steps, the stick makes one move: from C at (120, 200) up to A, which is nearly
  // in line, and not to B, 280 to the right.
  for (int i = 0; i < 5; ++i) world.step(0.02);
  input.controls().scriptAxis("Vertical", 0.0f);
  world.step(0.02);
  EXPECT_EQ(nav->focused(), a);
  tap("Submit");
  EXPECT_EQ(clicks, "A ");
  // A hidden focused button hands the focus on.
  a->gameObject().setActive(false);
  world.step(0.02);
  EXPECT_NE(nav->focused(), a);
}

TEST_F(FocusNavigatorTest, ADialogTakesTheFocusAndTheBackKeyAndGivesThemBack) {
  Button* play = button(*root, "Play", {100, 500});
  Button* quit = button(*root, "Quit", {100, 200});
  FocusScope* screen = root->addComponent<FocusScope>();
  screen->first = play;
  screen->cancel = quit;
  GameObject& dialog = rect(*root, "Dialog", {0, 0}, {1920, 1080});
  image(dialog, "Backdrop", {0, 0}, {1920, 1080});
  Button* yes = button(dialog, "Yes", {700, 400});
  Button* no = button(dialog, "No", {1000, 400});
  FocusScope* scope = dialog.addComponent<FocusScope>();
  scope->first = no;
  scope->cancel = no;
  dialog.setActive(false);
  world.step(0.02);
  // The first tap only shows the focus on Play; the second moves it down to Quit.
  tap("Down");
  tap("Down");
  EXPECT_EQ(nav->focused(), quit);
  tap("Cancel");
  EXPECT_EQ(clicks, "Quit ") << "back presses the screen's cancel button";
  dialog.setActive(true);
  world.step(0.02);
  // Yes was created earlier, so the scope's first button takes precedence over creation order.
  EXPECT_EQ(nav->focused(), no) << "the dialog's own first button";
  std::vector<Button*> reach = nav->reachable();
  EXPECT_EQ(reach, (std::vector<Button*>{yes, no})) << "the covered menu is out of reach";
  // The highlight is already showing from the taps before the dialog, so a single push moves the
  // focus.
  tap("Left");
  EXPECT_EQ(nav->focused(), yes);
  // The focus is on Yes, yet the back key presses the dialog's cancel button, not the focused one
  // and not the screen's Quit.
  tap("Cancel");
  EXPECT_EQ(clicks, "Quit No ");
  // Clicking No only records its name here, so the test closes the dialog itself. The focus then
  // returns to Quit, not to the screen's first button, Play.
  dialog.setActive(false);
  world.step(0.02);
  EXPECT_EQ(nav->focused(), quit) << "back where it was";
}

TEST_F(FocusNavigatorTest, AControlThatAButtonTakesAsItsShortcutIsLeftToThatButton) {
  Button* a = button(*root, "A", {100, 500});
  Button* start = button(*root, "Start", {400, 500});
  // Submit would normally press the focused A; if both buttons answered it, one tap would record
  // two clicks.
  start->shortcut = "Submit";
  world.step(0.02);
  EXPECT_EQ(nav->focused(), a);
  tap("Submit");
  EXPECT_EQ(clicks, "Start ") << "one press, one click";
}

}  // namespace
}  // namespace dq::test

// Pointer events: the topmost hit widget gets them, hidden and zero-scaled ones are passed over,
// events bubble to the nearest handler, and Input delivers them in the input step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/pointer_relay.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// Drives the interface with pointer downs, moves and ups at screen pixels and compares what the
// handlers report. The components here append a "Name.event" string to this one list, so an
// expected list checks both who was called and in which order. SetUp empties the list before each
// test, but within a test it keeps growing across taps. Positions are mostly given as canvas
// points and turned into pixels by at(). One test goes through Input and a world step, where
// events are queued first; the others call the UiSystem directly and see the result at once.
std::vector<std::string> gEvents;

// Records every pointer event and "OnPress" notification as "Name.event".
class Probe : public Component,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public DragHandler {
 public:
  void onPointerDown(const PointerEvent& e) override { log("down", e); }
  void onPointerUp(const PointerEvent& e) override { log("up", e); }
  void onPointerClick(const PointerEvent& e) override { log("click", e); }
  void onBeginDrag(const PointerEvent& e) override { log("begin", e); }
  void onDrag(const PointerEvent& e) override {
    log("drag", e);
    // The log strings carry no positions, so the movement is kept apart, one entry per drag event;
    // begin and end add none.
    deltas.push_back(e.delta);
  }
  void onEndDrag(const PointerEvent& e) override { log("end", e); }
  void OnPress(int pressed) { gEvents.push_back(gameObject().name() + ".OnPress " + std::to_string(pressed)); }
  // OnPress belongs to none of the handler interfaces above, so it is registered here under the
  // name it is called by.
  static void reflect(ClassBuilder<Probe>& c) { c.name("PointerProbe").method("OnPress", &Probe::OnPress); }

  std::vector<glm::vec2> deltas;

 private:
  void log(const char* what, const PointerEvent&) { gEvents.push_back(gameObject().name() + "." + what); }
};

// Only clicks: a press still lands on it.
class ClickOnly : public Component, public PointerClickHandler {
 public:
  void onPointerClick(const PointerEvent&) override { gEvents.push_back(gameObject().name() + ".click"); }
};

class PointerTest : public UiFixture {
 protected:
  void SetUp() override { gEvents.clear(); }
  // Screen pixel of canvas point (x, y) on the 1920×1080 fixture canvas.
  static glm::vec2 at(float x, float y) { return {x, 1080 - y}; }
  // Down and up share one pointer id and one pixel, so there is no movement and hence no drag
  // events between them. For at(150, 150) that pixel is (150, 930).
  void tap(glm::vec2 px) {
    ui.pointerDown(1, px);
    ui.pointerUp(1, px);
  }
};

TEST_F(PointerTest, TheTopmostWidgetGetsDownUpAndClick) {
  GameObject& c = canvas();
  GameObject& back = image(c, "Back", {0, 0}, {400, 400});
  GameObject& front = image(c, "Front", {100, 100}, {100, 100});  // later sibling: on top
  back.addComponent<Probe>();
  front.addComponent<Probe>();
  // Canvas (150, 150) lies in both images, and Front wins as the later sibling. The second tap at
  // (300, 300) is outside Front, which ends at 200, and so reaches Back.
  tap(at(150, 150));
  tap(at(300, 300));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Front.down", "Front.OnPress 1", "Front.up", "Front.OnPress 0",
                                               "Front.click", "Back.down", "Back.OnPress 1", "Back.up",
                                               "Back.OnPress 0", "Back.click"}));
}

// Back is created first and the other images cover the same square, so each of them would take the
// tap if it were not passed over. Each is ruled out in a different way.
TEST_F(PointerTest, HiddenZeroScaledAndPassThroughWidgetsAreNotHit) {
  GameObject& c = canvas();
  GameObject& back = image(c, "Back", {0, 0}, {400, 400});
  back.addComponent<Probe>();
  GameObject& hidden = image(c, "Hidden", {0, 0}, {400, 400});
  hidden.addComponent<Probe>();
  hidden.setActive(false);
  GameObject& flat = image(c, "Flat", {0, 0}, {400, 400});
  flat.addComponent<Probe>();
  flat.transform().setLocalScale({0, 0, 0});
  GameObject& flatParent = rect(c, "FlatParent", {0, 0}, {400, 400});
  // The child keeps its own scale of one; only the parent is flattened in y. The hit test
  // therefore has to take account of the scales above a widget too.
  flatParent.transform().setLocalScale({1, 0, 1});
  image(flatParent, "UnderFlat", {0, 0}, {400, 400}).addComponent<Probe>();
  GameObject& ghost = image(c, "Ghost", {0, 0}, {400, 400});
  ghost.addComponent<Probe>();
  // This switch sits on the group, while the one below for NoTarget sits on the image itself.
  ghost.addComponent<CanvasGroup>()->blocksRaycasts = false;
  GameObject& noTarget = image(c, "NoTarget", {0, 0}, {400, 400});
  noTarget.getComponent<UiImage>()->raycastTarget = false;
  noTarget.addComponent<Probe>();

  EXPECT_EQ(ui.hitTest(at(200, 200)), &back);
  tap(at(200, 200));
  EXPECT_EQ(gEvents.front(), "Back.down");
  EXPECT_EQ(ui.hitTest(at(500, 500)), nullptr);
}

TEST_F(PointerTest, HigherSortOrderCanvasIsOnTop) {
  // The scene order is the reverse of the sort order on purpose: if creation order decided, Low
  // would win.
  GameObject& high = canvas("High", 1);
  GameObject& low = canvas("Low", 0);  // later in the scene, but sorted below
  image(high, "OnHigh", {0, 0}, {100, 100}).addComponent<Probe>();
  image(low, "OnLow", {0, 0}, {100, 100}).addComponent<Probe>();
  tap(at(50, 50));
  EXPECT_EQ(gEvents.front(), "OnHigh.down");
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandler) {
  GameObject& c = canvas();
  GameObject& button = image(c, "Button", {0, 0}, {200, 100});
  button.addComponent<ClickOnly>();
  GameObject& label = rect(button, "Label", {0, 0}, {200, 100});
  label.addComponent<Text>()->text = "Play";
  // The hit is the label, which has no handler of its own; the click then travels up to the
  // parent, Button.
  EXPECT_EQ(ui.hitTest(at(50, 50)), &label);
  tap(at(50, 50));
  // ClickOnly has neither down nor up handlers nor an OnPress method, so the click is the only
  // entry.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Button.click"}));
}

TEST_F(PointerTest, ClickNeedsTheUpOverThePressedWidget) {
  GameObject& c = canvas();
  image(c, "A", {0, 0}, {100, 100}).addComponent<Probe>();
  image(c, "B", {200, 0}, {100, 100}).addComponent<Probe>();
  ui.pointerDown(3, at(50, 50));
  // No move is sent, yet the up lies 200 pixels from the down, so A still gets begin and drag
  // before its up. The end follows the up.
  ui.pointerUp(3, at(250, 50));  // lifted over B: A gets its up, nobody a click
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A.down", "A.OnPress 1", "A.begin", "A.drag", "A.up", "A.OnPress 0",
                                               "A.end"}));
}

TEST_F(PointerTest, DragsCarryTheirDeltaToThePressedHandler) {
  GameObject& c = canvas();
  GameObject& pad = image(c, "Pad", {0, 0}, {500, 500});
  Probe* probe = pad.addComponent<Probe>();
  // Raw pixels with y down: (10, 1000) is canvas (10, 80), inside the pad.
  ui.pointerDown(1, {10, 1000});
  ui.pointerMove(1, {15, 990});
  ui.pointerMove(1, {15, 990});  // no movement: no event
  ui.pointerMove(1, {700, 100});  // off the pad: still its drag
  ui.pointerUp(1, {700, 100});
  // Each delta runs from the last pointer position, not from the press: (15 - 10, 990 - 1000),
  // then (700 - 15, 100 - 990). The up repeats the last pixel and adds no drag, and being off the
  // pad it gives no click.
  EXPECT_EQ(probe->deltas, (std::vector<glm::vec2>{{5, -10}, {685, -890}}));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Pad.down", "Pad.OnPress 1", "Pad.begin", "Pad.drag", "Pad.drag",
                                               "Pad.up", "Pad.OnPress 0", "Pad.end"}));
}

TEST_F(PointerTest, TwoFingersPressTwoWidgetsAtOnce) {
  GameObject& c = canvas();
  image(c, "Left", {0, 0}, {100, 100}).addComponent<Probe>();
  image(c, "Right", {1000, 0}, {100, 100}).addComponent<Probe>();
  // Each pointer id keeps its own press, so the second down leaves the first one held and both end
  // in a click.
  ui.pointerDown(1, at(50, 50));
  ui.pointerDown(2, at(1050, 50));
  ui.pointerUp(1, at(50, 50));
  ui.pointerUp(2, at(1050, 50));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Left.down", "Left.OnPress 1", "Right.down", "Right.OnPress 1",
                                               "Left.up", "Left.OnPress 0", "Left.click", "Right.up",
                                               "Right.OnPress 0", "Right.click"}));
}

TEST_F(PointerTest, RelayPassesEventsToAnotherObject) {
  GameObject& rig = world.createGameObject("Rig");  // outside the interface
  Probe* probe = rig.addComponent<Probe>();
  GameObject& c = canvas();
  GameObject& pad = image(c, "Pad", {0, 0}, {500, 500});
  pad.addComponent<PointerRelay>()->target = &rig;
  ui.pointerDown(1, at(100, 100));
  ui.pointerMove(1, at(120, 100));
  // The pointer moved 20 pixels but is still over the pad, so the drag does not cancel the click.
  ui.pointerUp(1, at(120, 100));
  // Rig's probe has an OnPress method, yet no OnPress entries are expected: the relay passes on
  // the pointer events but not that notification.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Rig.down", "Rig.begin", "Rig.drag", "Rig.up", "Rig.click",
                                               "Rig.end"}));
  EXPECT_EQ(probe->deltas, (std::vector<glm::vec2>{{20, 0}}));
}

TEST_F(PointerTest, InputDeliversQueuedPointerEventsInTheInputStep) {
  Input input;
  input.attachTo(world);
  ui.connect(input);
  GameObject& c = canvas();
  image(c, "Button", {0, 0}, {100, 100}).addComponent<Probe>();
  // These calls only queue the events. The step below hands them to the interface, down and up
  // together in the same step.
  input.pointerDown(1, at(50, 50));
  input.pointerUp(1, at(50, 50));
  EXPECT_TRUE(gEvents.empty()) << "nothing happens before the next input step";
  world.step(0.02);
  EXPECT_EQ(gEvents.back(), "Button.click");
  // The input is local to this test, while the world and the interface belong to the fixture and
  // outlive it, so both links are undone before it is destroyed.
  world.removeSubsystem(&input);
  ui.disconnect();
}

TEST_F(PointerTest, ScriptedClickTapsTheMiddleOrSaysWhyNot) {
  GameObject& c = canvas();
  GameObject& button = image(c, "Play", {0, 0}, {100, 100});
  button.addComponent<ClickOnly>();
  std::string error;
  EXPECT_TRUE(ui.click(button, error)) << error;
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Play.click"}));

  // A later sibling the size of the screen, so it lies over the button's middle: canvas (50, 50),
  // which the message gives as pixel (50, 1030).
  GameObject& cover = image(c, "Fade", {0, 0}, {1920, 1080});
  EXPECT_FALSE(ui.click(button, error));
  EXPECT_EQ(error, "'/Canvas/Play' is covered by '/Canvas/Fade' at (50, 1030)");
  // The cover stays in place and visible; giving up its raycast target is enough for the click to
  // get through.
  cover.getComponent<UiImage>()->raycastTarget = false;
  EXPECT_TRUE(ui.click(button, error)) << error;

  button.transform().setLocalScale({0, 0, 0});
  EXPECT_FALSE(ui.click(button, error));
  EXPECT_EQ(error, "'/Canvas/Play' has no area on the screen");
  // The scale is restored first, so the next failure can only come from the object being inactive.
  button.transform().setLocalScale({1, 1, 1});
  button.setActive(false);
  EXPECT_FALSE(ui.click(button, error));
  EXPECT_EQ(error, "'/Canvas/Play' is hidden");
}

}  // namespace
}  // namespace dq::test

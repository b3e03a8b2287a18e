// Touch controls as a finger uses them: drags on a touch area orbit a camera with its pitch
// clamped, buttons shrink while pressed and sliders spring back to the middle, and a touch
// switches the garage's orbit rig back on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/pointer_relay.h"
#include "engine/ui/slider.h"
#include "game/controls/my_touch_pad.h"
#include "game/controls/on_free_look.h"
#include "game/controls/pointer_down_check.h"
#include "tests/game/garage/garage_test_support.h"

namespace game::test {
namespace {

class TouchPadTest : public GarageTest {
 protected:
  /// A camera at (4, 2, -10) orbiting a target at the origin, fed by a full-screen touch area.
  MyTouchPad& pad(float xSpeed, float ySpeed) {
    target = &world.createGameObject("Target");
    dq::GameObject& cam = world.createGameObject("PadCamera");
    cam.transform().setPosition({4, 2, -10});
    auto* p = cam.addComponent<MyTouchPad>();
    p->target = target;
    p->orbitXSpeed = xSpeed;
    p->orbitYSpeed = ySpeed;
    p->minOrbitY = -10.0f;
    p->maxOrbitY = 60.0f;
    image(canvas(), "TouchArea", {0, 0}, {1920, 1080}).addComponent<dq::PointerRelay>()->target =
        &cam;
    return *p;
  }
  /// The camera's heading laid flat, and the flat direction from it to the target.
  glm::vec2 heading(const MyTouchPad& p) const {
    const glm::vec3 f = p.transform().forward();
    return glm::normalize(glm::vec2(f.x, f.z));
  }
  glm::vec2 towardTarget(const MyTouchPad& p) const {
    const glm::vec3 d = target->transform().position() - p.transform().position();
    return glm::normalize(glm::vec2(d.x, d.z));
  }
  dq::GameObject* target = nullptr;
};

TEST_F(TouchPadTest, VerticalOrbitStaysWithinItsLimitsAndHorizontalGrowsWithoutOne) {
  MyTouchPad& p = pad(1.0f, 1.0f);
  drag(at(960, 200), {0, -20}, 40);  // a long upward drag
  EXPECT_FLOAT_EQ(p.orbitY, -10.0f);
  for (int i = 0; i < 4; ++i) drag(at(960, 900), {0, 20}, 60);  // and long downward ones
  EXPECT_FLOAT_EQ(p.orbitY, 60.0f);
  EXPECT_LT(p.transform().forward().y, 0.0f) << "pulled down, the camera looks down on the target";

  for (int i = 0; i < 3; ++i) drag(at(100, 540), {40, 0}, 40);
  EXPECT_NEAR(p.orbitX, 3 * 40 * 40 * 0.02f, 1e-3f) << "no bound on the horizontal angle";
  EXPECT_LT(glm::distance(heading(p), towardTarget(p)), 1e-3f) << "it keeps facing the target";
}

TEST_F(TouchPadTest, WithNoHorizontalSpeedDragsStillRunTheSmoothingStep) {
  MyTouchPad& p = pad(0.0f, 1.0f);
  drag(at(100, 540), {30, 0}, 5);
  EXPECT_EQ(p.orbitX, 0.0f);
  EXPECT_GT(1.0f - std::abs(glm::dot(p.currentRotation, glm::quat(1, 0, 0, 0))), 1e-6f)
      << "the smoothed rotation moved toward the aimed one";
  EXPECT_LT(glm::distance(heading(p), towardTarget(p)), 1e-3f);
}

TEST_F(TouchPadTest, NothingMovesBetweenDrags) {
  MyTouchPad& p = pad(1.0f, 1.0f);
  drag(at(960, 540), {25, 25}, 10);
  const glm::quat after = p.transform().rotation();
  frames(20);
  EXPECT_EQ(p.transform().rotation(), after);
}

class PointerDownCheckTest : public GarageTest {};

TEST_F(PointerDownCheckTest, ButtonsShrinkWhilePressedAndSlidersSpringBackToTheMiddle) {
  struct Case {
    bool pressState, slider;
    float heldScale;
  };
  const Case cases[] = {
      {true, false, 0.9f}, {false, false, 1.0f}, {true, true, 0.9f}, {false, true, 1.0f}};
  dq::GameObject& c = canvas();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.pressState ? "shrinks" : "still") +
                 (k.slider ? ", slider" : ", button"));
    dq::GameObject& element = image(c, "Control", {100, 100}, {400, 100});
    dq::Slider* slider = k.slider ? element.addComponent<dq::Slider>() : nullptr;
    std::vector<float> seen;
    if (slider) slider->addListener([&](float v) { seen.push_back(v); });
    auto* check = element.addComponent<PointerDownCheck>();
    check->pressState = k.pressState;
    frames(1);

    input.pointerDown(1, at(200, 150));  // a quarter along
    frames(1);
    EXPECT_TRUE(check->pressing);
    EXPECT_EQ(element.transform().localScale(), glm::vec3(k.heldScale, k.heldScale, 1.0f));
    if (slider) {
      EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    }
    input.pointerMove(1, at(400, 150));
    frames(1);
    EXPECT_TRUE(check->pressing) << "held while the finger moves";
    // The press notification alone sets the flag and leaves the scale alone.
    world.sendMessage(element, "OnPress", 0);
    EXPECT_FALSE(check->pressing);
    EXPECT_EQ(element.transform().localScale(), glm::vec3(k.heldScale, k.heldScale, 1.0f));
    world.sendMessage(element, "OnPress", 1);
    EXPECT_TRUE(check->pressing);
    input.pointerUp(1, at(400, 150));
    frames(1);
    EXPECT_FALSE(check->pressing);
    EXPECT_EQ(element.transform().localScale(), glm::vec3(1.0f));
    if (slider) {
      EXPECT_FLOAT_EQ(slider->value(), 0.5f);
      EXPECT_EQ(seen.back(), 0.5f) << "the listeners hear the recentring";
    }
    EXPECT_TRUE(log.lines().empty()) << "the press notifications reach it without complaint";
    world.destroy(element);
    frames(1);
  }
}

class OnFreeLookTest : public GarageTest {};

TEST_F(OnFreeLookTest, ATouchSwitchesTheRigBackOnAndItTakesThePendingRequests) {
  FreeLookCam& cam = rig();
  cam.gameObject().addComponent<OnFreeLook>();
  frames(1);
  // The tyres panel: the garage switches the rig off and leaves its requests.
  cam.setEnabled(false);
  Manager::Instance()->fromTyre = Manager::Instance()->fromTyreRot = true;
  frames(10);
  EXPECT_TRUE(Manager::Instance()->fromTyre) << "a disabled rig takes no request";
  EXPECT_TRUE(log.lines().empty());

  input.pointerDown(1, {300, 400});
  frames(2);
  EXPECT_TRUE(cam.enabled());
  EXPECT_LT(glm::distance(view(cam), viewAt(12.0f, -15.0f)), 1e-3f);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"In Touch", "Touch Position : (300.0, 400.0)"}));

  input.pointerUp(1, {300, 400});
  frames(1);
  input.pointerDown(1, {50, 60});
  frames(1);
  EXPECT_TRUE(cam.enabled()) << "already on: nothing changes";
  EXPECT_EQ(log.count("In Touch"), 2) << "but the lines are written again";
  EXPECT_TRUE(log.contains("Touch Position : (50.0, 60.0)"));
  input.pointerUp(1, {50, 60});
  frames(1);

  cam.setEnabled(false);
  input.pointerDown(dq::Input::kMousePointer, {640, 360});  // a mouse: no touch to read
  frames(1);
  EXPECT_TRUE(cam.enabled());
  EXPECT_TRUE(log.contains("Touch Position : (640.0, 360.0)"));
}

}  // namespace
}  // namespace game::test

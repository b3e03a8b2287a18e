// The garage's orbit rig: drags on the touch area turn and tilt it within its limits, the panel
// buttons' one-shot view requests are taken once (tyre before paint), a pause holds everything,
// it follows the active "Player" and locks the mouse pointer when asked.
#include "game/garage/free_look_cam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "game/controls/my_touch_pad.h"
#include "game/controls/on_free_look.h"
#include "game/garage/car_specs.h"
#include "tests/game/garage/garage_test_support.h"

namespace game::test {
namespace {

// Drives the garage camera with a simulated finger, view requests and changes of time scale, then
// compares its viewing direction with the one expected for a look and a tilt angle. Finger
// movement reaches the camera as the "Mouse X" and "Mouse Y" axes, so the tests that drag set up
// dragArea() first. View requests are flags on the shared Manager that the camera clears as it
// takes them. The later tests cover following, pointer locking and building the same rig from
// scene text.
MATCHER_P(Near, expected, "is within 0.001 of the expected direction") {
  return glm::distance(arg, expected) < 1e-3f;
}

class FreeLookCamTest : public GarageTest {
 protected:
  /// A finger pressed in the middle of the drag area and pulled by `offset` screen pixels (y down),
  /// held there.
  void holdDrag(glm::vec2 offset) {
    // The press gets a frame of its own, so the following frame sees a pull of exactly offset from
    // a known start.
    input.pointerDown(1, at(960, 540));
    frames(1);
    input.pointerMove(1, at(960, 540) + offset);
    frames(1);
  }
  void letGo(glm::vec2 offset) {
    // Releases where the finger already is, so letting go adds no movement.
    input.pointerUp(1, at(960, 540) + offset);
    frames(1);
  }
  Manager& requests() { return *Manager::Instance(); }
};

TEST_F(FreeLookCamTest, DragsTurnAndTiltTheCameraWithinItsLimits) {
  dragArea();
  FreeLookCam& cam = rig();
  frames(1);
  holdDrag({80, 0});
  const float x = input.controls().axis("Mouse X");
  ASSERT_GT(x, 0.0f);
  const float before = cam.m_LookAngle;
  // The finger rests here, but the axis keeps its value while the drag is held, so ten frames turn
  // the rig by 15 times x.
  frames(10);
  EXPECT_NEAR(cam.m_LookAngle - before, 10 * x * 1.5f, 1e-3f) << "axis × 1.5 per frame";
  EXPECT_THAT(view(cam), Near(viewAt(cam.m_LookAngle, 0.0f)));
  letGo({80, 0});

  holdDrag({0, -150});  // upward on the screen: "Mouse Y" positive lowers the tilt, to -45
  // Far more frames than the tilt needs, so the angle must stop at the limit and stay there.
  frames(200);
  EXPECT_FLOAT_EQ(cam.m_TiltAngle, -45.0f);
  letGo({0, -150});
  holdDrag({0, 150});
  frames(200);
  EXPECT_FLOAT_EQ(cam.m_TiltAngle, 75.0f);
  EXPECT_THAT(view(cam), Near(viewAt(cam.m_LookAngle, 75.0f)));
  letGo({0, 150});
  const glm::vec3 held = view(cam);
  frames(5);
  EXPECT_THAT(view(cam), Near(held)) << "no input, no movement";
}

TEST_F(FreeLookCamTest, ViewRequestsAreTakenOnceAndTyreWinsOverPaint) {
  struct Case {
    const char* name;
    bool tyre, paint;
    float look, tilt;          // the first frame's view
    float lookNext, tiltNext;  // after a second frame
  };
  // With both pending, the first frame takes the tyre view (12, -15) and leaves the paint request
  // waiting; the second takes paint (-18, 1.2). A single request must give the same view in both
  // frames.
  const Case cases[] = {
      {"tyres panel", true, false, 12.0f, -15.0f, 12.0f, -15.0f},
      {"paint panel", false, true, -18.0f, 1.2f, -18.0f, 1.2f},
      {"both pending", true, true, 12.0f, -15.0f, -18.0f, 1.2f},
  };
  dragArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeLookCam& cam = rig();
    frames(1);
    holdDrag({120, 60});  // the player had turned the rig some way
    frames(20);
    letGo({120, 60});
    // A request is a pair of flags, and the test raises both together.
    requests().fromTyre = requests().fromTyreRot = c.tyre;
    requests().fromPaint = requests().fromPaintRot = c.paint;
    frames(1);
    EXPECT_THAT(view(cam), Near(viewAt(c.look, c.tilt)));
    frames(1);
    EXPECT_THAT(view(cam), Near(viewAt(c.lookNext, c.tiltNext)));
    // After two frames all four flags are down, so no request can fire again.
    EXPECT_FALSE(requests().fromTyre || requests().fromPaint || requests().fromTyreRot ||
                 requests().fromPaintRot);
    frames(10);
    EXPECT_THAT(view(cam), Near(viewAt(c.lookNext, c.tiltNext))) << "it carries on from there";
    world.destroy(cam.gameObject());
    frames(1);
  }
}

TEST_F(FreeLookCamTest, APauseHoldsInputAndRequestsUntilPlayResumes) {
  dragArea();
  FreeLookCam& cam = rig();
  frames(1);
  // Frames still run at time scale 0, so the camera has to ignore input and requests by itself.
  world.setTimeScale(0.0f);
  requests().fromTyre = requests().fromTyreRot = true;
  holdDrag({100, 100});
  frames(10);
  // The finger is lifted before play resumes, so the view after the pause can come only from the
  // pending request.
  letGo({100, 100});
  EXPECT_THAT(view(cam), Near(viewAt(0.0f, 0.0f)));
  EXPECT_TRUE(requests().fromTyre && requests().fromTyreRot) << "still pending";
  world.setTimeScale(1.0f);
  frames(1);
  EXPECT_THAT(view(cam), Near(viewAt(12.0f, -15.0f)));
}

TEST_F(FreeLookCamTest, SmoothingTurnsTowardTheRequestOverTheFollowingFrames) {
  // With smoothing at 4 the view approaches the request gradually, whereas the request tests above
  // expect it to arrive in one frame.
  FreeLookCam& cam = rig([](FreeLookCam& c) { c.m_TurnSmoothing = 4.0f; });
  frames(1);
  requests().fromPaint = requests().fromPaintRot = true;
  frames(1);
  const glm::vec3 target = viewAt(-18.0f, 1.2f);
  const float first = glm::distance(view(cam), target);
  EXPECT_GT(first, 0.01f) << "not there at once";
  frames(10);
  EXPECT_LT(glm::distance(view(cam), target), first);
  frames(200);
  EXPECT_THAT(view(cam), Near(target));
}

TEST_F(FreeLookCamTest, FollowsTheActivePlayerAndPicksUpTheNextOne) {
  dq::GameObject& first = world.createGameObject("Quad1");
  first.setTag("Player");
  first.transform().setPosition({10, 0, 0});
  dq::GameObject& second = world.createGameObject("Quad2");
  second.setTag("Player");
  second.transform().setPosition({-10, 0, 0});
  // Both objects carry the tag, so only being active tells the camera which one to follow.
  second.setActive(false);
  FreeLookCam& cam = rig();
  frames(50);  // one second of physics steps at rate 1
  const glm::vec3 p = cam.transform().position();
  // Each step closes 2% of the gap. 0.98 to the power 50 is about 0.36, which puts x near 6.4; the
  // tolerance of 0.2 covers one step more or less, about 0.13 here.
  EXPECT_NEAR(p.x, 10.0f * (1.0f - std::pow(0.98f, 50.0f)), 0.2f);
  EXPECT_EQ(cam.m_Target.get(), &first);
  // The garage shows the next bike: the old one hides, the new one appears.
  first.setActive(false);
  second.setActive(true);
  // At the same rate, two seconds bring x from about 6.4 to about -7.8, well past the -5 checked
  // below.
  frames(100);
  EXPECT_EQ(cam.m_Target.get(), &second);
  EXPECT_LT(cam.transform().position().x, -5.0f);
}

TEST_F(FreeLookCamTest, LocksTheMousePointerWhileEnabledWhenAsked) {
  FreeLookCam& plain = rig();
  frames(1);
  EXPECT_FALSE(input.cursorLocked());
  // The first rig goes away before the next is built, so the pointer state below comes from one
  // camera only.
  world.destroy(plain.gameObject());
  frames(1);
  FreeLookCam& cam = rig([](FreeLookCam& c) { c.m_LockCursor = true; });
  frames(1);
  EXPECT_TRUE(input.cursorLocked());
  // Disabling has to free the pointer at once: no frame runs before the check.
  cam.setEnabled(false);
  EXPECT_FALSE(input.cursorLocked()) << "disabled: the pointer is free and shown";
  cam.setEnabled(true);
  frames(1);
  EXPECT_FALSE(input.cursorLocked()) << "locked again only when the button is let go";
  // Press and release fall in separate frames so that the camera can see the button being let go.
  input.pointerDown(dq::Input::kMousePointer, {10, 10});
  frames(1);
  input.pointerUp(dq::Input::kMousePointer, {10, 10});
  frames(1);
  EXPECT_TRUE(input.cursorLocked());
}

// The garage scene's content names these classes and settings; a misspelt one refuses the load.
TEST_F(FreeLookCamTest, AGarageSceneFileSetsTheRigTheTouchAreaAndTheBikes) {
  // The text sets neither the camera's m_Pivot nor its m_Target; the checks below expect the
  // component to find the "Pivot" child and the object tagged "Player" by itself.
  const char* const kScene = R"({"scene": "Garage", "objects": [
    {"name": "Quad3", "tag": "Player", "transform": {"position": [0, 0, 4]},
     "components": [{"class": "CarSpecs", "settings": {"id": 3}}]},
    {"name": "FreeLook", "components": [
      {"class": "FreeLookCam", "settings": {"m_TurnSpeed": 2, "m_TiltMax": 30, "m_TiltMin": 10,
        "m_TurnSmoothing": 0, "m_UpdateType": 1}},
      {"class": "OnFreeLook"}],
     "children": [{"name": "Pivot", "children": [{"name": "Camera", "components": [
       {"class": "Camera"},
       {"class": "MyTouchPad", "settings": {"target": {"ref": "/Quad3"}, "orbitXSpeed": 1,
         "minOrbitY": -10, "maxOrbitY": 60}}]}]}]}
  ]})";
  // The scene names its classes as text, so the render components are registered before it is
  // loaded. It refers to no asset files, so the asset folder need not exist.
  dq::registerRenderComponents();
  dq::AssetLibrary assets;
  dq::registerRenderAssets(assets, "/nonexistent");
  world.addScene("Garage", dq::sceneTextBuilder(kScene, "Garage.json", assets));
  std::string error;
  ASSERT_TRUE(world.loadSceneNow("Garage", error)) << error;
  frames(2);
  auto* cam = world.find("FreeLook")->getComponent<FreeLookCam>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->m_TurnSpeed, 2.0f);
  EXPECT_EQ(cam->m_TiltMax, 30.0f);
  EXPECT_EQ(cam->m_Pivot.get(), world.find("FreeLook/Pivot"));
  EXPECT_EQ(cam->m_Target.get(), world.find("Quad3")) << "the automatic target";
  auto* pad = world.find("FreeLook/Pivot/Camera")->getComponent<MyTouchPad>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->target.get(), world.find("Quad3"));
  EXPECT_EQ(pad->maxOrbitY, 60.0f);
  EXPECT_EQ(world.find("Quad3")->getComponent<CarSpecs>()->id, 3);
  // CarSpecs stores 1 for a bike never dressed, so this key shows that the component ran with the
  // id from the scene text.
  EXPECT_EQ(stored("CarColor3"), 1);
}

}  // namespace
}  // namespace game::test

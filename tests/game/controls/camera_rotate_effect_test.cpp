// The showcase cameras: they circle their target while facing it, the first backs away for 4.2 s
// of game time at the start, a pause holds both, and without a target they only move.
#include "game/controls/camera_rotate_effect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/controls/camera_rotate_effect2.h"
#include "tests/game/garage/garage_test_support.h"

namespace game::test {
namespace {

class CameraRotateEffectTest : public GarageTest {
 protected:
  CameraRotateEffectTest() { target = &world.createGameObject("Bike"); }

  /// A camera at (0, 0, -10) facing the bike at the origin, carrying effect T with `speed`.
  template <class T>
  T& camera(float speed, bool withTarget = true) {
    dq::GameObject& cam = world.createGameObject("ShowCamera");
    cam.transform().setPosition({0, 0, -10});
    auto* effect = cam.addComponent<T>();
    effect->speed = speed;
    if (withTarget) effect->target = target;
    return *effect;
  }
  void seconds(float s) { frames(int(s / kFrame + 0.5)); }
  float distance(const dq::Component& c) const {
    return glm::distance(c.transform().position(), target->transform().position());
  }
  /// 1 when the camera looks straight at the bike.
  float facing(const dq::Component& c) const {
    return glm::dot(c.transform().forward(),
                    glm::normalize(target->transform().position() - c.transform().position()));
  }

  dq::GameObject* target = nullptr;
};

TEST_F(CameraRotateEffectTest, WithoutSpeedItOnlyBacksAwayForTheFirstSeconds) {
  CameraRotateEffect& cam = camera<CameraRotateEffect>(0.0f);
  seconds(3.0f);
  EXPECT_FALSE(cam.stop);
  seconds(1.5f);
  EXPECT_TRUE(cam.stop);
  EXPECT_NEAR(distance(cam), 10.0f + 1.05f * 4.2f, 0.03f);
  const glm::vec3 stopped = cam.transform().position();
  seconds(5.0f);
  EXPECT_EQ(cam.transform().position(), stopped) << "then it stands still";
  EXPECT_NEAR(facing(cam), 1.0f, 1e-4f);
}

TEST_F(CameraRotateEffectTest, BothCircleTheTargetFacingItTheWayTheSpeedSays) {
  struct Case {
    const char* name;
    bool dolly;
    float speed;
  };
  const Case cases[] = {{"CameraRotateEffect", true, 3.0f},
                        {"CameraRotateEffect", true, -3.0f},
                        {"CameraRotateEffect2", false, 3.0f},
                        {"CameraRotateEffect2", false, -3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.speed));
    dq::Component& cam = c.dolly ? static_cast<dq::Component&>(camera<CameraRotateEffect>(c.speed))
                                 : camera<CameraRotateEffect2>(c.speed);
    seconds(8.0f);
    const glm::vec3 p = cam.transform().position();
    // Starting behind the bike (at -z) and facing it, a slide to its right goes toward +x.
    const float turned = std::atan2(p.x, -p.z);
    EXPECT_GT(turned * c.speed, 4.0f)
        << "it went round, about 24 units of arc, the way of the sign";
    EXPECT_NEAR(facing(cam), 1.0f, 1e-4f);
    const float base = c.dolly ? 10.0f + 4.41f : 10.0f;
    EXPECT_GT(distance(cam), base) << "each step is a tangent: a slow outward spiral";
    EXPECT_LT(distance(cam), base + 0.6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    world.destroy(cam.gameObject());
    frames(1);
  }
}

TEST_F(CameraRotateEffectTest, APauseHoldsTheMoveAndTheDollysClock) {
  CameraRotateEffect& cam = camera<CameraRotateEffect>(2.0f);
  frames(1);
  const glm::vec3 at = cam.transform().position();
  world.setTimeScale(0.0f);
  seconds(10.0f);
  EXPECT_EQ(cam.transform().position(), at);
  EXPECT_FALSE(cam.stop) << "the 4.2 s wait does not run down while paused";
  world.setTimeScale(1.0f);
  seconds(4.0f);
  EXPECT_FALSE(cam.stop);
  seconds(0.5f);
  EXPECT_TRUE(cam.stop);
}

TEST_F(CameraRotateEffectTest, ReenablingDoesNotRestartTheDolly) {
  CameraRotateEffect& cam = camera<CameraRotateEffect>(0.0f);
  seconds(5.0f);
  ASSERT_TRUE(cam.stop);
  cam.setEnabled(false);
  frames(1);
  cam.setEnabled(true);
  const glm::vec3 at = cam.transform().position();
  seconds(2.0f);
  EXPECT_EQ(cam.transform().position(), at);
}

TEST_F(CameraRotateEffectTest, WithoutATargetItStillMovesInItsOwnAxes) {
  CameraRotateEffect& cam = camera<CameraRotateEffect>(1.0f, false);
  cam.transform().setEulerAngles({0, 90, 0});  // facing +x: its right is -z, its back -x
  seconds(2.0f);
  const glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(p.z, -10.0f - 2.0f, 0.05f);
  EXPECT_NEAR(p.x, -1.05f * 2.0f, 0.05f);
  EXPECT_LT(glm::distance(cam.transform().forward(), glm::vec3(1, 0, 0)), 1e-4f) << "no turn";
}

}  // namespace
}  // namespace game::test

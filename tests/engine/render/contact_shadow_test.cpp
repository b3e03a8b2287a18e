// The soft patch under a vehicle: where it lies, how it fades with height and turns with the
// vehicle, and that without a ground below (or a probe or ray to find one) nothing is drawn.
#include "engine/render/contact_shadow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/render_scene.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

constexpr glm::vec2 kSize{1.5f, 2.4f};
constexpr float kMaxHeight = 4.0f, kOpacity = 0.6f;
const GroundHit kFlat{{0, 0, 0}, {0, 1, 0}};

glm::vec3 centre(const ContactShadowQuad& q) {
  return glm::vec3(q.model[3]);
}

TEST(ContactShadowPlacement, FadesWithHeightAndSlidesWithTheLight) {
  const glm::vec3 slanted = glm::normalize(glm::vec3(1, -1, 0));  // 45°, falling towards +X
  struct Case {
    float height;
    glm::vec3 light;
    float alpha;    // expected darkness
    float offsetX;  // where the patch's middle lies, along X
    float spread;   // its size against the footprint
  };
  const Case cases[] = {
      {0.0f, {0, -1, 0}, kOpacity, 0.0f, 1.0f},  // resting, sun overhead: right under it
      {0.5f, {0, -1, 0}, kOpacity * 0.875f * 0.875f, 0.0f, 1.075f},
      {2.0f, {0, -1, 0}, kOpacity * 0.25f, 0.0f, 1.3f},
      {0.5f, slanted, kOpacity * 0.875f * 0.875f, 0.5f, 1.075f},  // a 45° sun: as far as it is high
      {2.0f, slanted, kOpacity * 0.25f, 2.0f, 1.3f},
      {1.0f, glm::normalize(glm::vec3(1, -0.01f, 0)), kOpacity * 0.5625f, 4.0f, 1.15f},  // held to 4:1
      {3.99f, {0, -1, 0}, kOpacity * 0.0025f * 0.0025f, 0.0f, 1.5985f},
      {4.0f, {0, -1, 0}, 0.0f, 0.0f, 0.0f},    // at the fade height: gone
      {12.0f, {0, -1, 0}, 0.0f, 0.0f, 0.0f},   // the flying bike high up casts none
      {-0.3f, {0, -1, 0}, kOpacity, 0.0f, 1.0f},  // sunk into a slope: as on the ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << ", light " << c.light.x << ","
                                    << c.light.y);
    const ContactShadowQuad q = ContactShadow::quadOnGround(
        kSize, kMaxHeight, kOpacity, {0, c.height, 0}, {0, 0, 1}, c.light, kFlat);
    EXPECT_NEAR(q.alpha, c.alpha, 1e-4f);
    if (c.alpha <= 0.0f) continue;
    EXPECT_NEAR(centre(q).x, c.offsetX, 1e-3f);
    EXPECT_NEAR(centre(q).z, 0.0f, 1e-4f);
    EXPECT_NEAR(centre(q).y, ContactShadow::kGroundLift, 1e-5f) << "just above the ground";
    EXPECT_NEAR(glm::length(glm::vec3(q.model[0])), kSize.x * c.spread, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(q.model[1])), kSize.y * c.spread, 1e-3f);
  }
}

TEST(ContactShadowPlacement, LiesFlatOnTheGroundTurnedWithTheVehicle) {
  struct Case {
    const char* name;
    glm::vec3 forward;
    glm::vec3 normal;
  };
  const Case cases[] = {
      {"facing +X on flat ground", {1, 0, 0}, {0, 1, 0}},
      {"nose up a hill", glm::normalize(glm::vec3(0, 0.5f, 1)), glm::normalize(glm::vec3(0, 1, -0.5f))},
      {"across a side slope", {0, 0, 1}, glm::normalize(glm::vec3(0.4f, 1, 0))},
      {"nose straight up", {0, 1, 0}, {0, 1, 0}},
      {"a normal given facing down", {0, 0, 1}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GroundHit ground{{3, 1, -2}, c.normal};
    const ContactShadowQuad q = ContactShadow::quadOnGround(
        kSize, kMaxHeight, kOpacity, {3, 1.5f, -2}, c.forward, {0, -1, 0}, ground);
    ASSERT_GT(q.alpha, 0.0f);
    const glm::vec3 up = c.normal.y < 0 ? -c.normal : c.normal;
    const glm::vec3 across = glm::normalize(glm::vec3(q.model[0]));
    const glm::vec3 along = glm::normalize(glm::vec3(q.model[1]));
    // The quad's face (-Z) looks up out of the ground; both of its sides lie in the ground.
    EXPECT_NEAR(glm::dot(-glm::vec3(q.model[2]), up), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, up), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(along, up), 0.0f, 1e-4f);
    if (std::abs(glm::dot(c.forward, up)) < 0.99f) {
      const glm::vec3 flatForward = glm::normalize(c.forward - up * glm::dot(c.forward, up));
      EXPECT_NEAR(glm::dot(along, flatForward), 1.0f, 1e-4f) << "its length runs along the nose";
    }
    EXPECT_GT(glm::determinant(glm::mat3(q.model)), 0.0f) << "not mirrored";
    EXPECT_NEAR(glm::length(centre(q) - ground.point - up * ContactShadow::kGroundLift), 0.0f,
                1e-4f);
  }
}

class ContactShadowProbeTest : public ::testing::Test {
 protected:
  ~ContactShadowProbeTest() override { ContactShadow::setGroundProbe(nullptr); }
  World world;
};

TEST_F(ContactShadowProbeTest, AsksTheProbeBelowItselfAndDrawsNothingWithoutGround) {
  GameObject& bike = world.createGameObject("Bike");
  bike.transform().setPosition({2, 1.5f, 5});
  auto* shadow = bike.addComponent<ContactShadow>();
  shadow->size = kSize;
  shadow->maxHeight = kMaxHeight;

  EXPECT_EQ(shadow->place({0, -1, 0}).alpha, 0.0f) << "no probe installed";

  glm::vec3 askedFrom(0.0f);
  float askedDistance = 0.0f;
  std::optional<GroundHit> ground = GroundHit{{2, 0.5f, 5}, {0, 1, 0}};
  ContactShadow::setGroundProbe([&](const ContactShadow& self, glm::vec3 from, float distance) {
    EXPECT_EQ(&self, shadow);
    askedFrom = from;
    askedDistance = distance;
    return ground;
  });
  const ContactShadowQuad q = shadow->place({0, -1, 0});
  EXPECT_EQ(askedFrom, glm::vec3(2, 1.5f + ContactShadow::kProbeLift, 5));
  EXPECT_FLOAT_EQ(askedDistance, ContactShadow::kProbeLift + shadow->maxHeight);
  EXPECT_NEAR(q.alpha, shadow->opacity * 0.75f * 0.75f, 1e-4f) << "1 m up, a quarter of the way";
  EXPECT_NEAR(centre(q).y, 0.5f + ContactShadow::kGroundLift, 1e-4f);

  ground.reset();
  EXPECT_EQ(shadow->place({0, -1, 0}).alpha, 0.0f) << "over the void";

  ground = GroundHit{{2, 0.5f, 5}, {0, 1, 0}};
  bike.setActive(false);
  EXPECT_TRUE(RenderScene::of(world).contactShadows.empty()) << "an inactive vehicle leaves";
  bike.setActive(true);
  EXPECT_EQ(RenderScene::of(world).contactShadows.size(), 1u);
}

// Without a probe of its own the patch lies on what the installed ground ray finds (the physics'
// ray, in the game); a probe set on ContactShadow takes its place until it is removed again.
TEST_F(ContactShadowProbeTest, FallsBackToTheGroundRayWithoutAProbe) {
  GameObject& bike = world.createGameObject("Bike");
  bike.transform().setPosition({2, 1.5f, 5});
  auto* shadow = bike.addComponent<ContactShadow>();
  const GameObject* askedFor = nullptr;
  setGroundRay([&](const GameObject& self, glm::vec3, float) {
    askedFor = &self;
    return std::optional<GroundHit>(GroundHit{{2, 1.0f, 5}, {0, 1, 0}});
  });
  struct Restore {
    ~Restore() { setGroundRay(nullptr); }
  } restore;

  EXPECT_NEAR(centre(shadow->place({0, -1, 0})).y, 1.0f + ContactShadow::kGroundLift, 1e-4f);
  EXPECT_EQ(askedFor, &bike) << "the ray skips the vehicle's own object";

  ContactShadow::setGroundProbe([](const ContactShadow&, glm::vec3, float) {
    return std::optional<GroundHit>(GroundHit{{2, 0.5f, 5}, {0, 1, 0}});
  });
  EXPECT_NEAR(centre(shadow->place({0, -1, 0})).y, 0.5f + ContactShadow::kGroundLift, 1e-4f);

  ContactShadow::setGroundProbe(nullptr);
  EXPECT_NEAR(centre(shadow->place({0, -1, 0})).y, 1.0f + ContactShadow::kGroundLift, 1e-4f);

  setGroundRay(nullptr);
  EXPECT_EQ(shadow->place({0, -1, 0}).alpha, 0.0f) << "neither a probe nor a ray: no patch";
}

}  // namespace
}  // namespace dq

/*
 * Computes a flat, fading quad that stands in for an object's shadow on the ground. place probes
 * downward from the object's transform and hands the hit to quadOnGround, which does the geometry
 * without touching the scene. An alpha of zero is the shared signal for no patch. Enabled
 * components register in the scene's contactShadows list, and the material is built once for all
 * patches.
 */
#include "engine/render/contact_shadow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/generated_textures.h"
#include "engine/render/material.h"
#include "engine/render/render_scene.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// One probe serves all components; being a local static, it exists by the time anyone first asks
// for it.
ContactShadow::GroundProbe& groundProbe() {
  static ContactShadow::GroundProbe probe;
  return probe;
}

}  // namespace

void ContactShadow::reflect(ClassBuilder<ContactShadow>& c) {
  c.name("ContactShadow")
      .base<Component>()
      .field("size", &ContactShadow::size)
      .field("maxHeight", &ContactShadow::maxHeight)
      .field("opacity", &ContactShadow::opacity);
}

void ContactShadow::setGroundProbe(GroundProbe probe) {
  groundProbe() = std::move(probe);
}

ContactShadowQuad ContactShadow::place(glm::vec3 lightDir) const {
  if (maxHeight <= 0.0f || opacity <= 0.0f) return {};
  const GroundProbe& probe = groundProbe();
  const glm::vec3 position = transform().position();
  const glm::vec3 from = position + glm::vec3(0, kProbeLift, 0);
  // The ray starts kProbeLift higher, so the same length is added to still reach maxHeight below
  // the object.
  const float distance = kProbeLift + maxHeight;
  const auto ground =
      probe ? probe(*this, from, distance) : castGroundRay(gameObject(), from, distance);
  if (!ground) return {};
  return quadOnGround(size, maxHeight, opacity, position, transform().forward(), lightDir,
                      *ground);
}

ContactShadowQuad ContactShadow::quadOnGround(glm::vec2 size, float maxHeight, float opacity,
                                              glm::vec3 position, glm::vec3 forward,
                                              glm::vec3 lightDir, const GroundHit& ground) {
  // An object sunk below the hit point counts as resting on it, at full opacity.
  const float height = std::max(position.y - ground.point.y, 0.0f);
  if (maxHeight <= 0.0f || height >= maxHeight) return {};
  const float t = height / maxHeight;
  ContactShadowQuad q;
  // Squared fade: at height 3 of 6, t is 0.5 and an opacity of 0.75 drops to 0.1875.
  q.alpha = std::clamp(opacity, 0.0f, 1.0f) * (1.0f - t) * (1.0f - t);
  if (q.alpha <= 0.0f) return {};

  // The light carries the shadow of the body's middle (at `height`) to where it meets the ground;
  // a sun low over the horizon is held to a slant of four to one so the patch stays near.
  glm::vec3 offset(0.0f);
  // A zero light direction cannot be normalized; the patch then stays straight below.
  const float len = glm::length(lightDir);
  if (len > 1e-6f) {
    const glm::vec3 l = lightDir / len;
    const float down = std::max(-l.y, 0.25f);
    offset = glm::vec3(l.x, 0.0f, l.z) * (height / down);
  }
  glm::vec3 n = glm::length(ground.normal) > 1e-6f ? glm::normalize(ground.normal)
                                                    : glm::vec3(0, 1, 0);
  if (n.y < 0.0f) n = -n;
  // Removes the part of forward that points out of the ground, so the patch follows slopes while
  // keeping the object's heading.
  glm::vec3 along = forward - n * glm::dot(forward, n);
  if (glm::length(along) < 1e-4f) along = glm::cross(glm::vec3(1, 0, 0), n);  // nose straight up
  along = glm::normalize(along);
  const glm::vec3 across = glm::cross(n, along);  // keeps the matrix right-handed (not mirrored)
  const float spread = 1.0f + 0.6f * t;  // higher up the edge blurs wider
  const glm::vec3 centre = ground.point + offset + n * kGroundLift;
  // The quad's X runs across, its Y along and its Z into the ground, which turns its -Z face
  // upward. At half of maxHeight, spread is 1.3 and a width of 1.4 becomes 1.82.
  q.model = glm::mat4(glm::vec4(across * size.x * spread, 0), glm::vec4(along * size.y * spread, 0),
                      glm::vec4(-n, 0), glm::vec4(centre, 1));
  return q;
}

void ContactShadow::onEnable() {
  RenderScene::add(RenderScene::of(world()).contactShadows, this);
}
void ContactShadow::onDisable() {
  RenderScene::remove(RenderScene::of(world()).contactShadows, this);
}

const std::shared_ptr<Material>& contactShadowMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto s = std::make_shared<Material>("Contact-Shadow", Shading::Unlit);
    // Black tints the dot's white texels, leaving the texture's alpha to shape the soft edge.
    s->setColor({0, 0, 0, 1});
    s->transparent = true;
    s->doubleSided = true;
    s->setMainTexture(makeBuiltinTexture("dot"));
    return s;
  }();
  return m;
}

}  // namespace dq

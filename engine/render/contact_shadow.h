#pragma once
// A soft dark patch on the ground under a vehicle, for when the sun's shadow map is off (low
// quality, or no light shining): without it bikes and cars seem to float. The patch has the
// footprint's size and turn, lies on the ground found straight below, slides a little the way the
// light falls and grows fainter as the object rises, gone at `maxHeight`. The renderer places the
// patches once a frame and draws them as blended quads with the soft dot texture; at high quality
// it places none, so the shadow map alone shadows.
//
// The engine's render code cannot see the physics, so the ground comes from the ground ray the
// physics installs when its components are registered (engine/geometry/ground_probe.h), or from a
// probe set here in its place. Without either no patch is drawn.

#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "engine/geometry/ground_probe.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class Material;

/// Where a patch lies and how dark it is.
struct ContactShadowQuad {
  glm::mat4 model{1.0f};  ///< places the unit quad (XY plane, facing -Z) on the ground
  float alpha = 0.0f;     ///< 0: nothing to draw
};

class ContactShadow : public Component {
 public:
  static void reflect(ClassBuilder<ContactShadow>& c);

  glm::vec2 size{1.4f, 2.2f};  ///< footprint in metres: across (local X) and along (local Z)
  float maxHeight = 6.0f;      ///< metres above the ground where the patch has faded out
  float opacity = 0.75f;       ///< darkness of the patch while resting on the ground (0..1)

  /// Finds the ground below `origin` within `distance` (straight down), ignoring `self`'s own
  /// colliders. A probe set here takes the place of the ground ray; nullptr goes back to the ray.
  using GroundProbe = std::function<std::optional<GroundHit>(const ContactShadow& self,
                                                             glm::vec3 origin, float distance)>;
  static void setGroundProbe(GroundProbe probe);

  /// The patch for this frame, with the light shining along `lightDir`; alpha 0 when the ground
  /// is out of reach or there is neither a probe nor a ground ray.
  ContactShadowQuad place(glm::vec3 lightDir) const;

  /// The patch of a footprint whose object stands at `position` facing `forward`, `ground` below.
  static ContactShadowQuad quadOnGround(glm::vec2 size, float maxHeight, float opacity,
                                        glm::vec3 position, glm::vec3 forward, glm::vec3 lightDir,
                                        const GroundHit& ground);

  /// How far above its origin the probe starts (an origin at the wheels' bottom still finds the
  /// ground it sinks into on a slope).
  static constexpr float kProbeLift = 1.0f;
  /// How far the patch floats above the ground (clear of the depth of a bumpy floor).
  static constexpr float kGroundLift = 0.04f;

  void onEnable() override;
  void onDisable() override;
};

/// What the patches are drawn with: unlit, black, alpha-blended, both sides, the soft dot texture.
const std::shared_ptr<Material>& contactShadowMaterial();

}  // namespace dq

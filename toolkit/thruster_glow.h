#pragma once
// The flying bike's nozzles glow with its throttle: dim while it cruises, bright at full throttle,
// and the glow eases between the two so a tap of the throttle flares rather than flickers.

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/flight_controller.h"

namespace dq {
class Material;
}

namespace dq::kit {

/// On start, every submesh of a MeshRenderer on `thrusters` or below whose material glows (a
/// non-black "_EmissionColor") gets the renderer's own copy of that material; each frame that
/// copy's emission is its starting emission × the glow level. The level follows
/// idle + (1 - idle) × throttle at `response` per second. Other renderers sharing the content
/// material are left alone.
class ThrusterGlow : public Component {
 public:
  Ref<GameObject> thrusters;     ///< root of the glowing parts; unset: this object
  Ref<FlightController> flight;  ///< whose throttle it follows; unset: on this object or above
  float idle = 0.3f;             ///< glow level at no throttle (0..1)
  float response = 6.0f;         ///< 1/s: how fast the level follows the throttle

  void start() override;
  void lateUpdate() override;

  /// The glow level now drawn: idle at no throttle, 1 at full.
  float level() const { return level_; }

  static void reflect(ClassBuilder<ThrusterGlow>& c);

 private:
  struct Nozzle {
    std::shared_ptr<Material> material;  // the renderer's own copy
    glm::vec4 full;                      // its emission at full throttle
  };
  void apply();

  std::vector<Nozzle> nozzles_;
  float level_ = 0.0f;
};

}  // namespace dq::kit

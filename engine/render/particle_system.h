#pragma once
// CPU particles: emitted from a cone or a sphere at the object, moved with gravity, faded and
// resized over their life, stepped with the frame's game time (so a pause holds them) and drawn
// as camera-facing quads. Particles live in world space once emitted.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace dq {

/// One live particle.
struct Particle {
  glm::vec3 position{0.0f};  ///< world space
  glm::vec3 velocity{0.0f};  ///< units per second
  float age = 0.0f;          ///< seconds since emitted
  float lifetime = 1.0f;     ///< seconds it lives
  float sizeScale = 1.0f;    ///< random factor on the size curve
};

enum class EmitShape { Cone, Sphere };

class ParticleSystem : public Component {
 public:
  static void reflect(ClassBuilder<ParticleSystem>& c);

  // ---- settings ----
  bool playOnAwake = true;         ///< starts playing each time it is enabled
  bool looping = true;             ///< repeats its cycle; otherwise stops emitting after `duration`
  float duration = 5.0f;           ///< seconds of one cycle
  bool emissionEnabled = true;     ///< rate emission on/off (bursts and emit() are not affected)
  float emissionRate = 10.0f;      ///< particles per second while emitting
  int burstCount = 0;              ///< particles emitted at the start of every cycle
  float startLifetime = 2.0f;      ///< seconds
  float startSpeed = 2.0f;         ///< units per second along the emission direction
  float speedVariation = 0.2f;     ///< ± fraction of startSpeed, at random
  float startSize = 0.5f;          ///< quad edge in scene units at birth
  float endSize = 0.5f;            ///< at death (linear in between)
  float sizeVariation = 0.2f;      ///< ± fraction, at random per particle
  glm::vec4 startColor{1.0f};      ///< at birth
  glm::vec4 endColor{1, 1, 1, 0};  ///< at death (linear in between)
  float gravityModifier = 0.0f;    ///< × 9.81 units/s² downwards; negative rises
  float drag = 0.0f;               ///< fraction of velocity lost per second
  EmitShape shape = EmitShape::Cone;
  bool emitUp = false;      ///< emit along the object's up (+Y) axis instead of forward (+Z)
  float coneAngle = 25.0f;  ///< degrees from the axis
  float radius = 0.1f;      ///< of the cone's base or the sphere
  int maxParticles = 1000;
  bool additive = false;  ///< add light (fire, flashes) instead of alpha blending (smoke)
  std::shared_ptr<Texture> texture;  ///< nullptr: a soft round dot

  /// Named presets: "fire", "smoke", "bubbles", "hit", "muzzle". Setting one sets the values
  /// above; later settings override it. False (and nothing changes) for an unknown name.
  bool applyPreset(const std::string& name);
  const std::string& preset() const { return preset_; }
  void setPreset(const std::string& name);

  // ---- control ----
  /// Starts a new cycle (and its burst); particles already alive continue.
  void play();
  /// Stops emitting; live particles finish their life unless `clear`.
  void stop(bool clear = false);
  /// Removes every particle at once.
  void clear() { particles_.clear(); }
  /// Emits `count` particles now, playing or not.
  void emit(int count);
  /// Playing: emitting or, for a finished non-looping cycle, waiting for its last particles.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  /// Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }

  /// Advances by `dt` seconds (what the frame step does with the frame's game delta).
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }
  /// Size and colour of a particle now.
  float sizeOf(const Particle& p) const;
  glm::vec4 colorOf(const Particle& p) const;
  /// The texture drawn (the default dot when none is set).
  const std::shared_ptr<Texture>& drawTexture() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Methods by name for content and delayed calls.
  void Play() { play(); }
  void Stop() { stop(); }
  void Clear() { clear(); }
  void Emit(int count) { emit(count); }

 private:
  void spawn();
  float random01();

  std::vector<Particle> particles_;
  std::string preset_;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  uint32_t rng_ = 0;
};

}  // namespace dq

/*
 * Emits and moves particles on the CPU. Each update runs simulate(), which ages and moves the
 * living particles, drops the expired ones, then adds new ones from bursts and a steady rate
 * through emit() and spawn(). play() arms a cycle, stop() ends emission, and the system counts as
 * playing until its last particle is gone. Enabling registers it with the render scene, and
 * disabling removes it and clears its particles.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/render/generated_textures.h"
#include "engine/render/render_scene.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

constexpr float kGravity = 9.81f;

std::string shapeName(const ParticleSystem& p) {
  return p.shape == EmitShape::Sphere ? "sphere" : "cone";
}

void setShapeName(ParticleSystem& p, const std::string& s) {
  if (s == "sphere")
    p.shape = EmitShape::Sphere;
  else if (s == "cone")
    p.shape = EmitShape::Cone;
  else
    Log::warning("ParticleSystem on '" + p.gameObject().path() + "': unknown shape '" + s +
                 "', using cone");
}

}  // namespace

void ParticleSystem::reflect(ClassBuilder<ParticleSystem>& c) {
  // "preset" comes first so that copies and scene files apply it before the single settings.
  c.name("ParticleSystem")
      .base<Component>()
      .property("preset", &ParticleSystem::preset, &ParticleSystem::setPreset)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("speedVariation", &ParticleSystem::speedVariation)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("sizeVariation", &ParticleSystem::sizeVariation)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("drag", &ParticleSystem::drag)
      .property("shape", &shapeName, &setShapeName)
      .field("emitUp", &ParticleSystem::emitUp)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("radius", &ParticleSystem::radius)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("additive", &ParticleSystem::additive)
      .field("texture", &ParticleSystem::texture)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear)
      .method("Emit", &ParticleSystem::Emit);
}

// An unknown name returns false before any setting or the stored preset name is changed.
bool ParticleSystem::applyPreset(const std::string& name) {
  auto common = [&](float life, float speed, float size0, float size1, glm::vec4 c0, glm::vec4 c1) {
    startLifetime = life;
    startSpeed = speed;
    startSize = size0;
    endSize = size1;
    startColor = c0;
    endColor = c1;
  };
  if (name == "fire") {
    // A negative gravityModifier makes particles rise: -0.15 gives an upward acceleration of about
    // 1.47. At 45 per second and 0.9 s of life, about 40 are alive at once.
    common(0.9f, 1.6f, 0.7f, 0.15f, {1.0f, 0.75f, 0.25f, 0.9f}, {1.0f, 0.15f, 0.0f, 0.0f});
    looping = true, emissionRate = 45, burstCount = 0, shape = EmitShape::Cone, emitUp = true;
    coneAngle = 12, radius = 0.25f, gravityModifier = -0.15f, drag = 0.5f, additive = true;
  } else if (name == "smoke") {
    common(3.0f, 0.9f, 0.6f, 2.6f, {0.35f, 0.35f, 0.35f, 0.55f}, {0.55f, 0.55f, 0.55f, 0.0f});
    looping = true, emissionRate = 12, burstCount = 0, shape = EmitShape::Cone, emitUp = true;
    coneAngle = 18, radius = 0.3f, gravityModifier = -0.04f, drag = 0.3f, additive = false;
  } else if (name == "bubbles") {
    common(4.0f, 0.4f, 0.14f, 0.24f, {0.85f, 0.95f, 1.0f, 0.75f}, {0.85f, 0.95f, 1.0f, 0.0f});
    looping = true, emissionRate = 6, burstCount = 0, shape = EmitShape::Sphere, emitUp = true;
    radius = 0.4f, gravityModifier = -0.08f, drag = 0.6f, additive = false;
    // One ring for every bubble system: cars made from prefabs would each build and upload one.
    static const std::shared_ptr<Texture> ring = makeRingTexture("bubble");
    texture = ring;
  } else if (name == "hit") {
    common(0.45f, 4.5f, 0.35f, 0.0f, {1.0f, 0.8f, 0.35f, 1.0f}, {1.0f, 0.3f, 0.05f, 0.0f});
    // With a rate of 0 and no looping, the burst of 24 is all this emits per play().
    looping = false, duration = 0.5f, emissionRate = 0, burstCount = 24, shape = EmitShape::Sphere;
    radius = 0.1f, gravityModifier = 0.6f, drag = 1.5f, additive = true;
  } else if (name == "muzzle") {
    common(0.09f, 7.0f, 0.5f, 0.15f, {1.0f, 0.9f, 0.55f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f});
    looping = false, duration = 0.1f, emissionRate = 0, burstCount = 8, shape = EmitShape::Cone;
    emitUp = false, coneAngle = 10, radius = 0.05f, gravityModifier = 0, drag = 0, additive = true;
  } else {
    return false;
  }
  speedVariation = 0.25f;
  sizeVariation = 0.25f;
  preset_ = name;
  return true;
}

void ParticleSystem::setPreset(const std::string& name) {
  // An empty name forgets the preset but keeps the settings it made.
  if (name.empty()) {
    preset_.clear();
    return;
  }
  if (!applyPreset(name))
    Log::warning("ParticleSystem on '" + gameObject().path() + "': unknown preset '" + name + "'");
}

// Restarts the cycle without removing living particles. The burst is only armed here and goes out
// in the next simulate() with a positive time step.
void ParticleSystem::play() {
  playing_ = true;
  emitting_ = true;
  burstPending_ = burstCount > 0;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  emitting_ = false;
  burstPending_ = false;
  // Without clearing, particles already out keep moving and fading, as simulate() ages them
  // whether or not the system plays.
  if (clearParticles) particles_.clear();
}

bool ParticleSystem::isEmitting() const {
  return playing_ && emitting_;
}

void ParticleSystem::emit(int count) {
  // Particles over maxParticles are dropped, not queued, and a negative count does nothing.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
}

float ParticleSystem::random01() {
  // Zero means not seeded yet. The shifts below can never leave zero, nor reach it from another
  // value, so the seed has its lowest bit set and seeding happens once per system.
  if (rng_ == 0) {
    static uint32_t seeds = 0x9e3779b9u;
    seeds = seeds * 1664525u + 1013904223u;
    rng_ = seeds | 1u;
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
  // never returned.
  return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::spawn() {
  glm::vec3 localPos(0.0f), dir(0, 0, 1);
  if (shape == EmitShape::Sphere) {
    // An even z with an even angle spreads directions evenly over the sphere, without crowding at
    // the poles.
    const float z = random01() * 2.0f - 1.0f;
    const float phi = random01() * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = {r * std::cos(phi), r * std::sin(phi), z};
    // The cube root fills the volume evenly: a random value of 0.125 lands at half the radius,
    // inside which lies an eighth of the volume.
    localPos = dir * radius * std::cbrt(random01());
  } else {
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Mixing the cosine rather than the angle spreads directions evenly over the cone's cap.
    // coneAngle is measured from the axis, so 180 covers every direction.
    const float cosT = glm::mix(1.0f, cosMax, random01());
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random01() * glm::two_pi<float>();
    dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    // The square root fills the base disc evenly: 0.25 lands at half the radius, which encloses a
    // quarter of the area.
    const float rr = radius * std::sqrt(random01());
    const float a = random01() * glm::two_pi<float>();
    localPos = {rr * std::cos(a), rr * std::sin(a), 0.0f};
  }
  if (emitUp) {  // the cone's axis Z becomes Y
    // A quarter turn about X, taking (0, 0, 1) to (0, 1, 0). The position turns too, so the base
    // disc stays at right angles to the cone's axis.
    dir = {dir.x, dir.z, -dir.y};
    localPos = {localPos.x, localPos.z, -localPos.y};
  }
  const Transform& t = transform();
  Particle p;
  // The transform is applied once, at birth. simulate() does not read it, so particles already out
  // do not follow the object.
  p.position = t.transformPoint(localPos);
  // A variation of 0.25 on a speed of 1.6 gives 1.2 to 2.0.
  const float speed = startSpeed * (1.0f + speedVariation * (random01() * 2.0f - 1.0f));
  p.velocity = t.transformDirection(dir) * speed;
  // Keeps the division by lifetime in sizeOf() and colorOf() away from zero.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.sizeScale = 1.0f + sizeVariation * (random01() * 2.0f - 1.0f);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.0f) return;
  const glm::vec3 accel(0.0f, -kGravity * gravityModifier, 0.0f);
  // Clamped so that strong drag in a long step stops a particle instead of reversing it. Drag 1.5
  // over 0.1 s keeps 0.85 of the velocity.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, freeing their room under maxParticles. New
  // ones are added after the movement above and so start at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emitting_) {
    // A cycle that ends in this step starts the next one (and its burst) in the same step.
    cycleTime_ += dt;
    // Emission is switched off only after the burst and rate below have run, so a one-shot effect
    // shorter than the time step still emits.
    bool finished = false;
    if (cycleTime_ + 1e-6f >= duration) {
      // A duration of 0 would make fmod return NaN, so it ends after one step even when looping.
      if (looping && duration > 0.0f) {
        cycleTime_ = std::fmod(cycleTime_, duration);
        burstPending_ = burstCount > 0;
      } else {
        finished = true;
      }
    }
    if (burstPending_) {
      emit(burstCount);
      burstPending_ = false;
    }
    if (emissionEnabled && emissionRate > 0.0f) {
      // The fraction carries over between steps. At 45 per second and 60 steps per second each
      // adds 0.75, so four steps emit 0, 1, 1 and 1. The small tolerance counts a sum rounded to
      // just under a whole number, and the max below keeps the remainder from going negative.
      emitCarry_ += emissionRate * dt;
      const int n = int(std::floor(emitCarry_ + 1e-4f));
      emitCarry_ = std::max(0.0f, emitCarry_ - float(n));
      emit(n);
    }
    if (finished) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  // Halfway through life, sizes 0.7 to 0.15 give 0.425 before the particle's own scale.
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startSize, endSize, t) * p.sizeScale;
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startColor, endColor, t);
}

const std::shared_ptr<Texture>& ParticleSystem::drawTexture() const {
  // One soft dot, made on first use, serves every system without its own texture.
  static const std::shared_ptr<Texture> dot = makeSoftDotTexture("Default-Particle");
  return texture ? texture : dot;
}

void ParticleSystem::onEnable() {
  RenderScene::add(RenderScene::of(world()).particleSystems, this);
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  RenderScene::remove(RenderScene::of(world()).particleSystems, this);
  // Clearing here means a system enabled again starts without its old particles.
  stop(true);
}

void ParticleSystem::update() {
  simulate(time().deltaTime);
}

}  // namespace dq

/*
 * Turns fire requests into projectiles and keeps the ammunition, target lock and aim help that go
 * with them. Each update() advances the reload and refreshes target and aimTarget; shoot() checks
 * settings, interval and ammunition, then has fireOne() send each projectile either after the
 * locked target or along a led direction. onGUI() marks the same two targets on screen. The tag
 * list is reached through a shared pointer, so other launchers may be reading the same list.
 */
#include "toolkit/weapon_launcher.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/gui.h"
#include "toolkit/aim_assist.h"
#include "toolkit/damageable.h"
#include "toolkit/kit_math.h"
#include "toolkit/projectile.h"
#include "toolkit/screen_edge_marker.h"
#include "toolkit/timed_destroy.h"

namespace dq::kit {

WeaponLauncher::WeaponLauncher()
    : targetTags(std::make_shared<std::vector<std::string>>()), random_(0x5eed1234u) {}

// Runs once, from start() or from the first shot, whichever comes first. An owner cleared after
// that is not looked up again.
void WeaponLauncher::resolveOwner() {
  if (ownerResolved_) return;
  ownerResolved_ = true;
  if (owner) return;
  // The vehicle that carries the launcher is the one that takes damage: a level may group its
  // vehicles under an untagged folder object, and the kill count reads the killer's tag, so the
  // topmost object would be the wrong one.
  if (auto* vehicle = gameObject().getComponentInParent<Damageable>())
    owner = &dynamic_cast<Component*>(vehicle)->gameObject();
  else
    owner = gameObject().root();
}

void WeaponLauncher::start() {
  resolveOwner();
}

// Checked on every shot, so a launcher whose settings are corrected at run time starts firing.
// Only the first problem found is named.
bool WeaponLauncher::settingsUsable() {
  std::string problem;
  // The finite test comes first because NaN < 0 is false and would slip through.
  if (!std::isfinite(fireInterval) || fireInterval < 0.0f)
    problem = "a negative fire interval";
  else if (!projectile)
    problem = "no projectile";
  else if (projectilesPerShot < 1)
    problem = "fewer than one projectile per shot";
  else if (!std::isfinite(spread) || !std::isfinite(reloadTime))
    problem = "a spread or reload time that is not a number";
  if (problem.empty()) return true;
  // fireOne() uses the same flag, so a launcher logs at most one warning in all.
  if (!warned_) {
    warned_ = true;
    Log::warning("WeaponLauncher on '" + gameObject().path() + "' has " + problem +
                 "; it does not fire");
  }
  return false;
}

// The time is compared here as well because reloading_ stays set until the next finishReload().
bool WeaponLauncher::isReloading() const {
  return reloading_ && time().time - reloadStarted_ < double(reloadTime);
}

// An empty magazine starts a reload; a reload whose time has passed refills it.
void WeaponLauncher::finishReload() {
  // The !reloading_ test keeps later calls from restarting the clock and the sound while the
  // magazine is still empty.
  if (!infinityAmmo && ammo < 1 && !reloading_) {
    reloading_ = true;
    reloadStarted_ = time().time;
    if (reloadSound) AudioSource::playClipAtPoint(world(), reloadSound, transform().position());
  }
  // With a reload time of 1.5 begun at 10.0, the first call at 11.5 or later refills. A reload
  // time of zero refills in the call that starts it.
  if (reloading_ && time().time - reloadStarted_ >= double(reloadTime)) {
    reloading_ = false;
    ammo = ammoMax;
  }
}

glm::vec3 WeaponLauncher::muzzlePosition() const {
  return transform().transformPoint(muzzleOffset);
}

// Does not look at `active`: whoever calls this decides which launcher fires.
bool WeaponLauncher::shoot() {
  resolveOwner();
  if (!settingsUsable()) return false;
  // Refills a magazine whose reload has run out even if update() has not run since, as on a
  // disabled launcher.
  finishReload();
  const double now = time().time;
  // Strictly more than the interval, so even an interval of 0 allows only one shot at any one game
  // time. The very low initial lastShot_ lets the first shot through.
  if (!(now - lastShot_ > double(fireInterval))) return false;
  if (!infinityAmmo && ammo < 1) return false;
  lastShot_ = now;
  ++shotsFired_;
  if (!infinityAmmo) {
    --ammo;
    // Starts the reload with the last round instead of waiting for the next update.
    finishReload();
  }
  const glm::vec3 at = muzzlePosition();
  const glm::quat aim = transform().rotation();
  for (int i = 0; i < projectilesPerShot; ++i) {
    glm::vec3 dir = aim * glm::vec3(0.0f, 0.0f, 1.0f);
    if (spread > 0.0f) {
      // A random point in the cone: a random turn about the axis, a random tilt up to `spread`.
      const float tilt = glm::radians(spread) * std::sqrt(random_.unit());
      const float around = random_.range(0.0f, 6.2831853f);
      // Unit length for any tilt; a tilt of 0 gives (0, 0, 1), the forward axis that `aim` then
      // turns into world space.
      const glm::vec3 local(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around),
                            std::cos(tilt));
      dir = aim * local;
    }
    fireOne(at, dir);
  }
  if (muzzleFlash)
    if (GameObject* flash = muzzleFlash->instantiate(world(), at, aim, &gameObject()))
      destroyAfter(*flash, muzzleFlashTime);
  // The case leaves from the launcher's origin, not the muzzle. At the default speed it moves 3
  // m/s to the right and 1.5 m/s up.
  if (shell) {
    if (GameObject* s = shell->instantiate(world(), transform().position(), aim)) {
      if (auto* rb = s->getComponent<Rigidbody>())
        rb->setVelocity((transform().right() + transform().up() * 0.5f) * shellSpeed);
      destroyAfter(*s, shellLifetime);
    }
  }
  if (!shootSounds.empty())
    if (auto& clip = shootSounds[size_t(random_.index(int(shootSounds.size())))])
      AudioSource::playClipAtPoint(world(), clip, at);
  return true;
}

// Launches one projectile of a shot. A failure here does not undo the shot: shoot() has already
// taken the round and still returns true.
void WeaponLauncher::fireOne(glm::vec3 position, glm::vec3 direction) {
  GameObject* shot = projectile->instantiate(world(), position, lookRotation(direction));
  if (!shot) return;
  auto* p = shot->getComponent<Projectile>();
  if (!p) {
    if (!warned_) {
      warned_ = true;
      Log::warning("WeaponLauncher on '" + gameObject().path() + "': projectile '" +
                   projectile->name() + "' has no Projectile component; it is removed");
    }
    world().destroy(*shot);
    return;
  }
  // Owner, and target if any, are set before launch() so that they are in place when the flight
  // begins.
  p->owner = owner;
  // Stays zero when the owner is gone or has no rigidbody.
  glm::vec3 carrier(0.0f);
  if (GameObject* o = owner.get())
    if (auto* rb = o->getComponent<Rigidbody>()) carrier = rb->velocity();
  // A homing round keeps its spread direction and steers itself; the lead is only for rounds
  // without a lock.
  if (homing && target)
    p->target = target;
  else
    direction = aimedDirection(position, direction, p->speed);
  p->launch(direction, carrier);
}

// The spread stays about the led direction: the lead turns the whole cone toward the target.
glm::vec3 WeaponLauncher::aimedDirection(glm::vec3 from, glm::vec3 direction, float roundSpeed) const {
  GameObject* t = aimTarget.get();
  if (!t || leadCone <= 0.0f) return direction;
  LeadTarget lead;
  lead.position = t->transform().position();
  if (auto* rb = t->getComponent<Rigidbody>()) lead.velocity = rb->velocity();
  // A target moving at the carrier's own velocity ends up with zero here and needs no lead.
  if (GameObject* o = owner.get())
    if (auto* rb = o->getComponent<Rigidbody>()) lead.velocity -= rb->velocity();
  // The round inherits the carrier's velocity, so the lead is worked out relative to it.
  const glm::vec3 axis = transform().forward();
  const auto led = leadDirection(from, axis, lead, roundSpeed, leadCone);
  // With no led direction the round leaves as it was aimed.
  if (!led) return direction;
  // Turn the fired direction by the same rotation that takes the axis onto the led direction.
  return glm::normalize(glm::quat(glm::normalize(axis), *led) * direction);
}

// `cone` is the half angle in degrees, and both limits are inclusive. Distance and angle are
// measured from `from`, but the axis is the launcher's forward.
bool WeaponLauncher::isTargetable(const GameObject& o, glm::vec3 from, float cone) const {
  if (!o.activeInHierarchy() || o.isPendingDestroy()) return false;
  // The list is dereferenced unchecked, so targetTags must never be null.
  if (std::find(targetTags->begin(), targetTags->end(), o.tag()) == targetTags->end()) return false;
  const glm::vec3 to = o.transform().position() - from;
  return glm::length(to) <= lockDistance && angleBetween(transform().forward(), to) <= cone;
}

namespace {

// These overloads let nearestTargetable() take both plain pointers from a world lookup and the
// references held by aimCandidates_.
GameObject* objectOf(GameObject* o) { return o; }
GameObject* objectOf(const Ref<GameObject>& o) { return o.get(); }

}  // namespace

// `best` is the squared distance to beat, lowered to the one found.
template <class Candidates>
GameObject* WeaponLauncher::nearestTargetable(const Candidates& candidates, glm::vec3 from, float cone,
                                              float& best) const {
  GameObject* nearest = nullptr;
  for (const auto& candidate : candidates) {
    // A looked-up candidate may have died, been hidden or lost its tag (a wreck) since.
    GameObject* o = objectOf(candidate);
    if (!o || !isTargetable(*o, from, cone)) continue;
    const glm::vec3 to = o->transform().position() - from;
    // Squared distances order the same way as distances and save a root. On a tie the earlier
    // candidate stays.
    if (const float d = glm::dot(to, to); d < best) {
      best = d;
      nearest = o;
    }
  }
  return nearest;
}

void WeaponLauncher::updateLock() {
  if (!active || !homing) {
    target = nullptr;
    return;
  }
  const glm::vec3 here = transform().position();
  // A lock that still qualifies is kept, so it does not jump to a nearer target that turns up.
  if (GameObject* t = target.get(); t && isTargetable(*t, here, lockAngle)) return;
  target = nullptr;
  // Carried across the tags so the nearest of all wins: after a target at 100 m (10000), one at
  // 120 m (14400) under the next tag is passed over.
  float best = 1e30f;
  for (const std::string& tag : *targetTags)
    if (GameObject* o = nearestTargetable(world().findGameObjectsWithTag(tag), here, lockAngle, best)) target = o;
}

// The nearest target inside the lead cone, within lock distance.
void WeaponLauncher::updateAimTarget() {
  // Unlike the lock, this is chosen afresh on each update, so it can change to whichever target is
  // now nearest.
  aimTarget = nullptr;
  if (leadCone <= 0.0f) return;
  float best = 1e30f;
  aimTarget = nearestTargetable(aimCandidates_.get(world(), *targetTags), muzzlePosition(), leadCone, best);
}

void WeaponLauncher::update() {
  finishReload();
  updateLock();
  updateAimTarget();
}

void WeaponLauncher::onGUI() {
  if (!showCrosshair || !active) return;
  const Camera* cam = Camera::main(world());
  if (!cam) return;
  const glm::ivec2 screen = world().screenSize();
  const std::vector<GuiRect>& clear = clear_.get(world(), keepClear);
  GuiStyle style;
  // A screen 1080 high gives 45; small screens stop at 16.
  style.fontSize = std::max(16, screen.y / 24);
  style.alignment = TextAnchor::MiddleCenter;
  const float box = float(style.fontSize) * 2.0f;
  // Draws one mark centred on a world point. The parameter `world` hides the member function,
  // hence this->world() below.
  const auto aid = [&](glm::vec3 world, float width, const char* text, glm::vec4 color) {
    const glm::vec3 p = cam->worldToScreenPoint(world, screen);
    const GuiRect at{p.x - width / 2, p.y - box / 2, width, box};
    // Points behind the camera would still project onto the screen, so depth is tested too.
    if (p.z <= 0.0f || coversAny(at, clear)) return;
    style.color = color;
    Gui::label(this->world(), at, text, style);
  };
  // The cross marks a point 60 m along the axis, so it shows the unled line of fire.
  aid(muzzlePosition() + transform().forward() * 60.0f, box, "+", {0.4f, 1.0f, 0.6f, 0.9f});
  // The lock mark takes precedence; the lead mark shows only without a lock.
  if (GameObject* t = target.get())
    aid(t->transform().position(), box * 2, "[ ]", {1.0f, 0.3f, 0.2f, 0.9f});
  else if (GameObject* a = aimTarget.get())
    aid(a->transform().position(), box * 2, "( )", {1.0f, 0.85f, 0.2f, 0.95f});
}

std::vector<std::string> WeaponLauncher::targetTagList() const {
  return *targetTags;
}

// Replaces the contents, not the pointer, so every launcher sharing the list gets the new tags.
void WeaponLauncher::setTargetTagList(std::vector<std::string> tags) {
  *targetTags = std::move(tags);
}

void WeaponLauncher::reflect(ClassBuilder<WeaponLauncher>& c) {
  c.name("WeaponLauncher")
      .base<Component>()
      .property("targetTags", &WeaponLauncher::targetTagList, &WeaponLauncher::setTargetTagList)
      .field("showCrosshair", &WeaponLauncher::showCrosshair)
      .field("keepClear", &WeaponLauncher::keepClear)
      .field("active", &WeaponLauncher::active)
      .field("homing", &WeaponLauncher::homing)
      .field("lockDistance", &WeaponLauncher::lockDistance)
      .field("lockAngle", &WeaponLauncher::lockAngle)
      .field("target", &WeaponLauncher::target)
      .field("leadCone", &WeaponLauncher::leadCone)
      .field("aimTarget", &WeaponLauncher::aimTarget)
      .field("fireInterval", &WeaponLauncher::fireInterval)
      .field("ammo", &WeaponLauncher::ammo)
      .field("ammoMax", &WeaponLauncher::ammoMax)
      .field("infinityAmmo", &WeaponLauncher::infinityAmmo)
      .field("reloadTime", &WeaponLauncher::reloadTime)
      .field("spread", &WeaponLauncher::spread)
      .field("projectilesPerShot", &WeaponLauncher::projectilesPerShot)
      .field("muzzleOffset", &WeaponLauncher::muzzleOffset)
      .field("projectile", &WeaponLauncher::projectile)
      .field("muzzleFlash", &WeaponLauncher::muzzleFlash)
      .field("muzzleFlashTime", &WeaponLauncher::muzzleFlashTime)
      .field("shell", &WeaponLauncher::shell)
      .field("shellSpeed", &WeaponLauncher::shellSpeed)
      .field("shellLifetime", &WeaponLauncher::shellLifetime)
      .field("shootSounds", &WeaponLauncher::shootSounds)
      .field("reloadSound", &WeaponLauncher::reloadSound)
      .field("owner", &WeaponLauncher::owner)
      .property("shotsFired", &WeaponLauncher::shotsFired)
      .method("Shoot", &WeaponLauncher::Shoot);
}

}  // namespace dq::kit

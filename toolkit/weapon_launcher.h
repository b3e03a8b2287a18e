#pragma once
// A gun or rocket pod on a vehicle: fires projectile prefabs, aims, locks on targets, reloads.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/prefab.h"
#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/kit_random.h"
#include "toolkit/refreshed_lookups.h"

namespace dq::kit {

/// Settings are plain fields (content sets them); a weapon switcher hands every launcher of a
/// vehicle one shared target-tag list. While disabled it does nothing per frame (no aiming, no
/// locking, no aiming aids); shoot() still answers.
///
/// Bad settings (a negative fire interval, no projectile, fewer than one projectile per shot) are
/// reported once as a warning naming the object, and the launcher then fires nothing.
class WeaponLauncher : public Component {
 public:
  WeaponLauncher();

  // ---- targets and aiming ----
  /// Tags of the objects its projectiles may seek; shared with the other launchers of a vehicle.
  std::shared_ptr<std::vector<std::string>> targetTags;
  bool showCrosshair = false;   ///< draws its aiming aids while active
  /// Interface elements its aiming aids never cover; an aid that would is not drawn.
  std::vector<Ref<GameObject>> keepClear;
  bool active = false;          ///< the selected launcher; only an active one aims and locks on
  bool homing = false;          ///< locks on the nearest target in front; projectiles chase it
  float lockDistance = 250.0f;  ///< metres within which a target can be locked
  float lockAngle = 35.0f;      ///< degrees from the launcher's forward axis a target may be off
  Ref<GameObject> target;       ///< the locked target, none while nothing is locked
  /// Degrees: a target within this cone ahead of the launcher is in the line of fire
  /// (`aimTarget`, marked while the crosshair shows) and its rounds leave toward where it will
  /// be, given its velocity and the round speed. 0: no aim help. A homing lock takes precedence.
  float leadCone = 0.0f;
  Ref<GameObject> aimTarget;    ///< run-time: the target in the line of fire, none when there is none

  // ---- shooting ----
  float fireInterval = 0.2f;  ///< seconds that must have passed since the previous shot (more than)
  int ammo = 30;              ///< shots left before a reload
  int ammoMax = 30;           ///< what a reload refills
  bool infinityAmmo = false;  ///< never runs out
  float reloadTime = 1.5f;    ///< seconds from the last round to a full magazine
  float spread = 0.0f;        ///< degrees: each projectile leaves up to this far off the axis
  int projectilesPerShot = 1;  ///< projectiles per shot (a shotgun fires several)
  glm::vec3 muzzleOffset{0.0f, 0.0f,
                         1.0f};         ///< where projectiles appear, in the launcher's own axes
  std::shared_ptr<Prefab> projectile;   ///< what it fires; needs a Projectile to fly
  std::shared_ptr<Prefab> muzzleFlash;  ///< shown at the muzzle for muzzleFlashTime, may be none
  float muzzleFlashTime = 0.1f;         ///< seconds
  std::shared_ptr<Prefab> shell;        ///< case thrown out sideways per shot, may be none
  float shellSpeed = 3.0f;              ///< m/s
  float shellLifetime = 2.0f;           ///< seconds
  std::vector<std::shared_ptr<AudioClip>> shootSounds;  ///< one at random per shot, at the muzzle
  std::shared_ptr<AudioClip> reloadSound;               ///< when a reload starts
  /// Whose projectiles these are (the killer named to damage); none: the nearest object at or
  /// above the launcher that takes damage (the vehicle) when it first runs, else the topmost.
  Ref<GameObject> owner;

  /// Fires once if more than `fireInterval` has passed since the previous shot and a round is
  /// left (or ammunition is unlimited). True when it fired.
  bool shoot();
  void Shoot() { shoot(); }  ///< shoot() by name, for buttons
  bool isReloading() const;
  int shotsFired() const { return shotsFired_; }
  /// World position where projectiles appear.
  glm::vec3 muzzlePosition() const;

  void start() override;
  void update() override;
  void onGUI() override;

  static void reflect(ClassBuilder<WeaponLauncher>& c);

 private:
  void resolveOwner();
  bool settingsUsable();
  void finishReload();
  void fireOne(glm::vec3 position, glm::vec3 direction);
  /// Alive, shown, bearing a target tag, within lockDistance of `from` and `cone` degrees of ahead.
  bool isTargetable(const GameObject& o, glm::vec3 from, float cone) const;
  template <class Candidates>
  GameObject* nearestTargetable(const Candidates& candidates, glm::vec3 from, float cone, float& best) const;
  void updateLock();
  void updateAimTarget();
  glm::vec3 aimedDirection(glm::vec3 from, glm::vec3 direction, float roundSpeed) const;

  std::vector<std::string> targetTagList() const;
  void setTargetTagList(std::vector<std::string> tags);

  double lastShot_ = -1e30;
  double reloadStarted_ = 0.0;
  bool reloading_ = false;
  bool ownerResolved_ = false;
  bool warned_ = false;
  int shotsFired_ = 0;
  KitRandom random_;
  TaggedObjects aimCandidates_;  // the targets looked up a few times a second for the aim help
  ScreenRects clear_;
};

}  // namespace dq::kit

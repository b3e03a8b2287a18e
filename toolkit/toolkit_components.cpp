/*
 * Adds the toolkit's component classes to the global class registry in one call, after the physics
 * components have been registered. A new component needs both its header included above and an add
 * line in the function below.
 */
#include "toolkit/toolkit_components.h"

#include "engine/physics/physics_components.h"
#include "engine/reflect/class_info.h"
#include "toolkit/battle_boundary.h"
#include "toolkit/bike_controller.h"
#include "toolkit/camera_switcher.h"
#include "toolkit/car_controller.h"
#include "toolkit/chase_camera.h"
#include "toolkit/engine_sound.h"
#include "toolkit/tagged_engine_sounds.h"
#include "toolkit/enemy_flight_ai.h"
#include "toolkit/flight_controller.h"
#include "toolkit/heads_up_display.h"
#include "toolkit/offscreen_markers.h"
#include "toolkit/path_mover.h"
#include "toolkit/player_death.h"
#include "toolkit/projectile.h"
#include "toolkit/radar_map.h"
#include "toolkit/thruster_glow.h"
#include "toolkit/timed_destroy.h"
#include "toolkit/traffic_spawner.h"
#include "toolkit/vehicle_swap.h"
#include "toolkit/weapon_launcher.h"
#include "toolkit/weapon_switcher.h"
#include "toolkit/weapon_trigger.h"

namespace dq::kit {

// Only component classes belong in this list. Plain helpers such as TaggedObjects and ScreenRects
// derive from nothing and have no reflect function, so they take no line here. RadarMap,
// TaggedEngineSounds, TimedDestroy and ThrusterGlow each describe their name, base and fields in
// their own reflect, so a new field is added there and this list stays as it is.
void registerToolkitComponents() {
  registerPhysicsComponents();
  auto& registry = ClassRegistry::global();
  registry.add<WeaponLauncher>();
  registry.add<EngineSound>();
  registry.add<TaggedEngineSounds>();
  registry.add<Projectile>();
  registry.add<WeaponSwitcher>();
  registry.add<FlightController>();
  registry.add<CameraSwitcher>();
  registry.add<EnemyFlightAI>();
  registry.add<HeadsUpDisplay>();
  registry.add<PlayerDeath>();
  registry.add<BikeController>();
  registry.add<CarController>();
  registry.add<RadarMap>();
  registry.add<TimedDestroy>();
  registry.add<WeaponTrigger>();
  registry.add<VehicleSwap>();
  registry.add<ChaseCamera>();
  registry.add<PathMover>();
  registry.add<TrafficSpawner>();
  registry.add<BattleBoundary>();
  registry.add<OffscreenMarkers>();
  registry.add<ThrusterGlow>();
}

}  // namespace dq::kit

#pragma once
// Registers the kit's component classes with the engine's class registry.

namespace dq::kit {

/// Adds every kit component (WeaponLauncher, Projectile, WeaponSwitcher, FlightController,
/// CameraSwitcher, EnemyFlightAI, HeadsUpDisplay, PlayerDeath, BikeController, CarController,
/// RadarMap, TimedDestroy, WeaponTrigger, VehicleSwap) to ClassRegistry::global(), and the physics
/// components they build on. Safe to call more than once.
void registerToolkitComponents();

}  // namespace dq::kit

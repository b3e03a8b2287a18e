/*
 * Enters the component classes into the engine's global registry through one function, the
 * toolkit's first and then the game's own, grouped by feature. Each add takes a type, so its
 * header has to be included above; a new component needs both the include and an add before scene
 * files can name it. The name a class is known by comes from its own reflect table, not from its
 * header or its group here. No component is attached to an object at this stage.
 */
#include "game/game_components.h"

#include "engine/reflect/class_info.h"
#include "game/ads/mini_game_index.h"
#include "game/ads/more_apps_ad_icon.h"
#include "game/ads/more_games.h"
#include "game/ads/pop_up.h"
#include "game/ads/rate_us.h"
#include "game/combat/add_force_dead.h"
#include "game/combat/add_force_traffic.h"
#include "game/combat/battle_center.h"
#include "game/combat/damage_manager.h"
#include "game/combat/enemy_dead.h"
#include "game/combat/enemy_distance.h"
#include "game/combat/flight_on_dead.h"
#include "game/combat/game_manager.h"
#include "game/combat/get_weapon_launcher.h"
#include "game/combat/on_hit_player.h"
#include "game/combat/spawner.h"
#include "game/combat/weapon_controller1.h"
#include "game/controls/camera_rotate_effect.h"
#include "game/controls/camera_rotate_effect2.h"
#include "game/controls/my_touch_pad.h"
#include "game/controls/on_free_look.h"
#include "game/controls/player_controller.h"
#include "game/controls/pointer_down_check.h"
#include "game/core/game_manager1.h"
#include "game/core/music_volume.h"
#include "game/garage/assign_car_color.h"
#include "game/garage/assign_sticker_color.h"
#include "game/garage/car_specs.h"
#include "game/garage/dummy_models.h"
#include "game/garage/dummy_models2.h"
#include "game/garage/dummy_models3.h"
#include "game/garage/free_look_cam.h"
#include "game/garage/garage_bike_name.h"
#include "game/garage/get_sticker_color.h"
#include "game/garage/on_custom_car1.h"
#include "game/garage/on_custom_car2.h"
#include "game/garage/specs_model1.h"
#include "game/garage/specs_model2.h"
#include "game/garage/sticker_color.h"
#include "game/garage/vehicle_data.h"
#include "game/garage/vehicle_selection.h"
#include "game/level/change_shift_center.h"
#include "game/level/check_level_complete.h"
#include "game/level/checkpoint.h"
#include "game/level/collision_script.h"
#include "game/level/fade_in_out.h"
#include "game/level/level_music.h"
#include "game/level/parking_bar.h"
#include "game/level/next_task.h"
#include "game/level/objective_marker.h"
#include "game/level/parking_spot.h"
#include "game/level/player_check.h"
#include "game/level/pt07_game_play.h"
#include "game/level/runtimechild.h"
#include "game/level/set_car_pos.h"
#include "game/level/text_reading.h"
#include "game/level/timer.h"
#include "game/menus/level_controller.h"
#include "game/menus/loading_dots.h"
#include "game/menus/loadingscreen1.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/set_loading_on.h"
#include "game/menus/spin_wheel.h"
#include "game/selection/vehicle_selection_controller.h"
#include "game/selection/vexicleselection.h"
#include "game/ui_effects/blink_effect.h"
#include "game/ui_effects/fps_display.h"
#include "game/ui_effects/hide_under_panels.h"
#include "game/ui_effects/particles_on_off.h"
#include "game/ui_effects/roatating.h"
#include "game/ui_effects/hit_feedback.h"
#include "game/ui_effects/kelp_sway.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "game/ui_effects/scale_it.h"
#include "game/ui_effects/tex_repeat.h"
#include "toolkit/toolkit_components.h"

namespace game {

// Has to run before a scene that names these classes is loaded. The function keeps no flag of its
// own, so a second call repeats the whole list.
void registerGameComponents() {
  // The vehicle, flight and weapon kit the combat classes build on (and the physics under it).
  dq::kit::registerToolkitComponents();
  // Held by reference so that the adds reach the shared registry instead of a local copy.
  auto& registry = dq::ClassRegistry::global();
  // GameManager1 and the GameManager in the combat group are separate classes. MusicVolume reads
  // its volume from this one, so the two must not be swapped.
  registry.add<GameManager1>();
  registry.add<MusicVolume>();
  registry.add<LevelMusic>();
  // Level play
  registry.add<FadeInOut>();
  registry.add<PT07GamePlay>();
  registry.add<TextReading>();
  registry.add<Timer>();
  registry.add<ParkingBar>();
  registry.add<ParkingSpot>();
  registry.add<NextTask>();
  registry.add<CollisionScript>();
  registry.add<PlayerCheck>();
  // The lower-case spelling is the C++ type name, as with roatating and vexicleselection further
  // down. It has to match the class declaration, so it cannot be changed here alone.
  registry.add<runtimechild>();
  registry.add<SetCarPos>();
  registry.add<ChangeShiftCenter>();
  registry.add<CheckLevelComplete>();
  registry.add<Checkpoint>();
  registry.add<ObjectiveMarker>();
  // Combat
  registry.add<WeaponController1>();
  registry.add<GetWeaponLauncher>();
  registry.add<FlightOnDead>();
  registry.add<EnemyDead>();
  registry.add<EnemyDistance>();
  registry.add<AddForceDead>();
  registry.add<AddForceTraffic>();
  registry.add<BattleCenter>();
  registry.add<Spawner>();
  registry.add<GameManager>();
  registry.add<DamageManager>();
  registry.add<OnHitPlayer>();
  // Its header sits under ui_effects although it is listed with combat; the groups only help the
  // reader, as the add call is the same for each class.
  registry.add<HitFeedback>();
  // Garage
  registry.add<VehicleData>();
  // Saved looks on the bikes and display models, and the garage's orbit rig
  registry.add<CarSpecs>();
  // Works beside CarSpecs, which only makes sure a sticker colour is stored; the tint on the bike
  // comes from this class.
  registry.add<StickerColor>();
  // Holds the tint that AssignStickerColor looks up on its own object or above. Without a holder
  // in that chain, AssignStickerColor changes nothing, so the two classes belong together.
  registry.add<GetStickerColor>();
  registry.add<GarageBikeName>();
  registry.add<AssignStickerColor>();
  registry.add<AssignCarColor>();
  // DummyModels applies display set 1, while DummyModels2 and DummyModels3 both apply set 2 with
  // different material choices. They are separate classes, so each needs its own entry.
  registry.add<DummyModels>();
  registry.add<DummyModels2>();
  registry.add<DummyModels3>();
  registry.add<SpecsModel1>();
  registry.add<SpecsModel2>();
  registry.add<OnCustomCar1>();
  registry.add<OnCustomCar2>();
  // Its reflect table also lists the method ManualUpdate, so registering the class covers that
  // call as well as its fields.
  registry.add<FreeLookCam>();
  registry.add<VehicleSelection>();
  // Priced vehicle selection
  registry.add<vexicleselection>();
  // A different class from VehicleSelection in the garage group, despite the similar name;
  // removing either as a duplicate would drop a component.
  registry.add<VehicleSelectionController>();
  // Level selection and loading, and the reward wheel's screen
  registry.add<LevelController>();
  registry.add<LoadingDots>();
  registry.add<loadingscreen1>();
  registry.add<SetLoadingOn>();
  registry.add<SpinWheel>();
  // Controls
  registry.add<PlayerController>();
  registry.add<MyTouchPad>();
  registry.add<PointerDownCheck>();
  registry.add<OnFreeLook>();
  registry.add<CameraRotateEffect>();
  // A class of its own with its own header, not a setting of CameraRotateEffect.
  registry.add<CameraRotateEffect2>();
  // Interface effects
  registry.add<BlinkEffect>();
  registry.add<HideUnderPanels>();
  registry.add<ScaleIt>();
  registry.add<TexRepeat>();
  registry.add<KelpSway>();
  registry.add<roatating>();
  registry.add<fpsDisplay>();
  registry.add<ScaleBtnEffect>();
  registry.add<ParticlesOnOff>();

  // Stand-in menu screens
  registry.add<MainMenu>();
  registry.add<MainMenuScript>();
  // Ad and promotion glue
  registry.add<MoreAppsAdIcon>();
  registry.add<MoreGames>();
  registry.add<RateUS>();
  registry.add<PopUp>();
  registry.add<MiniGameIndex>();
}

}  // namespace game

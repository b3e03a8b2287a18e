/*
 * Works out where the player should head next and points to it on the radar and on the screen. In
 * lateUpdate the goal is chosen from a cached candidate list, stored in `current` and passed to
 * the radar, while the enemy arrows and the weapon launchers are brought in line with whether the
 * level is running. onGUI then draws the marker from that stored state and tells the enemy arrows
 * which rectangles it took up.
 */
#include "game/level/objective_marker.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/combat/weapon_controller1.h"
#include "game/core/manager.h"
#include "game/level/parking_spot.h"
#include "game/level/pt07_game_play.h"
#include "toolkit/offscreen_markers.h"
#include "toolkit/radar_map.h"
#include "toolkit/screen_edge_marker.h"

namespace game {

namespace {

// The finish gates are green, the pads, the ring and the lift yellow, as in the level.
glm::vec4 colourOf(const dq::GameObject& goal) {
  return goal.compareTag("Finish") ? glm::vec4(0.35f, 1.0f, 0.45f, 0.95f) : glm::vec4(1.0f, 0.85f, 0.2f, 0.95f);
}

}  // namespace

// Looks at direct children only and doesn't test whether they are active. That is left to
// objectiveAmong, so a spot shown later in the level becomes a goal without a new list.
std::vector<dq::Ref<dq::GameObject>> ObjectiveMarker::candidatesIn(const dq::GameObject& level) {
  std::vector<dq::Ref<dq::GameObject>> out;
  for (dq::GameObject* c : level.children())
    if (c->name() == "Lift" || c->compareTag("Finish") || c->getComponent<ParkingSpot>()) out.emplace_back(c);
  return out;
}

// A shown lift takes precedence: it is the goal until the player is within it, then the finish is.
// With no lift, the first unused parking spot in child order wins, and the finish is left for
// last. With two shown spots, the first of them used, the second is returned; once both are used,
// the finish is, or null if none is shown.
dq::GameObject* ObjectiveMarker::objectiveAmong(const std::vector<dq::Ref<dq::GameObject>>& candidates,
                                                dq::GameObject& level, const dq::GameObject* player) {
  // The list may be older than the scene, so each entry is checked again: still existing, still a
  // child of this level, and active.
  const auto shown = [&](const dq::Ref<dq::GameObject>& r) {
    dq::GameObject* c = r.get();
    return c && c->parent() == &level && c->activeInHierarchy() ? c : nullptr;
  };
  dq::GameObject* finish = nullptr;
  for (const auto& r : candidates)
    if (dq::GameObject* c = shown(r); c && c->compareTag("Finish")) {
      finish = c;
      break;
    }
  for (const auto& r : candidates)
    if (dq::GameObject* c = shown(r); c && c->name() == "Lift") return player && player->isWithin(*c) ? finish : c;
  for (const auto& r : candidates)
    if (dq::GameObject* c = shown(r))
      if (const auto* spot = c->getComponent<ParkingSpot>(); spot && !spot->used) return c;
  return finish;
}

// Builds a new list on each call, so it doesn't depend on the cache that lateUpdate keeps.
dq::GameObject* ObjectiveMarker::objectiveIn(dq::GameObject& level, const dq::GameObject* player) {
  return objectiveAmong(candidatesIn(level), level, player);
}

std::string ObjectiveMarker::currentName() const {
  const dq::GameObject* o = current.get();
  return o ? o->name() : std::string();
}

void ObjectiveMarker::lateUpdate() {
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  const Manager* m = Manager::Instance();
  dq::GameObject* player = game ? game->mainPlayer.get() : nullptr;
  dq::GameObject* level = game ? game->shownHurdles() : nullptr;
  // True only with a non-null level, which the dereferences of `level` below rely on.
  running_ = game && game->levelStarted && level && m->levelRunning();
  // The list is rebuilt when the level object or its number of children changes; other frames
  // reuse it.
  if (running_ && (candidatesOf_.get() != level || candidatesChildCount_ != level->children().size())) {
    candidatesOf_ = level;
    candidatesChildCount_ = level->children().size();
    candidates_ = candidatesIn(*level);
  }
  current = running_ ? objectiveAmong(candidates_, *level, player) : nullptr;
  if (dq::kit::RadarMap* map = radar.get()) {
    // Assigned even when null, so the radar loses its goal when the level stops running; the
    // colour then keeps its last value.
    map->objective = current;
    if (const dq::GameObject* goal = current.get()) map->objectiveColor = colourOf(*goal);
  }
  if (dq::kit::OffscreenMarkers* arrows = enemyArrows.get()) {
    arrows->from = player;
    if (arrows->enabled() != running_) arrows->setEnabled(running_);
  }
  if (player)
    if (auto* weapons = player->getComponent<WeaponController1>(); weapons && weapons->WeaponLists)
      for (const auto& launcher : *weapons->WeaponLists)
        if (dq::kit::WeaponLauncher* l = launcher.get()) {
          // Written every frame, so the weapon's own ShowCrosshair setting takes effect only while
          // the level runs.
          l->showCrosshair = running_ && weapons->ShowCrosshair;
          l->keepClear = keepClear;
        }
}

void ObjectiveMarker::onGUI() {
  // Cleared first, so that each early return below leaves it false.
  shown_ = false;
  const dq::GameObject* goal = current.get();
  if (!running_ || !goal) return;
  const dq::Camera* cam = dq::Camera::main(world());
  if (!cam) return;
  const glm::ivec2 screen = world().screenSize();
  const std::vector<dq::GuiRect>& clear = clear_.get(world(), keepClear);
  const dq::GuiRect area = dq::kit::markerArea(screen, margin * float(screen.y), clear);
  dq::kit::EdgeMarkerStyle style;
  // `size` is a fraction of the screen height: 0.02 on 1080 pixels gives 21, while on 600 pixels
  // it gives about 12, which is raised to 14.
  style.fontSize = std::max(14, int(size * float(screen.y)));
  style.color = colourOf(*goal);
  glm::vec3 at = goal->transform().position();
  // Measured before the point is raised below, so the caption gives the distance to the goal's own
  // position, rounded to whole metres: 12.4 reads "12 m".
  if (const PT07GamePlay* game = PT07GamePlay::gamePlayScript.get())
    if (const dq::GameObject* player = game->mainPlayer.get())
      style.caption = std::to_string(int(std::lround(glm::length(at - player->transform().position())))) + " m";
  at.y += 2.0f;  // over the pad's deck or the gate's curtain, not inside it
  // The enemies' arrows keep off the objective's marker (from their next step on: they are drawn
  // first), so two distances never print over each other.
  std::vector<dq::GuiRect> drawn;
  dq::kit::drawEdgeMarker(*cam, screen, area, at, style, clear, &drawn);
  if (dq::kit::OffscreenMarkers* arrows = enemyArrows.get()) arrows->keepOff(std::move(drawn));
  shown_ = true;
}

void ObjectiveMarker::reflect(dq::ClassBuilder<ObjectiveMarker>& c) {
  c.name("ObjectiveMarker")
      .base<dq::Component>()
      .field("radar", &ObjectiveMarker::radar)
      .field("enemyArrows", &ObjectiveMarker::enemyArrows)
      .field("keepClear", &ObjectiveMarker::keepClear)
      .field("margin", &ObjectiveMarker::margin)
      .field("size", &ObjectiveMarker::size)
      .field("current", &ObjectiveMarker::current)
      .property("currentName", &ObjectiveMarker::currentName)
      .property("markerShown", &ObjectiveMarker::markerShown);
}

}  // namespace game

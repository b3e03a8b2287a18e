/*
 * Derives the canvas state afresh from the panels at every enable and late update, so panels need
 * not report being shown or hidden. Unset entries count as hidden.
 */
#include "game/ui_effects/hide_under_panels.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace game {

void HideUnderPanels::onEnable() { apply(); }

void HideUnderPanels::lateUpdate() { apply(); }

void HideUnderPanels::apply() {
  const bool covered = std::any_of(panels.begin(), panels.end(), [](const dq::Ref<dq::GameObject>& p) {
    return p && p->activeInHierarchy();
  });
  // Equal values mean the canvas is in the wrong state, so setEnabled is called only on a change.
  if (auto* canvas = gameObject().getComponent<dq::Canvas>(); canvas && canvas->enabled() == covered)
    canvas->setEnabled(!covered);
}

void HideUnderPanels::reflect(dq::ClassBuilder<HideUnderPanels>& c) {
  c.name("HideUnderPanels").base<dq::Component>().field("panels", &HideUnderPanels::panels);
}

}  // namespace game

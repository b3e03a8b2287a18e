// The hint's canvas goes while any panel is up and comes back when the last one goes.
#include "game/ui_effects/hide_under_panels.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace game {
namespace {

TEST(HideUnderPanels, CanvasIsOffWhileAnyPanelIsShownAndOnAgainWhenNone) {
  dq::World w;
  dq::GameObject& pause = w.createGameObject("PausePanel");
  dq::GameObject& result = w.createGameObject("ResultPanel");
  result.setActive(false);
  dq::GameObject& level = w.createGameObject("Level");
  level.setActive(false);
  dq::GameObject& hint = w.createGameObject("Hint", &level);
  auto* canvas = hint.addComponent<dq::Canvas>();
  auto* hider = hint.addComponent<HideUnderPanels>();
  hider->panels = {&pause, &result, nullptr};  // a missing panel counts as not shown

  level.setActive(true);  // the level is shown while the pause panel is still up
  EXPECT_FALSE(canvas->enabled()) << "off from the first frame it is shown";
  struct Step {
    bool pauseUp, resultUp, canvasOn;
  };
  for (const Step& s : {Step{false, false, true}, Step{false, true, false}, Step{true, true, false},
                        Step{true, false, false}, Step{false, false, true}}) {
    pause.setActive(s.pauseUp);
    result.setActive(s.resultUp);
    w.step(0.02);
    EXPECT_EQ(canvas->enabled(), s.canvasOn) << "pause " << s.pauseUp << ", result " << s.resultUp;
  }
}

}  // namespace
}  // namespace game

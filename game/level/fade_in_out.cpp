#include "game/level/fade_in_out.h"

#include "engine/scene/game_object.h"

namespace game {

void FadeInOut::start() { img = gameObject().getComponent<dq::CanvasGroup>(); }

void FadeInOut::StartFading() { startRoutine(FadeProcess()); }

dq::Routine FadeInOut::FadeProcess() {
  auto setAlpha = [this](float a) {
    if (img) img->alpha = a;
  };
  float i = 0.0f;
  setAlpha(0.0f);
  co_await dq::WaitForSeconds(0.005);
  // Fading in: the wait is shorter than a frame, so this advances once per frame.
  for (;;) {
    i += time().deltaTime;
    if (i > 1.0f) break;
    setAlpha(i);
    co_await dq::WaitForSeconds(0.005);
  }
  co_await dq::WaitForSeconds(0.55);  // hold at the last opacity reached
  i = 1.0f;
  setAlpha(1.0f);
  co_await dq::WaitForSeconds(0.06);
  // Fading out: one frame delta per step, a step every 0.06 s.
  for (;;) {
    i -= time().deltaTime;
    if (i < 0.0f) {
      setAlpha(0.0f);
      co_return;
    }
    setAlpha(i);
    co_await dq::WaitForSeconds(0.06);
  }
}

void FadeInOut::reflect(dq::ClassBuilder<FadeInOut>& c) {
  c.name("FadeInOut").base<dq::Component>().field("img", &FadeInOut::img).method("StartFading", &FadeInOut::StartFading);
}

}  // namespace game

#include "game/ui_effects/fps_display.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/world.h"
#include "engine/ui/gui.h"

namespace game {

// Real frame time: the read-out tells how fast the game draws, also while it is paused.
void fpsDisplay::update() { deltaTime += (time().unscaledDeltaTime - deltaTime) * 0.1f; }

std::string fpsDisplay::format(float smoothedDelta) {
  // Halves round away from zero, as the read-out's number format does.
  const double ms = std::round(double(smoothedDelta) * 1000.0 * 10.0) / 10.0;
  const double fps = smoothedDelta > 0.0f ? std::round(1.0 / double(smoothedDelta)) : INFINITY;
  char out[64];
  if (std::isinf(fps))
    std::snprintf(out, sizeof out, "%.1f ms (\xE2\x88\x9E fps)", ms);
  else
    std::snprintf(out, sizeof out, "%.1f ms (%.0f fps)", ms, fps);
  return out;
}

void fpsDisplay::onGUI() {
  const glm::ivec2 screen = world().screenSize();
  const int w = screen.x, h = screen.y;
  dq::GuiStyle style;
  style.alignment = dq::TextAnchor::UpperLeft;
  style.fontSize = (2 * h) / 20;  // taller than its rectangle: the text runs on below it
  style.color = {1.0f, 1.0f, 1.0f, 1.0f};
  text = format(deltaTime);
  dq::Gui::label(world(), {0.0f, 0.0f, float(w), float((2 * h) / 100)}, text, style);
}

void fpsDisplay::reflect(dq::ClassBuilder<fpsDisplay>& c) {
  c.name("fpsDisplay").base<dq::Component>().field("deltaTime", &fpsDisplay::deltaTime).field("text", &fpsDisplay::text);
}

}  // namespace game

#pragma once
// Immediate-mode labels for onGUI steps: drawn by the interface after every canvas, in screen
// pixels (origin at the top left, y down), for the frame in which they were asked for.
//
//   void onGUI() override {
//     const glm::ivec2 s = world().screenSize();
//     dq::GuiStyle style;
//     style.fontSize = 2 * s.y / 20;
//     dq::Gui::label(world(), {0, 0, float(s.x), float(2 * s.y / 100)}, text, style);
//   }

#include <glm/vec4.hpp>
#include <memory>
#include <string_view>

#include "engine/ui/text_layout.h"

namespace dq {

class Font;
class World;

/// A rectangle of the screen, pixels from the top left corner.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiStyle {
  int fontSize = 14;        ///< pixels per em; 0 or less: 14
  glm::vec4 color{1.0f};    ///< white
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;    ///< break lines at the rectangle's width
  std::shared_ptr<Font> font;  ///< none: the interface's default font
};

class Gui {
 public:
  /// Draws `text` (UTF-8) in `rect` through the interface of `world`; text taller than the
  /// rectangle runs on below it. Does nothing when the World has no UiSystem.
  static void label(World& world, const GuiRect& rect, std::string_view text, const GuiStyle& style = {});
};

}  // namespace dq

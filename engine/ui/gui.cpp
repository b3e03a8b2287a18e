/*
 * Hands a label to the world's UiSystem, or drops it when there is none.
 */
#include "engine/ui/gui.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace dq {

void Gui::label(World& world, const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  if (UiSystem* ui = world.service<UiSystem>()) ui->addLabel(rect, text, style);
}

}  // namespace dq

#include "engine/ui/gui.h"

#include "engine/ui/ui_system.h"

namespace dq {

void Gui::label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  if (UiSystem* ui = UiSystem::current()) ui->addLabel(rect, text, style);
}

}  // namespace dq

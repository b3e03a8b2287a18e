/*
 * Fills the global class registry with the interface components and gives the asset library a
 * loader that turns a font name into a file under the content directory.
 */
#include "engine/ui/ui_registry.h"

#include "engine/content/asset_library.h"
#include "engine/reflect/class_info.h"
#include "engine/ui/active_switch.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_relay.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace dq {

void registerUiComponents() {
  ClassRegistry& r = ClassRegistry::global();
  r.add<Canvas>();
  r.add<UiRect>();
  r.add<CanvasGroup>();
  r.add<Graphic>();
  r.add<UiImage>();
  r.add<Text>();
  r.add<Selectable>();
  r.add<Button>();
  r.add<Slider>();
  r.add<PointerRelay>();
  r.add<ActiveSwitch>();
  r.add<FocusScope>();
  r.add<FocusNavigator>();
}

void registerUiAssets(AssetLibrary& assets, const std::filesystem::path& contentDir) {
  const std::filesystem::path fonts = contentDir / "fonts";
  // The loader holds its own copy of the fonts path, because it may run after this function has
  // returned.
  assets.registerKind("font", [fonts](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    // The empty test comes first because front() needs at least one character.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
      error = "font name '" + name + "' is not a file name in fonts/";
      return nullptr;
    }
    std::filesystem::path file = fonts / name;
    // The ending is appended, not replaced: Foo.Bold becomes Foo.Bold.ttf.
    if (file.extension() != ".ttf" && file.extension() != ".otf") file += ".ttf";
    return Font::loadFile(file, name);
  });
}

}  // namespace dq

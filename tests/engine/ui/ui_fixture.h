#pragma once
// A World with a screen, an interface and helpers that build canvases and widgets in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace dq::test {

/// content/fonts of the source tree (tests run from the build tree).
inline std::filesystem::path contentFonts() {
  return std::filesystem::path(__FILE__).parent_path() / "../../../content/fonts";
}

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { world.setScreenSize({1920, 1080}); }

  /// A root canvas whose reference resolution is the screen's (one canvas unit = one pixel).
  GameObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    GameObject& o = world.createGameObject(name);
    Canvas* c = o.addComponent<Canvas>();
    c->referenceResolution = glm::vec2(world.screenSize());
    c->sortOrder = sortOrder;
    return o;
  }

  /// An element under `parent` with its lower left corner at `min` and size `size`, canvas
  /// units from the parent's lower left corner (y up).
  GameObject& rect(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
    GameObject& o = world.createGameObject(name, &parent);
    UiRect* r = o.addComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->sizeDelta = size;
    r->setAnchoredPosition(min);
    return o;
  }

  /// As rect, with a plain image that the pointer hits.
  GameObject& image(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
    GameObject& o = rect(parent, name, min, size);
    o.addComponent<UiImage>();
    return o;
  }

  World world;
  UiSystem ui{world};
};

}  // namespace dq::test

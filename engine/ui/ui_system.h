#pragma once
// The interface: lays out every canvas of the World, delivers pointer events to the widget under
// the pointer and draws the widgets, then the immediate-mode labels, through a Painter2D.
//
// Host wiring (a few lines):
//   dq::Input input;            input.attachTo(world);
//   dq::UiSystem ui(world);     ui.connect(input);   // pointer events arrive in frame step 2
//   ui.setDefaultFont(assets.get<dq::Font>("font", "DejaVuSans", error));
//   renderer.addOverlay([&](dq::Painter2D& p) { ui.draw(p); }, dq::OverlayPhase::AfterGui);
// Drawing after the onGUI step shows that frame's labels; drawing earlier shows the previous
// frame's. Headless: draw nothing; layout and pointer events work without it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/service_table.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_frame.h"

namespace dq {

class Font;
class GameObject;
class Input;
class Painter2D;
class World;

/// One laid-out element of a frame, in drawing order.
struct UiNode {
  GameObject* object = nullptr;
  UiFrame frame;
  float alpha = 1.0f;          ///< product of the canvas groups' alpha over it
  bool blocksRaycasts = true;  ///< false when a canvas group above it lets the pointer through
};

class UiSystem {
 public:
  /// Pointer id of scripted clicks (click()); never a real pointer.
  static constexpr int kScriptPointer = -100;

  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;  // deleted on purpose: Gui labels and Input's listener point at it
  UiSystem& operator=(const UiSystem&) = delete;

  // Provides itself to its World while it lives: world.service<UiSystem>() (where Gui::label goes).
  World& world() const { return world_; }

  /// Takes pointer events from `input` as it applies them (frame step 2). `input` must outlive
  /// this UiSystem or be disconnected first.
  void connect(Input& input);
  void disconnect();

  // ---- pointer events (screen pixels, y down) ----
  void pointerDown(int id, glm::vec2 px);
  void pointerMove(int id, glm::vec2 px);
  void pointerUp(int id, glm::vec2 px);
  /// A tap in the middle of `object`'s rectangle, delivered at once (the automation host's click).
  /// False with a reason if the object is hidden, has no area, or something else is hit there.
  bool click(GameObject& object, std::string& error);
  /// The topmost object whose graphic is hit at `px`, or nullptr.
  GameObject* hitTest(glm::vec2 px);
  /// The same among `nodes` of one layout() (several tests against one layout).
  static GameObject* hitAmong(const std::vector<UiNode>& nodes, glm::vec2 px);

  // ---- layout ----
  /// Every visible element of every canvas, in drawing order (lowest sort order first).
  std::vector<UiNode> layout();
  /// Where `object` is on the screen now; false if no canvas holds it.
  bool frameOf(GameObject& object, UiFrame& out);

  // ---- drawing ----
  /// Draws every canvas, then the labels of the last onGUI step, as one painter pass
  /// (painter.begin / drawTriangles per batch / painter.end).
  void draw(Painter2D& painter);
  /// Builds this frame's triangles without a painter (tests, benchmarks); draw() calls it.
  const UiDrawList& buildDrawList();
  /// Font of Text labels and Gui labels that name none; the built-in font until set.
  void setDefaultFont(std::shared_ptr<Font> font);
  const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }
  GlyphAtlas& atlas() { return atlas_; }

  // ---- immediate mode (Gui::label) ----
  void addLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style);
  struct Label {
    GuiRect rect;
    std::string text;
    GuiStyle style;
  };
  /// The labels that the next draw() paints (those of the last frame that made any).
  const std::vector<Label>& labels() const { return labels_; }

 private:
  struct PointerState {
    Ref<GameObject> pressed;  // took the press: gets up and click
    Ref<GameObject> notified; // got "OnPress" 1
    Ref<GameObject> dragged;  // gets the drags
    bool dragging = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 last{0.0f};
  };

  void walk(GameObject& object, const UiFrame& frame, float alpha, bool blocks, std::vector<UiNode>& out);
  bool labelsCurrent() const;

  World& world_;
  Input* input_ = nullptr;
  std::map<int, PointerState> pointers_;
  GlyphAtlas atlas_;
  std::shared_ptr<Font> defaultFont_;
  UiDrawList list_;
  std::vector<Label> labels_;
  int64_t labelFrame_ = -1;
  ServiceTable::Provision<UiSystem> provision_;
};

}  // namespace dq

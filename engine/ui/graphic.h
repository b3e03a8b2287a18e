#pragma once
// Base of everything the interface draws (images, text). A graphic is also what the pointer hits.

#include <glm/vec4.hpp>
#include <memory>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class Font;
class GlyphAtlas;
class UiDrawList;
struct UiFrame;

/// What a graphic draws into, handed out by the UiSystem for one pass.
struct UiDrawContext {
  UiDrawList& list;
  GlyphAtlas& atlas;
  const Font& defaultFont;  ///< for Text without a font of its own
};

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      ///< red, green, blue, alpha, each 0..1
  bool raycastTarget = true;  ///< the pointer hits it (and stops at it)

  /// Colour multiplier of a button's or slider's state (pressed, disabled); not saved.
  glm::vec4 stateTint() const { return stateTint_; }
  void setStateTint(glm::vec4 tint) { stateTint_ = tint; }

  /// Adds this graphic's triangles for an element placed at `frame`; `vertexColor` is color ×
  /// tint with the canvas groups' alpha applied.
  virtual void populate(UiDrawContext& ctx, const UiFrame& frame, glm::vec4 vertexColor) = 0;

  static void reflect(ClassBuilder<Graphic>& c);

 private:
  glm::vec4 stateTint_{1.0f};
};

}  // namespace dq

#pragma once
// Root of an interface tree: it covers the whole screen and scales its layout so that one layout
// fits phones and tablets of any aspect ratio.

#include <glm/vec2.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// A canvas with no Canvas above it owns a screen; a Canvas below another one is laid out as an
/// ordinary element of its parent. Canvases draw in ascending `sortOrder` (ties in scene order);
/// later ones are on top and are hit first.
class Canvas : public Component {
 public:
  /// Layout size the content was authored for, canvas units (pixels of that screen).
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  /// 0 scales with the screen's width, 1 with its height, between them a blend (in log space).
  float matchWidthOrHeight = 0.5f;
  /// False: one canvas unit is `scaleFactor` pixels whatever the screen size.
  bool scaleWithScreenSize = true;
  float scaleFactor = 1.0f;  ///< pixels per canvas unit when scaleWithScreenSize is false
  int sortOrder = 0;         ///< higher draws later (on top)

  static void reflect(ClassBuilder<Canvas>& c);
};

}  // namespace dq

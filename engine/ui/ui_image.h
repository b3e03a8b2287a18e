#pragma once
// A sprite (or a plain coloured rectangle) filling the element's rectangle, optionally filled
// only in part: a health bar (horizontal) or a loading ring (radial).

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/enum_names.h"
#include "engine/ui/graphic.h"

namespace dq {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr const char* typeName = "fill method";
  static constexpr std::array names{"None", "Horizontal", "Vertical", "Radial360"};
};

/// Content files call it "Image" (dq::Image is the decoded picture of engine/render/image_io.h).
class UiImage : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;  ///< none: a plain rectangle of `color`
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  ///< 0..1 of the rectangle shown (with a fill method)
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;    ///< Radial360: sweep clockwise on screen
  bool preserveAspect = false;  ///< shrink to the sprite's aspect ratio, centred

  void populate(UiDrawContext& ctx, const UiFrame& frame, glm::vec4 vertexColor) override;
  static void reflect(ClassBuilder<UiImage>& c);
};

/// Triangles (a list, 3 points each) covering the filled part of the rectangle `min`..`max`
/// (y up); `uv` gets each point's place in the rectangle (0..1, y up). Radial fills are a fan
/// around the centre, with the rectangle's corners as fan points: fill 0.125 from the bottom
/// reaches a corner whatever the aspect ratio.
void fillGeometry(FillMethod method, float amount, int origin, bool clockwise, glm::vec2 min, glm::vec2 max,
                  std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uv);

}  // namespace dq

#pragma once
// A text label: UTF-8 text drawn with a TrueType font (or the built-in one) inside the element's
// rectangle.

#include <array>
#include <glm/mat3x3.hpp>
#include <memory>
#include <string>

#include "engine/ui/enum_names.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace dq {

template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* typeName = "alignment";
  static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<HorizontalOverflow> {
  static constexpr const char* typeName = "horizontal overflow";
  static constexpr std::array names{"Wrap", "Overflow"};
};
template <>
struct EnumNames<VerticalOverflow> {
  static constexpr const char* typeName = "vertical overflow";
  static constexpr std::array names{"Truncate", "Overflow"};
};

class Text : public Graphic {
 public:
  std::string text;            ///< UTF-8; invalid bytes are drawn as U+FFFD
  std::shared_ptr<Font> font;  ///< none: the interface's default font
  int fontSize = 14;           ///< canvas units per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1.0f;  ///< multiple of the font's line height

  void populate(UiDrawContext& ctx, const UiFrame& frame, glm::vec4 vertexColor) override;
  static void reflect(ClassBuilder<Text>& c);
};

/// Adds the glyph quads of `layout` (laid out at `pixelSize`) to the draw list; `boxToScreen` maps
/// the layout's box pixels (y down from its top left) to screen pixels.
void appendTextQuads(UiDrawContext& ctx, const Font& font, const TextLayout& layout, int pixelSize,
                     const glm::mat3& boxToScreen, glm::vec4 color);

}  // namespace dq

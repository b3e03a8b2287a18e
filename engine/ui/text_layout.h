#pragma once
// Breaking text into lines and placing its glyphs in a box: shared by Text labels and the
// immediate-mode labels. Works in pixels, y down from the top left corner of the box.

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dq {

class Font;

/// Where text sits in its box.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
/// Wrap: lines break at spaces (or inside a word longer than the box); Overflow: only at '\n'.
enum class HorizontalOverflow { Wrap, Overflow };
/// Truncate: lines that do not fit the box's height entirely are left out; Overflow: all drawn.
enum class VerticalOverflow { Truncate, Overflow };

struct TextLayoutSettings {
  float pixelSize = 14.0f;  ///< font size, pixels per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1.0f;  ///< multiple of the font's line height
};

/// One glyph to draw: the code point the font will draw and its pen position on the baseline.
struct PlacedGlyph {
  char32_t codepoint;
  glm::vec2 pen;  ///< pixels from the box's top left, y down
  int line;
};

struct TextLine {
  float x = 0;         ///< left end of the line's ink advance, pixels from the box's left
  float width = 0;     ///< advance width without trailing spaces
  float baseline = 0;  ///< pixels from the box's top
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  ///< spaces left out
  std::vector<TextLine> lines;      ///< the lines drawn (after truncation)
  float lineHeight = 0;
};

/// Lays out `text` (code points; '\n' breaks a line, '\t' is four spaces, other control
/// characters are skipped, characters the font lacks become its replacement) in a box of `box`
/// pixels. Line starts and baselines are whole pixels.
TextLayout layoutText(const Font& font, std::u32string_view text, glm::vec2 box, const TextLayoutSettings& s);

}  // namespace dq

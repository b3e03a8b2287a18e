/*
 * Breaks code points into lines, then places the glyphs of the lines that are kept. The first pass
 * collects characters with their advances and wraps greedily as each one arrives; the second
 * aligns the block and each line in the box and walks the pen along. Both passes apply the same
 * kerning and measure with lineWidth(), so the width that decides a wrap agrees with the positions
 * drawn.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/ui/font.h"

namespace dq {

namespace {

struct Char {
  char32_t cp;
  float advance;
};
using Line = std::vector<Char>;

float lineWidth(const Font& font, const Line& line, float px) {
  float x = 0, end = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) x += font.kerning(line[i - 1].cp, line[i].cp, px);
    x += line[i].advance;
    // Moving the end only at non-spaces leaves trailing spaces out of the width, so they do not
    // shift centred or right-aligned lines.
    if (line[i].cp != U' ') end = x;
  }
  return end;
}

}  // namespace

TextLayout layoutText(const Font& font, std::u32string_view text, glm::vec2 box, const TextLayoutSettings& s) {
  TextLayout out;
  const float px = s.pixelSize;
  if (!(px > 0)) return out;
  const bool wrap = s.horizontalOverflow == HorizontalOverflow::Wrap;
  const float spaceAdvance = font.advance(U' ', px);

  std::vector<Line> lines;
  Line line;
  float width = 0;
  ptrdiff_t lastSpace = -1;  // index in `line` of the last space: where a wrap may break
  auto addChar = [&](char32_t cp, float adv) {
    float kern = line.empty() ? 0.0f : font.kerning(line.back().cp, cp, px);
    // Spaces never start a wrap and may hang past the box. An empty line takes its first character
    // however narrow the box, so each line makes progress.
    if (wrap && cp != U' ' && !line.empty() && width + kern + adv > box.x) {
      if (lastSpace >= 0) {
        // With 10-pixel characters and a 50-pixel box, "abc def" overflows at 'e': "abc" is
        // stored, the space is dropped, and "d" starts the next line with width 10.
        Line rest(line.begin() + lastSpace + 1, line.end());
        line.resize(size_t(lastSpace));
        lines.push_back(std::move(line));
        line = std::move(rest);
      } else {
        lines.push_back(std::move(line));
        line.clear();
      }
      lastSpace = -1;
      width = lineWidth(font, line, px);  // `rest` holds no space, so this is its whole advance
      kern = line.empty() ? 0.0f : font.kerning(line.back().cp, cp, px);  // a new left neighbour
    }
    if (cp == U' ') lastSpace = ptrdiff_t(line.size());
    width += kern + adv;
    line.push_back({cp, adv});
  };
  for (char32_t cp : text) {
    if (cp == U'\n') {
      lines.push_back(std::move(line));
      line.clear();
      width = 0;
      lastSpace = -1;
    } else if (cp == U'\t') {
      for (int i = 0; i < 4; ++i) addChar(U' ', spaceAdvance);
    } else if (cp == U' ') {
      addChar(U' ', spaceAdvance);
    } else if (cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) {
      // Resolving first makes the advance, the kerning and the stored glyph all refer to the
      // character really drawn.
      const char32_t drawn = font.resolve(cp);
      addChar(drawn, font.advance(drawn, px));
    }
  }
  lines.push_back(std::move(line));

  out.lineHeight = font.lineHeight(px) * s.lineSpacing;
  size_t count = lines.size();
  if (s.verticalOverflow == VerticalOverflow::Truncate && out.lineHeight > 0) {
    // The small addition keeps rounding error from losing a line that fits exactly; box height 59
    // with line height 20 still gives 2. The clamp keeps a negative height from being cast to
    // size_t.
    const float fit = std::floor(box.y / out.lineHeight + 1e-4f);
    count = std::min(count, size_t(std::max(0.0f, fit)));
  }
  const float total = float(count) * out.lineHeight;
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
  // column 2.
  const int row = int(s.alignment) / 3, column = int(s.alignment) % 3;
  const float top = row == 0 ? 0.0f : row == 1 ? (box.y - total) * 0.5f : box.y - total;
  const float ascent = font.ascent(px);
  for (size_t i = 0; i < count; ++i) {
    TextLine tl;
    tl.width = lineWidth(font, lines[i], px);
    const float slack = box.x - tl.width;
    tl.x = std::round(column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack);
    tl.baseline = std::round(top + ascent + float(i) * out.lineHeight);
    float x = tl.x;
    for (size_t k = 0; k < lines[i].size(); ++k) {
      const Char& c = lines[i][k];
      if (k > 0) x += font.kerning(lines[i][k - 1].cp, c.cp, px);
      if (c.cp != U' ') out.glyphs.push_back({c.cp, {x, tl.baseline}, int(i)});
      x += c.advance;
    }
    out.lines.push_back(tl);
  }
  return out;
}

}  // namespace dq

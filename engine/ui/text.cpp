/*
 * Turns a label's string into textured quads for the interface's draw list. populate() converts
 * the font size to whole screen pixels, lays out the decoded text in a box measured in those
 * pixels, and builds the matrix that takes box pixels back to the screen. appendTextQuads() then
 * looks up each placed glyph in the atlas and adds a quad for it, so the layout it gets must have
 * been made at the pixel size it is passed.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/utf8.h"

namespace dq {

void appendTextQuads(UiDrawContext& ctx, const Font& font, const TextLayout& layout, int pixelSize,
                     const glm::mat3& boxToScreen, glm::vec4 color) {
  if (pixelSize <= 0) return;
  // Sizes above the atlas limit are rasterised at the limit and stretched by q: if the limit were
  // 100, size 150 would give raster 100 and q 1.5.
  const int raster = std::min(pixelSize, GlyphAtlas::kMaxRasterSize);
  const float q = float(pixelSize) / float(raster);
  const Texture* texture = ctx.atlas.texture().get();
  const glm::vec2 uvPx = ctx.atlas.uvPerPixel();
  auto screen = [&](float x, float y) { return glm::vec2(boxToScreen * glm::vec3(x, y, 1.0f)); };
  for (const PlacedGlyph& g : layout.glyphs) {
    const GlyphAtlas::Entry e = ctx.atlas.glyph(font, g.codepoint, raster);
    // A glyph with an empty bitmap needs no quad; the layout's pen positions already include its
    // advance.
    if (e.size.x == 0 || e.size.y == 0) continue;
    // At 1:1 the bitmap lands on whole pixels, so linear filtering keeps it sharp.
    const float x0 = (q == 1.0f ? std::round(g.pen.x) : g.pen.x) + float(e.offset.x) * q;
    const float y0 = g.pen.y + float(e.offset.y) * q;
    const float x1 = x0 + float(e.size.x) * q, y1 = y0 + float(e.size.y) * q;
    const glm::vec2 t0 = glm::vec2(e.position) * uvPx, t1 = glm::vec2(e.position + e.size) * uvPx;
    const Vertex2D corners[4] = {{screen(x0, y0), {t0.x, t0.y}, color},
                                 {screen(x1, y0), {t1.x, t0.y}, color},
                                 {screen(x1, y1), {t1.x, t1.y}, color},
                                 {screen(x0, y1), {t0.x, t1.y}, color}};
    ctx.list.addQuad(texture, corners);
  }
}

void Text::populate(UiDrawContext& ctx, const UiFrame& frame, glm::vec4 vertexColor) {
  if (text.empty() || fontSize <= 0) return;
  const Font& f = font ? *font : ctx.defaultFont;
  const float ppu = frame.pixelsPerUnit();
  const int px = int(std::lround(float(fontSize) * ppu));
  // This also catches a frame scaled to nothing: ppu is then 0, so the divisions by ppu below are
  // not reached.
  if (px <= 0) return;
  TextLayoutSettings s;
  s.pixelSize = float(px);
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  const TextLayout layout = layoutText(f, decodeUtf8(text), frame.size() * ppu, s);
  // Box pixels (y down from the rectangle's top left) to the element's frame, then to the screen.
  const glm::mat3 boxToLocal(glm::vec3(1.0f / ppu, 0, 0), glm::vec3(0, -1.0f / ppu, 0),
                             glm::vec3(frame.rectMin.x, frame.rectMax.y, 1));
  // With ppu 2 and a rectangle from (-50, -10) to (50, 10), box pixel (20, 10) becomes local point
  // (-40, 5).
  appendTextQuads(ctx, f, layout, px, frame.toScreen * boxToLocal, vertexColor);
}

void Text::reflect(ClassBuilder<Text>& c) {
  c.name("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("lineSpacing", &Text::lineSpacing);
}

}  // namespace dq

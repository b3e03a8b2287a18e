#pragma once
// One texture that holds every glyph the interface draws (all fonts, all sizes) plus a white
// block, so text and plain rectangles share one texture and batch together.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace dq {

class Font;
class Texture;

class GlyphAtlas {
 public:
  /// Largest glyph size rasterised, pixels per em; bigger text scales these glyphs up.
  static constexpr int kMaxRasterSize = 256;

  /// Place of one glyph in the atlas, pixels.
  struct Entry {
    glm::ivec2 position{0};  ///< top left corner in the atlas
    glm::ivec2 size{0};      ///< 0×0 for glyphs with nothing to draw (a space)
    glm::ivec2 offset{0};    ///< from the pen on the baseline to the bitmap's top left (y down)
  };

  /// Starts `size`×`size` pixels and doubles up to `maxSize` as glyphs arrive.
  explicit GlyphAtlas(int size = 512, int maxSize = 4096);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;  // deleted on purpose: owns the texture's pixels
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// The glyph of `cp` in `font` at `px` pixels per em (at most kMaxRasterSize), rasterised on
  /// first use. May grow the atlas or, when it is full at its largest, drop every glyph and start
  /// again; either changes layoutVersion(), after which earlier entries and UVs are stale.
  Entry glyph(const Font& font, char32_t cp, int px);
  /// Texture coordinate of a white texel (for untextured rectangles).
  glm::vec2 whiteUv() const;
  /// Texture coordinates per atlas pixel.
  glm::vec2 uvPerPixel() const { return glm::vec2(1.0f / float(size_)); }
  /// Copies pending changes into the texture (the renderer uploads it again).
  void flush();
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  uint32_t layoutVersion() const { return layoutVersion_; }
  int size() const { return size_; }
  size_t glyphCount() const { return entries_.size(); }

 private:
  struct Shelf {
    int y, height, x;
  };
  bool place(glm::ivec2 size, glm::ivec2& at);
  void grow();
  void reset();

  int size_;
  int maxSize_;
  std::vector<uint8_t> pixels_;  // RGBA8, size_ × size_
  std::vector<Shelf> shelves_;
  std::map<std::tuple<uint32_t, char32_t, int>, Entry> entries_;  // font id, code point, size
  std::shared_ptr<Texture> texture_;
  uint32_t layoutVersion_ = 1;
  bool dirty_ = true;
};

}  // namespace dq

/*
 * Packs rasterised glyphs into rows, called shelves, of one square RGBA image and remembers where
 * each one went. A request looks in the cache first; on a miss it rasterises the glyph, finds it a
 * place, and doubles the image or empties it when there is none. Pixels change only in CPU memory
 * until flush() hands them to the texture, so flush() has to come after the glyph requests and
 * before drawing.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace dq {

namespace {
constexpr int kPad = 1;        // empty pixels around each glyph, so linear filtering stays inside it
constexpr int kWhiteBlock = 4;  // white square at the top left; its middle is sampled
}  // namespace

// The upper limit is raised to at least the starting size, so grow() can never shrink the atlas.
GlyphAtlas::GlyphAtlas(int size, int maxSize) : size_(std::max(16, size)), maxSize_(std::max(size_, maxSize)) {
  texture_ = std::make_shared<Texture>("ui-glyph-atlas", size_, size_, std::vector<uint8_t>{});
  texture_->repeat = false;
  texture_->smooth = true;
  reset();
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::reset() {
  pixels_.assign(size_t(size_) * size_t(size_) * 4, 0);
  for (int y = 0; y < kWhiteBlock; ++y)
    std::fill_n(&pixels_[(size_t(y) * size_t(size_)) * 4], kWhiteBlock * 4, uint8_t(255));
  // White pixels are 255 in every channel; glyph pixels are white with their coverage as alpha.
  for (size_t i = 0; i < pixels_.size(); i += 4)
    if (pixels_[i + 3] == 0) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  shelves_.clear();
  // The first shelf begins to the right of the white block, at x = 4 + 1, so no glyph overwrites
  // the white pixels.
  shelves_.push_back({0, kWhiteBlock + kPad, kWhiteBlock + kPad});
  entries_.clear();
  ++layoutVersion_;
  dirty_ = true;
}

// Old rows keep their x and y, so entries and shelves stay valid in pixels. UVs do not: pixel 100
// is at 100/512 before doubling and 100/1024 after, hence the new layout version.
void GlyphAtlas::grow() {
  const int old = size_;
  size_ = std::min(maxSize_, size_ * 2);
  std::vector<uint8_t> bigger(size_t(size_) * size_t(size_) * 4, 0);
  for (size_t i = 0; i < bigger.size(); i += 4) bigger[i] = bigger[i + 1] = bigger[i + 2] = 255;
  for (int y = 0; y < old; ++y)
    std::copy_n(&pixels_[size_t(y) * size_t(old) * 4], size_t(old) * 4, &bigger[size_t(y) * size_t(size_) * 4]);
  pixels_ = std::move(bigger);
  ++layoutVersion_;
  dirty_ = true;
}

bool GlyphAtlas::place(glm::ivec2 size, glm::ivec2& at) {
  const glm::ivec2 need = size + kPad;
  for (Shelf& s : shelves_) {
    // A shelf takes glyphs up to its height, but not much smaller ones (they would waste it).
    if (need.y <= s.height && need.y * 4 >= s.height * 3 && s.x + need.x <= size_) {
      at = {s.x, s.y};
      s.x += need.x;
      return true;
    }
  }
  const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  if (top + need.y > size_ || need.x > size_) return false;
  shelves_.push_back({top, need.y, need.x});
  at = {0, top};
  return true;
}

GlyphAtlas::Entry GlyphAtlas::glyph(const Font& font, char32_t cp, int px) {
  px = std::clamp(px, 1, kMaxRasterSize);
  const auto key = std::make_tuple(font.id(), cp, px);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  GlyphBitmap bm = font.rasterize(cp, px);
  Entry e;
  e.offset = {bm.left, bm.top};
  if (bm.width > 0 && bm.height > 0) {
    glm::ivec2 at;
    while (!place({bm.width, bm.height}, at)) {
      if (size_ < maxSize_) {
        grow();
      } else {
        Log::warning("Glyph atlas full at " + std::to_string(size_) + " pixels; dropping every glyph");
        reset();
        if (!place({bm.width, bm.height}, at)) {
          at = {0, 0};  // cannot happen with kMaxRasterSize glyphs in a 512 atlas
          bm.width = bm.height = 0;
          break;
        }
      }
    }
    e.position = at;
    e.size = {bm.width, bm.height};
    for (int y = 0; y < bm.height; ++y)
      for (int x = 0; x < bm.width; ++x)
        pixels_[((size_t(at.y + y) * size_t(size_)) + size_t(at.x + x)) * 4 + 3] =
            bm.coverage[size_t(y) * size_t(bm.width) + size_t(x)];
    dirty_ = true;
  }
  // Stored only after placing, since a reset() in the loop clears the map. Blank glyphs are stored
  // too, so a space is rasterised once.
  return entries_.emplace(key, e).first->second;
}

glm::vec2 GlyphAtlas::whiteUv() const { return glm::vec2(float(kWhiteBlock) * 0.5f / float(size_)); }

void GlyphAtlas::flush() {
  if (!dirty_) return;
  texture_->setPixels(size_, size_, pixels_);
  dirty_ = false;
}

}  // namespace dq

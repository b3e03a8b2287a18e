#pragma once
// Fonts for the interface: TrueType files rasterised with stb_truetype, and a small built-in font
// (ASCII strokes) used when a font file is missing or broken.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace dq {

/// Coverage of one glyph at one size: `width`×`height` bytes (0..255), rows from the top.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  ///< pixels from the pen to the bitmap's left edge
  int top = 0;   ///< pixels from the baseline down to the bitmap's top edge (negative: above)
  std::vector<uint8_t> coverage;
};

/// A font asset (kind "font"). Metrics take a size in pixels per em (the font size).
class Font final : public Asset {
 public:
  ~Font() override;
  const char* kind() const override { return "font"; }

  /// A TrueType font made from the bytes of a .ttf file; nullptr with a reason if they are not a
  /// usable font (the table directory and glyph offsets are checked before stb_truetype reads them).
  static std::shared_ptr<Font> fromTrueType(std::string name, std::vector<uint8_t> bytes, std::string& error);
  /// Reads a .ttf file. A missing or broken file logs one line naming it and gives the built-in
  /// font under `name` instead (isFallback() is then true).
  static std::shared_ptr<Font> loadFile(const std::filesystem::path& path, std::string name);
  /// A new instance of the built-in font: printable ASCII, everything else drawn as '?'.
  static std::shared_ptr<Font> builtin(std::string name = "builtin");

  bool isBuiltin() const { return tt_ == nullptr; }
  /// True when this font stands in for a file that could not be used.
  bool isFallback() const { return fallback_; }
  /// Different for every Font made in this process (glyph caches key on it).
  uint32_t id() const { return id_; }

  float ascent(float px) const;      ///< baseline below the top of a line, pixels
  float descent(float px) const;     ///< bottom of a line below the baseline, pixels (negative)
  float lineHeight(float px) const;  ///< baseline to baseline, pixels
  float advance(char32_t cp, float px) const;
  float kerning(char32_t left, char32_t right, float px) const;
  bool hasGlyph(char32_t cp) const;
  /// `cp`, or what is drawn in its place when the font lacks it (U+FFFD if it has that, else '?').
  char32_t resolve(char32_t cp) const;
  /// The glyph of `cp` at `px` pixels per em.
  GlyphBitmap rasterize(char32_t cp, int px) const;

 private:
  struct TrueType;
  explicit Font(std::string name);

  std::unique_ptr<TrueType> tt_;  // nullptr: the built-in font
  uint32_t id_;
  bool fallback_ = false;
};

}  // namespace dq

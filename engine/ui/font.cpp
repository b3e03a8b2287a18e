/*
 * Supplies text metrics and 8-bit coverage bitmaps, either from a TrueType or OpenType file
 * through stb_truetype or from stb_easy_font's strokes. fromTrueType checks the file's tables,
 * glyphs and character map before it hands tt_ to a Font; the metric and raster methods then
 * branch on tt_, where null means the built-in font. loadFile turns a failed load into a warning
 * and the built-in font. Const methods fill the glyph and kerning caches without a lock, so calls
 * on one font from several threads need outside synchronisation.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/content/content_reader.h"
#include "engine/core/log.h"

// Both are header-only; STBTT_STATIC keeps the TrueType reader private to this file. Its asserts
// fire on malformed outlines, which must not stop the game: they are turned off.
#define STBTT_STATIC
#define STBTT_assert(x) \
  do {                  \
  } while (0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stb_easy_font.h>

namespace dq {

namespace {

// Atomic, so fonts created on different threads still get distinct ids; counting starts at 1.
std::atomic<uint32_t> gNextFontId{1};

// ---- the built-in font: stb_easy_font's strokes, 10 units per em, baseline 7 units below the top
constexpr float kBuiltinEm = 10.0f;
constexpr float kBuiltinBaseline = 7.0f;
// Measured from the baseline, with descent negative: a line is 8 + 3 = 11 units, or 22 pixels at
// size 20.
constexpr float kBuiltinAscent = 8.0f;
constexpr float kBuiltinDescent = -3.0f;

bool builtinHas(char32_t cp) { return cp >= 32 && cp < 127; }

struct Box {
  float x0, y0, x1, y1;  // units, y down from the top of the glyph cell
};

// The one-character string stb_easy_font draws for `cp` ('?' for what it lacks).
std::array<char, 2> builtinText(char32_t cp) { return {char(builtinHas(cp) ? cp : U'?'), 0}; }

float builtinAdvanceUnits(char32_t cp) {
  std::array<char, 2> text = builtinText(cp);
  return float(stb_easy_font_width(text.data()));
}

std::vector<Box> builtinBoxes(char32_t cp) {
  std::array<char, 2> text = builtinText(cp);
  // 4 vertices of 16 bytes per quad; the widest glyph has well under 64 quads.
  static thread_local std::vector<char> buffer(64 * 4 * 16);
  const int quads = stb_easy_font_print(0, 0, text.data(), nullptr, buffer.data(), int(buffer.size()));
  std::vector<Box> boxes;
  for (int q = 0; q < quads; ++q) {
    // Starts inside out, so the first vertex sets all four edges.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int v = 0; v < 4; ++v) {
      float xy[2];
      // A vertex begins with x and y as floats; copying them out avoids reading the char buffer
      // through a float pointer.
      std::memcpy(xy, buffer.data() + (q * 4 + v) * 16, sizeof xy);
      b.x0 = std::min(b.x0, xy[0]);
      b.y0 = std::min(b.y0, xy[1]);
      b.x1 = std::max(b.x1, xy[0]);
      b.y1 = std::max(b.y1, xy[1]);
    }
    boxes.push_back(b);
  }
  return boxes;
}

// ---- TrueType file checks: stb_truetype trusts its input, so offsets are checked first.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  // Font files are big-endian. Nothing is bounds-checked here: the caller must know that four
  // bytes exist at `at`.
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
uint16_t be16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }

// A table's place in bytes, counted from the start of the file even when the font sits inside a
// collection.
struct TableSpan {
  size_t offset = 0;
  size_t length = 0;
};

bool readTables(const std::vector<uint8_t>& b, std::map<std::string, TableSpan>& tables, std::string& error) {
  if (b.size() < 12) {
    error = "too short to be a font";
    return false;
  }
  size_t start = 0;
  const uint32_t tag = be32(b, 0);
  if (tag == 0x74746366u) {  // 'ttcf': a collection, use its first font
    if (b.size() < 16) {
      error = "truncated font collection";
      return false;
    }
    start = be32(b, 12);
  } else if (tag != 0x00010000u && tag != 0x74727565u && tag != 0x4F54544Fu) {  // 1.0, 'true', 'OTTO'
    error = "not a TrueType or OpenType font";
    return false;
  }
  // Written as a subtraction after the first test, so a huge `start` cannot wrap the sum round.
  if (start > b.size() || b.size() - start < 12) {
    error = "truncated table directory";
    return false;
  }
  const size_t count = be16(b, start + 4);
  // Each record takes 16 bytes after a 12-byte header: with 60 bytes left, (60 - 12) / 16 allows 3
  // tables.
  if ((b.size() - start - 12) / 16 < count) {
    error = "truncated table directory";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t rec = start + 12 + 16 * i;
    const size_t off = be32(b, rec + 8), len = be32(b, rec + 12);
    std::string name(reinterpret_cast<const char*>(&b[rec]), 4);
    if (off > b.size() || len > b.size() - off) {
      error = "table '" + name + "' lies beyond the end of the file (truncated?)";
      return false;
    }
    tables[name] = {off, len};
  }
  // 'glyf' and 'loca' are not demanded, since fonts with CFF outlines have neither.
  for (const char* needed : {"cmap", "head", "hhea", "hmtx"}) {
    if (!tables.count(needed)) {
      error = std::string("no '") + needed + "' table";
      return false;
    }
  }
  return true;
}

// The character map stb_truetype picked: every offset its lookups can form must lie inside it.
bool checkCharacterMap(const std::vector<uint8_t>& b, size_t size, size_t map, std::string& error) {
  // Set up front for every false return below. It stays set on success too, so callers must judge
  // by the result and not by the text.
  error = "broken character map";
  if (map + 8 > size) return false;
  const uint16_t format = be16(b, map);
  // A 6-byte header and one glyph byte for each of 256 characters.
  if (format == 0) return map + 262 <= size;
  if (format == 6) {
    const size_t length = be16(b, map + 2);
    // A 10-byte header, then 2 bytes per entry: 3 entries need a length of at least 16.
    return map + 10 <= size && 10 + 2 * size_t(be16(b, map + 8)) <= length && map + length <= size;
  }
  if (format == 12 || format == 13) {
    if (map + 16 > size) return false;
    const size_t length = be32(b, map + 4), groups = be32(b, map + 12);
    // A 16-byte header, then 12 bytes per group: length 40 allows 2 groups. The min keeps a length
    // under 16 from wrapping, leaving room for no groups.
    return length <= size - map && groups <= (length - std::min<size_t>(length, 16)) / 12;
  }
  if (format == 4) {
    if (map + 14 > size) return false;
    // The file stores the segment count doubled, as it does searchRange and rangeShift, hence the
    // halving.
    const size_t length = be16(b, map + 2), segments = be16(b, map + 6) / 2;
    const size_t searchRange = be16(b, map + 8) / 2, selector = be16(b, map + 10), shift = be16(b, map + 12) / 2;
    // 14 header bytes, 2 of padding and four 2-byte arrays with one entry per segment.
    if (map + length > size || 16 + 8 * segments > length || segments == 0) return false;
    // stb_truetype's binary search steps by these stored values, so they are bounded by the
    // segment count. With 5 segments the selector may be at most 3, as 1 << 3 = 8 fits in 10 and
    // 16 does not. Testing it against 15 first keeps the shift itself valid.
    if (searchRange > segments || shift > segments || selector > 15 || (size_t(1) << selector) > 2 * segments)
      return false;
    // The 2 skipped bytes are padding after the end codes; 4 * segments steps over the start codes
    // and the deltas.
    const size_t ends = map + 14, starts = ends + 2 * segments + 2, rangeOffsets = starts + 4 * segments;
    for (size_t i = 0; i < segments; ++i) {
      const size_t end = be16(b, ends + 2 * i), start = be16(b, starts + 2 * i);
      const size_t offset = be16(b, rangeOffsets + 2 * i);
      // Offset 0 maps by delta alone and reads no glyph array, so there is nothing to bound.
      if (offset == 0 || end < start) continue;
      // A range offset counts from its own position in the file. For characters 65 to 74 the last
      // entry starts 18 bytes further on and takes 2 more.
      if (rangeOffsets + 2 * i + offset + 2 * (end - start) + 2 > map + length) return false;
    }
    return true;
  }
  return true;  // other formats map nothing (every character is missing)
}

// A simple glyph's contour ends, instructions, flags and coordinates must all lie in its bytes
// `start`..`end`, its contour ends must rise, and its last contour must not be a lone off-curve
// point (stb_truetype reads one point past it).
bool checkSimpleGlyph(const std::vector<uint8_t>& b, size_t start, size_t end, size_t contours) {
  if (contours == 0) return true;
  // Skips the glyph header: contour count and bounding box.
  size_t p = start + 10;
  // The extra 2 bytes are the instruction length, read further down.
  if (p + 2 * contours + 2 > end) return false;
  size_t points = 0, previousEnd = 0;
  bool lonePointAtEnd = false;
  for (size_t c = 0; c < contours; ++c) {
    const size_t e = be16(b, p + 2 * c);
    if (c > 0 && e <= previousEnd) return false;
    if (c == contours - 1) lonePointAtEnd = c == 0 ? e == 0 : e == previousEnd + 1;
    previousEnd = e;
    // Contour ends are point indices, so the last one plus 1 is the number of points.
    points = e + 1;
  }
  p += 2 * contours;
  // May carry p past `end`; the loop below catches that before it reads, since there is at least
  // one point.
  p += 2 + be16(b, p);  // instructions
  size_t coordinateBytes = 0;
  for (size_t i = 0; i < points;) {
    if (p >= end) return false;
    const uint8_t f = b[p++];
    size_t count = 1;
    // Bit 8 means that the next byte says how many more points share this flag.
    if (f & 8) {
      if (p >= end) return false;
      count += b[p++];
    }
    count = std::min(count, points - i);
    // Per point, x takes 1 byte with bit 2, none with bit 16 alone (same as before), otherwise 2;
    // bits 4 and 32 do the same for y. A flag of 1 thus costs 4 bytes, and 0x33 costs 1.
    coordinateBytes += count * (((f & 2) ? 1 : (f & 16) ? 0 : 2) + ((f & 4) ? 1 : (f & 32) ? 0 : 2));
    i += count;
    // Bit 1 marks an on-curve point; the flag that reaches the total belongs to the last point.
    if (i == points && lonePointAtEnd && !(f & 1)) return false;
  }
  return p + coordinateBytes <= end;
}

// Simple glyphs must be whole (above); composite ones must not name themselves.
bool checkGlyphs(const std::vector<uint8_t>& b, const stbtt_fontinfo& info, size_t glyf, size_t glyphCount,
                 std::string& error) {
  const size_t loca = size_t(info.loca);
  const bool longOffsets = info.indexToLocFormat != 0;
  // Short offsets are stored halved. Glyph g ends where g + 1 begins, so 'loca' needs one entry
  // more than there are glyphs; the caller has checked that.
  auto at = [&](size_t g) {
    return glyf + (longOffsets ? size_t(be32(b, loca + 4 * g)) : size_t(be16(b, loca + 2 * g)) * 2);
  };
  for (size_t g = 0; g < glyphCount; ++g) {
    const size_t start = at(g), end = at(g + 1);
    if (end <= start) continue;  // empty glyph
    if (end - start < 10) {
      error = "glyph " + std::to_string(g) + " is too short";
      return false;
    }
    const int16_t contours = int16_t(be16(b, start));
    if (contours >= 0) {
      if (!checkSimpleGlyph(b, start, end, size_t(contours))) {
        error = "glyph " + std::to_string(g) + " is broken";
        return false;
      }
      continue;
    }
    for (size_t p = start + 10; p + 4 <= end;) {  // composite: flags, glyph index, arguments...
      const uint16_t flags = be16(b, p), component = be16(b, p + 2);
      // A glyph that names itself would send the outline reader into endless recursion.
      if (component >= glyphCount || component == g) {
        error = "glyph " + std::to_string(g) + " has a bad component";
        return false;
      }
      // Arguments take 4 bytes or 2, and an optional transform 2, 4 or 8. Flags 0x29 give 4 + 4 +
      // 2 = 10 bytes to the next component.
      p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
      if (!(flags & 0x20)) break;  // no more components
    }
  }
  return true;
}

}  // namespace

// `info` keeps a pointer into `bytes`, so `bytes` must not be resized or replaced once
// stbtt_InitFont has run.
struct Font::TrueType {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  int unitsPerEm = 2048;
  mutable std::unordered_map<char32_t, int> glyphs;  // code point → glyph index (0: none)
  mutable std::unordered_map<uint64_t, int> kerns;   // glyph pair → kerning, font units

  // Misses are cached as 0 as well, so a missing character is looked up in the file only once.
  int glyph(char32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info, int(cp));
    if (g < 0 || g >= info.numGlyphs) g = 0;  // a broken map pointing past the glyphs: missing
    glyphs.emplace(cp, g);
    return g;
  }
  // `px` is the size of the em, not of ascent plus descent: at 32 pixels and 2048 units per em, an
  // advance of 1024 units is 16 pixels.
  float scale(float px) const { return px / float(unitsPerEm); }
};

Font::Font(std::string name) : Asset(std::move(name)), id_(gNextFontId.fetch_add(1)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::builtin(std::string name) { return std::shared_ptr<Font>(new Font(std::move(name))); }

// Returns null with `error` set on failure. The table checks come before stbtt_InitFont, which
// follows those offsets; the glyph and character map checks come after it, because they need what
// it found.
std::shared_ptr<Font> Font::fromTrueType(std::string name, std::vector<uint8_t> bytes, std::string& error) {
  std::map<std::string, TableSpan> tables;
  if (!readTables(bytes, tables, error)) return nullptr;
  const TableSpan head = tables["head"], hhea = tables["hhea"], hmtx = tables["hmtx"], cmap = tables["cmap"];
  if (head.length < 54 || hhea.length < 36 || cmap.length < 4 ||
      4 + 8 * size_t(be16(bytes, cmap.offset + 2)) > cmap.length ||
      (tables.count("maxp") && tables["maxp"].length < 6)) {
    error = "short 'head', 'hhea', 'cmap' or 'maxp' table";
    return nullptr;
  }
  // Kept from before the padding, so the character map is measured against the real file.
  const size_t fileSize = bytes.size();
  // Zeros after the end soak up small overreads of outlines that the checks below cannot see.
  bytes.resize(fileSize + 65536, 0);
  auto tt = std::make_unique<TrueType>();
  tt->bytes = std::move(bytes);
  const std::vector<uint8_t>& b = tt->bytes;
  const int offset = stbtt_GetFontOffsetForIndex(b.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&tt->info, b.data(), offset)) {
    error = "stb_truetype could not read it";
    return nullptr;
  }
  tt->unitsPerEm = be16(b, head.offset + 18);
  const size_t glyphCount = size_t(tt->info.numGlyphs);
  const size_t longMetrics = be16(b, hhea.offset + 34);
  // The first longMetrics glyphs have 4 bytes each and the rest 2: 100 glyphs with 40 long ones
  // need 160 + 120 = 280 bytes.
  if (tt->unitsPerEm == 0 || glyphCount == 0 || longMetrics == 0 || longMetrics > glyphCount ||
      hmtx.length < 4 * longMetrics + 2 * (glyphCount - longMetrics)) {
    error = "inconsistent glyph metrics";
    return nullptr;
  }
  if (tt->info.glyf) {  // TrueType outlines: every glyph must start and end inside 'glyf'
    const TableSpan loca = tables["loca"], glyf = tables["glyf"];
    const bool longOffsets = tt->info.indexToLocFormat != 0;
    if (loca.length < (glyphCount + 1) * (longOffsets ? 4 : 2)) {
      error = "short 'loca' table";
      return nullptr;
    }
    // Runs through glyphCount inclusive, because the last entry is the end of the last glyph.
    for (size_t g = 0; g <= glyphCount; ++g) {
      const size_t at = longOffsets ? be32(b, loca.offset + 4 * g) : size_t(be16(b, loca.offset + 2 * g)) * 2;
      if (at > glyf.length) {
        error = "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
        return nullptr;
      }
    }
    if (!checkGlyphs(b, tt->info, glyf.offset, glyphCount, error)) return nullptr;
  }
  if (!checkCharacterMap(b, fileSize, size_t(tt->info.index_map), error)) return nullptr;
  // Pair kerning comes from the 'kern' table only: stb_truetype's reader of 'GPOS' follows its
  // offsets unchecked. A 'kern' table whose pair list does not fit turns kerning off.
  tt->info.gpos = 0;
  if (tt->info.kern) {
    const TableSpan kern = tables["kern"];
    // 18 bytes precede the pairs and each pair takes 6: 100 pairs need 618 bytes.
    if (kern.length < 18 || 18 + 6 * size_t(be16(b, kern.offset + 10)) > kern.length) tt->info.kern = 0;
  }
  stbtt_GetFontVMetrics(&tt->info, &tt->ascent, &tt->descent, &tt->lineGap);
  std::shared_ptr<Font> font(new Font(std::move(name)));
  font->tt_ = std::move(tt);
  return font;
}

// Does not return null for a bad or unreadable file: the caller gets the built-in font under the
// same name, marked by fallback_.
std::shared_ptr<Font> Font::loadFile(const std::filesystem::path& path, std::string name) {
  std::string error, text;
  if (!readContentFile(path.string(), text)) {
    error = "cannot be opened";
  } else {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // `name` is copied here because the fallback below still needs it.
    if (auto font = fromTrueType(name, std::move(bytes), error)) return font;
  }
  Log::warning("Font '" + path.string() + "': " + error + "; using the built-in font");
  auto font = builtin(std::move(name));
  font->fallback_ = true;
  return font;
}

float Font::ascent(float px) const {
  return tt_ ? float(tt_->ascent) * tt_->scale(px) : kBuiltinAscent * px / kBuiltinEm;
}

float Font::descent(float px) const {
  return tt_ ? float(tt_->descent) * tt_->scale(px) : kBuiltinDescent * px / kBuiltinEm;
}

// Descent is negative, so subtracting it adds. Ascent 800, descent -200 and gap 90 at 1000 units
// per em make 21.8 pixels at size 20.
float Font::lineHeight(float px) const {
  if (!tt_) return (kBuiltinAscent - kBuiltinDescent) * px / kBuiltinEm;
  return float(tt_->ascent - tt_->descent + tt_->lineGap) * tt_->scale(px);
}

// Excludes kerning. A character missing from a TrueType font gets the advance of glyph 0.
float Font::advance(char32_t cp, float px) const {
  if (!tt_) return builtinAdvanceUnits(cp) * px / kBuiltinEm;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&tt_->info, tt_->glyph(cp), &adv, &lsb);
  return float(adv) * tt_->scale(px);
}

float Font::kerning(char32_t left, char32_t right, float px) const {
  if (!tt_ || !tt_->info.kern) return 0.0f;
  const int a = tt_->glyph(left), b = tt_->glyph(right);
  // The left glyph fills the high half, so the pairs (a, b) and (b, a) stay apart. Values are
  // cached in font units, so one entry serves every size.
  const uint64_t key = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
  auto it = tt_->kerns.find(key);
  if (it == tt_->kerns.end()) it = tt_->kerns.emplace(key, stbtt_GetGlyphKernAdvance(&tt_->info, a, b)).first;
  return float(it->second) * tt_->scale(px);
}

bool Font::hasGlyph(char32_t cp) const { return tt_ ? tt_->glyph(cp) != 0 : builtinHas(cp); }

// '?' is the last resort and is returned unchecked. The built-in font ends there for whatever it
// lacks, as U+FFFD is outside its range.
char32_t Font::resolve(char32_t cp) const {
  if (hasGlyph(cp)) return cp;
  return hasGlyph(U'\uFFFD') ? U'\uFFFD' : U'?';
}

// `left` and `top` place the bitmap relative to the pen position on the baseline, y down, so `top`
// is negative for ink above it. A size of 0 or less, or a glyph without ink such as a space, gives
// a default GlyphBitmap.
GlyphBitmap Font::rasterize(char32_t cp, int px) const {
  GlyphBitmap g;
  if (px <= 0) return g;
  if (tt_) {
    const int glyph = tt_->glyph(cp);
    const float s = tt_->scale(float(px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&tt_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    g.top = y0;
    g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
    stbtt_MakeGlyphBitmap(&tt_->info, g.coverage.data(), g.width, g.height, g.width, s, s, glyph);
    return g;
  }
  // Built-in: the exact area of every stroke box that falls in each pixel.
  const std::vector<Box> boxes = builtinBoxes(cp);
  if (boxes.empty()) return g;
  const float k = float(px) / kBuiltinEm;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Box& b : boxes) {
    minX = std::min(minX, b.x0 * k);
    maxX = std::max(maxX, b.x1 * k);
    // Moves y from the cell's top to the baseline: at size 20 the cell's top edge becomes (0 - 7)
    // * 2 = -14.
    minY = std::min(minY, (b.y0 - kBuiltinBaseline) * k);
    maxY = std::max(maxY, (b.y1 - kBuiltinBaseline) * k);
  }
  // Rounded outwards to whole pixels, so no stroke is cut off and the box coordinates below are
  // not negative.
  g.left = int(std::floor(minX));
  g.top = int(std::floor(minY));
  g.width = int(std::ceil(maxX)) - g.left;
  g.height = int(std::ceil(maxY)) - g.top;
  g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
  std::vector<float> sum(g.coverage.size(), 0.0f);
  for (const Box& b : boxes) {
    const float bx0 = b.x0 * k - float(g.left), bx1 = b.x1 * k - float(g.left);
    const float by0 = (b.y0 - kBuiltinBaseline) * k - float(g.top), by1 = (b.y1 - kBuiltinBaseline) * k - float(g.top);
    for (int y = std::max(0, int(by0)); y < std::min(g.height, int(std::ceil(by1))); ++y) {
      // Height of the overlap with this pixel row: a box from 1.5 to 3 covers 0.5 of row 1 and all
      // of row 2.
      const float cy = std::min(by1, float(y + 1)) - std::max(by0, float(y));
      for (int x = std::max(0, int(bx0)); x < std::min(g.width, int(std::ceil(bx1))); ++x) {
        const float cx = std::min(bx1, float(x + 1)) - std::max(bx0, float(x));
        if (cx > 0 && cy > 0) sum[size_t(y) * size_t(g.width) + size_t(x)] += cx * cy;
      }
    }
  }
  // Boxes that overlap can add up to more than a full pixel, hence the cap at 1. Half coverage
  // becomes 128.
  for (size_t i = 0; i < sum.size(); ++i) g.coverage[i] = uint8_t(std::lround(std::min(1.0f, sum[i]) * 255.0f));
  return g;
}

}  // namespace dq

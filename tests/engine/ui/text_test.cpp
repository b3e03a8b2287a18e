// Text: UTF-8 decoding, fonts from files (and the fallback when they are missing or broken), and
// line layout in a box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/content/asset_library.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui/recording_painter.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// Follows text from bytes to triangles: decodeUtf8 makes code points, a Font supplies glyphs and
// measures, layoutText places them in a box, and a UiSystem draws them through its glyph atlas.
// Most tests share the font from dejaVu(), which is read from the content folder. Others feed the
// font loader missing, cut or damaged files and check the refusal or the fallback. Layout
// expectations are computed from the font's own measures wherever possible, so few numbers are
// tied to one font file.
std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<Font> dejaVu() {
  // The file is read and parsed on the first call only, and later calls share the same font. A
  // failed load is kept as well: it is reported once and every caller then gets the null pointer.
  static std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = Font::fromTrueType("DejaVuSans", readBytes(contentFonts() / "DejaVuSans.ttf"), error);
    EXPECT_TRUE(f) << error;
    return f;
  }();
  return font;
}

TEST(Utf8, DecodesAndReplacesIllFormedBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // One U+FFFD stands for each longest piece that could still have begun a valid sequence. E2 80
  // is such a piece and gives one, while ED cannot be followed by A0, so the surrogate's three
  // bytes give three. The last row passes explicit lengths because a plain literal would end at
  // its zero byte.
  const Case cases[] = {
      {"Level 1", U"Level 1"},
      {"Don\xE2\x80\x99t", U"Don\u2019t"},             // right single quotation mark
      {"\xC3\xA9\xF0\x9F\x9A\x80", U"\u00E9\U0001F680"},  // 2- and 4-byte sequences
      {"a\x80z", U"a\uFFFDz"},                          // stray continuation byte
      {"a\xE2\x80", U"a\uFFFD"},                        // truncated at the end
      {"\xE2\x80z", U"\uFFFDz"},                        // truncated before an ASCII byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                    // overlong lead, then a stray byte
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},          // a surrogate
      {"\xF5\x80", U"\uFFFD\uFFFD"},                    // beyond U+10FFFF
      {std::string("\0x", 2), std::u32string(U"\0x", 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(FontFile, TrueTypeFontHasTheGlyphsTheGameShows) {
  auto f = dejaVu();
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->isBuiltin());
  EXPECT_TRUE(f->hasGlyph(U'\u2019'));
  // resolve gives the code point that will really be drawn, so a missing glyph can be told by
  // comparing it with the input.
  EXPECT_EQ(f->resolve(U'\U0001F680'), U'\uFFFD') << "a missing glyph shows as the replacement";
  EXPECT_GT(f->advance(U'W', 100), f->advance(U'i', 100));
  const GlyphBitmap h = f->rasterize(U'H', 100);
  // top is measured downwards from the baseline and is negative for a letter standing on it. At
  // size 100, 0.73 em is 73 pixels, with 2 allowed for the outline's rounding to whole pixels.
  EXPECT_NEAR(float(-h.top), 73.0f, 2.0f) << "cap height of DejaVu Sans is 0.73 em";
  EXPECT_NEAR(f->lineHeight(100), 116.4f, 0.5f);
}

TEST(FontFile, MissingOrBrokenFilesFallBackToTheBuiltInFont) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dq_font_test";
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> truncated = readBytes(contentFonts() / "DejaVuSans.ttf");
  // Keeping the first 4000 bytes leaves the header readable, so the loader gets as far as the
  // tables and the message names one. Junk.ttf fails earlier, on the file type.
  truncated.resize(4000);
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before
  // loadFile opens the file.
  std::ofstream(dir / "Cut.ttf", std::ios::binary).write(reinterpret_cast<const char*>(truncated.data()), 4000);
  std::ofstream(dir / "Junk.ttf") << "this is not a font at all";

  LogCapture cap;
  for (const char* name : {"Missing.ttf", "Cut.ttf", "Junk.ttf"}) {
    auto f = Font::loadFile(dir / name, name);
    EXPECT_TRUE(f->isBuiltin() && f->isFallback()) << name;
    // The fallback carries the name that was asked for, not one of its own.
    EXPECT_EQ(f->name(), name);
    EXPECT_GT(f->rasterize(U'A', 20).width, 0) << "the fallback still draws";
    // The built-in font has no curly quote and puts a question mark there, where DejaVu Sans would
    // use U+FFFD for a missing glyph.
    EXPECT_EQ(f->resolve(U'\u2019'), U'?');
  }
  // One line for each of the three files; drawing with the fallback afterwards logs nothing more.
  EXPECT_EQ(cap.lines().size(), 3u);
  EXPECT_TRUE(cap.contains("Cut.ttf': table"));
  EXPECT_TRUE(cap.contains("Junk.ttf': not a TrueType or OpenType font; using the built-in font"));
  std::filesystem::remove_all(dir);
}

// stb_truetype trusts its input; the checks in front of it must keep damaged files from reading
// outside their bytes (run under the sanitizers to see it).
TEST(FontFile, DamagedCopiesAreRefusedOrReadSafely) {
  const std::vector<uint8_t> original = readBytes(contentFonts() / "DejaVuSans.ttf");
  // The seed is fixed, so each run damages the same bytes and a failure can be repeated.
  std::mt19937 rng(7);
  int accepted = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<uint8_t> bytes = original;
    // Odd rounds put all twelve changes in the first 4096 bytes, where the header is; even rounds
    // spread them over the whole file.
    for (int k = 0; k < 12; ++k) bytes[rng() % (round % 2 ? 4096 : bytes.size())] = uint8_t(rng());
    std::string error;
    auto f = Font::fromTrueType("damaged", std::move(bytes), error);
    // Refusal is a valid outcome. Only fonts that were accepted go on to be read below.
    if (!f) continue;
    ++accepted;
    // The results are thrown away: what counts is that measuring and drawing from damaged tables
    // stays within the bytes.
    for (char32_t c : std::u32string(U"AgW\u2019\uFFFD?")) {
      f->rasterize(c, 32);
      f->kerning(c, U'A', 32);
    }
    layoutText(*f, U"Level 10", {200, 50}, {});
  }
  EXPECT_GT(accepted, 0) << "most damage (outside the tables read) leaves the font usable";
}

TEST(FontFile, AssetKindReadsFontsFromTheContentFolder) {
  AssetLibrary assets;
  // The registry takes the content folder itself, not its fonts folder, hence the parent path.
  registerUiAssets(assets, contentFonts().parent_path());
  std::string error;
  auto f = assets.get<Font>("font", "DejaVuSans", error);
  ASSERT_TRUE(f) << error;
  EXPECT_FALSE(f->isFallback());
  // The name works with or without the extension, and the font keeps the name in the form it was
  // asked for.
  EXPECT_EQ(assets.get<Font>("font", "DejaVuSans.ttf", error)->name(), "DejaVuSans.ttf");
  LogCapture cap;
  auto missing = assets.get<Font>("font", "Nope", error);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isFallback());
  EXPECT_EQ(cap.lines().size(), 1u);
  // A name that climbs out of the folder gets no font at all, unlike a missing one, which gets the
  // fallback.
  EXPECT_FALSE(assets.get<Font>("font", "../secrets", error));
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Lays out at 20 pixels. By default lines wrap at the box's width and those beyond its height
  // are dropped; tests pass the other modes explicitly.
  TextLayout lay(std::u32string_view text, glm::vec2 box, TextAnchor a,
                 HorizontalOverflow h = HorizontalOverflow::Wrap, VerticalOverflow v = VerticalOverflow::Truncate) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    s.alignment = a;
    s.horizontalOverflow = h;
    s.verticalOverflow = v;
    return layoutText(*font, text, box, s);
  }
  std::shared_ptr<Font> font = dejaVu();
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  // The width comes from a first layout, so the expected positions below hold for whatever "Hi"
  // measures.
  const float w = lay(U"Hi", {200, 100}, TextAnchor::UpperLeft).lines[0].width;
  const float ascent = font->ascent(20), lh = font->lineHeight(20);
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  };
  // Whatever the box leaves over goes after the block, is halved, or goes before it, and the
  // result is rounded to whole pixels. With a line height of about 23.3, the middle row starts
  // (100 - 23.3) / 2, or about 38.4, below the top, and the baseline lies one ascent further down.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, std::round(ascent)},
      {TextAnchor::UpperCenter, std::round((200 - w) / 2), std::round(ascent)},
      {TextAnchor::MiddleCenter, std::round((200 - w) / 2), std::round((100 - lh) / 2 + ascent)},
      {TextAnchor::MiddleRight, std::round(200 - w), std::round((100 - lh) / 2 + ascent)},
      {TextAnchor::LowerLeft, 0, std::round(100 - lh + ascent)},
      {TextAnchor::LowerRight, std::round(200 - w), std::round(100 - lh + ascent)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.anchor));
    const TextLayout l = lay(U"Hi", {200, 100}, c.anchor);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].x, c.x);
    EXPECT_EQ(l.lines[0].baseline, c.baseline);
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].pen, glm::vec2(c.x, c.baseline));
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndTruncatesLinesThatDoNotFit) {
  const float word = font->advance(U'a', 20) * 3;
  // One and a half words wide: a word fits, but a second one with its space does not, so each word
  // gets its own line.
  const glm::vec2 narrow{word * 1.5f, 1000};
  TextLayout l = lay(U"aaa bbb ccc", narrow, TextAnchor::UpperLeft);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.glyphs.size(), 9u) << "spaces at the breaks are dropped";
  EXPECT_EQ(l.glyphs[3].codepoint, U'b');
  EXPECT_EQ(l.glyphs[3].pen.x, 0);
  EXPECT_EQ(l.glyphs[3].line, 1);

  l = lay(U"aaa bbb ccc", narrow, TextAnchor::UpperLeft, HorizontalOverflow::Overflow);
  EXPECT_EQ(l.lines.size(), 1u);

  const float lh = font->lineHeight(20);
  // Two and a half line heights hold two whole lines; the half left over is not enough for the
  // third.
  l = lay(U"one\ntwo\nthree", {500, lh * 2.5f}, TextAnchor::UpperLeft);
  EXPECT_EQ(l.lines.size(), 2u) << "the third line does not fit";
  l = lay(U"one\ntwo\nthree", {500, lh * 2.5f}, TextAnchor::UpperLeft, HorizontalOverflow::Wrap,
          VerticalOverflow::Overflow);
  EXPECT_EQ(l.lines.size(), 3u);

  // Ten letters in room for about four and a half. Letter widths differ, so only a lower bound on
  // the lines is checked.
  l = lay(U"abcdefghij", {font->advance(U'a', 20) * 4.5f, 1000}, TextAnchor::UpperLeft);
  EXPECT_GE(l.lines.size(), 2u) << "a word longer than the box breaks inside";
}

TEST_F(TextLayoutTest, MissingGlyphsAndControlCharacters) {
  const TextLayout l = lay(U"a\U0001F680\tb\x01", {1000, 100}, TextAnchor::UpperLeft);
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_EQ(l.glyphs[1].codepoint, U'\uFFFD');
  const float tab = 4 * font->advance(U' ', 20);
  // The tab makes no glyph but moves the pen by four spaces, so b starts that much after the
  // replacement character's own advance. The control character at the end neither draws nor counts
  // as a glyph.
  EXPECT_NEAR(l.glyphs[2].pen.x - l.glyphs[1].pen.x, font->advance(U'\uFFFD', 20) + tab, 0.01f);
}

class TextDrawTest : public UiFixture {};

TEST_F(TextDrawTest, LabelDrawsOneQuadPerVisibleGlyphInItsRect) {
  ui.setDefaultFont(dejaVu());
  GameObject& c = canvas();
  GameObject& label = rect(c, "Label", {100, 100}, {400, 100});
  Text* t = label.addComponent<Text>();
  t->text = "Don\xE2\x80\x99t \xFF";  // Don’t and an invalid byte
  t->fontSize = 40;
  t->color = {1, 0, 0, 1};
  RecordingPainter painter;
  ui.draw(painter);
  const std::vector<Vertex2D> v = painter.vertices();
  // Six glyphs of two triangles each give 36 vertices; the space takes up room but draws nothing.
  EXPECT_EQ(v.size(), 6u * 6u) << "D o n ’ t and the replacement character";
  for (const Vertex2D& p : v) {
    EXPECT_EQ(p.color, glm::vec4(1, 0, 0, 1));
    EXPECT_GE(p.position.x, 100);
    EXPECT_LE(p.position.x, 500);
    // Canvas y 100 to 200 is screen y 880 to 980, because the screen counts down from the top.
    EXPECT_GE(p.position.y, 1080 - 200);
    EXPECT_LE(p.position.y, 1080 - 100);
  }
  EXPECT_EQ(painter.calls.front().texture, ui.atlas().texture().get());
  EXPECT_GT(ui.atlas().glyphCount(), 5u);
  EXPECT_EQ(ui.atlas().texture()->width(), ui.atlas().size()) << "the atlas was copied into its texture";
}

TEST_F(TextDrawTest, BigTextGrowsTheAtlasWithoutLosingGlyphs) {
  ui.setDefaultFont(dejaVu());
  GameObject& c = canvas();
  Text* t = rect(c, "Big", {0, 0}, {1920, 1080}).addComponent<Text>();
  // The 62 different letters and digits at this size do not fit in 512 by 512 pixels, so the atlas
  // has to grow during the draw.
  t->fontSize = 200;
  t->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789";
  RecordingPainter painter;
  ui.draw(painter);
  EXPECT_GT(ui.atlas().size(), 512);
  // Read after the draw, since the size of a texel changes when the atlas grows.
  const glm::vec2 texel = ui.atlas().uvPerPixel();
  for (const Vertex2D& p : painter.vertices()) {
    // Coordinates worked out against a smaller atlas size could pass 1 here, so this checks that
    // glyphs placed before the growth were scaled to the final one.
    EXPECT_LE(p.uv.x, 1.0f);
    EXPECT_LE(p.uv.y, 1.0f);
    EXPECT_GT(p.uv.x + p.uv.y, texel.x * 4) << "no glyph points at the white block";
  }
}

}  // namespace
}  // namespace dq::test

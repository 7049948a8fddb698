// Library batches are drawn and scanned as packed rows; their bytes must be
// those of the colour bitmaps typing draws, whatever the size, margins,
// offsets, lock, style and scan options.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "base/gbk.h"
#include "encode/scan.h"
#include "render/font_rasterizer.h"
#include "render/glyph_table.h"

namespace zorvane {
namespace {

// The same dots are made twice, as a colour Bitmap and as a packed MonoBitmap, and the two must
// agree dot for dot and byte for byte once scanned. The first test skips fonts and feeds random
// dots to both scanners. The parameterised one sends a DrawCase through RenderGlyphs into three
// tables: colour as the reference, mono from the same rasterizer, and mono from a fresh one that
// keeps no images. Offsets go into the tables before rendering, because the dots are drawn with
// them.
const std::string kTestFont = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
const std::string kStandInFont = std::string(ZORVANE_TEST_DATA) + "/zorvane-standin.bdf";

// Four option sets per mode, from both dot orders and both mirrors. The loop steps through the
// modes as consecutive integers.
std::vector<ScanOptions> EveryScan()
{
    std::vector<ScanOptions> all;
    for (int mode = kColumnWise; mode <= kRowColumnWise; ++mode)
        for (int order : {0, 1})
            for (int mirror : {0, 1})
                all.push_back({mode, order, mirror});
    return all;
}

// Turning the bytes into a string loses nothing, so equal strings mean equal scans.
std::string Bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

TEST(MonoScan, PackedGlyphsGiveTheBytesOfTheirBitmaps)
{
    std::mt19937 random(2312);  // fixed seed: the same glyphs every run
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 1 to 40, so no glyph is empty and most widths end in a partly filled
        // byte.
        const int w = 1 + static_cast<int>(random() % 40);
        const int h = 1 + static_cast<int>(random() % 40);
        Bitmap colour(w, h);
        MonoBitmap mono;
        mono.Reset(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (random() % 3 == 0) {
                    // One draw decides the dot for both bitmaps; a draw for each would make them
                    // differ.
                    colour.Set(x, y, kBlack);
                    mono.Light(x, y);
                }
        for (const ScanOptions& scan : EveryScan())
            ASSERT_EQ(Bytes(ScanGlyph(colour, scan)), [&] {
                // ScanGlyphInto fills a vector instead of returning one, so a lambda wraps it for
                // the comparison, with a new vector for each scan.
                std::vector<std::uint8_t> out;
                ScanGlyphInto(mono, scan, out);
                return Bytes(out);
            }()) << w << " x " << h << " mode " << scan.changeorder << " order " << scan.orderdot
                 << " mirror " << scan.mirrordot;
    }
}

TEST(MonoScan, ALitResetLightsEveryDotAndNoPadding)
{
    MonoBitmap mono;
    // Eleven dots take two bytes: eight fill the first and three the top bits of the second, 1110
    // 0000. Row 2 is the last row, so the fill must reach the end.
    mono.Reset(11, 3, true);
    EXPECT_EQ(mono.Row(2)[0], 0xFF);
    EXPECT_EQ(mono.Row(2)[1], 0xE0);  // dots 8..10, the rest of the byte clear
    // A width of zero makes the bitmap empty even with five rows and the lit flag, and even though
    // it held dots before.
    mono.Reset(0, 5, true);
    EXPECT_TRUE(mono.empty());
}

// The cases are written by position, so reordering these fields, above all the three flags at the
// end, would change their meaning and still compile.
struct DrawCase {
    const char* name;
    bool fontFile;  // the test font by file; else 宋体 from the stand-in files
    int height;
    int width;
    GlyphMargins margins;
    std::optional<LockedSize> lock;
    int xOffset;
    int yOffset;
    bool bold;
    bool italic;
    bool underline;
};

class MonoDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(MonoDraw, DrawsTheDotsOfTheColourBitmap)
{
    const DrawCase& c = GetParam();
    FontRasterizer rasterizer;
    // Both rasterizers get the same files in the same order; otherwise the cases without a font
    // file could draw from different fonts.
    rasterizer.SetStandInFiles({kStandInFont, kTestFont});
    FontSpec font;
    if (c.fontFile)
        font.fontFile = kTestFont;
    font.height = c.height;
    font.width = c.width;
    font.weight = c.bold ? 700 : 400;
    font.italic = c.italic ? 1 : 0;
    font.underline = c.underline ? 1 : 0;
    const std::string text = Gbk("汉中A I字g");
    auto colour = std::make_unique<GlyphTable>();
    auto mono = std::make_unique<MonoGlyphTable>();
    // A library run keeps no images and reads plain glyphs from FreeType's
    // slot: another way to the same dots.
    auto unkept = std::make_unique<MonoGlyphTable>();
    // Every cell gets the offsets, since the characters are assigned to cells only by rendering.
    // One index serves all three tables, which therefore need the same number of cells.
    for (std::size_t j = 0; j < colour->cells.size(); ++j) {
        colour->cells[j].xOffset = mono->cells[j].xOffset = unkept->cells[j].xOffset = c.xOffset;
        colour->cells[j].yOffset = mono->cells[j].yOffset = unkept->cells[j].yOffset = c.yOffset;
    }
    // A null pointer means no lock. Otherwise it points into the test parameter, which outlives
    // the renders.
    const LockedSize* lock = c.lock ? &*c.lock : nullptr;
    // The colour run has its own copy of the spec, so nothing it writes there reaches the mono
    // run. The charsets of the two are compared afterwards.
    FontSpec colourFont = font;
    ASSERT_TRUE(RenderGlyphs(*colour, text, colourFont, c.margins, lock, rasterizer));
    ASSERT_TRUE(RenderGlyphs(*mono, text, font, c.margins, lock, rasterizer));
    // Cell j can only be compared across tables if it holds the same character in each, so a
    // mismatch ends the test here.
    ASSERT_EQ(mono->texts, colour->texts);
    FontRasterizer fresh;
    fresh.SetStandInFiles({kStandInFont, kTestFont});
    // Set before the first render of a new rasterizer, so no image kept by an earlier run can
    // serve this one.
    fresh.KeepGlyphImages(false);
    FontSpec unkeptFont = font;
    ASSERT_TRUE(RenderGlyphs(*unkept, text, unkeptFont, c.margins, lock, fresh));
    ASSERT_EQ(unkept->texts, colour->texts);
    EXPECT_EQ(font.charset, colourFont.charset);
    int lit = 0;
    for (int j = 0; j < colour->count(); ++j) {
        const Bitmap& b = colour->cells[static_cast<std::size_t>(j)].glyph;
        const MonoBitmap& m = mono->cells[static_cast<std::size_t>(j)].glyph;
        EXPECT_TRUE(unkept->cells[static_cast<std::size_t>(j)].glyph == m) << "glyph " << j;
        // The dot loops take their bounds from the colour bitmap and read the mono one with them,
        // so the sizes must match first.
        ASSERT_EQ(m.width(), b.width());
        ASSERT_EQ(m.height(), b.height());
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                EXPECT_EQ(m.IsLit(x, y), b.IsLit(x, y)) << "glyph " << j << " dot " << x << "," << y;
                lit += b.IsLit(x, y);
            }
        // Two scans with opposite order and mirror are enough here, as the random glyphs above go
        // through every combination.
        for (const ScanOptions& scan : {ScanOptions{kColumnWise, 1, 0}, ScanOptions{kRowWise, 0, 1}}) {
            std::vector<std::uint8_t> bytes;
            ScanGlyphInto(m, scan, bytes);
            EXPECT_EQ(Bytes(bytes), Bytes(ScanGlyph(b, scan))) << "glyph " << j;
        }
    }
    // Guards against a pass on blank glyphs. An offset of -5 is above -1000, so some dot must be
    // lit; -4000 is not, so none may be.
    EXPECT_EQ(lit > 0, c.xOffset > -1000) << lit << " dots lit";  // far off, nothing shows
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonoDraw,
    ::testing::Values(
        DrawCase{"Plain", true, 16, 8, {}, std::nullopt, 0, 0, false, false, false},
        DrawCase{"StandIn", false, 16, 8, {}, std::nullopt, 0, 0, false, false, false},
        // Widths that are no multiple of 8, and dots pushed past every edge.
        DrawCase{"OddWidthMargins", true, 16, 5, {3, 2, 1, 0}, std::nullopt, 0, 0, false, false, false},
        DrawCase{"NegativeMargins", true, 16, 8, {-3, -5, -2, -1}, std::nullopt, 0, 0, false, false, false},
        DrawCase{"OffsetLeftUp", true, 16, 8, {}, std::nullopt, -5, -4, false, false, false},
        DrawCase{"OffsetRightDown", false, 16, 8, {}, std::nullopt, 7, 9, false, false, false},
        DrawCase{"FarOffset", true, 16, 8, {}, std::nullopt, -4000, 4000, false, false, false},
        DrawCase{"Locked", true, 16, 8, {}, LockedSize{13, 11}, 2, 1, false, false, false},
        DrawCase{"BoldItalicUnderline", true, 16, 8, {1, 0, 2, 3}, std::nullopt, 1, 0, true, true, true},
        // Strikes are never slanted: 宋体 italic has no face among the BDF stand-ins.
        DrawCase{"StandInStyles", false, 16, 8, {}, std::nullopt, -1, 2, true, false, true},
        DrawCase{"LargerThanTheFont", true, 40, 20, {2, 2, 2, 2}, std::nullopt, 0, 0, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane

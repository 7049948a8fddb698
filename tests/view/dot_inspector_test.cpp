/*
 * Checks InspectDot against ScanGlyph, so the encoder's own bytes serve as the expected answer
 * instead of hand-written tables. The first test lays two glyphs of different widths side by side,
 * samples panel pixels and looks up each reported byte and bit in the bytes of the glyph named by
 * the report. The second fills a DotReport by hand, which pins the wording of DotReportText
 * without any geometry or scanning.
 */
#include "view/dot_inspector.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace zorvane {
namespace {

// For every panel pixel over a dot, the reported byte and bit hold exactly
// the value the encoder writes for that dot, in every mode, order and polarity.
TEST(DotInspector, ReportsTheBitTheEncoderWrites)
{
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"I", "\xD6\xD0"};
    table->cells[0].glyph = test::FromArt({".###.", "..#..", "..#..", "..#..", "..#..",
                                           "..#..", "..#..", "..#..", "..#..", ".###."});
    // Eleven dots per row exceed eight bits, so byte selection within a row is exercised too.
    table->cells[1].glyph = Bitmap(11, 10);
    table->cells[1].glyph.Set(10, 9, 0x808080);  // grey: lit under both polarities
    LcdLook look;
    look.lcdpix = 3;
    const PanelGeometry g = PanelGeometry::ForGlyphs(*table, look, false, 0, 0);
    for (int mode = 0; mode < 4; ++mode)
        for (int order = 0; order < 2; ++order)
            for (int polarity = 0; polarity < 2; ++polarity) {
                const ScanOptions scan{mode, order, polarity};
                const auto bytes0 = ScanGlyph(table->cells[0].glyph, scan);
                const auto bytes1 = ScanGlyph(table->cells[1].glyph, scan);
                int seen = 0;
                // A step of 2 still lands in every 3-pixel dot while halving the samples per axis.
                for (int y = 0; y < g.dotsHeight(); y += 2)
                    for (int x = 0; x < g.dotsWidth(); x += 2) {
                        const auto r = InspectDot(*table, g, x, y, scan);
                        if (!r)
                            continue;
                        ++seen;
                        const auto& bytes = r->glyph == 0 ? bytes0 : bytes1;
                        // Stops the test before an out-of-range index could be read below.
                        ASSERT_LT(r->byteIndex, bytes.size());
                        EXPECT_EQ((bytes[r->byteIndex] & r->bitValue) != 0, r->bitSet)
                            << "mode " << mode << " order " << order << " pixel " << x << "," << y;
                        // Glyph 1 starts after glyph 0's five columns: x = 32 is panel column 10,
                        // hence its column 5.
                        EXPECT_EQ(r->column, x / 3 - (r->glyph == 0 ? 0 : 5));
                        EXPECT_EQ(r->row, y / 3);
                    }
                // Empty results are skipped above, so without this count the loops could pass
                // having compared nothing.
                EXPECT_GT(seen, 100);
            }
    // The grey dot, under 阳码 too.
    const auto grey = InspectDot(*table, g, (5 + 10) * 3 + 1, 9 * 3 + 1, {0, 1, 1});
    // The pixel is (46, 28), the middle of glyph 1's dot (10, 9).
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->lit);
    EXPECT_TRUE(grey->bitSet);
    EXPECT_NE(DotReportText(*grey, {0, 1, 1}).find("阳码"), std::string::npos);
    // Over the grid, outside the dots: nothing.
    EXPECT_FALSE(InspectDot(*table, g, g.dotsWidth() + 5, 2, {}));
    // Pixel (1, 1) lies on the first dot, so the empty result comes from mode 7, outside the 0 to
    // 3 used above.
    EXPECT_FALSE(InspectDot(*table, g, 1, 1, {7, 1, 0}));
}

TEST(DotInspector, TextNamesGlyphDotByteAndBit)
{
    DotReport r;
    r.glyph = 2;
    r.text = "A";
    r.column = 3;
    r.row = 4;
    r.lit = true;
    r.byteIndex = 12;
    r.bitValue = 0x40;
    r.bitSet = true;
    r.byteCount = 16;
    EXPECT_EQ(DotReportText(r, {}), "\"A\" (2)\n列 3, 行 4 (亮)\n第 12 字节 (共 16), 位 0x40 = 1 (阴码)");
}

}  // namespace
}  // namespace zorvane

/*
 * Checks how ScanGlyph packs dots into bytes for the four scan modes, both bit orders and both
 * polarities, and that LocateDot points at the same bits. Small glyphs drawn as text are compared
 * with fixed hex strings, while blank and one-dot bitmaps are run through loops over the modes.
 * The options are filled by position throughout: mode, bit order, polarity.
 */
#include "encode/scan.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace zorvane {
namespace {

using test::FromArt;
using test::Hex;

// The capital I with serifs: 5 wide, 10 high.
Bitmap CapitalI()
{
    // Ten rows are two more than a byte holds, so a column needs a second byte with two dots and
    // six padding bits.
    return FromArt({
        ".###.",
        "..#..",
        "..#..",
        "..#..",
        "..#..",
        "..#..",
        "..#..",
        "..#..",
        "..#..",
        ".###.",
    });
}

struct ScanCase {
    const char* name;
    ScanOptions scan;
    const char* bytes;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }


class CapitalIScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CapitalIScan, GivesTheDocumentedBytes)
{
    // In ColumnMsbPositive, column 1 has dots in rows 0 and 9: bit 7 of its first byte gives 80
    // and bit 6 of its second gives 40. Mode 2 writes the upper bytes of the five columns first,
    // then the lower ones. Modes 1 and 3 agree here because a row of five dots fits in one byte.
    EXPECT_EQ(Hex(ScanGlyph(CapitalI(), GetParam().scan)), GetParam().bytes);
}

// {changeorder, orderdot, mirrordot}
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, CapitalIScan,
    ::testing::Values(
        ScanCase{"ColumnMsbPositive", {0, 1, 0}, "00 00 80 40 FF C0 80 40 00 00"},
        ScanCase{"ColumnLsbPositive", {0, 0, 0}, "00 00 01 02 FF 03 01 02 00 00"},
        ScanCase{"ColumnMsbNegative", {0, 1, 1}, "FF FF 7F BF 00 3F 7F BF FF FF"},
        ScanCase{"ColumnRowMsbPositive", {2, 1, 0}, "00 80 FF 80 00 00 40 C0 40 00"},
        ScanCase{"RowMsbPositive", {1, 1, 0}, "70 20 20 20 20 20 20 20 20 70"},
        ScanCase{"RowColumnMsbPositive", {3, 1, 0}, "70 20 20 20 20 20 20 20 20 70"},
        ScanCase{"RowMsbNegative", {1, 1, 1}, "8F DF DF DF DF DF DF DF DF 8F"},
        ScanCase{"RowColumnMsbNegative", {3, 1, 1}, "8F DF DF DF DF DF DF DF DF 8F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scan, RowModesDifferOnceTheGlyphIsWiderThanEight)
{
    const Bitmap g = FromArt({
        ".........#",
        "#.........",
    });
    // The dot at x = 9 is bit 6 of its row's second byte, 40. Mode 1 finishes a row before the
    // next; mode 3 writes the first byte of both rows, then the second.
    EXPECT_EQ(Hex(ScanGlyph(g, {kRowWise, 1, 0})), "00 40 80 00");
    EXPECT_EQ(Hex(ScanGlyph(g, {kRowColumnWise, 1, 0})), "00 80 40 00");
}

TEST(Scan, BlankGlyphIsAllZeroPositiveAndAllOnesNegativePaddingIncluded)
{
    const Bitmap blank(13, 11);  // ragged in both directions
    for (int mode = 0; mode < 4; ++mode)
        for (int order = 0; order < 2; ++order) {
            const auto pos = ScanGlyph(blank, {mode, order, 0});
            const auto neg = ScanGlyph(blank, {mode, order, 1});
            // The byte count depends on the mode: by columns 13 x 2 = 26, by rows 2 x 11 = 22.
            ASSERT_EQ(pos.size(), ScanByteCount(13, 11, mode));
            EXPECT_EQ(pos, std::vector<std::uint8_t>(pos.size(), 0x00)) << mode << order;
            // The padding bits are inverted together with the dots; otherwise the last byte of a
            // row or column would not be FF.
            EXPECT_EQ(neg, std::vector<std::uint8_t>(neg.size(), 0xFF)) << mode << order;
        }
}

TEST(Scan, TopLeftDotIsTheFirstBitOfTheFirstByte)
{
    Bitmap g(8, 8);
    g.Set(0, 0, kBlack);
    for (int mode = 0; mode < 4; ++mode) {
        auto msb = ScanGlyph(g, {mode, 1, 0});
        auto lsb = ScanGlyph(g, {mode, 0, 0});
        EXPECT_EQ(msb[0], 0x80);
        EXPECT_EQ(lsb[0], 0x01);
        // Eight by eight dots are eight bytes in each mode, so seven must remain blank.
        EXPECT_EQ(std::count(msb.begin() + 1, msb.end(), 0), 7);
        auto inverted = ScanGlyph(g, {mode, 1, 1});
        EXPECT_EQ(inverted[0], 0x7F);
        EXPECT_EQ(std::count(inverted.begin() + 1, inverted.end(), 0xFF), 7);
    }
}

TEST(Scan, RaggedColumnGroupPadsTheLastPositions)
{
    Bitmap g(1, 10);
    g.Set(0, 8, kBlack);
    g.Set(0, 9, kBlack);
    EXPECT_EQ(Hex(ScanGlyph(g, {kColumnWise, 1, 0})), "00 C0");  // rows 8, 9 in bits 7, 6
    EXPECT_EQ(Hex(ScanGlyph(g, {kColumnWise, 0, 0})), "00 03");  // ... in bits 0, 1
    // 阳码: lit dots are 0 and the six padding bits are 1.
    EXPECT_EQ(Hex(ScanGlyph(g, {kColumnWise, 1, 1})), "FF 3F");
    // The exact inverse of 03: the two dots clear bits 0 and 1, and the padding fills the rest.
    EXPECT_EQ(Hex(ScanGlyph(g, {kColumnWise, 0, 1})), "FF FC");
}

TEST(Scan, EachGlyphHasItsOwnByteCount)
{
    EXPECT_EQ(ScanGlyph(Bitmap(8, 16), {kRowWise, 1, 0}).size(), 16u);
    EXPECT_EQ(ScanGlyph(Bitmap(16, 16), {kRowWise, 1, 0}).size(), 32u);
    // A glyph without width or height and a mode outside 0 to 3 both give an empty result, not an
    // error.
    EXPECT_TRUE(ScanGlyph(Bitmap(0, 16), {kColumnWise, 1, 0}).empty());
    EXPECT_TRUE(ScanGlyph(Bitmap(16, 0), {kRowWise, 1, 0}).empty());
    EXPECT_TRUE(ScanGlyph(Bitmap(16, 16), {4, 1, 0}).empty());
}

TEST(Scan, ColoursOtherThanBlackAndWhiteAreLitUnderBothPolarities)
{
    // The comparison with black and white is exact, without a threshold: FEFEFE and 010101 are one
    // step away from them and still count as neither.
    for (std::uint32_t colour : {0x808080u, 0xFEFEFEu, 0x010101u, 0xFF0000u}) {
        Bitmap g(1, 1);
        g.Set(0, 0, colour);
        EXPECT_EQ(ScanGlyph(g, {kColumnWise, 1, 0})[0], 0x80) << std::hex << colour;
        // The seven padding bits are 1 in 阳码, and so is the grey dot.
        EXPECT_EQ(ScanGlyph(g, {kColumnWise, 1, 1})[0], 0xFF) << std::hex << colour;
    }
}

// The dot inspector and the scan demonstration use LocateDot; it must agree
// with the bytes for every dot, mode and bit order, ragged sizes included.
TEST(Scan, LocateDotAgreesWithScanGlyph)
{
    // The sizes cover a ragged height, a ragged width, both at once, and a glyph that fills its
    // bytes exactly.
    for (auto [w, h] : {std::pair{5, 10}, {10, 2}, {9, 17}, {16, 16}})
        for (int mode = 0; mode < 4; ++mode)
            for (int order = 0; order < 2; ++order)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // With a single dot set, exactly one byte may differ from zero, so
                        // checking the others also catches a dot that is written twice.
                        Bitmap g(w, h);
                        g.Set(x, y, kBlack);
                        const auto bytes = ScanGlyph(g, {mode, order, 0});
                        DotBit where{};
                        ASSERT_TRUE(LocateDot(w, h, x, y, {mode, order, 0}, where));
                        for (std::size_t b = 0; b < bytes.size(); ++b)
                            ASSERT_EQ(bytes[b], b == where.byteIndex ? where.bitValue : 0)
                                << w << "x" << h << " mode " << mode << " order " << order
                                << " dot " << x << "," << y;
                    }
    DotBit unused{};
    // Columns run from 0 to 4, so x = 5 is the first one outside.
    EXPECT_FALSE(LocateDot(5, 10, 5, 0, {0, 1, 0}, unused));
}

}  // namespace
}  // namespace zorvane

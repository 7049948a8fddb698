/*
 * Checks the dot-order demonstration from three sides: the cell sequences as plain data, the
 * ticking object that plays them, and the pixels drawn. Selected positions are compared with a
 * literal table, then whole sequences with what ScanGlyph encodes, so the demonstration and the
 * encoder cannot drift apart unnoticed. A ScanDemo is stepped through a full cycle and into the
 * next, with its position and memo index read on the way.
 */
#include "options/scan_demo.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "encode/scan.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

struct NthCell {
    const char* name;
    int changeorder;
    int orderdot;
    int n;  // counted from 1
    DemoCell cell;
};

// The positions sit at byte and band boundaries. Example: n = 9 is index 8, so byte 1, bit 0; with
// the high bit at the top, that lowest bit lies at the bottom of the column's second byte, row 15.
// In the band orders n = 129 begins byte 16, the first of the second band.
const NthCell kNthCells[] = {
    {"ColumnsHighFirst1", kColumnWise, 1, 1, {0, 7}},
    {"ColumnsHighFirst8", kColumnWise, 1, 8, {0, 0}},
    {"ColumnsHighFirst9", kColumnWise, 1, 9, {0, 15}},
    {"ColumnsHighFirst16", kColumnWise, 1, 16, {0, 8}},
    {"ColumnsHighFirst17", kColumnWise, 1, 17, {1, 7}},
    {"ColumnsLowFirst1", kColumnWise, 0, 1, {0, 0}},
    {"ColumnsLowFirst16", kColumnWise, 0, 16, {0, 15}},
    {"RowsLowFirst16", kRowWise, 0, 16, {15, 0}},
    {"RowsHighFirst1", kRowWise, 1, 1, {7, 0}},
    {"RowsHighFirst9", kRowWise, 1, 9, {15, 0}},
    {"RowsHighFirst17", kRowWise, 1, 17, {7, 1}},
    {"ColumnBandsLowFirst9", kColumnRowWise, 0, 9, {1, 0}},
    {"ColumnBandsLowFirst129", kColumnRowWise, 0, 129, {0, 8}},
    {"ColumnBandsHighFirst129", kColumnRowWise, 1, 129, {0, 15}},
    {"ColumnBandsHighFirst136", kColumnRowWise, 1, 136, {0, 8}},
    {"ColumnBandsHighFirst137", kColumnRowWise, 1, 137, {1, 15}},
    {"RowBandsLowFirst1", kRowColumnWise, 0, 1, {0, 0}},
    {"RowBandsLowFirst8", kRowColumnWise, 0, 8, {7, 0}},
    {"RowBandsLowFirst9", kRowColumnWise, 0, 9, {0, 1}},
    {"RowBandsLowFirst129", kRowColumnWise, 0, 129, {8, 0}},
    {"RowBandsLowFirst256", kRowColumnWise, 0, 256, {15, 15}},
    {"RowBandsHighFirst1", kRowColumnWise, 1, 1, {7, 0}},
    {"RowBandsHighFirst129", kRowColumnWise, 1, 129, {15, 0}},
};

class DemoNthCell : public ::testing::TestWithParam<NthCell> {};

TEST_P(DemoNthCell, IsWhereTheTableSays)
{
    const NthCell& c = GetParam();
    const std::vector<DemoCell> seq = DemoCellSequence(c.changeorder, c.orderdot);
    // Asserted before indexing, because n goes up to 256 and n - 1 must stay inside the vector.
    ASSERT_EQ(seq.size(), 256u);
    const DemoCell got = seq[static_cast<std::size_t>(c.n - 1)];
    EXPECT_EQ(got, c.cell) << "got (" << got.column << ", " << got.row << ")";
}

INSTANTIATE_TEST_SUITE_P(ScanDemo, DemoNthCell, ::testing::ValuesIn(kNthCells),
                         [](const auto& info) { return std::string(info.param.name); });

// Cell 8i + k of the cycle must be bit k (counting from the lowest) of byte i
// that the encoder writes for a glyph with only that dot lit.
TEST(ScanDemo, EverySequenceLightsEachCellOnceInTheEncodersBitOrder)
{
    for (int mode = 0; mode < 4; ++mode)
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE("changeorder " + std::to_string(mode) + ", orderdot " + std::to_string(order));
            const std::vector<DemoCell> seq = DemoCellSequence(mode, order);
            ASSERT_EQ(seq.size(), 256u);
            std::set<std::pair<int, int>> seen;
            for (std::size_t n = 0; n < seq.size(); ++n) {
                const DemoCell c = seq[n];
                // Checked before the cell is used to set a dot. With the duplicate check below it
                // proves full coverage: 256 different cells in range fill the 16 x 16 grid.
                ASSERT_TRUE(c.column >= 0 && c.column < 16 && c.row >= 0 && c.row < 16);
                EXPECT_TRUE(seen.insert({c.column, c.row}).second) << "cell " << n + 1 << " twice";
                Bitmap glyph(16, 16);
                glyph.Set(c.column, c.row, kBlack);
                const std::vector<std::uint8_t> bytes = ScanGlyph(glyph, {mode, order, 0});
                ASSERT_EQ(bytes.size(), 32u);
                // Example: index 10 must give byte 1 the value 4 and leave the other 31 bytes
                // zero.
                for (std::size_t b = 0; b < bytes.size(); ++b)
                    ASSERT_EQ(bytes[b], b == n / 8 ? 1u << (n % 8) : 0u) << "cell " << n + 1;
            }
        }
}

TEST(ScanDemo, ACycleIs257TicksAndAModeChangeStartsOver)
{
    ScanDemo demo;  // 逐列式, 顺向
    for (int tick = 1; tick <= 256; ++tick) {
        ASSERT_TRUE(demo.Advance().has_value()) << "tick " << tick;
        EXPECT_EQ(demo.position(), tick);
    }
    EXPECT_FALSE(demo.Advance().has_value());  // tick 257: darken, light nothing
    EXPECT_EQ(demo.position(), 0);
    EXPECT_EQ(demo.Advance(), (DemoCell{0, 7}));  // tick 258: first cell again

    // This step moves the demo to position 1, so the first cell after Rewind shows that the old
    // position is gone.
    demo.Advance();
    demo.SetMode(kRowColumnWise);
    demo.Rewind();
    EXPECT_EQ(demo.memoIndex(), 7);
    EXPECT_EQ(demo.Advance(), (DemoCell{7, 0}));
    demo.SetOrder(2);  // any selection but the first is 顺向
    EXPECT_EQ(demo.order(), 1);
    demo.SetOrder(0);
    EXPECT_EQ(demo.memoIndex(), 6);
}

TEST(ScanDemo, MemosFollowModeAndOrder)
{
    const std::size_t lineCounts[8] = {8, 8, 8, 8, 11, 11, 11, 11};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(ScanMemoLines(k).size(), lineCounts[k]) << "memo " << k + 1;
    // Memos come in pairs, one pair per mode, with the order choosing inside the pair: kRowWise
    // with order 1 is the second memo of the second pair, index 3.
    EXPECT_EQ(ScanMemoIndex(kColumnWise, 0), 0);
    EXPECT_EQ(ScanMemoIndex(kRowWise, 1), 3);
    EXPECT_EQ(ScanMemoIndex(kRowColumnWise, 1), 7);
    // Valid indexes are 0 to 7; one past the end gives an empty list.
    EXPECT_TRUE(ScanMemoLines(8).empty());
    // Leading and inner blanks are part of the text.
    EXPECT_EQ(ScanMemoLines(0)[0], Gbk("   从第一列开始向下"));
    EXPECT_EQ(ScanMemoLines(2)[5], Gbk("高 ，即第一个点作为"));
    EXPECT_EQ(ScanMemoLines(7)[7], Gbk("  取模顺序是从高到低，"));
    EXPECT_EQ(ScanMemoLines(7)[10], "10000000");
}

TEST(ScanDemo, GridCellsHaveABlackOutlineAndTheSwatchColour)
{
    // Swatch colours are 0x00BBGGRR, bitmaps 0x00RRGGBB.
    const std::uint32_t darkBgr = 0x285049, darkRgb = 0x495028;
    const std::uint32_t litBgr = 0xEFE09C, litRgb = 0x9CE0EF;
    Bitmap grid = DrawDemoGrid(darkBgr);
    ASSERT_EQ(grid.width(), 128);
    ASSERT_EQ(grid.height(), 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool outline = x % 8 == 0 || x % 8 == 7 || y % 8 == 0 || y % 8 == 7;
            ASSERT_EQ(grid.Get(x, y), outline ? kBlack : darkRgb) << x << "," << y;
        }
    // Cell (3, 2) covers x 24 to 31 and y 16 to 23. The probes take two outline corners, the two
    // extreme interior corners and a pixel of the next cell, which must stay dark.
    PaintDemoCell(grid, {3, 2}, litBgr);
    EXPECT_EQ(grid.Get(24, 16), kBlack);
    EXPECT_EQ(grid.Get(25, 17), litRgb);
    EXPECT_EQ(grid.Get(30, 22), litRgb);
    EXPECT_EQ(grid.Get(31, 23), kBlack);
    EXPECT_EQ(grid.Get(33, 17), darkRgb);
}

}  // namespace
}  // namespace zorvane

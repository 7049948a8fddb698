// Bold and italic made from glyphs drawn by hand, so every dot is known.
#include "render/glyph_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/bitmap.h"
#include "render/glyph_survey.h"

namespace zorvane {
namespace {

using Art = std::vector<std::string>;

// An image whose first column is the pen position and first row the cell
// top, with the baseline `top` rows down and an advance of the art's width.
GlyphImage Image(const Art& art, int top)
{
    GlyphImage g = EmptyImage(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    g.top = top;
    g.advance = g.width;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (art[y][x] == '#')
                g.Set(x, y);
    return g;
}

// The image in its advance box (the image's own rows), as a cell shows it.
Art Cell(const GlyphImage& g, int width)
{
    Art out(static_cast<std::size_t>(g.rows), std::string(static_cast<std::size_t>(width), '.'));
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Get(x, y)) {
                const int pen = g.left + x;
                if (pen < 0 || pen >= width)
                    out[y] += '!';  // outside the cell: never expected
                else
                    out[y][pen] = '#';
            }
    return out;
}

Bitmap ToBitmap(const Art& art)
{
    Bitmap b(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (art[y][x] == '#')
                b.Set(x, y, kBlack);
    return b;
}

int Dots(const Art& art)
{
    int n = 0;
    for (const std::string& row : art)
        for (char c : row)
            n += c == '#';
    return n;
}

GlyphImage Bold(const Art& art, int strength = 1)
{
    const GlyphImage g = Image(art, static_cast<int>(art.size()));
    return Embolden(g, AllowedColumns(g, true), strength);
}

// ---- Bold

struct BoldCase {
    const char* name;
    Art regular;
    Art bold;
};

class BoldStrokes : public ::testing::TestWithParam<BoldCase> {};

TEST_P(BoldStrokes, AddsADotWhereNoGapCloses)
{
    const BoldCase& c = GetParam();
    const GlyphImage b = Bold(c.regular);
    EXPECT_EQ(Cell(b, static_cast<int>(c.regular[0].size())), c.bold);
    EXPECT_EQ(b.advance, static_cast<int>(c.regular[0].size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, BoldStrokes,
    ::testing::Values(
        // The end of a horizontal stroke next to the spacing column stays.
        BoldCase{"AStrokeWidensToTheRight",
                 {"..#...", "..#...", "..###.", "......"},
                 {"..##..", "..##..", "..###.", "......"}},
        // Column 5 is the blank spacing column: the stroke before it widens
        // to the left instead.
        BoldCase{"TheSpacingColumnStaysBlank",
                 {"....#.", "....#.", "....#.", "......"},
                 {"...##.", "...##.", "...##.", "......"}},
        // Strokes one dot apart stay apart; the enclosed dot stays open.
        BoldCase{"AOneDotCounterStaysOpen",
                 {".###..", ".#.#..", ".###..", "......"},
                 {".####.", ".#.##.", ".####.", "......"}},
        // Two dots apart: one side grows, one dot of the gap is left.
        BoldCase{"ATwoDotGapKeepsOneDot",
                 {".#..#..", ".#..#..", ".#..#..", "......."},
                 {".##.##.", ".##.##.", ".##.##.", "......."}},
        // The left stroke cannot grow right in its middle row (it would
        // touch the tick), so it grows left along its whole length.
        BoldCase{"AStrokeGrowsAlongItsWholeEdgeOrNotAtAll",
                 {"..#....", "..#.#..", "..#....", "......."},
                 {".##....", ".##.##.", ".##....", "......."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bold, KeepsEveryCounterAndPartOfADenseGlyph)
{
    // 口 beside 口, one dot apart, inside a frame with one-dot gaps.
    const Art regular = {
        "#########.",
        "#.......#.",
        "#.###.#.#.",
        "#.#.#.#.#.",
        "#.###.#.#.",
        "#.......#.",
        "#########.",
    };
    const GlyphImage b = Bold(regular);
    const Art bold = Cell(b, 10);
    EXPECT_EQ(CountCounters(ToBitmap(bold)), CountCounters(ToBitmap(regular)));
    EXPECT_EQ(CountParts(ToBitmap(bold)), CountParts(ToBitmap(regular)));
    EXPECT_GE(Dots(bold), Dots(regular));
    for (const std::string& row : bold)
        EXPECT_EQ(row.back(), '.') << "spacing column lit";
}

TEST(Bold, LargerStrengthsWidenFurtherAndThickenHorizontals)
{
    const Art regular = {
        "..........", "..#.......", "..#.......", "..#.......",
        "..######..", "..........", "..........", "..........",
    };
    const Art bold = Cell(Bold(regular, 2), 10);
    // The horizontal stroke grows up: below it lies no regular ink.
    const Art expected = {
        "..........", "..###.....", "..###.....", "..#######.",
        "..#######.", "..........", "..........", "..........",
    };
    EXPECT_EQ(bold, expected);
}

// ---- Italic

TEST(Italic, ShearsAboutTheCellMiddle)
{
    // A 12-row cell, baseline 10 rows down: the middle is 4 rows above it.
    // Rows move by a quarter dot per row of height above the middle,
    // rounded; the result is centred on the upright stroke.
    const Art upright = {
        "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
        "...#....", "...#....", "...#....", "...#....", "...#....", "........",
    };
    const GlyphImage g = Image(upright, 10);
    const Art italic = Cell(Slant(g, AllowedColumns(g, false), 10, 12), 8);
    const Art expected = {
        "....#...", "....#...", "....#...", "....#...", "...#....", "...#....",
        "...#....", "...#....", "..#.....", "..#.....", "..#.....", "........",
    };
    EXPECT_EQ(italic, expected);
}

TEST(Italic, AFullWidthGlyphDropsColumnsWithoutStrokesAndStaysInside)
{
    // 国-like: a frame filling the advance with strokes inside.
    const Art upright = {
        "############", "#..........#", "#.########.#", "#....#.....#", "#....#.....#",
        "#..######..#", "#....#.....#", "#....#.#...#", "#.########.#", "#..........#",
        "############", "............",
    };
    const GlyphImage g = Image(upright, 10);
    const GlyphImage s = Slant(g, AllowedColumns(g, false), 10, 12);
    const Art italic = Cell(s, 12);
    for (const std::string& row : italic)
        EXPECT_EQ(row.size(), 12u) << "ink outside the cell: " << row;
    // Slanted: the top row starts right of the bottom one.
    EXPECT_GT(italic[0].find('#'), italic[10].find('#'));
    // Only runs of two or more dots got shorter: no enclosed space is lost.
    EXPECT_GE(CountCounters(ToBitmap(italic)), CountCounters(ToBitmap(upright)));
}

TEST(Italic, AStrokeDownToTheLeftStaysWhole)
{
    const Art upright = {
        ".......#....", "......#.....", ".....#......", "....#.......",
        "...#........", "..#.........", ".#..........", "#...........",
    };
    const GlyphImage g = Image(upright, 7);
    const Art italic = Cell(Slant(g, AllowedColumns(g, false), 7, 8), 12);
    EXPECT_NE(italic, upright);
    EXPECT_EQ(CountParts(ToBitmap(italic)), 1);
}

TEST(StyleColumns, LeaveTheBlankEdgesToTheSpacing)
{
    const GlyphImage g = Image({"..#...", "..##.."}, 2);
    const StyleColumns bold = AllowedColumns(g, true);
    EXPECT_EQ(bold.first, 1);
    EXPECT_EQ(bold.last, 4);
    const StyleColumns italic = AllowedColumns(g, false);
    EXPECT_EQ(italic.first, 0);
    EXPECT_EQ(italic.last, 5);
    const GlyphImage full = Image({"######"}, 1);
    EXPECT_EQ(AllowedColumns(full, true).first, 0);
    EXPECT_EQ(AllowedColumns(full, true).last, 5);
}

}  // namespace
}  // namespace zorvane

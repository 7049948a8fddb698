/*
 * Checks the drawing tools and the panel's zoom against pictures written as rows of '#' and '.'.
 * The table-driven suite runs each drag twice from the same start, once dot by dot through
 * DraggedColour and once as a real write through ApplyDrag, and wants both to give the same
 * picture. The later tests take the zoom arithmetic alone and then whole painted panels, where a
 * drag handed to Paint as a preview must give the same pixels as a table that was really changed.
 */
#include "view/draw_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_util.h"
#include "view/panel_geometry.h"
#include "view/panel_zoom.h"
#include "view/pixel_edit.h"

namespace zorvane {
namespace {

using test::FromArt;

// In the drag, the last field chooses between lighting (true) and clearing (false). Invert works
// the same with either value: the table below passes false, InvertTurnsAnyInkWhite passes true.
struct DragCase {
    const char* name;
    std::vector<std::string> before;
    ToolDrag drag;
    std::vector<std::string> after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// without it the report would show the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ToolDots : public ::testing::TestWithParam<DragCase> {};

TEST_P(ToolDots, DrawExactlyWhatThePreviewShows)
{
    const DragCase& c = GetParam();
    const Bitmap before = FromArt(c.before);
    Bitmap picture = before;
    // The preview's colour of every dot, before anything is written.
    Bitmap preview(before.width(), before.height());
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            preview.Set(x, y, DraggedColour(c.drag, before, x, y));
    const bool changed = ApplyDrag(picture, c.drag);
    // The result must tell whether a dot really differs, not whether the drag was carried out:
    // "off_the_picture" covers nothing visible and has to return false.
    EXPECT_EQ(changed, picture != before);
    EXPECT_EQ(picture, FromArt(c.after));
    EXPECT_EQ(preview, picture);
    // Every covered dot lies in the bounds.
    const DotRect b = DragBounds(c.drag);
    // Neither DragCovers nor DragBounds is given the picture, so both also speak of dots outside
    // it; hence the margin of three. "rectangle_past_the_edges", for instance, starts in column
    // -2. The check runs one way: bounds that are too wide would pass.
    for (int y = -3; y < before.height() + 3; ++y)
        for (int x = -3; x < before.width() + 3; ++x)
            if (DragCovers(c.drag, x, y)) {
                EXPECT_TRUE(x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height) << x << "," << y;
            }
}

const std::vector<std::string> kBlank5x4 = {".....", ".....", ".....", "....."};

// A line longer down than across gets one dot per row: from (3,3) to (1,0) the columns are 3,
// 2.33, 1.67 and 1, rounded to 3, 2, 2, 1. Corners may come in any order and both belong to the
// shape. The names end up in the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Drags, ToolDots,
    ::testing::Values(
        DragCase{"line_flat", kBlank5x4, {DrawTool::Line, {0, 1}, {4, 1}, true},
                 {".....", "#####", ".....", "....."}},
        DragCase{"line_diagonal", kBlank5x4, {DrawTool::Line, {0, 0}, {3, 3}, true},
                 {"#....", ".#...", "..#..", "...#."}},
        // One dot per column; halves go away from the first point.
        DragCase{"line_shallow", kBlank5x4, {DrawTool::Line, {0, 0}, {4, 2}, true},
                 {"#....", ".##..", "...##", "....."}},
        DragCase{"line_steep_backwards", kBlank5x4, {DrawTool::Line, {3, 3}, {1, 0}, true},
                 {".#...", "..#..", "..#..", "...#."}},
        DragCase{"line_one_dot", kBlank5x4, {DrawTool::Line, {2, 2}, {2, 2}, true},
                 {".....", ".....", "..#..", "....."}},
        // Dragged off the picture: cut at its edge.
        DragCase{"line_leaving", kBlank5x4, {DrawTool::Line, {2, 1}, {9, 1}, true},
                 {".....", "..###", ".....", "....."}},
        DragCase{"line_right_button_clears", {"#####", "#####", ".....", "....."},
                 {DrawTool::Line, {4, 0}, {0, 1}, false}, {"###..", "...##", ".....", "....."}},
        DragCase{"rectangle", kBlank5x4, {DrawTool::Rectangle, {3, 3}, {0, 0}, true},
                 {"####.", "#..#.", "#..#.", "####."}},
        DragCase{"rectangle_one_row", kBlank5x4, {DrawTool::Rectangle, {1, 2}, {3, 2}, true},
                 {".....", ".....", ".###.", "....."}},
        DragCase{"rectangle_past_the_edges", kBlank5x4, {DrawTool::Rectangle, {-2, 1}, {3, 7}, true},
                 {".....", "####.", "...#.", "...#."}},
        DragCase{"filled", kBlank5x4, {DrawTool::FilledRectangle, {1, 1}, {3, 2}, true},
                 {".....", ".###.", ".###.", "....."}},
        DragCase{"filled_clearing", {"#####", "#####", "#####", "#####"},
                 {DrawTool::FilledRectangle, {4, 3}, {2, 0}, false}, {"##...", "##...", "##...", "##..."}},
        DragCase{"invert", {"##...", "##...", ".....", "....."}, {DrawTool::Invert, {1, 0}, {3, 1}, false},
                 {"#.##.", "#.##.", ".....", "....."}},
        DragCase{"off_the_picture", kBlank5x4, {DrawTool::FilledRectangle, {6, 0}, {9, 3}, true}, kBlank5x4}),
    [](const auto& info) { return std::string(info.param.name); });

// Inverting asks whether a dot is lit and does not flip colour bits: the complement of 0xFEFEFE
// would be 0x010101, but pure white is wanted. The blank third dot turns black.
TEST(DrawTools, InvertTurnsAnyInkWhite)
{
    Bitmap b(3, 1);
    b.Set(0, 0, 0xFEFEFE);  // ink by the panel's rule
    b.Set(1, 0, 0x123456);
    ASSERT_TRUE(ApplyDrag(b, {DrawTool::Invert, {0, 0}, {2, 0}, true}));
    EXPECT_EQ(b, FromArt({"..#"}));
}

TEST(DrawTools, FarPointersStayInRange)
{
    // Unclamped, the distance between two such ends could reach 4000000000, more than a 32-bit int
    // holds.
    const DotPoint p = ClampDragPoint({-2000000000, 2000000000});
    EXPECT_EQ(p, (DotPoint{-kMaxPictureSide, 2 * kMaxPictureSide}));
    Bitmap b(4, 4);
    // Only the start lies on the picture: one row down the line is half a dot to the left, which
    // rounds away from the start to column -1.
    EXPECT_TRUE(ApplyDrag(b, {DrawTool::Line, {0, 0}, p, true}));
    EXPECT_TRUE(b.IsLit(0, 0));
}

// The second argument of the zoom steps is the look's own dot size. At either end of the range the
// size stays as it is. The fit takes the tighter side: 200 / 64 is 3.1 and 700 / 128 is 5.5, so 3.
TEST(PanelZoom, StepsThroughTheSizesWithTheLookAmongThem)
{
    EXPECT_EQ(ZoomIn(8, 8), 10);
    EXPECT_EQ(ZoomOut(8, 8), 6);
    EXPECT_EQ(ZoomIn(6, 7), 7);  // the look's 7 is a step of its own
    EXPECT_EQ(ZoomOut(8, 7), 7);
    EXPECT_EQ(ZoomIn(32, 8), 32);
    EXPECT_EQ(ZoomOut(1, 8), 1);
    EXPECT_EQ(ZoomPercent(8, 8), 100);
    // 1 / 8 is 12.5 percent, rounded up.
    EXPECT_EQ(ZoomPercent(1, 8), 13);
    EXPECT_EQ(ZoomPercent(20, 8), 250);
    // A 128 x 64 logo in a box of 700 x 200 pixels; a 4096-wide picture
    // fits nowhere but is still shown at the smallest size.
    EXPECT_EQ(ZoomToFit(128, 64, 700, 200, 8), 3);
    EXPECT_EQ(ZoomToFit(4096, 10, 700, 200, 8), 1);
    EXPECT_EQ(ZoomToFit(10, 10, 700, 700, 8), 32);
}

TEST(PanelZoom, SmallDotsHaveNoOutlineAndStillEdit)
{
    GlyphTable table;
    table.texts = {"p"};
    table.cells[0].glyph = FromArt({"#.", ".#"});
    LcdLook look;
    look.lcdpix = 2;
    const PanelGeometry g = PanelGeometry::ForGlyphs(table, look, true, 0, 0);
    const std::vector<std::uint32_t> px = PaintWholePanel(g, table);
    // Panel pixels are 0xAARRGGBB and opaque, while the look keeps red in the low byte, so the two
    // must be converted before they are compared.
    const std::uint32_t lit = 0xFF000000u | ColorRefToRgb(look.litcolor);
    const std::uint32_t dark = 0xFF000000u | ColorRefToRgb(look.darkcolor);
    ASSERT_EQ(px.size(), 16u);
    // No black outline and no yellow frame: just the dots, 2 x 2 pixels each.
    const std::vector<std::uint32_t> expected = {lit, lit, dark, dark, lit, lit, dark, dark,
                                                 dark, dark, lit, lit, dark, dark, lit, lit};
    EXPECT_EQ(px, expected);
    // The mouse fills the whole cell.
    EXPECT_EQ(CellUnderPointer(3, 1, 2).interior, (PanelRect{2, 0, 2, 2}));
    // A ring of one pixel on each side would leave nothing of a cell this small, so the cell is
    // its own interior.
    EXPECT_EQ(CellUnderPointer(3, 1, 1).interior, (PanelRect{3, 1, 1, 1}));
    // From 3 pixels on the cells are the LCD's, outlines and frames included.
    EXPECT_EQ(CellUnderPointer(12, 3, 5).interior, (PanelRect{11, 1, 3, 3}));
}

TEST(PanelZoom, ThePreviewPaintsThePictureAsTheDragWouldLeaveIt)
{
    GlyphTable table;
    table.texts = {"p"};
    table.cells[0].glyph = Bitmap(6, 6);
    LcdLook look;
    look.lcdpix = 5;
    const PanelGeometry g = PanelGeometry::ForGlyphs(table, look, true, 0, 0);
    const ToolDrag drag{DrawTool::Line, {1, 3}, {2, 3}, true};
    std::vector<std::uint32_t> with(static_cast<std::size_t>(g.width() * g.height()));
    g.Paint(table, 0, 0, g.width(), g.height(), with.data(), g.width(), &drag);
    Bitmap drawn = table.cells[0].glyph;
    ApplyDrag(drawn, drag);
    GlyphTable after = table;
    after.cells[0].glyph = drawn;
    EXPECT_EQ(with, PaintWholePanel(g, after));
    // Guards the check above: had both Paint and ApplyDrag ignored the drag, the two panels would
    // still have been equal.
    EXPECT_NE(with, PaintWholePanel(g, table));
    EXPECT_FALSE(table.cells[0].glyph.IsLit(1, 3));  // nothing written
}

}  // namespace
}  // namespace zorvane

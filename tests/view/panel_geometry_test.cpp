#include "view/panel_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zorvane {
namespace {

constexpr std::uint32_t kLit = 0xFF9CE0EF;     // RGB 156, 224, 239
constexpr std::uint32_t kDark = 0xFF495028;    // RGB 73, 80, 40
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;

LcdLook Look(int pix) { return {0xEFE09C, 0x285049, pix}; }

// A table of blank glyphs of the given sizes; lit lists (glyph, x, y).
GlyphTable Table(const std::vector<std::pair<int, int>>& sizes,
                 const std::vector<std::array<int, 3>>& lit = {})
{
    GlyphTable t;
    for (std::size_t j = 0; j < sizes.size(); ++j) {
        t.texts.push_back("\xD6\xD0");
        t.cells[j].glyph.Reset(sizes[j].first, sizes[j].second);
    }
    for (const auto& [j, x, y] : lit)
        t.cells[static_cast<std::size_t>(j)].glyph.Set(x, y, kBlack);
    return t;
}

struct Panel {
    PanelGeometry g;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const
    {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width()) +
                  static_cast<std::size_t>(x)];
    }
};

Panel Paint(const GlyphTable& t, int pix, bool graphics = false, int boxW = 100, int boxH = 60)
{
    Panel p{PanelGeometry::ForGlyphs(t, Look(pix), graphics, boxW, boxH), {}};
    p.px = PaintWholePanel(p.g, t);
    return p;
}

TEST(PanelGeometry, TwoGlyphsAtFiveSideBySideWithFrames)
{
    // Lit dot (0,0) of glyph 0 and (15,15) of glyph 1.
    const GlyphTable t = Table({{16, 16}, {16, 16}}, {{0, 0, 0}, {1, 15, 15}});
    const Panel p = Paint(t, 5, false, 300, 50);
    EXPECT_EQ(p.g.width(), 300);   // the box is wider than the 160 pixels of dots
    EXPECT_EQ(p.g.height(), 80);   // the dots are taller than the box
    EXPECT_EQ(p.g.dotsWidth(), 160);
    EXPECT_EQ(p.g.GlyphColumn(1) * 5, 80);
    EXPECT_EQ(p.g.GuideFrame(1), (PanelRect{80, 1, 81, 79}));

    // A square: black ring, coloured inside.
    EXPECT_EQ(p.at(12, 13), kDark);   // dot (2,2) of glyph 0, beside the diagonal
    EXPECT_EQ(p.at(10, 13), kOutline);
    EXPECT_EQ(p.at(14, 13), kOutline);
    EXPECT_EQ(p.at(12, 10), kOutline);
    EXPECT_EQ(p.at(2, 3), kLit);     // dot (0,0) of glyph 0, clear of frame and diagonal
    EXPECT_EQ(p.at(156, 77), kLit);  // dot (15,15) of glyph 1

    // Frame of glyph 1: 2-pixel ring in x 80..160, y 1..79.
    for (int y : {1, 2, 40, 78, 79})
        for (int x : {80, 81, 159, 160})
            EXPECT_EQ(p.at(x, y), kYellow) << x << "," << y;
    EXPECT_EQ(p.at(120, 1), kYellow);
    EXPECT_EQ(p.at(120, 79), kYellow);
    EXPECT_NE(p.at(120, 0), kYellow);   // the top line is left free
    EXPECT_NE(p.at(161, 40), kYellow);  // one past the frame: grid
    EXPECT_NE(p.at(82, 40), kYellow);
    // Glyph 0's frame ends at 80 too, so its right edge is 79 and 80.
    EXPECT_EQ(p.at(79, 40), kYellow);

    // Dashed diagonal from (80,0) to (160,80): drawn, then a gap.
    EXPECT_EQ(p.at(80 + 10, 10), kYellow);
    EXPECT_NE(p.at(80 + 20, 20), kYellow);   // step 20 falls in the gap 18..23
    EXPECT_EQ(p.at(80 + 30, 30), kYellow);
    // The other one from (80,80) up to (160,0).
    EXPECT_EQ(p.at(80 + 10, 70), kYellow);

    // Right of the dots: grid, dark cells in black rings, no frame.
    EXPECT_EQ(p.at(200 + 2, 20 + 2), kDark);
    EXPECT_EQ(p.at(200, 22), kOutline);
}

TEST(PanelGeometry, PixThreeShowsOneColouredPixelPerDot)
{
    const GlyphTable t = Table({{8, 8}}, {{0, 3, 4}});
    const Panel p = Paint(t, 3, false, 30, 30);
    // Frame and diagonals lie on top; every other pixel is ring or centre.
    int centres = 0;
    for (int y = 3; y < 30; ++y) {
        for (int x = 3; x < 30; ++x) {
            const std::uint32_t v = p.at(x, y);
            if (v == kYellow)
                continue;
            const bool centre = x % 3 == 1 && y % 3 == 1;
            const bool lit = x / 3 == 3 && y / 3 == 4;
            EXPECT_EQ(v, centre ? (lit ? kLit : kDark) : kOutline) << x << "," << y;
            centres += centre;
        }
    }
    EXPECT_GE(centres, 60);
    EXPECT_EQ(p.at(10, 13), kLit);
}

TEST(PanelGeometry, NoGlyphIsGridOnlyAsHighAsSlotZeroKeptIt)
{
    GlyphTable t = Table({{16, 24}});
    t.texts.clear();  // slot 0 keeps its last size
    const Panel p = Paint(t, 5, false, 97, 61);
    EXPECT_EQ(p.g.width(), 97);
    EXPECT_EQ(p.g.height(), 120);
    EXPECT_EQ(p.g.dotsWidth(), 0);
    for (std::uint32_t v : p.px)
        ASSERT_TRUE(v == kDark || v == kOutline);
    // The last, partly visible column is drawn too: 97 = 19 * 5 + 2.
    EXPECT_EQ(p.at(95, 2), kOutline);
    EXPECT_EQ(p.at(96, 2), kDark);
}

TEST(PanelGeometry, GraphicsModeIsExactlyThePicture)
{
    GlyphTable t = Table({{7, 3}});
    t.cells[0].glyph.Set(1, 1, 0xFEFEFE);  // almost white is lit
    const Panel p = Paint(t, 4, true, 500, 500);
    EXPECT_EQ(p.g.width(), 28);
    EXPECT_EQ(p.g.height(), 12);
    EXPECT_EQ(p.at(4 + 1, 4 + 2), kLit);
    EXPECT_EQ(p.at(8 + 2, 4 + 2), kDark);
    EXPECT_EQ(p.at(0, 5), kYellow);  // the frame is drawn in graphics mode too

    GlyphTable none = Table({{0, 0}});
    EXPECT_EQ(Paint(none, 4, true).g.width(), 0);
}

TEST(PanelGeometry, GlyphTallerThanTheFirstIsCut)
{
    // Glyph 1 is 4 x 8 beside a 4 x 4 glyph 0; its lit dot in row 6 is not shown.
    const GlyphTable t = Table({{4, 4}, {4, 8}}, {{1, 0, 2}, {1, 0, 6}});
    const Panel p = Paint(t, 5, false, 10, 10);
    EXPECT_EQ(p.g.dotsHeight(), 20);
    EXPECT_EQ(p.g.height(), 20);
    EXPECT_EQ(p.at(20 + 2, 10 + 2), kLit);
    // Shorter glyph: rows below it show the grid.
    const GlyphTable t2 = Table({{4, 8}, {4, 4}});
    const Panel p2 = Paint(t2, 5, false, 10, 10);
    EXPECT_EQ(p2.at(20 + 2, 30 + 2), kDark);
}

TEST(PanelGeometry, AnyTileMatchesTheWholePanel)
{
    std::vector<std::pair<int, int>> sizes = {{8, 16}, {16, 16}, {5, 16}, {0, 16}, {16, 16}};
    GlyphTable t = Table(sizes, {{0, 7, 15}, {1, 0, 0}, {1, 9, 3}, {2, 4, 8}, {4, 15, 0}});
    for (int pix : {3, 5, 8, 14}) {
        const Panel whole = Paint(t, pix, false, 333, 77);
        // Tiles at odd offsets and sizes, some reaching past the panel.
        for (const PanelRect r : {PanelRect{0, 0, 1, 1}, PanelRect{13, 7, 41, 23},
                                  PanelRect{whole.g.width() - 9, whole.g.height() - 5, 30, 30},
                                  PanelRect{pix * 8 - 3, 0, 2 * pix + 7, whole.g.height()},
                                  PanelRect{-4, -4, 20, 20}}) {
            std::vector<std::uint32_t> tile(static_cast<std::size_t>(r.width * r.height), 0xDEAD);
            whole.g.Paint(t, r.x, r.y, r.width, r.height, tile.data(), r.width);
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) {
                    const int px = r.x + x;
                    const int py = r.y + y;
                    const std::uint32_t got = tile[static_cast<std::size_t>(y * r.width + x)];
                    if (px < 0 || py < 0 || px >= whole.g.width() || py >= whole.g.height())
                        ASSERT_EQ(got, 0xDEADu) << "painted outside the panel";
                    else
                        ASSERT_EQ(got, whole.at(px, py)) << "P " << pix << " at " << px << "," << py;
                }
            }
        }
    }
}

TEST(PanelGeometry, PointsMapBackToDots)
{
    const GlyphTable t = Table({{8, 16}, {16, 16}});
    const PanelGeometry g = PanelGeometry::ForGlyphs(t, Look(5), false, 400, 100);
    EXPECT_EQ(g.DotAt(0, 0), (PanelDot{0, 0, 0}));
    EXPECT_EQ(g.DotAt(39, 79), (PanelDot{0, 7, 15}));
    EXPECT_EQ(g.DotAt(40, 3), (PanelDot{1, 0, 0}));
    EXPECT_EQ(g.DotAt(40 + 79, 12), (PanelDot{1, 15, 2}));
    EXPECT_EQ(g.DotAt(120, 3), std::nullopt);  // right of the dots
    EXPECT_EQ(g.DotAt(3, 80), std::nullopt);   // below them
    EXPECT_EQ(g.DotRect(1, 2, 3), (PanelRect{50, 15, 5, 5}));

    const GlyphTable pic = Table({{10, 4}});
    const PanelGeometry gp = PanelGeometry::ForGlyphs(pic, Look(3), true, 400, 100);
    EXPECT_EQ(gp.DotAt(29, 11), (PanelDot{0, 9, 3}));
    EXPECT_EQ(gp.DotAt(30, 0), std::nullopt);
}

}  // namespace
}  // namespace zorvane

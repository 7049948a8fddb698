/*
 * Checks where a dialog goes beside the main window so that it stays on the screen and off the
 * text row. One fixed window is tried on a table of screens, which lead to different places in
 * turn and at last to none. A second test settles what Intersects and Inside say at the edges, as
 * the first relies on both.
 */
#include "app/window_place.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

// The main window at its default place (client 728 x 525 plus frame) and
// its text row; the options dialog 597 x 325 plus frame.
const WindowRect kMain{193, 110, 730, 573};
const WindowRect kTextRow{194, 448, 728, 31};
constexpr int kW = 599;
constexpr int kH = 352;

TEST(WindowPlace, TakesTheFirstPlaceTheScreenAllows)
{
    // Places keep a gap of 8: right is 193 + 730 + 8 = 931, below is 448 + 31 + 8 = 487, above is
    // 448 - 8 - 352 = 88. On the screen 400 high the top moves up to 400 - 352 = 48.
    const struct {
        const char* name;
        WindowRect screen;
        std::optional<WindowRect> place;
    } cases[] = {
        {"wide screen: right of the window", {0, 0, 1920, 1080}, WindowRect{931, 110, kW, kH}},
        {"window near the bottom: kept on the screen", {0, 0, 1920, 400}, WindowRect{931, 48, kW, kH}},
        {"screen with the window at its right edge: left of it",
         {-700, 0, 1630, 1080}, WindowRect{193 - 8 - kW, 110, kW, kH}},
        {"tall screen: below the text row", {0, 0, 1280, 1024}, WindowRect{193, 487, kW, kH}},
        {"1280 x 800: over the panel, above the text row", {0, 0, 1280, 800}, WindowRect{193, 88, kW, kH}},
        {"no room anywhere", {0, 100, 1280, 700}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WindowRect> p = PlaceClearOf(c.screen, kMain, kTextRow, kW, kH);
        ASSERT_EQ(p.has_value(), c.place.has_value());
        if (p) {
            EXPECT_EQ(*p, *c.place);
            EXPECT_TRUE(p->Inside(c.screen));
            EXPECT_FALSE(p->Intersects(kTextRow));
        }
    }
}

TEST(WindowPlace, RectanglesThatOnlyTouchDoNotIntersect)
{
    // Right and bottom edges are exclusive: a covers 0 to 9, so a rectangle starting at 10 is
    // clear of it, and one from 8 with width 3 ends at 11 and sticks out.
    const WindowRect a{0, 0, 10, 10};
    EXPECT_FALSE(a.Intersects({10, 0, 5, 5}));
    EXPECT_FALSE(a.Intersects({0, 10, 5, 5}));
    EXPECT_TRUE(a.Intersects({9, 9, 5, 5}));
    EXPECT_TRUE(WindowRect({2, 2, 3, 3}).Inside(a));
    EXPECT_FALSE(WindowRect({8, 8, 3, 3}).Inside(a));
}

}  // namespace
}  // namespace zorvane

#pragma once
// Where a window goes beside another one: plain rectangle arithmetic in
// screen pixels, so the rule is tested without a display.

#include <optional>

namespace zorvane {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }    // one past the last column
    int bottom() const { return y + height; }  // one past the last row
    bool Intersects(const WindowRect& o) const
    {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool Inside(const WindowRect& o) const
    {
        return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom();
    }
    bool operator==(const WindowRect&) const = default;
};

// A place for a window of width x height (frame included) on screen that
// leaves keepClear uncovered, tried in this order: right of owner, left of
// it (both top-aligned with owner as far as the screen allows), below
// keepClear, above owner, above keepClear; gap pixels apart. Nothing when
// none fits.
std::optional<WindowRect> PlaceClearOf(const WindowRect& screen, const WindowRect& owner,
                                       const WindowRect& keepClear, int width, int height,
                                       int gap = 8);

}  // namespace zorvane

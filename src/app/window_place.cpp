/*
 * Builds five candidate rectangles in order of preference and returns the first that fits the
 * screen and clears keepClear.
 */
#include "app/window_place.h"

#include <algorithm>

namespace zorvane {

std::optional<WindowRect> PlaceClearOf(const WindowRect& screen, const WindowRect& owner,
                                       const WindowRect& keepClear, int width, int height, int gap)
{
    // max is applied last, so an oversized window starts at the screen's edge. With a screen from
    // 0 to 1080 and height 300, y 900 becomes 780.
    const auto clampY = [&](int y) { return std::max(screen.y, std::min(y, screen.bottom() - height)); };
    const auto clampX = [&](int x) { return std::max(screen.x, std::min(x, screen.right() - width)); };
    const WindowRect candidates[] = {
        {owner.right() + gap, clampY(owner.y), width, height},
        {owner.x - gap - width, clampY(owner.y), width, height},
        {clampX(owner.x), keepClear.bottom() + gap, width, height},
        {clampX(owner.x), owner.y - gap - height, width, height},
        // Over the owner's upper part: still clear of what is kept clear.
        {clampX(owner.x), keepClear.y - gap - height, width, height},
    };
    // Clamping shifts one axis only, so each candidate still needs both tests.
    for (const WindowRect& c : candidates)
        if (c.Inside(screen) && !c.Intersects(keepClear))
            return c;
    return std::nullopt;
}

}  // namespace zorvane

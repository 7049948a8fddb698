/*
 * Works out which dots a dragged shape covers and writes them into a bitmap. DragCovers and
 * DraggedColour answer for one dot without changing anything, while ApplyDrag walks the shape and
 * writes through Put. Both routes share Box, Minor and Drawn, so a change to the rounding or the
 * colour rule reaches preview and result together.
 */
#include "view/draw_tools.h"

#include <algorithm>
#include <cstdlib>

namespace zorvane {
namespace {

// The dot of step i along the longer axis, i = 0 .. n: the nearest to the
// ideal line, halves rounded away from the first point.
long long Minor(long long i, long long d, long long n) { return (2 * i * d + n) / (2 * n); }

struct Span {
    int x0, y0, x1, y1;  // inclusive
};

// Sorts the corners, so a drag up or to the left gives the same box as its reverse.
Span Box(const ToolDrag& d)
{
    return {std::min(d.from.x, d.to.x), std::min(d.from.y, d.to.y), std::max(d.from.x, d.to.x),
            std::max(d.from.y, d.to.y)};
}

std::uint32_t Drawn(const ToolDrag& drag, std::uint32_t own)
{
    if (drag.tool == DrawTool::Invert)
        return IsInk(own) ? kWhite : kBlack;
    return drag.light ? kBlack : kWhite;
}

// Reports a real change of colour, not just a hit; dots outside the picture are skipped here. For
// Invert a second call on the same dot would undo the first.
bool Put(Bitmap& picture, const ToolDrag& drag, int x, int y)
{
    if (!picture.Contains(x, y))
        return false;
    const std::uint32_t own = picture.Get(x, y);
    const std::uint32_t c = Drawn(drag, own);
    if (c == own)
        return false;
    picture.Set(x, y, c);
    return true;
}

}  // namespace

DotPoint ClampDragPoint(DotPoint p)
{
    return {std::clamp(p.x, -kMaxPictureSide, 2 * kMaxPictureSide),
            std::clamp(p.y, -kMaxPictureSide, 2 * kMaxPictureSide)};
}

bool DragCovers(const ToolDrag& drag, int x, int y)
{
    // Passing the box test also keeps the step number i within 0..n for the line case below.
    const Span b = Box(drag);
    if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1)
        return false;
    switch (drag.tool) {
    case DrawTool::Pen:
        return false;
    case DrawTool::Line: {
        const long long dx = static_cast<long long>(drag.to.x) - drag.from.x;
        const long long dy = static_cast<long long>(drag.to.y) - drag.from.y;
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        if (n == 0)
            return true;  // the box is the one dot
        // From (0, 0) to (4, 2), n is 4 and step 1 gives (2*1*2 + 4) / 8 = 1, so the line takes
        // (0,0), (1,1), (2,1), (3,2) and (4,2).
        if (std::llabs(dx) >= std::llabs(dy)) {
            const long long i = std::llabs(static_cast<long long>(x) - drag.from.x);
            return y == drag.from.y + (dy < 0 ? -1 : 1) * Minor(i, std::llabs(dy), n);
        }
        const long long i = std::llabs(static_cast<long long>(y) - drag.from.y);
        return x == drag.from.x + (dx < 0 ? -1 : 1) * Minor(i, std::llabs(dx), n);
    }
    case DrawTool::Rectangle:
        return x == b.x0 || x == b.x1 || y == b.y0 || y == b.y1;
    case DrawTool::FilledRectangle:
    case DrawTool::Invert:
        return true;
    }
    return false;
}

std::uint32_t DraggedColour(const ToolDrag& drag, const Bitmap& picture, int x, int y)
{
    const std::uint32_t own = picture.Get(x, y);
    return DragCovers(drag, x, y) ? Drawn(drag, own) : own;
}

DotRect DragBounds(const ToolDrag& drag)
{
    if (drag.tool == DrawTool::Pen)
        return {};
    const Span b = Box(drag);
    return {b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1};
}

bool ApplyDrag(Bitmap& picture, const ToolDrag& drag)
{
    if (drag.tool == DrawTool::Pen || picture.empty())
        return false;
    bool changed = false;
    const Span b = Box(drag);
    if (drag.tool == DrawTool::Line) {
        const long long dx = static_cast<long long>(drag.to.x) - drag.from.x;
        const long long dy = static_cast<long long>(drag.to.y) - drag.from.y;
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        // Minor divides by 2n, so a single dot is handled apart.
        if (n == 0)
            return Put(picture, drag, drag.from.x, drag.from.y);
        const bool alongX = std::llabs(dx) >= std::llabs(dy);
        // Walks the whole drag even where it leaves the picture. Cutting the end points first
        // would shift the rounding, and the dots would no longer match DragCovers.
        for (long long i = 0; i <= n; ++i) {
            const long long major = i * ((alongX ? dx : dy) < 0 ? -1 : 1);
            const long long minor = ((alongX ? dy : dx) < 0 ? -1 : 1) * Minor(i, std::llabs(alongX ? dy : dx), n);
            const long long x = drag.from.x + (alongX ? major : minor);
            const long long y = drag.from.y + (alongX ? minor : major);
            changed |= Put(picture, drag, static_cast<int>(x), static_cast<int>(y));
        }
        return changed;
    }
    // Only the part of the box inside the picture.
    const int x0 = std::max(b.x0, 0);
    const int y0 = std::max(b.y0, 0);
    const int x1 = std::min(b.x1, picture.width() - 1);
    const int y1 = std::min(b.y1, picture.height() - 1);
    if (x0 > x1 || y0 > y1)
        return false;
    if (drag.tool == DrawTool::Rectangle) {
        for (int x = x0; x <= x1; ++x) {
            // Uses the uncut edge b.y0: a side outside the picture is dropped by Put instead of
            // being drawn along the picture's border.
            changed |= Put(picture, drag, x, b.y0);
            if (b.y1 != b.y0)
                changed |= Put(picture, drag, x, b.y1);
        }
        // The corners belong to the two horizontal sides, so the vertical ones start a row inside
        // them.
        for (int y = std::max(b.y0 + 1, 0); y <= std::min(b.y1 - 1, picture.height() - 1); ++y) {
            changed |= Put(picture, drag, b.x0, y);
            if (b.x1 != b.x0)
                changed |= Put(picture, drag, b.x1, y);
        }
        return changed;
    }
    // Filled rectangle and Invert. Each dot is visited once, which Invert depends on.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            changed |= Put(picture, drag, x, y);
    return changed;
}

}  // namespace zorvane

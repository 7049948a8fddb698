#pragma once
// The drawing tools of graphics mode besides the free dot pen: a line, a
// rectangle outline, a filled rectangle and inverting a rectangle, each
// dragged from the dot pressed to the dot released. The same rule answers
// "is this dot covered" for the preview while dragging and for the dots
// written on release, so the preview shows exactly what is drawn.

#include <cstdint>

#include "render/bitmap.h"

namespace zorvane {

enum class DrawTool { Pen, Line, Rectangle, FilledRectangle, Invert };

struct DotPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DotPoint&) const = default;
};

// A drag of a shape tool (not the pen). light: dots on (left button) or off
// (right button); Invert turns every dot it covers over, whatever light is.
// The points may lie outside the picture; the shape is cut at its edges.
struct ToolDrag {
    DrawTool tool = DrawTool::Line;
    DotPoint from;
    DotPoint to;
    bool light = true;
    bool operator==(const ToolDrag&) const = default;
};

// A rectangle of dots, right and bottom exclusive.
struct DotRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const DotRect&) const = default;
};

// Keeps a pointer far outside the picture from overflowing the arithmetic:
// coordinates are held to within one picture side of the largest picture.
DotPoint ClampDragPoint(DotPoint p);

// Whether the drag's shape covers dot (x, y). A line takes one dot per step
// along its longer axis, the nearest to the ideal line on the other (halves
// rounded away from the first point).
bool DragCovers(const ToolDrag& drag, int x, int y);
// The colour dot (x, y) of picture has once the drag is drawn: black or
// white where the shape covers it, its own colour elsewhere. Inverting makes
// ink (IsInk) white and white black.
std::uint32_t DraggedColour(const ToolDrag& drag, const Bitmap& picture, int x, int y);
// The smallest rectangle holding every covered dot (not cut to a picture).
DotRect DragBounds(const ToolDrag& drag);
// Draws the drag into picture. Returns whether any dot changed colour.
bool ApplyDrag(Bitmap& picture, const ToolDrag& drag);

}  // namespace zorvane

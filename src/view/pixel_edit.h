#pragma once
// Mouse editing of the graphics-mode picture: which dot a pointer position
// names and which screen pixels its cell repaints.

#include "render/bitmap.h"
#include "view/panel_geometry.h"

namespace zorvane {

struct CellHit {
    int column = 0;
    int row = 0;
    PanelRect interior;  // the cell without its 1-pixel outline (whole under 3 pixels)
};

// The dot under panel pixel (x, y) with dots pix pixels apart (pix >= 1).
// The division truncates toward zero, so a position less than one cell left
// of or above the picture still names column or row 0.
CellHit CellUnderPointer(int x, int y, int pix);

// Lights (black) or clears (white) dot (column, row) of picture. Returns
// false when the dot is outside the picture or already had that colour.
bool PaintDot(Bitmap& picture, int column, int row, bool light);

}  // namespace zorvane

#include "view/pixel_edit.h"

#include <algorithm>

namespace zorvane {

CellHit CellUnderPointer(int x, int y, int pix)
{
    const int p = std::max(pix, 1);
    CellHit hit;
    // C++ integer division truncates toward zero, as the mapping requires.
    hit.column = x / p;
    hit.row = y / p;
    // Cells under 3 pixels (zoomed out) have no outline to leave alone.
    hit.interior = p < 3 ? PanelRect{hit.column * p, hit.row * p, p, p}
                         : PanelRect{hit.column * p + 1, hit.row * p + 1, p - 2, p - 2};
    return hit;
}

bool PaintDot(Bitmap& picture, int column, int row, bool light)
{
    if (!picture.Contains(column, row))
        return false;
    const std::uint32_t colour = light ? kBlack : kWhite;
    if (picture.Get(column, row) == colour)
        return false;
    picture.Set(column, row, colour);
    return true;
}

}  // namespace zorvane

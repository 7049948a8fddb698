#include "render/glyph_image.h"

#include <algorithm>

namespace zorvane {

GlyphImage EmptyImage(int width, int rows)
{
    GlyphImage g;
    g.width = std::max(width, 0);
    g.rows = std::max(rows, 0);
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(g.pitch) * g.rows, 0);
    return g;
}

InkBox FindInk(const GlyphImage& g)
{
    InkBox box;
    box.top = g.rows;
    box.left = g.width;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Get(x, y)) {
                ++box.dots;
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
            }
    if (!box.dots)
        box = InkBox();
    return box;
}

}  // namespace zorvane

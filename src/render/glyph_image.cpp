/*
 * Makes blank one-bit glyph images and finds their ink a byte at a time, which relies on the bits
 * past width being clear.
 */
#include "render/glyph_image.h"

#include <algorithm>
#include <bit>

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
    for (int y = 0; y < g.rows; ++y) {
        const std::uint8_t* row = g.bits.data() + static_cast<std::size_t>(y) * g.pitch;
        for (int i = 0; i < g.pitch; ++i) {
            if (!row[i])
                continue;
            box.dots += std::popcount(row[i]);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            // Byte 1 holding 0x18 has three clear bits at either end, giving columns 11 to 12.
            box.left = std::min(box.left, 8 * i + std::countl_zero(row[i]));
            box.right = std::max(box.right, 8 * i + 7 - std::countr_zero(row[i]));
        }
    }
    // Without ink, top and left still hold rows and width, so the default empty box replaces them.
    if (!box.dots)
        box = InkBox();
    return box;
}

}  // namespace zorvane

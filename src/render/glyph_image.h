#pragma once
// A rendered glyph as the rasterizer keeps it: 1 bit per dot, placed against
// the pen position and the baseline. Free of FreeType, so the styles made
// from it can be tested with glyphs drawn by hand.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvane {

// Bit 7 of each byte is the leftmost dot; rows are pitch bytes apart and the
// bits past width stay clear.
struct GlyphImage {
    int left = 0;  // dots right of the pen position
    int top = 0;   // rows above the baseline
    int width = 0;
    int rows = 0;
    int pitch = 0;
    int advance = 0;
    std::vector<std::uint8_t> bits;

    bool Get(int x, int y) const
    {
        return (bits[static_cast<std::size_t>(y) * pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    // Get, with every dot outside the image unlit.
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < rows && Get(x, y); }
    void Set(int x, int y)
    {
        bits[static_cast<std::size_t>(y) * pitch + (x >> 3)] |= 0x80 >> (x & 7);
    }
};

// All dots unlit; negative sizes become 0.
GlyphImage EmptyImage(int width, int rows);

// Where an image has ink, in its own rows and columns, inclusive; for an
// image without ink dots is 0 and the box empty (bottom < top).
struct InkBox {
    int top = 0, bottom = -1, left = 0, right = -1;
    int dots = 0;
};
InkBox FindInk(const GlyphImage& g);

}  // namespace zorvane

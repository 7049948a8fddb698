#pragma once
// The byte rules of the four scan modes. Every consumer of "which dot lands
// in which bit" (encoder, scan demonstration, dot inspector, decoder) goes
// through ForEachDotGroup, so they cannot disagree.

#include <cstdint>
#include <vector>

#include "render/bitmap.h"

namespace zorvane {

enum ScanMode : int {
    kColumnWise = 0,      // 逐列式
    kRowWise = 1,         // 逐行式
    kColumnRowWise = 2,   // 列行式: bands 8 rows high, a byte per column
    kRowColumnWise = 3,   // 行列式: bands 8 columns wide, a byte per row
};

struct ScanOptions {
    int changeorder = kColumnWise;
    int orderdot = 1;   // 1: first dot is bit 7 (顺向); 0: first dot is bit 0 (逆向)
    int mirrordot = 0;  // 0 阴码: lit dot = 1; 1 阳码: lit dot = 0
};

// One byte's worth of dots: positions j = 0..7 are (x0 + j*dx, y0 + j*dy);
// only the first `dots` exist, the rest are padding beyond the edge.
struct DotGroup {
    int x0;
    int y0;
    int dx;
    int dy;
    int dots;
};

// Number of bytes of a W x H glyph; 0 for an empty glyph or an unknown mode.
std::size_t ScanByteCount(int width, int height, int changeorder);

// Calls f(byteIndex, group) for every byte of a W x H glyph in output order.
template <class F>
void ForEachDotGroup(int width, int height, int changeorder, F&& f)
{
    if (width <= 0 || height <= 0)
        return;
    // Rounded up in 64 bits: height + 7 overflows int near INT_MAX.
    const int colGroups = static_cast<int>((static_cast<long long>(height) + 7) / 8);  // bytes per column
    const int rowGroups = static_cast<int>((static_cast<long long>(width) + 7) / 8);   // bytes per row
    std::size_t b = 0;
    switch (changeorder) {
    case kColumnWise:
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < colGroups; ++k)
                f(b++, DotGroup{x, 8 * k, 0, 1, height - 8 * k < 8 ? height - 8 * k : 8});
        break;
    case kRowWise:
        for (int y = 0; y < height; ++y)
            for (int k = 0; k < rowGroups; ++k)
                f(b++, DotGroup{8 * k, y, 1, 0, width - 8 * k < 8 ? width - 8 * k : 8});
        break;
    case kColumnRowWise:
        for (int k = 0; k < colGroups; ++k)
            for (int x = 0; x < width; ++x)
                f(b++, DotGroup{x, 8 * k, 0, 1, height - 8 * k < 8 ? height - 8 * k : 8});
        break;
    case kRowColumnWise:
        for (int k = 0; k < rowGroups; ++k)
            for (int y = 0; y < height; ++y)
                f(b++, DotGroup{8 * k, y, 1, 0, width - 8 * k < 8 ? width - 8 * k : 8});
        break;
    default:
        break;
    }
}

// Weight of group position j (0..7) under the bit order.
inline std::uint8_t BitWeight(int j, int orderdot)
{
    return static_cast<std::uint8_t>(orderdot == 1 ? 0x80u >> j : 0x01u << j);
}

// Where a dot lands: byte number and bit value (0x01..0x80). False when the
// dot lies outside the glyph or the mode is unknown.
struct DotBit {
    std::size_t byteIndex;
    std::uint8_t bitValue;
};
bool LocateDot(int width, int height, int x, int y, const ScanOptions& scan, DotBit& out);

// The glyph's bytes in output order. A dot's bit is 1 when its colour is not
// white (阴码) or not black (阳码); padding counts as a dark dot.
std::vector<std::uint8_t> ScanGlyph(const Bitmap& glyph, const ScanOptions& scan);
// Appends instead of allocating, for encoders that gather many glyphs.
void ScanGlyphInto(const Bitmap& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out);

}  // namespace zorvane

#pragma once
// The byte rules of the four scan modes. Every consumer of "which dot lands
// in which bit" (encoder, scan demonstration, dot inspector, decoder) goes
// through ForEachDotGroup, so they cannot disagree.

#include <cstdint>
#include <vector>

#include "render/bitmap.h"
#include "render/mono_bitmap.h"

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

// Whether a mode cuts columns into groups (逐列式, 列行式) rather than rows.
inline bool ColumnGroups(int changeorder)
{
    return changeorder == kColumnWise || changeorder == kColumnRowWise;
}

// The numbering rule of the four modes: byte number of group k of column
// `line` (column modes) or of row `line` (row modes) in a W x H glyph.
inline std::size_t GroupByte(int changeorder, int width, int height, int line, int k)
{
    // Rounded up in size_t: height + 7 overflows int near INT_MAX.
    const auto colGroups = (static_cast<std::size_t>(height) + 7) / 8;
    const auto rowGroups = (static_cast<std::size_t>(width) + 7) / 8;
    const auto l = static_cast<std::size_t>(line);
    const auto kk = static_cast<std::size_t>(k);
    switch (changeorder) {
    case kColumnWise: return l * colGroups + kk;                              // x·⌈H/8⌉ + k
    case kRowWise: return l * rowGroups + kk;                                 // y·⌈W/8⌉ + k
    case kColumnRowWise: return kk * static_cast<std::size_t>(width) + l;     // k·W + x
    default: return kk * static_cast<std::size_t>(height) + l;                // k·H + y
    }
}

// Calls f(byteIndex, group) for every byte of a W x H glyph in output order.
template <class F>
void ForEachDotGroup(int width, int height, int changeorder, F&& f)
{
    if (width <= 0 || height <= 0 || changeorder < kColumnWise || changeorder > kRowColumnWise)
        return;
    const int lines = ColumnGroups(changeorder) ? width : height;
    const int span = ColumnGroups(changeorder) ? height : width;
    const int groups = static_cast<int>((static_cast<long long>(span) + 7) / 8);
    // Visit in byte order: the outer loop is the one the mode emits first.
    const bool lineMajor = changeorder == kColumnWise || changeorder == kRowWise;
    const int outer = lineMajor ? lines : groups;
    const int inner = lineMajor ? groups : lines;
    for (int a = 0; a < outer; ++a)
        for (int c = 0; c < inner; ++c) {
            const int line = lineMajor ? a : c;
            const int k = lineMajor ? c : a;
            const int dots = span - 8 * k < 8 ? span - 8 * k : 8;
            const DotGroup g = ColumnGroups(changeorder) ? DotGroup{line, 8 * k, 0, 1, dots}
                                                        : DotGroup{8 * k, line, 1, 0, dots};
            f(GroupByte(changeorder, width, height, line, k), g);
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
// Writes the ScanByteCount bytes to dst.
void ScanGlyphTo(const Bitmap& glyph, const ScanOptions& scan, std::uint8_t* dst);
// The same for a packed glyph: the bytes of the Bitmap with its lit dots black
// and the others white.
void ScanGlyphInto(const MonoBitmap& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out);
void ScanGlyphTo(const MonoBitmap& glyph, const ScanOptions& scan, std::uint8_t* dst);

}  // namespace zorvane

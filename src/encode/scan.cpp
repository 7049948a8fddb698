#include "encode/scan.h"

namespace zorvane {

std::size_t ScanByteCount(int width, int height, int changeorder)
{
    if (width <= 0 || height <= 0)
        return 0;
    switch (changeorder) {
    case kColumnWise:
    case kColumnRowWise:
        return static_cast<std::size_t>((height + 7) / 8) * width;
    case kRowWise:
    case kRowColumnWise:
        return static_cast<std::size_t>((width + 7) / 8) * height;
    default:
        return 0;
    }
}

bool LocateDot(int width, int height, int x, int y, const ScanOptions& scan, DotBit& out)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    bool found = false;
    ForEachDotGroup(width, height, scan.changeorder, [&](std::size_t b, const DotGroup& g) {
        if (found)
            return;
        const int j = g.dx ? x - g.x0 : y - g.y0;
        const bool onLine = g.dx ? y == g.y0 : x == g.x0;
        if (onLine && j >= 0 && j < g.dots) {
            out = {b, BitWeight(j, scan.orderdot)};
            found = true;
        }
    });
    return found;
}

void ScanGlyphInto(const Bitmap& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out)
{
    // 阴码 sets a bit for "not white", 阳码 for "not black": for a black and
    // white glyph they are complements, any other colour is 1 under both.
    const std::uint32_t paper = scan.mirrordot == 1 ? kBlack : kWhite;
    // Padding is a dark dot: 0 in 阴码, 1 in 阳码.
    const bool padBit = scan.mirrordot == 1;
    std::uint8_t weights[8];
    for (int j = 0; j < 8; ++j)
        weights[j] = BitWeight(j, scan.orderdot);

    out.reserve(out.size() + ScanByteCount(glyph.width(), glyph.height(), scan.changeorder));
    const int stride = glyph.width();
    const std::uint32_t* pixels = glyph.pixels().data();
    ForEachDotGroup(glyph.width(), glyph.height(), scan.changeorder,
                    [&](std::size_t, const DotGroup& g) {
                        const std::ptrdiff_t step = g.dx + static_cast<std::ptrdiff_t>(g.dy) * stride;
                        const std::uint32_t* p = pixels + g.x0 + static_cast<std::ptrdiff_t>(g.y0) * stride;
                        unsigned byte = 0;
                        for (int j = 0; j < g.dots; ++j, p += step)
                            if (*p != paper)
                                byte |= weights[j];
                        if (padBit)
                            for (int j = g.dots; j < 8; ++j)
                                byte |= weights[j];
                        out.push_back(static_cast<std::uint8_t>(byte));
                    });
}

std::vector<std::uint8_t> ScanGlyph(const Bitmap& glyph, const ScanOptions& scan)
{
    std::vector<std::uint8_t> bytes;
    ScanGlyphInto(glyph, scan, bytes);
    return bytes;
}

}  // namespace zorvane

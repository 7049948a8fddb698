#include "render/font_metrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace zorvane {
namespace {

// a * b / c rounded half away from zero, held to the range of int; c > 0.
int MulDivRound(long long a, long long b, long long c)
{
    const double v = static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c);
    return static_cast<int>(std::llround(std::clamp(v, double{INT_MIN}, double{INT_MAX})));
}

int ClampPixels(int v) { return std::clamp(v, 1, kMaxPixelSize); }

int ScaledWidth(int ppem, int width, int averageWidth)
{
    if (width == 0)
        return ppem;
    if (averageWidth <= 0)
        averageWidth = std::max(1, MulDivRound(ppem, 1, 2));
    return ClampPixels(MulDivRound(ppem, std::llabs(static_cast<long long>(width)), averageWidth));
}

int AverageWidthPixels(const FaceDesign& d, int ppem)
{
    if (d.avgCharWidth <= 0 || d.unitsPerEm <= 0)
        return 0;
    // Newer CJK fonts average over all glyphs, so the full-width ones push
    // the figure towards an em; no single-byte average comes near 3/4 em.
    // Taken literally it squeezes every glyph to half its width.
    if (4LL * d.avgCharWidth > 3LL * d.unitsPerEm)
        return std::max(1, MulDivRound(ppem, 1, 2));
    return MulDivRound(d.avgCharWidth, ppem, d.unitsPerEm);
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }

}  // namespace

int EffectiveHeight(int height)
{
    if (height == 0)
        return kDefaultCellHeight;
    return std::clamp(height, -kMaxPixelSize, kMaxPixelSize);
}

CellMetrics ExplicitCellMetrics(const FaceDesign& d, int height, int width)
{
    height = EffectiveHeight(height);
    const int upem = d.unitsPerEm > 0 ? d.unitsPerEm : 1000;
    int winA = d.winAscent;
    int winD = d.winDescent;
    if (winA + winD <= 0) {
        winA = upem * 4 / 5;
        winD = upem - winA;
    }
    CellMetrics m;
    const auto ascentAt = [&](int ppem) { return MulDivRound(winA, ppem, upem); };
    const auto descentAt = [&](int ppem) { return MulDivRound(winD, ppem, upem); };
    if (height > 0) {
        int ppem = ClampPixels(MulDivRound(upem, height, winA + winD));
        // Rounding ascent and descent separately can make the cell one row
        // taller than asked; the smaller em keeps it inside.
        while (ppem > 1 && ascentAt(ppem) + descentAt(ppem) > height)
            --ppem;
        m.ppem = ppem;
        m.cellHeight = height;
    } else {
        m.ppem = ClampPixels(-height);
        m.cellHeight = ascentAt(m.ppem) + descentAt(m.ppem);
    }
    m.ascent = ascentAt(m.ppem);
    m.xppem = ScaledWidth(m.ppem, width, AverageWidthPixels(d, m.ppem));
    return m;
}

CellMetrics ExplicitCellMetricsFromVdmx(const FaceDesign& d, int ppem, int ascent, int cellHeight,
                                        int width)
{
    CellMetrics m;
    m.ppem = ClampPixels(ppem);
    m.ascent = ascent;
    m.cellHeight = cellHeight;
    m.xppem = ScaledWidth(m.ppem, width, AverageWidthPixels(d, m.ppem));
    return m;
}

CellMetrics SongCellMetrics(int height, int width)
{
    CellMetrics m;
    m.ppem = ClampPixels(std::abs(EffectiveHeight(height)));
    m.cellHeight = m.ppem;
    m.ascent = MulDivRound(m.ppem, 220, 256);
    m.xppem = ScaledWidth(m.ppem, width, std::max(1, MulDivRound(m.ppem, 1, 2)));
    return m;
}

int EmBoxBaseline(const FaceDesign& d, int ppem)
{
    if (d.unitsPerEm > 0 && d.typoAscender > 0 && d.typoAscender - d.typoDescender == d.unitsPerEm)
        return MulDivRound(ppem, d.typoAscender, d.unitsPerEm);
    return MulDivRound(ppem, 220, 256);
}

int FitBaseline(int baseline, int cellHeight, std::span<const InkSpan> spans)
{
    // Ink from `top` down to `bottom` lies in rows baseline - top up to
    // baseline - bottom: inside when top <= baseline <= cellHeight + bottom.
    int lo = INT_MIN, hi = INT_MAX;
    for (const InkSpan& s : spans) {
        if (s.top - s.bottom > cellHeight)
            continue;
        const int from = std::max(lo, s.top);
        const int to = std::min(hi, cellHeight + s.bottom);
        if (from <= to) {
            lo = from;
            hi = to;
        }
    }
    return std::clamp(baseline, lo, hi);
}

std::optional<VdmxEntry> LookUpVdmx(const std::uint8_t* t, std::size_t size, int cellHeight)
{
    if (!t || size < 6 || cellHeight <= 0)
        return std::nullopt;
    const std::size_t numRatios = U16(t + 4);
    const std::size_t ratiosEnd = 6 + 4 * numRatios;
    if (size < ratiosEnd + 2 * numRatios)
        return std::nullopt;
    std::size_t group = 0;
    for (std::size_t i = 0; i < numRatios && !group; ++i) {
        const std::uint8_t* r = t + 6 + 4 * i;
        const int xRatio = r[1], yStart = r[2], yEnd = r[3];
        // Square pixels: the record matches when its y range holds xRatio;
        // 0:0:0 matches any device.
        if ((xRatio == 0 && yStart == 0 && yEnd == 0) || (yStart <= xRatio && xRatio <= yEnd))
            group = U16(t + ratiosEnd + 2 * i);
    }
    if (!group || size < group + 4)
        return std::nullopt;
    const std::size_t recs = U16(t + group);
    if (size < group + 4 + 6 * recs)
        return std::nullopt;
    std::optional<VdmxEntry> best;
    std::size_t bestAt = 0;
    for (std::size_t i = 0; i < recs; ++i) {
        const std::uint8_t* e = t + group + 4 + 6 * i;
        VdmxEntry v{U16(e), S16(e + 2), S16(e + 4)};
        if (v.ppem > 0 && v.yMax - v.yMin <= cellHeight && (!best || v.ppem > best->ppem)) {
            best = v;
            bestAt = i;
        }
    }
    // Past the table's last size a larger em may still fit: not the table's call.
    if (best && bestAt + 1 == recs && best->yMax - best->yMin < cellHeight)
        return std::nullopt;
    return best;
}

}  // namespace zorvane

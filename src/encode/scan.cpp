#include "encode/scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvane {

std::size_t ScanByteCount(int width, int height, int changeorder)
{
    if (width <= 0 || height <= 0)
        return 0;
    switch (changeorder) {
    case kColumnWise:
    case kColumnRowWise:
        return (static_cast<std::size_t>(height) + 7) / 8 * static_cast<std::size_t>(width);
    case kRowWise:
    case kRowColumnWise:
        return (static_cast<std::size_t>(width) + 7) / 8 * static_cast<std::size_t>(height);
    default:
        return 0;
    }
}

bool LocateDot(int width, int height, int x, int y, const ScanOptions& scan, DotBit& out)
{
    if (x < 0 || y < 0 || x >= width || y >= height || scan.changeorder < kColumnWise ||
        scan.changeorder > kRowColumnWise)
        return false;
    // A dot is position j of group k of its column (column modes) or row.
    const bool columns = ColumnGroups(scan.changeorder);
    const int line = columns ? x : y;
    const int along = columns ? y : x;
    out = {GroupByte(scan.changeorder, width, height, line, along / 8), BitWeight(along % 8, scan.orderdot)};
    return true;
}

namespace {

// Bit i of byte i of the result is bit j of byte j of the input and so on:
// an 8 x 8 bit matrix (byte = row, bit = column) turned so bytes are columns.
inline std::uint64_t Transpose8x8(std::uint64_t x)
{
    std::uint64_t t;
    t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x = x ^ t ^ (t << 28);
    return x;
}

struct ReverseTable {
    std::uint8_t v[256];
    constexpr ReverseTable() : v()
    {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b))
                    r |= 0x80 >> b;
            v[i] = static_cast<std::uint8_t>(r);
        }
    }
};
constexpr ReverseTable kReverse;

// Packs one row into bytes of 8 dots, bit j = dot 8k + j "set" (its colour
// differs from paper). Dots past the width are 0.
void PackRow(const std::uint32_t* row, int width, std::uint32_t paper, std::uint8_t* packed)
{
    int x = 0;
    int k = 0;
#if defined(__SSE2__)
    const __m128i paperv = _mm_set1_epi32(static_cast<int>(paper));
    for (; x + 8 <= width; x += 8, ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4));
        const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, paperv))) |
                         (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, paperv))) << 4);
        packed[k] = static_cast<std::uint8_t>(~same);
    }
#endif
    for (; x < width; x += 8, ++k) {
        unsigned byte = 0;
        const int n = width - x < 8 ? width - x : 8;
        for (int j = 0; j < n; ++j)
            byte |= static_cast<unsigned>(row[x + j] != paper) << j;
        packed[k] = static_cast<std::uint8_t>(byte);
    }
}

// The bytes of a W x H glyph from its rows, `pitch` bytes apart: dot x of
// a row at bit x % 8 of byte x / 8 when the rows are packed first dot in bit
// 0, at bit 7 - x % 8 when MsbFirst (FreeType's order). Each bit is already
// the dot's output bit, and bits past the width are 0. Every scan mode, bit
// order and the padding of ragged groups are decided here.
template <bool MsbFirst>
void ScanRows(const std::uint8_t* rows, std::size_t pitch, int w, int h, const ScanOptions& scan,
              std::uint8_t* dst)
{
    const int mode = scan.changeorder;
    const std::uint8_t padAll = scan.mirrordot == 1 ? 0xFF : 0x00;
    // 顺向 puts a group's first dot in bit 7: MSB rows are that way already,
    // LSB rows are its mirror; 逆向 the other way round.
    const std::uint8_t* order = (scan.orderdot == 1) != MsbFirst ? kReverse.v : nullptr;
    const int colGroups = (h + 7) / 8;
    const int rowGroups = (w + 7) / 8;
    // The groups and byte numbers are those of ForEachDotGroup; GroupByte is
    // linear in the line and the group, so its two steps place every byte
    // while this visits them in memory order, 8 dots at a time.
    const std::size_t lineStep = GroupByte(mode, w, h, 1, 0);
    const std::size_t groupStep = GroupByte(mode, w, h, 0, 1);

    if (mode == kRowWise || mode == kRowColumnWise) {
        const int lastDots = w - 8 * (rowGroups - 1);
        const std::uint8_t lastPad =
            MsbFirst ? static_cast<std::uint8_t>(padAll & (0xFFu >> lastDots))
                     : static_cast<std::uint8_t>(padAll & ~((1u << lastDots) - 1u));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = rows + static_cast<std::size_t>(y) * pitch;
            std::uint8_t* out = dst + static_cast<std::size_t>(y) * lineStep;
            for (int k = 0; k < rowGroups; ++k) {
                std::uint8_t byte = row[k];
                if (k == rowGroups - 1)
                    byte |= lastPad;
                if (order)
                    byte = order[byte];
                out[static_cast<std::size_t>(k) * groupStep] = byte;
            }
        }
        return;
    }

    for (int k = 0; k < colGroups; ++k) {
        const int dots = h - 8 * k < 8 ? h - 8 * k : 8;
        std::uint8_t* out = dst + static_cast<std::size_t>(k) * groupStep;
        for (int kx = 0; kx < rowGroups; ++kx) {
            // Row j of the band in byte j (LSB rows) or 7 - j (MSB rows): the
            // transpose then gives column i in byte i, or 7 - i, with the dots
            // in the same order as the rows had them.
            std::uint64_t m = 0;
            const std::uint8_t* band = rows + static_cast<std::size_t>(8 * k) * pitch + kx;
            if (dots == 8) {  // the usual band: a loop of fixed length, unrolled
                for (int j = 0; j < 8; ++j)
                    m |= static_cast<std::uint64_t>(band[static_cast<std::size_t>(j) * pitch])
                         << (8 * (MsbFirst ? 7 - j : j));
            } else {
                for (int j = 0; j < 8; ++j) {
                    const std::uint8_t rowByte =
                        j < dots ? band[static_cast<std::size_t>(j) * pitch] : padAll;
                    m |= static_cast<std::uint64_t>(rowByte) << (8 * (MsbFirst ? 7 - j : j));
                }
            }
            m = Transpose8x8(m);
            const int columns = w - 8 * kx < 8 ? w - 8 * kx : 8;
            if (columns == 8 && !order) {
                std::uint8_t* o = out + static_cast<std::size_t>(8 * kx) * lineStep;
                for (int i = 0; i < 8; ++i)
                    o[static_cast<std::size_t>(i) * lineStep] =
                        static_cast<std::uint8_t>(m >> (8 * (MsbFirst ? 7 - i : i)));
                continue;
            }
            for (int i = 0; i < columns; ++i) {
                std::uint8_t byte = static_cast<std::uint8_t>(m >> (8 * (MsbFirst ? 7 - i : i)));
                if (order)
                    byte = order[byte];
                out[static_cast<std::size_t>(8 * kx + i) * lineStep] = byte;
            }
        }
    }
}

template <class Glyph>
void AppendScan(const Glyph& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out)
{
    const std::size_t base = out.size();
    out.resize(base + ScanByteCount(glyph.width(), glyph.height(), scan.changeorder));
    ScanGlyphTo(glyph, scan, out.data() + base);
}

}  // namespace

void ScanGlyphInto(const Bitmap& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out)
{
    AppendScan(glyph, scan, out);
}

void ScanGlyphTo(const Bitmap& glyph, const ScanOptions& scan, std::uint8_t* dst)
{
    const int w = glyph.width();
    const int h = glyph.height();
    if (ScanByteCount(w, h, scan.changeorder) == 0)
        return;
    // 阴码 sets a bit for "not white", 阳码 for "not black": for a black and
    // white glyph they are complements, any other colour is 1 under both.
    // Padding past the edge is a dark dot: 0 in 阴码, 1 in 阳码.
    const std::uint32_t paper = scan.mirrordot == 1 ? kBlack : kWhite;
    const int rowGroups = (w + 7) / 8;
    thread_local std::vector<std::uint8_t> packed;
    packed.assign(static_cast<std::size_t>(rowGroups) * h, 0);
    for (int y = 0; y < h; ++y)
        PackRow(glyph.Row(y), w, paper, packed.data() + static_cast<std::size_t>(y) * rowGroups);
    ScanRows<false>(packed.data(), static_cast<std::size_t>(rowGroups), w, h, scan, dst);
}

void ScanGlyphInto(const MonoBitmap& glyph, const ScanOptions& scan, std::vector<std::uint8_t>& out)
{
    AppendScan(glyph, scan, out);
}

void ScanGlyphTo(const MonoBitmap& glyph, const ScanOptions& scan, std::uint8_t* dst)
{
    const int w = glyph.width();
    const int h = glyph.height();
    if (ScanByteCount(w, h, scan.changeorder) == 0)
        return;
    // A lit dot is 1 in 阴码 and 0 in 阳码, as for a black and white Bitmap:
    // 阴码 reads the rows as they are (bits past the width are 0).
    const int pitch = glyph.pitch();
    if (scan.mirrordot != 1) {
        ScanRows<true>(glyph.Row(0), static_cast<std::size_t>(pitch), w, h, scan, dst);
        return;
    }
    const std::uint8_t lastMask =
        w & 7 ? static_cast<std::uint8_t>(0xFF00 >> (w & 7)) : std::uint8_t{0xFF};
    thread_local std::vector<std::uint8_t> flipped;
    flipped.resize(static_cast<std::size_t>(pitch) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = glyph.Row(y);
        std::uint8_t* out = flipped.data() + static_cast<std::size_t>(y) * pitch;
        for (int k = 0; k < pitch; ++k)
            out[k] = static_cast<std::uint8_t>(~row[k]);
        out[pitch - 1] &= lastMask;
    }
    ScanRows<true>(flipped.data(), static_cast<std::size_t>(pitch), w, h, scan, dst);
}

std::vector<std::uint8_t> ScanGlyph(const Bitmap& glyph, const ScanOptions& scan)
{
    std::vector<std::uint8_t> bytes;
    ScanGlyphInto(glyph, scan, bytes);
    return bytes;
}

}  // namespace zorvane

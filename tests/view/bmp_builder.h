#pragma once
// Builds BMP files field by field, so that each test case states the one
// field it sets or gets wrong and everything else stays a valid file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::test {

struct BmpFields {
    std::uint32_t headerSize = 40;  // 12 OS/2 core, 40, 52, 56, 108 V4, 124 V5
    std::int32_t width = 1;
    std::int32_t height = 1;        // negative: top-down
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;     // 0x00RRGGBB
    std::optional<std::uint32_t> clrUsed;   // default: palette size, 0 when none
    std::array<std::uint32_t, 4> masks{};   // red, green, blue, alpha; written for BI_BITFIELDS
    std::string pixels;                     // pixel data exactly as stored
    std::uint32_t gap = 0;                  // bytes between palette and pixel data
    std::optional<std::uint32_t> offBits;   // default: where the pixel data lands
    bool zeroSizes = false;                 // bfSize and biSizeImage 0
    std::uint32_t xPelsPerMeter = 2835;     // 72 dots per inch
    std::uint32_t yPelsPerMeter = 2835;
    std::uint32_t clrImportant = 0;
};

inline void Le16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

inline void Le32(std::string& s, std::uint32_t v)
{
    Le16(s, v & 0xFFFF);
    Le16(s, v >> 16);
}

inline std::string BuildBmp(const BmpFields& f)
{
    const bool core = f.headerSize == 12;
    const bool bitfields = f.compression == 3;
    std::string header;
    if (core) {
        Le16(header, static_cast<std::uint32_t>(f.width));
        Le16(header, static_cast<std::uint32_t>(f.height));
        Le16(header, 1);
        Le16(header, f.bpp);
    } else {
        Le32(header, static_cast<std::uint32_t>(f.width));
        Le32(header, static_cast<std::uint32_t>(f.height));
        Le16(header, 1);
        Le16(header, f.bpp);
        Le32(header, f.compression);
        Le32(header, f.zeroSizes ? 0 : static_cast<std::uint32_t>(f.pixels.size()));
        Le32(header, f.xPelsPerMeter);
        Le32(header, f.yPelsPerMeter);
        Le32(header, f.clrUsed.value_or(static_cast<std::uint32_t>(f.palette.size())));
        Le32(header, f.clrImportant);
    }
    std::string afterHeader;
    if (f.headerSize >= 52 || (bitfields && f.headerSize == 40)) {
        std::string masks;
        for (int i = 0; i < 4; ++i)
            Le32(masks, f.masks[static_cast<std::size_t>(i)]);
        if (f.headerSize == 40)
            afterHeader = masks.substr(0, 12);
        else
            header += masks.substr(0, f.headerSize == 52 ? 12 : 16);
    }
    while (header.size() + 4 < f.headerSize)
        header += '\0';  // colour space and V5 fields: not read
    for (std::uint32_t c : f.palette) {
        afterHeader += static_cast<char>(c & 0xFF);
        afterHeader += static_cast<char>((c >> 8) & 0xFF);
        afterHeader += static_cast<char>((c >> 16) & 0xFF);
        if (!core)
            afterHeader += '\0';
    }
    afterHeader += std::string(f.gap, '\x5A');

    const auto off = static_cast<std::uint32_t>(14 + 4 + header.size() + afterHeader.size());
    std::string file = "BM";
    Le32(file, f.zeroSizes ? 0 : off + static_cast<std::uint32_t>(f.pixels.size()));
    Le32(file, 0);
    Le32(file, f.offBits.value_or(off));
    Le32(file, f.headerSize);
    return file + header + afterHeader + f.pixels;
}

// Packs rows of values (palette indexes, 16-bit words, 0xRRGGBB or 32-bit
// words) as the file stores them, each row padded to 4 bytes. Rows are given
// in file order.
inline std::string PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bpp)
{
    std::string out;
    for (const auto& row : rows) {
        std::string r;
        if (bpp < 8) {
            std::uint32_t acc = 0;
            int bits = 0;
            for (std::uint32_t v : row) {
                acc = (acc << bpp) | v;
                bits += bpp;
                if (bits == 8) {
                    r += static_cast<char>(acc);
                    acc = 0;
                    bits = 0;
                }
            }
            if (bits)
                r += static_cast<char>(acc << (8 - bits));
        } else {
            for (std::uint32_t v : row) {
                if (bpp == 8)
                    r += static_cast<char>(v);
                else if (bpp == 16)
                    Le16(r, v);
                else if (bpp == 24)
                    r += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                          static_cast<char>((v >> 16) & 0xFF)};
                else
                    Le32(r, v);
            }
        }
        while (r.size() % 4)
            r += '\0';
        out += r;
    }
    return out;
}

// Bytes from a list of values 0..255, for RLE streams.
inline std::string Raw(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

}  // namespace zorvane::test

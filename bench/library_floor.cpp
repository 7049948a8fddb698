/*
 * Renders a fixed list of GBK characters with FreeType and packs them into the bytes of a
 * dot-matrix library, as C-style text or as binary records. The constructor does the slow lookups
 * once: face, size and code point per character, the text of all 256 byte values, and the exact
 * output size. Run then walks the characters in order; Draw fills the shared canvas and column
 * buffers, and Run copies the result out before the next character overwrites them. The size
 * formulas and the writing loop must change together, since Run writes through a bare pointer.
 */
#include "library_floor.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "base/gbk.h"
#include "library/charset_table.h"
#include "render/font_rasterizer.h"

namespace zorvane::bench {

const std::string& Gb2312Text()
{
    static const std::string text = [] {
        std::string t;
        // Dropping line ends byte by byte cannot split a character, because a GBK trail byte is
        // 0x40 or above. If the table cannot be built, the text is empty.
        if (auto file = BuildTableFile(CharsetTable::Gb2312); file.ok())
            for (char c : *file)
                if (c != '\r' && c != '\n')
                    t += c;
        return t;
    }();
    return text;
}

FontSpec SongSpec(int size)
{
    FontSpec spec;
    spec.height = size;
    // The width is that of a single-byte character; the constructor doubles it for two-byte ones.
    // Size 16 gives 8 here and 16 x 16 for a hanzi.
    spec.width = size / 2;
    return spec;
}

GlyphDataOptions MeasuredOptions()
{
    GlyphDataOptions o;
    o.affixes = PresetAffixes(Preset::C51, 0);
    return o;
}

namespace {

struct Char {
    FT_Face face;
    FT_ULong code;
    int strike;  // bitmap-only face: its strike; -1 for outlines
    // Horizontal and vertical pixel sizes, kept apart because a face may be stretched.
    int xppem;
    int ppem;
    // Rows from the top of the cell down to the baseline.
    int ascent;
    int width;  // glyph size in dots
    int height;
    std::string gbk;
};

// Hacker's Delight's 8 x 8 transpose: row j's bit 7 - i becomes column i's
// bit 7 - j.
inline std::uint64_t Transpose(std::uint64_t x)
{
    // Each step swaps the two off-diagonal blocks of a square: single bits in 2 x 2, then 2 x 2
    // blocks in 4 x 4, then the 4 x 4 quarters. Mirrored blocks lie 7 bits apart per step of their
    // size, hence shifts of 7, 14 and 28.
    std::uint64_t t;
    t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x = x ^ t ^ (t << 28);
    return x;
}

}  // namespace

struct LibraryFloor::Impl {
    FT_Library library = nullptr;
    // Keyed by file and face index, so characters of one font share a handle. The map owns the
    // handles; each Char only borrows one.
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::vector<Char> chars;
    bool binary = false;
    GlyphDataOptions options;
    std::size_t outputSize = 0;
    // Per value, the text of one value and of a line's last value, each in
    // 8 bytes of its own so that a value is one fixed copy.
    std::string tokens[256];
    char tokenCopy[256][8] = {};
    std::size_t tokenLength = 0;
    std::vector<std::uint8_t> canvas;  // one glyph, 1 bit per dot, rows (W+7)/8 bytes
    std::vector<std::uint8_t> bytes;   // one glyph's column bytes

    ~Impl()
    {
        // Faces go first: FT_Done_FreeType destroys the faces its library still has, so releasing
        // one afterwards would touch freed memory.
        for (auto& [key, face] : faces)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    std::size_t ByteCount(const Char& c) const
    {
        // Each column takes whole bytes: 16 x 16 needs 16 * 2 = 32, and a height of 12 also needs
        // two per column.
        return static_cast<std::size_t>(c.width) * ((c.height + 7) / 8);
    }

    std::size_t TextSize(const Char& c, std::size_t index) const
    {
        const Affixes& a = options.affixes;
        const std::size_t count = ByteCount(c);
        const std::size_t lines = (count + 15) / 16;
        const std::size_t comment = a.statprefix.size() + c.gbk.size() + a.statpostfix.size() +
                                    std::to_string(index).size() + a.postfix.size();
        // Mirrors the text branch of Run: each line has its prefix, postfix and CR LF and loses
        // one separator, and the glyph ends with a comment and an empty line. 32 bytes as 5-byte
        // values make 2 lines holding 160 - 2 bytes of values.
        return lines * (a.lineprefix.size() + a.linepostfix.size() + 2) +
               count * tokens[0].size() - lines + comment + 2;
    }

    // Draws character c into the canvas and turns it into column bytes.
    void Draw(const Char& c, int (&set)[3], FT_Face& lastFace)
    {
        FT_Face face = c.face;
        // The caller keeps set and lastFace between calls, so a run of characters with the same
        // face and size sets the size just once.
        if (face != lastFace || set[0] != c.strike || set[1] != c.xppem || set[2] != c.ppem) {
            if (c.strike >= 0)
                FT_Select_Size(face, c.strike);
            else
                FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(c.xppem), static_cast<FT_UInt>(c.ppem));
            set[0] = c.strike;
            set[1] = c.xppem;
            set[2] = c.ppem;
            lastFace = face;
        }
        const int pitch = (c.width + 7) / 8;
        // Starts blank, so a glyph that fails to load or render still yields its full count of
        // zero bytes and the precomputed size holds.
        canvas.assign(static_cast<std::size_t>(pitch) * c.height, 0);
        // With unequal pixel sizes embedded bitmaps are refused, so the glyph comes from its
        // outline.
        const FT_Int32 flags = FT_LOAD_TARGET_MONO | (c.xppem != c.ppem ? FT_LOAD_NO_BITMAP : 0);
        if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, c.code), flags)) {
            FT_GlyphSlot slot = face->glyph;
            const bool strike = slot->format == FT_GLYPH_FORMAT_BITMAP;
            // The mono rasterizer reads these dropout flags while rendering, so they are set after
            // loading and before FT_Render_Glyph.
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
                slot->outline.flags = (slot->outline.flags & ~FT_OUTLINE_IGNORE_DROPOUTS) |
                                      FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS;
            if (strike || !FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) {
                const FT_Bitmap& b = slot->bitmap;
                const int rows = static_cast<int>(b.rows);
                // A stand-in's strike drawn as a whole em box fills the cell.
                const int top = strike && rows == c.height ? 0 : c.ascent - slot->bitmap_top;
                const int left = slot->bitmap_left;
                const int srcBytes = (static_cast<int>(b.width) + 7) / 8;
                // Keeps only real dots of a row's last byte: for width 10, 0xFF00 >> 2 cut to a
                // byte is 0xC0, the top two bits.
                const std::uint8_t lastMask =
                    b.width % 8 ? static_cast<std::uint8_t>(0xFF00 >> (b.width % 8)) : 0xFF;
                for (int y = 0; y < rows; ++y) {
                    const int dy = top + y;
                    if (dy < 0 || dy >= c.height)
                        continue;
                    // The pitch is signed, so the offset is computed in a signed type.
                    const std::uint8_t* src = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
                    std::uint8_t* dst = canvas.data() + static_cast<std::size_t>(dy) * pitch;
                    for (int i = 0; i < srcBytes; ++i) {
                        unsigned v = src[i];
                        if (i == srcBytes - 1)
                            v &= lastMask;
                        const int x = left + 8 * i;
                        if (!v || x >= c.width || x <= -8)
                            continue;
                        // A byte straddling the left edge: shifting left by -x pushes the dots
                        // outside the cell above bit 7, where the cast drops them.
                        if (x < 0) {
                            dst[0] |= static_cast<std::uint8_t>(v << -x);
                            continue;
                        }
                        // A source byte may span two canvas bytes. At x = 11, byte 1 gets v >> 3
                        // and byte 2 gets v << 5; the check on pitch keeps the second write inside
                        // the row.
                        dst[x >> 3] |= static_cast<std::uint8_t>(v >> (x & 7));
                        if ((x & 7) && (x >> 3) + 1 < pitch)
                            dst[(x >> 3) + 1] |= static_cast<std::uint8_t>(v << (8 - (x & 7)));
                    }
                    if (c.width % 8)
                        dst[pitch - 1] &= static_cast<std::uint8_t>(0xFF00 >> (c.width % 8));
                }
            }
        }
        // Column bytes: column x, band k at x * bands + k, the band's top dot
        // in bit 7.
        const int bands = (c.height + 7) / 8;
        bytes.resize(ByteCount(c));
        for (int k = 0; k < bands; ++k)
            for (int kx = 0; kx < pitch; ++kx) {
                std::uint64_t m = 0;
                for (int j = 0; j < 8; ++j) {
                    const int y = 8 * k + j;
                    // Rows below the cell count as blank, so height 12 fills the low four bits of
                    // its second band with zeros.
                    const std::uint64_t row =
                        y < c.height ? canvas[static_cast<std::size_t>(y) * pitch + kx] : 0;
                    // Row 0 goes into the highest byte, the order Transpose expects.
                    m |= row << (8 * (7 - j));
                }
                m = Transpose(m);
                // The last block may be narrower: at width 12 the second one has 4 columns, and
                // writing all 8 would run past the end of bytes.
                const int columns = std::min(8, c.width - 8 * kx);
                for (int i = 0; i < columns; ++i)
                    bytes[static_cast<std::size_t>(8 * kx + i) * bands + k] =
                        static_cast<std::uint8_t>(m >> (8 * (7 - i)));
            }
    }
};

LibraryFloor::LibraryFloor(const std::string& gbkText, const FontSpec& spec, bool binary,
                           const GlyphDataOptions& options)
    : impl_(std::make_unique<Impl>())
{
    Impl& f = *impl_;
    f.binary = binary;
    f.options = options;
    if (FT_Init_FreeType(&f.library)) {
        error_ = "FreeType did not start";
        return;
    }
    FontRasterizer rasterizer;
    iconv_t cd = iconv_open("UTF-32LE", "CP936");
    for (const std::string& c : SplitGbk(gbkText)) {
        auto use = rasterizer.FaceFor(c, spec);
        rasterizer.ClearGlyphCache();  // the floor keeps no images
        if (!use) {
            error_ = use.message();
            break;
        }
        // Operator[] adds a null handle for a new key, so the file is opened only the first time a
        // font turns up.
        FT_Face& face = f.faces[{use->file, use->index}];
        if (!face && FT_New_Face(f.library, use->file.c_str(), use->index, &face)) {
            error_ = use->file + ": FreeType cannot open it";
            break;
        }
        Char ch{};
        ch.face = face;
        ch.gbk = c;
        char* in = const_cast<char*>(c.data());
        std::size_t inLeft = c.size();
        // iconv writes the four UTF-32LE bytes straight into this integer, which reads them
        // correctly on a little-endian machine.
        std::uint32_t code = 0;
        char* out = reinterpret_cast<char*>(&code);
        std::size_t outLeft = sizeof code;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &out, &outLeft);
        ch.code = code;
        ch.strike = -1;
        if (!FT_IS_SCALABLE(face))
            for (int s = 0; s < face->num_fixed_sizes; ++s)
                if (((face->available_sizes[s].y_ppem + 32) >> 6) == use->ppem)
                    ch.strike = s;
        ch.xppem = use->xppem;
        ch.ppem = use->ppem;
        ch.ascent = use->ascent;
        ch.width = c.size() == 2 ? 2 * spec.width : spec.width;
        ch.height = spec.height;
        f.chars.push_back(std::move(ch));
    }
    iconv_close(cd);
    const Affixes& a = options.affixes;
    for (unsigned v = 0; v < 256; ++v) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // With prefix "0x" and postfix ",", value 165 becomes "0xA5,". Two digits for every value
        // make all tokens equally long, which tokenLength and TextSize rely on.
        f.tokens[v] = a.numprefix + kHex[v >> 4] + kHex[v & 15] + a.numpostfix;
        std::memcpy(f.tokenCopy[v], f.tokens[v].data(), std::min<std::size_t>(8, f.tokens[v].size()));
    }
    f.tokenLength = f.tokens[0].size();
    // Run copies 8 bytes per value, steps back one byte over a line's last separator and breaks
    // lines at 16; other options would break that arithmetic.
    if (!binary && (f.tokenLength > 8 || a.numpostfix.size() != 1 || options.digicount != 16))
        error_ = "the floor writes values of at most 8 bytes, a one-byte separator, 16 a line";
    for (std::size_t k = 0; k < f.chars.size(); ++k)
        f.outputSize += binary ? f.ByteCount(f.chars[k]) : f.TextSize(f.chars[k], k);
    if (binary)
        f.outputSize += 2;
}

LibraryFloor::~LibraryFloor() = default;

std::string LibraryFloor::Run()
{
    Impl& f = *impl_;
    std::string out;
    out.resize(f.outputSize + 8);  // room for the last fixed copy
    char* at = out.data();
    // -2 matches no stored strike, so the first Draw sets a size.
    int set[3] = {-2, -2, -2};
    FT_Face lastFace = nullptr;
    const Affixes& a = f.options.affixes;
    for (std::size_t k = 0; k < f.chars.size(); ++k) {
        const Char& c = f.chars[k];
        f.Draw(c, set, lastFace);
        if (f.binary) {
            std::memcpy(at, f.bytes.data(), f.bytes.size());
            at += f.bytes.size();
            continue;
        }
        const auto put = [&](const std::string& s) {
            std::memcpy(at, s.data(), s.size());
            at += s.size();
        };
        for (std::size_t i = 0; i < f.bytes.size(); i += 16) {
            const std::size_t end = std::min(f.bytes.size(), i + 16);
            put(a.lineprefix);
            for (std::size_t j = i; j < end; ++j) {
                // Copies 8 bytes but advances by the token's length; the next write covers the
                // surplus zeros.
                std::memcpy(at, f.tokenCopy[f.bytes[j]], 8);
                at += f.tokenLength;
            }
            --at;  // the line's last value has no separator
            put(a.linepostfix);
            if (end == f.bytes.size()) {
                put(a.statprefix);
                put(c.gbk);
                put(a.statpostfix);
                put(std::to_string(k));
                put(a.postfix);
            }
            put("\r\n");
        }
        put("\r\n");  // 逐列式: an empty line after every glyph
    }
    if (f.binary)
        std::memcpy(at, "\r\n", 2);  // the data file is one line
    // Cuts off the spare 8 bytes, leaving exactly the size computed in the constructor.
    out.resize(f.outputSize);
    return out;
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // When one string is a prefix of the other, the position is the shorter length: "ab" and "abc"
    // differ at byte 2.
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

}  // namespace zorvane::bench

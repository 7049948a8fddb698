/*
 * Reads BMP files into a Picture and writes a Picture back as a BMP file. Reading goes through
 * Decoder, which checks the headers, then the masks and palette, then decodes the dots, each step
 * relying on ranges the earlier ones have proved. Facts about the file that the dots do not show,
 * such as header size, compression, masks and colour profile, travel in PictureFormat, and
 * EncodeBmp uses them to write a similar file. PlanSave first settles which depth still holds the
 * picture's colours. Dots are 0x00RRGGBB with the top row first, whatever order the file has.
 */
#include "view/bmp.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "base/save.h"

namespace zorvane {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV5HeaderSize = 124;
// Colour-space types of a V5 header whose profile lives in the file.
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kSrgb = 0x73524742;             // 'sRGB'
// Offsets inside the header tail (the header from byte 40 on) of a V5 header.
constexpr std::size_t kTailCsType = 16;
constexpr std::size_t kTailProfileData = 72;
constexpr std::size_t kTailProfileSize = 76;

// Shared by both directions: Decoder refuses a file with another size, and EncodeBmp falls back to
// the 40-byte header when the picture's format names none of these.
bool KnownHeaderSize(std::uint32_t size)
{
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
           size == 108 || size == kV5HeaderSize;
}

// The masks of a depth without bit fields: 5-5-5 for 16 bits, 8-8-8 for 32.
std::array<std::uint32_t, 4> DefaultMasks(int bpp)
{
    if (bpp == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    if (bpp == 32)
        return {0xFF0000, 0x00FF00, 0x0000FF, 0};
    return {};
}

std::string Hex32(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string Dot(std::int64_t x, std::int64_t y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Little-endian fields of the file; callers check the range first.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
    std::uint64_t size() const { return b_.size(); }
    bool Has(std::uint64_t offset, std::uint64_t count) const
    {
        // Compares by subtraction because offset + count could wrap: of 100 bytes, offset 90
        // leaves room for a count of 10, and a count near 2^64 is still refused.
        return offset <= b_.size() && count <= b_.size() - offset;
    }
    std::uint8_t U8(std::uint64_t at) const { return b_[at]; }
    std::uint16_t U16(std::uint64_t at) const
    {
        return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8));
    }
    std::uint32_t U32(std::uint64_t at) const
    {
        // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return static_cast<std::uint32_t>(b_[at]) | (static_cast<std::uint32_t>(b_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(b_[at + 2]) << 16) |
               (static_cast<std::uint32_t>(b_[at + 3]) << 24);
    }
    std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::uint8_t* At(std::uint64_t at) const { return b_.data() + at; }

private:
    std::span<const std::uint8_t> b_;
};

// Widens a channel of `bits` bits to 8 by repeating its bits, so the largest
// value maps to 255; wider channels keep their top 8 bits.
std::uint32_t Widen(std::uint32_t v, int bits)
{
    if (bits >= 8)
        return v >> (bits - 8);
    // bits must be at least 1, or the loop would not end; ReadMasks and PlanSave keep zero red,
    // green and blue masks away. With 5 bits, 0x10 is doubled to the 10 bits 1000010000 and its
    // top 8 give 0x84, while 0x1F gives 0xFF.
    std::uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << bits) | v;
        have += bits;
    }
    return (out >> (have - 8)) & 0xFF;
}

// One colour channel of a pixel, worked out from its mask: 0x03E0 has shift 5 and 5 bits. Get
// assumes that the set bits are adjacent, which ReadMasks checks for masks read from a file.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // A zero mask gets shift 0, since countr_zero would give 32, too far to shift a 32-bit value.
    explicit Channel(std::uint32_t m = 0)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    std::uint32_t Get(std::uint32_t px) const { return Widen((px & mask) >> shift, bits); }
};

// The header fields of every accepted kind in one shape. A 12-byte header has no compression,
// resolution or colour counts, so those keep their defaults and the later steps need few special
// cases.
struct Header {
    std::uint32_t headerSize = 0;
    bool core = false;
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here; topDown says the order
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    // 0 means the file gives no offset, and ReadPalette then works one out.
    std::uint32_t offBits = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
};

// Decodes one file. The bytes and the name are held as views and must outlive the decoder. Run is
// for a single call: ReadHeaders fills h_, ReadPalette fills palette_ and dataStart_ from it, and
// the pixel decoders read all three. A second Run would append the palette again.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, std::string_view name) : b_(bytes), name_(name) {}

    Result<Picture> Run()
    {
        if (Status s = ReadHeaders(); !s)
            return s;
        if (Status s = ReadPalette(); !s)
            return s;
        Picture picture;
        PictureFormat& f = picture.format;
        f.bitsPerPixel = h_.bpp;
        f.topDown = h_.topDown;
        f.palette = palette_;
        f.headerSize = h_.headerSize;
        f.compression = h_.compression;
        if (h_.bpp == 16 || h_.bpp == 32)
            f.masks = h_.masks;
        // A 12-byte header ends before these fields, and headerSize - 40 would wrap around for it.
        // ReadHeaders has already checked that the whole header lies in the file.
        if (!h_.core) {
            f.xPelsPerMeter = h_.xPelsPerMeter;
            f.yPelsPerMeter = h_.yPelsPerMeter;
            f.clrImportant = h_.clrImportant;
            f.headerTail.assign(reinterpret_cast<const char*>(b_.At(kFileHeaderSize + kInfoHeaderSize)),
                                h_.headerSize - kInfoHeaderSize);
            f.profile = Profile(f.headerTail);
        }
        Status s = h_.compression == kBiRle8 || h_.compression == kBiRle4 ? DecodeRle(picture.pixels)
                                                                           : DecodePlain(picture.pixels);
        if (!s)
            return s;
        return picture;
    }

private:
    Status Bad(const std::string& what) const { return Status::Fail(std::string(name_) + ": " + what); }

    // The ICC profile (or linked profile name) a V5 header points to; none
    // when it points outside the file, which the dots never depend on.
    std::string Profile(const std::string& tail) const
    {
        // Only the 124-byte header gets past this: its tail is 84 bytes and 80 are needed, while
        // the 108-byte header has 68.
        if (tail.size() < kTailProfileSize + 4)
            return {};
        const auto field = [&](std::size_t at) {
            return b_.U32(kFileHeaderSize + kInfoHeaderSize + at);
        };
        const std::uint32_t type = field(kTailCsType);
        if (type != kProfileEmbedded && type != kProfileLinked)
            return {};
        // The field counts from the start of the information header, so the 14 bytes of the file
        // header are added; 64 bits keep the sum from wrapping.
        const std::uint64_t from = kFileHeaderSize + std::uint64_t{field(kTailProfileData)};
        const std::uint32_t size = field(kTailProfileSize);
        if (size == 0 || !b_.Has(from, size))
            return {};
        return std::string(reinterpret_cast<const char*>(b_.At(from)), size);
    }

    Status NotBmp() const
    {
        // Asks Has first, so a file shorter than the magic simply does not match.
        const auto starts = [&](std::string_view magic) {
            return b_.Has(0, magic.size()) && std::memcmp(b_.At(0), magic.data(), magic.size()) == 0;
        };
        if (b_.size() == 0)
            return Bad("the file is empty, not a BMP picture");
        if (starts("\x89PNG"))
            return Bad("is a PNG file, not a BMP picture");
        if (starts("\xFF\xD8\xFF"))
            return Bad("is a JPEG file, not a BMP picture");
        if (starts("GIF8"))
            return Bad("is a GIF file, not a BMP picture");
        return Bad("is not a BMP picture (it does not start with \"BM\")");
    }

    Status ReadHeaders()
    {
        if (!b_.Has(0, 2) || b_.U8(0) != 'B' || b_.U8(1) != 'M')
            return NotBmp();
        // 18 bytes: the file header and the 4-byte size field that opens the information header,
        // which has to be known before the rest can be checked.
        if (!b_.Has(0, kFileHeaderSize + 4))
            return Bad("is truncated: " + std::to_string(b_.size()) +
                       " bytes are too few for the BMP file header");
        h_.offBits = b_.U32(10);
        h_.headerSize = b_.U32(kFileHeaderSize);
        if (!KnownHeaderSize(h_.headerSize))
            return Bad("has an information header of " + std::to_string(h_.headerSize) +
                       " bytes, which is not a supported BMP header");
        if (!b_.Has(kFileHeaderSize, h_.headerSize))
            return Bad("is truncated inside its " + std::to_string(h_.headerSize) +
                       "-byte information header (the file has " + std::to_string(b_.size()) + " bytes)");

        const std::uint64_t at = kFileHeaderSize;
        // Signed 64 bits, so that negating the lowest 32-bit height, -2147483648, cannot overflow
        // before the size check.
        std::int64_t height;
        if (h_.headerSize == kCoreHeaderSize) {
            h_.core = true;
            h_.width = b_.U16(at + 4);
            height = b_.U16(at + 6);
            h_.bpp = b_.U16(at + 10);
        } else {
            h_.width = b_.I32(at + 4);
            height = b_.I32(at + 8);
            h_.bpp = b_.U16(at + 14);
            h_.compression = b_.U32(at + 16);
            h_.xPelsPerMeter = b_.I32(at + 24);
            h_.yPelsPerMeter = b_.I32(at + 28);
            h_.clrUsed = b_.U32(at + 32);
            h_.clrImportant = b_.U32(at + 36);
        }

        if (h_.width <= 0)
            return Bad("has width " + std::to_string(h_.width) + "; a picture is at least 1 dot wide");
        if (height == 0)
            return Bad("has height 0; a picture is at least 1 dot high");
        h_.topDown = height < 0;
        h_.height = height < 0 ? -height : height;
        if (h_.width > kMaxPictureSide || h_.height > kMaxPictureSide)
            return Bad("is " + std::to_string(h_.width) + " x " + std::to_string(h_.height) +
                       " dots; pictures of at most " + std::to_string(kMaxPictureSide) + " x " +
                       std::to_string(kMaxPictureSide) + " are supported");

        const int bpp = h_.bpp;
        const bool knownDepth = h_.core ? (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24)
                                        : (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 ||
                                           bpp == 32);
        if (!knownDepth)
            return Bad("has " + std::to_string(bpp) + " bits per pixel, which is not a BMP depth" +
                       (h_.core ? " of an OS/2 header (1, 4, 8 or 24)" : " (1, 4, 8, 16, 24 or 32)"));

        switch (h_.compression) {
        case kBiRgb: break;
        case kBiRle8:
        case kBiRle4: {
            const bool rle8 = h_.compression == kBiRle8;
            if (bpp != (rle8 ? 8 : 4))
                return Bad(std::string("uses ") + (rle8 ? "RLE8" : "RLE4") + " compression with " +
                           std::to_string(bpp) + " bits per pixel; it needs " + (rle8 ? "8" : "4"));
            if (h_.topDown)
                return Bad("is stored top-down and RLE compressed, which BMP does not allow");
            break;
        }
        case kBiBitfields:
            if (bpp != 16 && bpp != 32)
                return Bad("uses bit-field masks with " + std::to_string(bpp) +
                           " bits per pixel; they need 16 or 32");
            break;
        default: {
            // Indexed by the compression value; the first four have cases of their own, so their
            // entries are not used.
            static const char* const kNames[] = {nullptr, nullptr, nullptr, nullptr, " (JPEG)", " (PNG)",
                                                 " (alpha bit fields)"};
            const char* what = h_.compression < 7 ? kNames[h_.compression] : nullptr;
            return Bad("uses compression " + std::to_string(h_.compression) + (what ? what : "") +
                       ", which is not supported");
        }
        }
        return ReadMasks();
    }

    Status ReadMasks()
    {
        if (h_.compression != kBiBitfields) {
            h_.masks = DefaultMasks(h_.bpp);
            return Status::Ok();
        }
        // A 40-byte header is followed by three masks; the later headers hold them.
        const std::uint64_t at = kFileHeaderSize + kInfoHeaderSize;
        if (h_.headerSize == kInfoHeaderSize) {
            // The masks take bytes 54 to 65, so an offset below 66 would put dots on top of them;
            // offset 0 gives no place and is not tested.
            if (h_.offBits != 0 && h_.offBits < at + 12)
                return Bad("uses bit-field masks but has no room for them before its pixel data at offset " +
                           std::to_string(h_.offBits));
            if (!b_.Has(at, 12))
                return Bad("is truncated inside its bit-field masks");
        }
        // Both layouts put the red mask at byte 54: right behind a 40-byte header, or as the first
        // field of a longer header's tail.
        for (int i = 0; i < 3; ++i)
            h_.masks[i] = b_.U32(at + 4 * static_cast<std::uint64_t>(i));
        // The 52-byte header stops after blue, so its alpha mask stays 0.
        if (h_.headerSize >= 56)
            h_.masks[3] = b_.U32(at + 12);

        static const char* const kChannel[] = {"red", "green", "blue", "alpha"};
        // The largest pixel value, 0xFFFF for 16 bits; 64 bits let the same shift work for 32.
        const std::uint64_t limit = (std::uint64_t{1} << h_.bpp) - 1;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t m = h_.masks[i];
            const std::string label = std::string("the ") + kChannel[i] + " bit-field mask " + Hex32(m);
            if (m == 0) {
                if (i < 3)
                    return Bad(std::string("the ") + kChannel[i] + " bit-field mask is 0");
                continue;
            }
            if (m > limit)
                return Bad(label + " does not fit in " + std::to_string(h_.bpp) + " bits");
            // Moved down to bit 0, adjacent bits form 2^n - 1, which shares no bit with its
            // successor. 0x7C00 becomes 0x1F, and 0x1F & 0x20 is 0; 0x5000 becomes 5, and 5 & 6 is
            // 4, so it is refused.
            const std::uint64_t run = std::uint64_t{m} >> std::countr_zero(m);
            if ((run & (run + 1)) != 0)
                return Bad(label + " is not one run of bits");
            for (int j = 0; j < i; ++j)
                if (m & h_.masks[j])
                    return Bad(std::string("the ") + kChannel[j] + " and " + kChannel[i] +
                               " bit-field masks overlap (" + Hex32(h_.masks[j]) + ", " + Hex32(m) + ")");
        }
        return Status::Ok();
    }

    Status ReadPalette()
    {
        // Where the headers end: 26 for a 12-byte header, 54 for a 40-byte one and 66 when three
        // masks follow it.
        std::uint64_t at = kFileHeaderSize + h_.headerSize;
        if (h_.compression == kBiBitfields && h_.headerSize == kInfoHeaderSize)
            at += 12;
        const std::uint64_t entry = h_.core ? 3 : 4;
        // clrUsed may be any 32-bit value; only 2^bpp entries can ever be used.
        std::uint64_t count = h_.clrUsed;
        if (h_.bpp <= 8) {
            const std::uint64_t full = std::uint64_t{1} << h_.bpp;
            // 0 stands for a full palette, 16 entries at 4 bits, and larger claims are cut to
            // that.
            if (count == 0 || count > full)
                count = full;
        } else {
            count = 0;  // an optional palette of a true-colour file is not needed
        }
        // An offset in the file limits the palette: an 8-bit file with a 40-byte header and dots
        // at 118 has room for (118 - 54) / 4 = 16 entries, even if clrUsed claims 256.
        if (h_.offBits != 0) {
            // Also keeps the subtraction below from wrapping.
            if (h_.offBits < at)
                return Bad("has its pixel data at offset " + std::to_string(h_.offBits) +
                           ", inside its headers (which end at " + std::to_string(at) + ")");
            // Writers that leave out unused entries say so only through the offset.
            count = std::min(count, (h_.offBits - at) / entry);
            dataStart_ = h_.offBits;
        } else {
            dataStart_ = at + count * entry;
            // A true-colour file's optional palette is not read but still has to be stepped over.
            if (h_.bpp > 8 && h_.clrUsed != 0)
                dataStart_ = at + std::uint64_t{h_.clrUsed} * entry;
        }
        if (!b_.Has(at, count * entry))
            return Bad("is truncated inside its colour palette (" + std::to_string(count) +
                       " entries from offset " + std::to_string(at) + ", the file has " +
                       std::to_string(b_.size()) + " bytes)");
        // Only an offset at the end of the headers, or less than one entry after it, gets here.
        // Refused because DecodeRle reads palette_[0] without asking.
        if (h_.bpp <= 8 && count == 0)
            return Bad("has " + std::to_string(h_.bpp) + " bits per pixel but no colour palette");
        palette_.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t p = at + i * entry;
            // Entries are stored blue, green, red; a fourth byte is skipped.
            palette_.push_back((std::uint32_t{b_.U8(p + 2)} << 16) | (std::uint32_t{b_.U8(p + 1)} << 8) |
                               b_.U8(p));
        }
        // Lets the offset equal the file size, since the pixel decoders report absent dots
        // themselves, and keeps size() - dataStart_ in DecodePlain's message from wrapping.
        if (dataStart_ > b_.size())
            return Bad("has its pixel data at offset " + std::to_string(dataStart_) +
                       ", past the end of the file (" + std::to_string(b_.size()) + " bytes)");
        return Status::Ok();
    }

    Status BadIndex(std::int64_t x, std::int64_t y, unsigned index) const
    {
        return Bad("dot " + Dot(x, y) + " uses colour " + std::to_string(index) + " but the palette has " +
                   std::to_string(palette_.size()) + (palette_.size() == 1 ? " entry" : " entries"));
    }

    // Decodes uncompressed rows. One check up front covers every byte the loops read, so they
    // index without testing; palette indexes are still tested dot by dot, as a palette may have
    // fewer than 2^bpp entries.
    Status DecodePlain(Bitmap& out)
    {
        const std::int64_t w = h_.width;
        const std::int64_t h = h_.height;
        const std::uint64_t rowBits = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h_.bpp);
        // Rows are padded to 4 bytes: 10 dots of 24 bits are 240 bits, or 30 bytes, stored in 32.
        const std::uint64_t stride = (rowBits + 31) / 32 * 4;
        // The last row's padding is not needed, and some writers leave it out.
        const std::uint64_t need = stride * static_cast<std::uint64_t>(h - 1) + (rowBits + 7) / 8;
        if (!b_.Has(dataStart_, need))
            return Bad("is truncated: its pixel data needs " + std::to_string(need) + " bytes from offset " +
                       std::to_string(dataStart_) + ", the file has " +
                       std::to_string(b_.size() - dataStart_) + " after it");

        out.Reset(static_cast<int>(w), static_cast<int>(h));
        const Channel r(h_.masks[0]), g(h_.masks[1]), bl(h_.masks[2]);
        const std::uint64_t n = palette_.size();
        for (std::int64_t fileRow = 0; fileRow < h; ++fileRow) {
            const std::int64_t y = h_.topDown ? fileRow : h - 1 - fileRow;
            const std::uint8_t* src = b_.At(dataStart_ + stride * static_cast<std::uint64_t>(fileRow));
            std::uint32_t* dst = out.Row(static_cast<int>(y));
            for (std::int64_t x = 0; x < w; ++x) {
                const auto ux = static_cast<std::uint64_t>(x);
                switch (h_.bpp) {
                case 1: case 4: case 8: {
                    // Within a byte the leftmost dot has the highest bits: 0x3A holds 3 and then
                    // 10 at 4 bits per pixel.
                    unsigned index;
                    if (h_.bpp == 8)
                        index = src[ux];
                    else if (h_.bpp == 4)
                        index = (src[ux / 2] >> (ux % 2 ? 0 : 4)) & 0x0F;
                    else
                        index = (src[ux / 8] >> (7 - ux % 8)) & 1;
                    if (index >= n)
                        return BadIndex(x, y, index);
                    dst[x] = palette_[index];
                    break;
                }
                case 16: {
                    const std::uint32_t px = src[2 * ux] | (std::uint32_t{src[2 * ux + 1]} << 8);
                    dst[x] = (r.Get(px) << 16) | (g.Get(px) << 8) | bl.Get(px);
                    break;
                }
                case 24:
                    dst[x] = (std::uint32_t{src[3 * ux + 2]} << 16) | (std::uint32_t{src[3 * ux + 1]} << 8) |
                             src[3 * ux];
                    break;
                default: {
                    // Only 32 bits are left, as ReadHeaders let no other depth through.
                    const std::uint8_t* p = src + 4 * ux;
                    const std::uint32_t px = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                             (std::uint32_t{p[3]} << 24);
                    dst[x] = (r.Get(px) << 16) | (g.Get(px) << 8) | bl.Get(px);
                    break;
                }
                }
            }
        }
        return Status::Ok();
    }

    // RLE rows run bottom-up; positions in messages are top-down like the
    // rest of the program. Each step consumes at least two bytes, so a
    // hostile stream cannot make this loop longer than the file.
    Status DecodeRle(Bitmap& out)
    {
        const bool rle8 = h_.compression == kBiRle8;
        const std::int64_t w = h_.width;
        const std::int64_t h = h_.height;
        // Dots that a move or an early end of row or picture passes over keep the palette's first
        // colour.
        out.Reset(static_cast<int>(w), static_cast<int>(h), palette_[0]);
        const std::uint64_t n = palette_.size();
        std::uint64_t pos = dataStart_;
        std::int64_t x = 0;
        std::int64_t row = 0;  // in file order: 0 is the bottom row
        // Some writers encode whole padded rows, as stored uncompressed; the
        // dots beyond the width are padding and dropped, anything further
        // overruns the row.
        const std::int64_t rowLimit = (w * h_.bpp + 31) / 32 * 32 / h_.bpp;
        const auto top = [&](std::int64_t r) { return h - 1 - r; };
        // Stores one dot and steps right. Dots beyond the width only advance x: at 5 dots of 8
        // bits the row may run to 8, and dots 5 to 7 are dropped without looking at their index. x
        // stays put on a bad index, so that BadIndex names the right dot.
        const auto put = [&](unsigned index) -> bool {
            if (x < w) {
                if (index >= n)
                    return false;
                out.Set(static_cast<int>(x), static_cast<int>(top(row)), palette_[index]);
            }
            ++x;
            return true;
        };
        // Has to pass before any put: it proves that row lies in the picture and that the whole
        // count ends within the padded row, which put does not test.
        const auto fits = [&](unsigned count, const char* what) -> Status {
            if (row >= h)
                return Bad(std::string("its RLE data has a ") + what + " past the last row");
            if (x + count > rowLimit)
                return Bad(std::string("its RLE data has a ") + what + " of " + std::to_string(count) +
                           " dots at " + Dot(x, top(row)) + " that overruns the row of " +
                           std::to_string(w) + " dots" +
                           (rowLimit > w ? " (" + std::to_string(rowLimit) + " with padding)" : ""));
            return Status::Ok();
        };
        const auto truncated = [&]() {
            return Bad("is truncated: its RLE data ends at offset " + std::to_string(b_.size()) +
                       " before the end of the picture");
        };

        while (true) {
            if (!b_.Has(pos, 2)) {
                // A stream that filled every row needs no end-of-picture mark.
                if (row >= h || (row == h - 1 && x >= w))
                    return Status::Ok();
                return truncated();
            }
            const unsigned count = b_.U8(pos);
            const unsigned value = b_.U8(pos + 1);
            pos += 2;
            if (count > 0) {
                if (Status s = fits(count, "run"); !s)
                    return s;
                for (unsigned k = 0; k < count; ++k) {
                    // At 4 bits the two halves of value take turns, so 5 dots of 0x3A are 3, 10,
                    // 3, 10, 3.
                    const unsigned index = rle8 ? value : (k % 2 ? value & 0x0F : value >> 4);
                    if (!put(index))
                        return BadIndex(x, top(row), index);
                }
                continue;
            }
            switch (value) {
            case 0:  // end of row
                if (row >= h)
                    return Bad("its RLE data has an end of row past the last row");
                x = 0;
                // row may reach h here, one past the last; after that only an end of picture or
                // the end of the data is accepted.
                ++row;
                break;
            case 1:  // end of picture
                return Status::Ok();
            case 2: {  // move right and up
                if (!b_.Has(pos, 2))
                    return truncated();
                const std::int64_t dx = b_.U8(pos);
                const std::int64_t dy = b_.U8(pos + 1);
                pos += 2;
                const std::int64_t nx = x + dx;
                const std::int64_t nrow = row + dy;
                // Landing on dot 0 of row h is allowed, as it equals an end of the last row. A
                // move cannot go left or down, since both distances are unsigned bytes.
                if (row >= h || nx > rowLimit || nrow > h || (nrow == h && nx > 0))
                    return Bad("its RLE data has a move by (" + std::to_string(dx) + ", " +
                               std::to_string(dy) + ") from " + Dot(x, top(row)) +
                               " that leaves the picture");
                x = nx;
                row = nrow;
                break;
            }
            default: {  // `value` literal dots, padded to an even number of bytes
                if (Status s = fits(value, "literal run"); !s)
                    return s;
                // 5 dots of 4 bits take 3 bytes, and pos then moves on by 4 to keep the length
                // even.
                const std::uint64_t bytes = rle8 ? value : (value + 1) / 2;
                if (!b_.Has(pos, bytes))
                    return truncated();
                for (unsigned k = 0; k < value; ++k) {
                    const unsigned index =
                        rle8 ? b_.U8(pos + k) : (k % 2 ? b_.U8(pos + k / 2) & 0x0F : b_.U8(pos + k / 2) >> 4);
                    if (!put(index))
                        return BadIndex(x, top(row), index);
                }
                pos += bytes + (bytes & 1);
                break;
            }
            }
        }
    }

    Bytes b_;
    std::string_view name_;
    Header h_;
    std::vector<std::uint32_t> palette_;
    std::uint64_t dataStart_ = 0;
};

// Narrows an 8-bit channel to a mask of `bits` bits, the inverse of Widen
// for every value Widen can produce.
std::uint32_t Narrow(std::uint32_t v8, int bits)
{
    if (bits <= 8)
        return v8 >> (8 - bits);
    // Repeats the byte for wide channels: 0xAB at 10 bits becomes the top 10 of 0xABAB, 0x2AE,
    // whose top 8 bits Widen reads back as 0xAB.
    std::uint64_t out = 0;
    int have = 0;
    while (have < bits) {
        out = (out << 8) | v8;
        have += 8;
    }
    return static_cast<std::uint32_t>(out >> (have - bits));
}

// A 0x00RRGGBB colour as a 16- or 32-bit pixel under masks; alpha opaque.
std::uint32_t PackPixel(std::uint32_t c, const std::array<Channel, 4>& ch)
{
    // i counts red, green, blue from the top byte down: pure red under the 5-5-5 masks gives 0x1F
    // << 10 = 0x7C00. Alpha gets all its bits, or none if its mask is 0.
    std::uint32_t px = 0;
    for (int i = 0; i < 3; ++i)
        px |= Narrow((c >> (16 - 8 * i)) & 0xFF, ch[static_cast<std::size_t>(i)].bits)
              << ch[static_cast<std::size_t>(i)].shift;
    return px | ch[3].mask;
}

// Undoes PackPixel with alpha left out; only colours the masks can hold come back unchanged, which
// MasksHoldEveryColour tests.
std::uint32_t UnpackPixel(std::uint32_t px, const std::array<Channel, 4>& ch)
{
    return (ch[0].Get(px) << 16) | (ch[1].Get(px) << 8) | ch[2].Get(px);
}

// What the writer puts in the file: the depth and, for 1, 4 and 8 bits, the
// palette with every colour the picture uses; for 16 and 32 bits the masks.
struct SavePlan {
    // 24 bits hold any colour and need neither palette nor masks, so a default plan is the
    // fallback.
    int bpp = 24;
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint32_t> index;  // colour -> first entry
    std::array<std::uint32_t, 4> masks{};
};

// Whether every colour of the picture survives packing under masks.
bool MasksHoldEveryColour(const Bitmap& px, const std::array<Channel, 4>& ch)
{
    // No masked colour equals this, so the first dot is always tested; repeats of the last colour
    // are then skipped.
    std::uint32_t last = 0xFFFFFFFF;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            const std::uint32_t c = px.Get(x, y) & 0xFFFFFF;
            if (c == last)
                continue;
            last = c;
            // Grey 0x808080 fails under 5-5-5: 0x80 narrows to 0x10 and widens back to 0x84.
            if (UnpackPixel(PackPixel(c, ch), ch) != c)
                return false;
        }
    return true;
}

std::array<Channel, 4> Channels(const std::array<std::uint32_t, 4>& masks)
{
    return {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3])};
}

// Settles the depth a save needs: the picture's own where its colours fit, otherwise one that
// holds them. 16 and 32 bits give way to 24 when the masks would change a colour; 1, 4 and 8 bits
// first try to add new colours to the palette. For palette depths every colour is in index
// afterwards, which EncodeBmp relies on when it looks them up with at().
SavePlan PlanSave(const Picture& picture)
{
    SavePlan plan;
    const int bpp = picture.format.bitsPerPixel;
    if (bpp == 16 || bpp == 32) {
        std::array<std::uint32_t, 4> masks = picture.format.masks;
        // A channel without bits cannot be widened, so a set with a zero colour mask is replaced
        // by the usual one.
        if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0)
            masks = DefaultMasks(bpp);
        if (MasksHoldEveryColour(picture.pixels, Channels(masks))) {
            plan.bpp = bpp;
            plan.masks = masks;
        }
        return plan;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8)
        return plan;
    plan.palette = picture.format.palette;
    // Returns a fresh plan, as the one at hand already carries a palette that a 24-bit file does
    // not take.
    if (plan.palette.size() > 256)
        return {};
    for (std::size_t i = 0; i < plan.palette.size(); ++i) {
        plan.palette[i] &= 0xFFFFFF;
        // emplace keeps the first of two equal entries, so a duplicate colour is saved under its
        // lower index.
        plan.index.emplace(plan.palette[i], static_cast<std::uint32_t>(i));
    }
    const Bitmap& px = picture.pixels;
    std::uint32_t last = 0xFFFFFFFF;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            const std::uint32_t c = px.Get(x, y) & 0xFFFFFF;
            if (c == last)
                continue;
            last = c;
            if (plan.index.emplace(c, static_cast<std::uint32_t>(plan.palette.size())).second) {
                plan.palette.push_back(c);
                if (plan.palette.size() > 256)
                    return {};
            }
        }
    plan.bpp = bpp;
    // Grows only as far as needed: a 1-bit picture with a third colour goes to 4 bits, one with 17
    // colours to 8. It stops at 8 at the latest, as the palette has at most 256 entries.
    while ((std::size_t{1} << plan.bpp) < plan.palette.size())
        plan.bpp = plan.bpp == 1 ? 4 : 8;
    return plan;
}

// One row of palette indexes in RLE8 or RLE4: runs of equal dots in encoded
// mode, stretches of differing dots (three or more) in absolute mode padded
// to a whole word. The caller ends the row.
void PutRleRow(std::string& s, const std::vector<std::uint8_t>& idx, bool rle8)
{
    const std::size_t w = idx.size();
    const auto pair = [&](unsigned a, unsigned b) {
        s += static_cast<char>(a);
        s += static_cast<char>(b);
    };
    // With RLE8 the indexes 7 7 7 1 2 3 become 03 07, then 00 03 01 02 03 00: a run of three, then
    // three literal dots padded to four bytes.
    std::size_t i = 0;
    while (i < w) {
        std::size_t run = 1;
        while (i + run < w && run < 255 && idx[i + run] == idx[i])
            ++run;
        if (run >= 2) {
            // At 4 bits both halves hold the index, so the alternation when reading yields one
            // colour.
            pair(static_cast<unsigned>(run), rle8 ? idx[i] : (idx[i] << 4) | idx[i]);
            i += run;
            continue;
        }
        // Differing dots up to where the next run of two starts.
        std::size_t end = i + 1;
        while (end < w && end - i < 255 && (end + 1 >= w || idx[end + 1] != idx[end]))
            ++end;
        const std::size_t count = end - i;
        if (count < 3) {  // 0,1 and 0,2 are escapes: single dots as runs of one
            for (std::size_t k = i; k < end; ++k)
                pair(1, rle8 ? idx[k] : (idx[k] << 4) | idx[k]);
        } else {
            pair(0, static_cast<unsigned>(count));
            std::size_t bytes = 0;
            for (std::size_t k = i; k < end; k += rle8 ? 1 : 2, ++bytes) {
                const unsigned lo = rle8 || k + 1 >= end ? 0 : idx[k + 1];
                s += static_cast<char>(rle8 ? idx[k] : (idx[k] << 4) | lo);
            }
            if (bytes % 2)
                s += '\0';
        }
        i = end;
    }
}

void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

}  // namespace

// Takes long long so that a size too large for int is refused here rather than cut short;
// CreatePicture narrows only afterwards.
Status CheckPictureSize(long long width, long long height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1)
        return Status::Fail("a picture of " + size + " dots has no dots; it is at least 1 x 1");
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return Status::Fail("a picture of " + size + " dots is larger than the " +
                            std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
                            " supported");
    return Status::Ok();
}

// A blank white picture of 1 bit per dot. Past the size limit it comes back without its pixels
// being set up; CreatePicture reports such a size as an error instead.
Picture NewPicture(int width, int height)
{
    Picture p;
    p.format.bitsPerPixel = 1;
    p.format.palette = {kBlack, kWhite};
    if (width <= kMaxPictureSide && height <= kMaxPictureSide)
        p.pixels.Reset(width, height, kWhite);
    return p;
}

Result<Picture> CreatePicture(long long width, long long height)
{
    if (Status s = CheckPictureSize(width, height); !s)
        return s;
    return NewPicture(static_cast<int>(width), static_cast<int>(height));
}

Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name)
{
    return Decoder(bytes, name).Run();
}

Result<Picture> DecodeBmp(std::string_view bytes, std::string_view name)
{
    return DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name);
}

Result<std::string> ReadPictureBytes(const std::string& path, std::string_view what)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A path whose status cannot be read, for instance for lack of rights, counts as absent too,
    // so ec's own message comes first and the ENOENT text stands in when ec is clear.
    if (!fs::exists(st))
        return Status::Fail(path + ": cannot read: " +
                            (ec ? ec.message() : std::string(std::strerror(ENOENT))));
    if (fs::is_directory(st))
        return Status::Fail(path + ": is a folder, not a " + std::string(what));
    // A pipe or device has no length to check, and opening a pipe could wait for a writer.
    if (!fs::is_regular_file(st))
        return Status::Fail(path + ": is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return Status::Fail(path + ": cannot read: " + ec.message());
    // Tested before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxBmpFileBytes)
        return Status::Fail(path + ": is " + std::to_string(size) + " bytes, more than any " +
                            std::string(what) + " of at most " + std::to_string(kMaxPictureSide) + " x " +
                            std::to_string(kMaxPictureSide) + " dots needs");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::Fail(path + ": cannot read: " + std::strerror(errno));
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken is refused rather than decoded with zeros at its
    // end.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return Status::Fail(path + ": cannot read: the file changed while it was read");
    return data;
}

Result<Picture> ReadBmpFile(const std::string& path)
{
    Result<std::string> data = ReadPictureBytes(path, "BMP picture");
    if (!data)
        return data.status();
    return DecodeBmp(*data, path);
}

// Makes the same plan as EncodeBmp, so the two agree on the depth; it can go through every dot of
// the picture.
int SavedBitsPerPixel(const Picture& picture) { return PlanSave(picture).bpp; }

// Lays the file out as headers, masks, palette, dots and profile. The dots are encoded before the
// headers are written because the image size, the file size and the profile's place depend on
// their length.
Result<std::string> EncodeBmp(const Picture& picture)
{
    const Bitmap& px = picture.pixels;
    const PictureFormat& format = picture.format;
    const int w = px.width();
    const int h = px.height();
    if (px.empty())
        return Status::Fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                            " dots cannot be saved as a BMP file");
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return Status::Fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                            " dots is larger than the " + std::to_string(kMaxPictureSide) + " x " +
                            std::to_string(kMaxPictureSide) + " a BMP file may hold here");

    const SavePlan plan = PlanSave(picture);
    const int bpp = plan.bpp;
    // The file's own header and compression wherever they can hold the
    // depth the picture now needs.
    const std::uint32_t headerSize = KnownHeaderSize(format.headerSize) ? format.headerSize : kInfoHeaderSize;
    const bool core = headerSize == kCoreHeaderSize;
    std::uint32_t compression = kBiRgb;
    // The RLE kind follows the new depth, so an RLE4 picture that grew to 8 bits is written as
    // RLE8.
    if ((format.compression == kBiRle8 || format.compression == kBiRle4) && (bpp == 8 || bpp == 4))
        compression = bpp == 8 ? kBiRle8 : kBiRle4;
    else if (format.compression == kBiBitfields && (bpp == 16 || bpp == 32))
        compression = kBiBitfields;
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    // RLE has no top-down form and the 12-byte header's height is unsigned, so both fall back to
    // bottom-up.
    const bool topDown = format.topDown && !rle && !core;

    // An OS/2 reader takes the palette to have one entry per index.
    std::vector<std::uint32_t> palette = plan.palette;
    if (core && bpp <= 8)
        palette.resize(std::size_t{1} << bpp, 0);
    const std::uint32_t colours = static_cast<std::uint32_t>(palette.size());
    // Longer headers hold the masks in their tail instead.
    const std::uint32_t masksAfterHeader = compression == kBiBitfields && headerSize == kInfoHeaderSize ? 12 : 0;
    const std::uint32_t offBits = static_cast<std::uint32_t>(kFileHeaderSize) + headerSize + masksAfterHeader +
                                  (core ? 3 : 4) * colours;

    // The pixel data first: RLE decides its own size.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(bpp) + 31) / 32 * 4;
    const std::array<Channel, 4> channels = Channels(plan.masks);
    std::string data;
    data.reserve(rle ? static_cast<std::size_t>(w) * 2 : std::size_t{stride} * static_cast<std::size_t>(h));
    std::vector<std::uint8_t> row(stride);
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(w));
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        const int y = topDown ? fileRow : h - 1 - fileRow;
        // The 1- and 4-bit dots are ORed in, so the bits of the previous row have to go; the
        // padding stays 0 as well.
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        const std::uint32_t* src = px.Row(y);
        std::uint32_t lastColour = 0xFFFFFFFF;
        std::uint32_t lastIndex = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = src[x] & 0xFFFFFF;
            const auto ux = static_cast<std::size_t>(x);
            if (bpp == 24) {
                row[3 * ux] = static_cast<std::uint8_t>(c & 0xFF);
                row[3 * ux + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
                row[3 * ux + 2] = static_cast<std::uint8_t>(c >> 16);
                continue;
            }
            if (bpp == 16 || bpp == 32) {
                const std::uint32_t v = PackPixel(c, channels);
                for (std::size_t k = 0; k < static_cast<std::size_t>(bpp / 8); ++k)
                    row[ux * static_cast<std::size_t>(bpp / 8) + k] = static_cast<std::uint8_t>(v >> (8 * k));
                continue;
            }
            // Saves a map search for each dot that repeats its left neighbour's colour.
            if (c != lastColour) {
                lastColour = c;
                lastIndex = plan.index.at(c);
            }
            if (rle)
                indexes[ux] = static_cast<std::uint8_t>(lastIndex);
            else if (bpp == 8)
                row[ux] = static_cast<std::uint8_t>(lastIndex);
            else if (bpp == 4)
                row[ux / 2] |= static_cast<std::uint8_t>(lastIndex << (ux % 2 ? 0 : 4));
            else
                row[ux / 8] |= static_cast<std::uint8_t>(lastIndex << (7 - ux % 8));
        }
        if (!rle) {
            data.append(reinterpret_cast<const char*>(row.data()), row.size());
            continue;
        }
        PutRleRow(data, indexes, compression == kBiRle8);
        data += '\0';
        data += fileRow + 1 < h ? '\0' : '\1';  // end of row; end of picture after the last
    }
    const std::uint32_t imageSize = static_cast<std::uint32_t>(data.size());

    // The rest of a longer header as the file had it, with the masks in use
    // and the profile moved to just after the pixel data.
    std::string tail = format.headerTail;
    // For a 12-byte header the subtraction would wrap around, and no tail is written for it.
    if (!core)
        tail.resize(headerSize - kInfoHeaderSize, '\0');
    if (compression == kBiBitfields && headerSize > kInfoHeaderSize) {
        // m holds four masks, 16 bytes; the 52-byte header has no alpha field, so only 12 of them
        // are copied there.
        std::string m;
        for (std::uint32_t mask : plan.masks)
            Put32(m, mask);
        tail.replace(0, headerSize == 52 ? 12 : 16, m, 0, headerSize == 52 ? 12 : 16);
    }
    std::string profile;
    if (headerSize == kV5HeaderSize) {
        const auto set = [&](std::size_t at, std::uint32_t v) {
            std::string f;
            Put32(f, v);
            tail.replace(at, 4, f);
        };
        const auto get = [&](std::size_t at) {
            return Bytes(std::span(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size())).U32(at);
        };
        const std::uint32_t type = get(kTailCsType);
        const bool inFile = type == kProfileEmbedded || type == kProfileLinked;
        if (inFile && !format.profile.empty()) {
            // The profile goes behind the dots, and its offset is stored less 14 because Profile
            // counts from the information header.
            profile = format.profile;
            set(kTailProfileData, offBits + imageSize - static_cast<std::uint32_t>(kFileHeaderSize));
            set(kTailProfileSize, static_cast<std::uint32_t>(profile.size()));
        } else {
            if (inFile)  // the profile is gone: say plainly that the colours are sRGB
                set(kTailCsType, kSrgb);
            set(kTailProfileData, 0);
            set(kTailProfileSize, 0);
        }
    }

    // The important-colour count still means what it meant while the
    // palette is the one read.
    const bool samePalette = bpp == format.bitsPerPixel && plan.palette == format.palette;
    // A grown or changed palette gives 0, which in a BMP header means that all colours matter.
    const std::uint32_t important = samePalette ? format.clrImportant : 0;

    std::string s;
    s.reserve(offBits + data.size() + profile.size());
    s += "BM";
    Put32(s, offBits + imageSize + static_cast<std::uint32_t>(profile.size()));
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, headerSize);
    if (core) {
        Put16(s, static_cast<std::uint32_t>(w));
        Put16(s, static_cast<std::uint32_t>(h));
        Put16(s, 1);
        Put16(s, static_cast<std::uint32_t>(bpp));
    } else {
        Put32(s, static_cast<std::uint32_t>(w));
        // The negative height is stored as its two's complement, which ReadHeaders gets back
        // through I32.
        Put32(s, topDown ? static_cast<std::uint32_t>(-h) : static_cast<std::uint32_t>(h));
        Put16(s, 1);
        Put16(s, static_cast<std::uint32_t>(bpp));
        Put32(s, compression);
        Put32(s, imageSize);
        Put32(s, static_cast<std::uint32_t>(format.xPelsPerMeter));
        Put32(s, static_cast<std::uint32_t>(format.yPelsPerMeter));
        Put32(s, colours);
        Put32(s, important);
        s += tail;
    }
    // Between header and palette, where ReadMasks and ReadPalette look for them.
    if (masksAfterHeader)
        for (std::size_t i = 0; i < 3; ++i)
            Put32(s, plan.masks[i]);
    for (std::uint32_t c : palette) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>((c >> 16) & 0xFF);
        if (!core)
            s += '\0';
    }
    // s is exactly offBits bytes long at this point; anything added above has to be counted there
    // too.
    s += data;
    s += profile;
    return s;
}

Status SaveBmpFile(const std::string& path, const Picture& picture)
{
    // Nothing is handed to SaveFile unless the whole picture was encoded. The path is put in front
    // here, as EncodeBmp does not know it.
    Result<std::string> bytes = EncodeBmp(picture);
    if (!bytes)
        return Status::Fail(path + ": " + bytes.message());
    return SaveFile(path, *bytes);
}

}  // namespace zorvane

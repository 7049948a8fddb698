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
// 96 dots per inch, in dots per metre.
constexpr std::uint32_t kDotsPerMetre = 3780;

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
        return offset <= b_.size() && count <= b_.size() - offset;
    }
    std::uint8_t U8(std::uint64_t at) const { return b_[at]; }
    std::uint16_t U16(std::uint64_t at) const
    {
        return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8));
    }
    std::uint32_t U32(std::uint64_t at) const
    {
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
    std::uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << bits) | v;
        have += bits;
    }
    return (out >> (have - 8)) & 0xFF;
}

struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m = 0)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    std::uint32_t Get(std::uint32_t px) const { return Widen((px & mask) >> shift, bits); }
};

struct Header {
    std::uint32_t headerSize = 0;
    bool core = false;
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here; topDown says the order
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t clrUsed = 0;
    std::uint32_t offBits = 0;
    std::uint32_t masks[4] = {};  // red, green, blue, alpha
};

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
        picture.format.bitsPerPixel = h_.bpp;
        picture.format.topDown = h_.topDown;
        picture.format.palette = palette_;
        Status s = h_.compression == kBiRle8 || h_.compression == kBiRle4 ? DecodeRle(picture.pixels)
                                                                           : DecodePlain(picture.pixels);
        if (!s)
            return s;
        return picture;
    }

private:
    Status Bad(const std::string& what) const { return Status::Fail(std::string(name_) + ": " + what); }

    Status NotBmp() const
    {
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
        if (!b_.Has(0, kFileHeaderSize + 4))
            return Bad("is truncated: " + std::to_string(b_.size()) +
                       " bytes are too few for the BMP file header");
        h_.offBits = b_.U32(10);
        h_.headerSize = b_.U32(kFileHeaderSize);
        switch (h_.headerSize) {
        case kCoreHeaderSize: case kInfoHeaderSize: case 52: case 56: case 108: case 124: break;
        default:
            return Bad("has an information header of " + std::to_string(h_.headerSize) +
                       " bytes, which is not a supported BMP header");
        }
        if (!b_.Has(kFileHeaderSize, h_.headerSize))
            return Bad("is truncated inside its " + std::to_string(h_.headerSize) +
                       "-byte information header (the file has " + std::to_string(b_.size()) + " bytes)");

        const std::uint64_t at = kFileHeaderSize;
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
            h_.clrUsed = b_.U32(at + 32);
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
            if (h_.bpp == 16)
                h_.masks[0] = 0x7C00, h_.masks[1] = 0x03E0, h_.masks[2] = 0x001F;
            else if (h_.bpp == 32)
                h_.masks[0] = 0xFF0000, h_.masks[1] = 0x00FF00, h_.masks[2] = 0x0000FF;
            return Status::Ok();
        }
        // A 40-byte header is followed by three masks; the later headers hold them.
        const std::uint64_t at = kFileHeaderSize + kInfoHeaderSize;
        if (h_.headerSize == kInfoHeaderSize) {
            if (h_.offBits != 0 && h_.offBits < at + 12)
                return Bad("uses bit-field masks but has no room for them before its pixel data at offset " +
                           std::to_string(h_.offBits));
            if (!b_.Has(at, 12))
                return Bad("is truncated inside its bit-field masks");
        }
        for (int i = 0; i < 3; ++i)
            h_.masks[i] = b_.U32(at + 4 * static_cast<std::uint64_t>(i));
        if (h_.headerSize >= 56)
            h_.masks[3] = b_.U32(at + 12);

        static const char* const kChannel[] = {"red", "green", "blue", "alpha"};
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
        std::uint64_t at = kFileHeaderSize + h_.headerSize;
        if (h_.compression == kBiBitfields && h_.headerSize == kInfoHeaderSize)
            at += 12;
        const std::uint64_t entry = h_.core ? 3 : 4;
        // clrUsed may be any 32-bit value; only 2^bpp entries can ever be used.
        std::uint64_t count = h_.clrUsed;
        if (h_.bpp <= 8) {
            const std::uint64_t full = std::uint64_t{1} << h_.bpp;
            if (count == 0 || count > full)
                count = full;
        } else {
            count = 0;  // an optional palette of a true-colour file is not needed
        }
        if (h_.offBits != 0) {
            if (h_.offBits < at)
                return Bad("has its pixel data at offset " + std::to_string(h_.offBits) +
                           ", inside its headers (which end at " + std::to_string(at) + ")");
            // Writers that leave out unused entries say so only through the offset.
            count = std::min(count, (h_.offBits - at) / entry);
            dataStart_ = h_.offBits;
        } else {
            dataStart_ = at + count * entry;
            if (h_.bpp > 8 && h_.clrUsed != 0)
                dataStart_ = at + std::uint64_t{h_.clrUsed} * entry;
        }
        if (!b_.Has(at, count * entry))
            return Bad("is truncated inside its colour palette (" + std::to_string(count) +
                       " entries from offset " + std::to_string(at) + ", the file has " +
                       std::to_string(b_.size()) + " bytes)");
        if (h_.bpp <= 8 && count == 0)
            return Bad("has " + std::to_string(h_.bpp) + " bits per pixel but no colour palette");
        palette_.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t p = at + i * entry;
            palette_.push_back((std::uint32_t{b_.U8(p + 2)} << 16) | (std::uint32_t{b_.U8(p + 1)} << 8) |
                               b_.U8(p));
        }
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

    Status DecodePlain(Bitmap& out)
    {
        const std::int64_t w = h_.width;
        const std::int64_t h = h_.height;
        const std::uint64_t rowBits = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h_.bpp);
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
        const auto put = [&](unsigned index) -> bool {
            if (x < w) {
                if (index >= n)
                    return false;
                out.Set(static_cast<int>(x), static_cast<int>(top(row)), palette_[index]);
            }
            ++x;
            return true;
        };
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

// What the writer puts in the file: the depth and, for 1, 4 and 8 bits, the
// palette with every colour the picture uses.
struct SavePlan {
    int bpp = 24;
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint32_t> index;  // colour -> first entry
};

SavePlan PlanSave(const Picture& picture)
{
    SavePlan plan;
    const int bpp = picture.format.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8)
        return plan;
    plan.palette = picture.format.palette;
    if (plan.palette.size() > 256)
        return {};
    for (std::size_t i = 0; i < plan.palette.size(); ++i) {
        plan.palette[i] &= 0xFFFFFF;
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
    while ((std::size_t{1} << plan.bpp) < plan.palette.size())
        plan.bpp = plan.bpp == 1 ? 4 : 8;
    return plan;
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
    if (!fs::exists(st))
        return Status::Fail(path + ": cannot read: " +
                            (ec ? ec.message() : std::string(std::strerror(ENOENT))));
    if (fs::is_directory(st))
        return Status::Fail(path + ": is a folder, not a " + std::string(what));
    if (!fs::is_regular_file(st))
        return Status::Fail(path + ": is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return Status::Fail(path + ": cannot read: " + ec.message());
    if (size > kMaxBmpFileBytes)
        return Status::Fail(path + ": is " + std::to_string(size) + " bytes, more than any " +
                            std::string(what) + " of at most " + std::to_string(kMaxPictureSide) + " x " +
                            std::to_string(kMaxPictureSide) + " dots needs");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::Fail(path + ": cannot read: " + std::strerror(errno));
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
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

int SavedBitsPerPixel(const Picture& picture) { return PlanSave(picture).bpp; }

Result<std::string> EncodeBmp(const Picture& picture)
{
    const Bitmap& px = picture.pixels;
    const int w = px.width();
    const int h = px.height();
    if (px.empty())
        return Status::Fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                            " dots cannot be saved as a BMP file");
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return Status::Fail("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                            " dots is larger than the " + std::to_string(kMaxPictureSide) + " x " +
                            std::to_string(kMaxPictureSide) + " a BMP file may hold here");

    SavePlan plan = PlanSave(picture);
    const std::uint32_t bpp = static_cast<std::uint32_t>(plan.bpp);
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * bpp + 31) / 32 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(h);
    const std::uint32_t colours = static_cast<std::uint32_t>(plan.palette.size());
    const std::uint32_t offBits = static_cast<std::uint32_t>(kFileHeaderSize) + kInfoHeaderSize + 4 * colours;

    std::string s;
    s.reserve(offBits + imageSize);
    s += "BM";
    Put32(s, offBits + imageSize);
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, kInfoHeaderSize);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));  // positive: bottom-up
    Put16(s, 1);
    Put16(s, bpp);
    Put32(s, kBiRgb);
    Put32(s, imageSize);
    Put32(s, kDotsPerMetre);
    Put32(s, kDotsPerMetre);
    Put32(s, colours);
    Put32(s, 0);
    for (std::uint32_t c : plan.palette) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>((c >> 16) & 0xFF);
        s += '\0';
    }

    std::vector<std::uint8_t> row(stride);
    for (int y = h - 1; y >= 0; --y) {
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
            if (c != lastColour) {
                lastColour = c;
                lastIndex = plan.index.at(c);
            }
            if (bpp == 8)
                row[ux] = static_cast<std::uint8_t>(lastIndex);
            else if (bpp == 4)
                row[ux / 2] |= static_cast<std::uint8_t>(lastIndex << (ux % 2 ? 0 : 4));
            else
                row[ux / 8] |= static_cast<std::uint8_t>(lastIndex << (7 - ux % 8));
        }
        s.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return s;
}

Status SaveBmpFile(const std::string& path, const Picture& picture)
{
    Result<std::string> bytes = EncodeBmp(picture);
    if (!bytes)
        return Status::Fail(path + ": " + bytes.message());
    return SaveFile(path, *bytes);
}

}  // namespace zorvane

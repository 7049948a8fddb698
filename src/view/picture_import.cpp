/*
 * Turns the bytes of a picture file into a Picture, choosing the reader by the first bytes. BMP
 * data goes to DecodeBmp; the PNG, GIF and JPEG readers each check the size the file states,
 * decode through their library into a buffer of 0xAARRGGBB values, and hand it to
 * BlackAndWhitePicture, which makes the 1-bit result. The libraries report trouble in their own
 * ways (a longjmp, an error code, a string kept by the handle), and the helpers here turn each
 * into a failed Status that starts with the name given. No state outlives a call.
 */
#include "view/picture_import.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zorvane {
namespace {

// A file shorter than the signature does not match. The length test comes first because memcmp
// would otherwise read past the end of b.
bool StartsWith(std::span<const std::uint8_t> b, std::string_view magic)
{
    return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
}

Status Bad(std::string_view name, const std::string& what)
{
    return Status::Fail(std::string(name) + ": " + what);
}

// The size check every reader makes before it allocates, worded for a file.
Status CheckFileSize(std::string_view name, const char* kind, long long width, long long height)
{
    // The sides come in as long long, so a PNG's unsigned 32-bit width reaches the check unchanged
    // instead of turning negative.
    if (CheckPictureSize(width, height))
        return Status::Ok();
    // CheckPictureSize's own message is dropped for one with the name, the kind and the size
    // found, as in "a.gif: is a GIF picture of 0 x 5 dots; ...".
    return Bad(name, std::string("is a ") + kind + " picture of " + std::to_string(width) + " x " +
                         std::to_string(height) + " dots; pictures of 1 x 1 to " +
                         std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
                         " are supported");
}

// Each part must be below 256, or it spills into the one above it. Argb(255, 18, 52, 86) gives
// 0xFF123456.
constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// One channel of a dot laid over white paper with straight alpha a.
constexpr std::uint32_t OverWhite(std::uint32_t c, std::uint32_t a)
{
    // Adding 127 rounds to the nearest value instead of down. Black at a = 128 gives (0 + 255 *
    // 127 + 127) / 255 = 127; a = 0 gives 255 whatever c is, and a = 255 gives c back exactly.
    return (c * a + 255 * (255 - a) + 127) / 255;
}

// ---------------------------------------------------------------------------
// PNG, through libpng's row reader, which expands every depth, palette and
// grey file to 8-bit RGBA. (Its simplified reader gets interlaced 16-bit
// files wrong in the versions around.) libpng reports errors by longjmp, so
// everything with a destructor lives in PngRead, outside ReadPngRows.

// Largest ancillary chunk libpng may allocate (a palette, transparency or
// gamma chunk is a few hundred bytes at most).
constexpr png_alloc_size_t kMaxPngChunkBytes = 1u << 20;

// All that one PNG decode shares with its libpng callbacks. libpng holds a pointer to it both as
// the source to read from and as the place for errors, so it must outlive the read struct;
// DecodePng owns it and reads the result out of it.
struct PngRead {
    std::span<const std::uint8_t> bytes;
    // Never more than bytes.size(), so the subtraction in PngReadBytes cannot wrap.
    std::size_t at = 0;
    std::string name;
    // A fixed array, so storing a message needs no allocation just before the longjmp.
    char error[256] = {};
    Status status;  // a refusal of ours (the size), before any dot is read
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Pointers into rgba, one for each row. Resizing rgba after PngAccept has filled them would
    // leave them dangling.
    std::vector<png_bytep> rows;
};

// libpng expects exactly count bytes or an error; there is no short read. png_error does not
// return: it goes through PngFail to the setjmp in ReadPngRows, so the copy below is reached only
// when enough bytes are left.
void PngReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    // Comparing with what is left, rather than adding count to at, cannot overflow for a huge
    // count.
    if (count > r->bytes.size() - r->at)
        png_error(png, "the file ends inside its data");
    std::memcpy(out, r->bytes.data() + r->at, count);
    r->at += count;
}

// libpng requires that an error handler does not return. The text is copied first, because it may
// sit in a stack frame that the jump discards; a message over 255 characters is cut.
void PngFail(png_structp png, png_const_charp message)
{
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings do not refuse a picture. Passing no handler would make libpng print them to stderr.
void PngWarn(png_structp, png_const_charp) {}

// Sizes the buffers once the header has been read; false to refuse.
bool PngAccept(PngRead& r, png_uint_32 width, png_uint_32 height)
{
    r.status = CheckFileSize(r.name, "PNG", width, height);
    if (!r.status)
        return false;
    // The size has passed the check by now, so the sides fit an int.
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(height);
    // Widening width first makes the whole product a size_t; in 32 bits a large picture could wrap
    // to a small buffer.
    r.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    r.rows.resize(height);
    // Rows lie back to back, 4 bytes a dot: at width 10, row 2 starts at byte 80.
    for (png_uint_32 y = 0; y < height; ++y)
        r.rows[y] = r.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    return true;
}


// Only plain C data in this frame: a longjmp lands here.
bool ReadPngRows(PngRead& r)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngFail, PngWarn);
    if (!png) {
        std::snprintf(r.error, sizeof r.error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(r.error, sizeof r.error, "out of memory");
        return false;
    }
    // setjmp returns 0 the first time and 1 when PngFail jumps back, with the message already in
    // r.error. png and info are set before this point and not changed between it and a jump, so
    // their values still hold and both structs can be freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The custom read function replaces libpng's default, which expects a FILE.
    png_set_read_fn(png, &r, PngReadBytes);
    // A chunk's length is read before its data: without a bound a file of a
    // hundred bytes makes libpng allocate gigabytes. The text, profile and
    // palette-suggestion chunks are not used here and are skipped unread.
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    // Each name takes 5 bytes, four letters and a zero; the last zero is the one that ends the
    // literal. The 6 in the call below must match the number of names.
    static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    // Reads up to the start of the dots, so the size is known while nothing has been allocated for
    // them yet.
    png_read_info(png, info);
    if (!PngAccept(r, png_get_image_width(png, info), png_get_image_height(png, info))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These requests together bring every kind of file to 4 bytes a dot in the order R, G, B, A.
    // Expanding turns palette entries into colours, small greys into 8 bits and a transparency
    // chunk into alpha; 16-bit channels are scaled to 8, and grey is tripled.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte to files that have none; files with alpha keep theirs.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requests above to info, so they must come before it and the row size must be
    // asked for after it.
    png_read_update_info(png, info);
    // png_read_image writes this many bytes through each row pointer, so a longer row would run
    // past the rows PngAccept laid out.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(r.width) * 4)
        png_error(png, "unexpected row size");
    png_read_image(png, r.rows.data());
    // Reads the chunks after the dots up to the end mark, so a file cut off there is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// GIF, through giflib record by record, so only the first frame is decoded
// and no frame is allocated before its size has been checked.

struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Gives giflib what is left when it asks for more; the short count is how it learns that the data
// has ended.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* src = static_cast<GifSource*>(gif->UserData);
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                src->bytes.size() - src->at);
    std::memcpy(out, src->bytes.data() + src->at, n);
    src->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        // The result of closing is not used: by then the dots have been read or the decode has
        // already failed.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// GifErrorString returns null for a code it does not know, and then the number is shown instead.
std::string GifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

// ---------------------------------------------------------------------------
// JPEG, through libjpeg-turbo's TurboJPEG interface.

struct TjCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

std::string TjError(tjhandle handle)
{
    const char* text = tjGetErrorStr2(handle);
    return text && *text ? text : "the JPEG data is damaged";
}

}  // namespace

// The four formats start with different bytes, so the order of the tests does not matter. Two
// letters are enough for BMP, so any data starting with "BM" is left to DecodeBmp to accept or
// refuse.
PictureKind SniffPicture(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, "BM"))
        return PictureKind::Bmp;
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a"))
        return PictureKind::Gif;
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

Result<Picture> BlackAndWhitePicture(int width, int height, const std::uint32_t* argb,
                                     std::ptrdiff_t stride)
{
    if (Status s = CheckPictureSize(width, height); !s)
        return s;
    Picture p = NewPicture(width, height);
    for (int y = 0; y < height; ++y) {
        // stride counts values, not bytes, and is signed: with argb at the top row, a negative
        // stride walks rows stored bottom-up.
        const std::uint32_t* src = argb + y * stride;
        std::uint32_t* dst = p.pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = src[x];
            const std::uint32_t a = c >> 24;
            // Blending an opaque dot would give the same colour, so it is taken as it is. Either
            // way the alpha is gone before IsInk sees the value.
            const std::uint32_t rgb =
                a == 255 ? c & 0xFFFFFF
                         : (OverWhite((c >> 16) & 0xFF, a) << 16) | (OverWhite((c >> 8) & 0xFF, a) << 8) |
                               OverWhite(c & 0xFF, a);
            dst[x] = IsInk(rgb) ? kBlack : kWhite;
        }
    }
    return p;
}

Result<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string_view name)
{
    PngRead r;
    r.bytes = bytes;
    r.name = std::string(name);
    // There are two kinds of failure: PngAccept's refusal leaves its message in r.status, while a
    // libpng error leaves r.status untouched and its text in r.error.
    if (!ReadPngRows(r)) {
        if (!r.status)
            return r.status;
        return Bad(name, std::string("is a damaged PNG picture: ") + r.error);
    }
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = r.rgba.data() + 4 * i;
        // The bytes are in the order R, G, B, A. Building the value by shifts gives the same
        // result on machines of either byte order.
        argb[i] = Argb(p[3], p[0], p[1], p[2]);
    }
    return BlackAndWhitePicture(r.width, r.height, argb.data(), r.width);
}

Result<Picture> DecodeGif(std::span<const std::uint8_t> bytes, std::string_view name)
{
    // giflib keeps a pointer to source, so it is declared before gif and destroyed after it.
    GifSource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif)
        return Bad(name, "is not a GIF picture giflib can read: " + GifError(error));
    // Must be called right after the giflib call that failed, while gif->Error still holds its
    // code.
    const auto failed = [&](const char* where) {
        return Bad(name, std::string("is a damaged GIF picture (") + where + "): " + GifError(gif->Error));
    };

    // Indexes run from 0 to 255, so -1 matches no dot.
    int transparent = -1;  // from the graphic control block before the frame
    // Walks the records up to the first frame and stops there, with giflib ready to hand out its
    // rows. Later frames are never read.
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return failed("a block");
        if (type == TERMINATE_RECORD_TYPE)
            return Bad(name, "is a GIF file without any picture in it");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return failed("an extension");
            // block[0] is the length of the data after it, and the index sits in its fourth byte.
            // The block 4, 1, 10, 0, 5 has the low flag bit set and makes colour 5 transparent;
            // with flags 0 no colour is. A later control block replaces an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            // An extension is a chain of blocks, and giflib sets block to null at its end. The
            // chain must be read out before the next record can be asked for.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return failed("an extension");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return failed("a block");
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return failed("the frame header");
        break;
    }

    // The frame is checked as well as the screen, because the line buffer and the loops below take
    // their size from the frame.
    const GifImageDesc& frame = gif->Image;
    if (Status s = CheckFileSize(name, "GIF", frame.Width, frame.Height); !s)
        return s;
    // The picture is the logical screen; a file that gives none is its frame.
    const bool screen = gif->SWidth > 0 && gif->SHeight > 0;
    const int w = screen ? gif->SWidth : frame.Width;
    const int h = screen ? gif->SHeight : frame.Height;
    if (Status s = CheckFileSize(name, "GIF", w, h); !s)
        return s;
    // A frame's own colour table goes before the one shared by the file.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors)
        return Bad(name, "is a GIF picture without a colour table");
    // Without a screen the picture is exactly the frame, so the frame's offset is dropped.
    const int left = screen ? frame.Left : 0;
    const int top = screen ? frame.Top : 0;

    // Dots the frame does not cover are transparent, which is white paper.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    // Interlaced frames store every 8th row from 0, every 8th from 4, every
    // 4th from 2, then every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    // A frame of 10 interlaced rows arrives as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, which
    // covers each row once.
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int row = frame.Interlace ? kStart[pass] : 0; row < frame.Height; row += step) {
            // Rows come out of the decoder strictly in order, so a row off the screen must still
            // be read before it is skipped. With top 5 on a screen 8 high, rows 0 to 2 land on 5
            // to 7 and the rest are read and dropped.
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                return failed("the dots");
            const long long y = static_cast<long long>(top) + row;
            if (y < 0 || y >= h)
                continue;
            for (int x = 0; x < frame.Width; ++x) {
                const int index = line[static_cast<std::size_t>(x)];
                // The index comes from the file and a table may hold as few as 2 colours, so this
                // test must come before map->Colors is read.
                if (index >= map->ColorCount)
                    return Bad(name, "has a dot at (" + std::to_string(x) + ", " + std::to_string(row) +
                                         ") of its first frame with colour " + std::to_string(index) +
                                         ", beyond its table of " + std::to_string(map->ColorCount));
                const long long px = static_cast<long long>(left) + x;
                // A transparent dot keeps the 0 that argb started with, which turns white in
                // BlackAndWhitePicture.
                if (px < 0 || px >= w || index == transparent)
                    continue;
                const GifColorType& c = map->Colors[index];
                argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)] =
                    Argb(255, c.Red, c.Green, c.Blue);
            }
        }
    }
    return BlackAndWhitePicture(w, h, argb.data(), w);
}

Result<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name)
{
    // The same handle serves the header and the dots, and TjError reads its message from it.
    std::unique_ptr<void, TjCloser> handle(tjInitDecompress());
    if (!handle)
        return Bad(name, "cannot start the JPEG reader: " + std::string(tjGetErrorStr2(nullptr)));
    int w = 0;
    int h = 0;
    int subsampling = 0;
    int colourspace = 0;
    // Reads only the header, so the size can be refused before the buffer for the dots exists.
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h,
                            &subsampling, &colourspace) != 0)
        return Bad(name, "is not a JPEG picture libjpeg-turbo can read: " + TjError(handle.get()));
    if (Status s = CheckFileSize(name, "JPEG", w, h); !s)
        return s;
    // TurboJPEG does not convert these two colour spaces to RGB, so their dots are taken as CMYK
    // and converted below. Both output formats take 4 bytes a dot, so one buffer size fits either.
    const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Warnings (a cut file, bad data) refuse the file: the library would
    // fill what it could not read with grey, which is ink.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), dots.data(), w, 0,
                      h, cmyk ? TJPF_CMYK : TJPF_RGBX, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return Bad(name, "is a damaged JPEG picture: " + TjError(handle.get()));
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = dots.data() + 4 * i;
        if (cmyk) {
            // CMYK files store their inks inverted (as Adobe writes them).
            const std::uint32_t k = p[3];
            // Stored inverted, 255 means no ink, so each value already acts as red, green or blue
            // and k only darkens it: 200 with k = 128 gives 200 * 128 / 255 = 100.
            argb[i] = Argb(255, p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
        } else {
            // The fourth byte of RGBX is padding with no set value, so the alpha is given as 255
            // instead of being read.
            argb[i] = Argb(255, p[0], p[1], p[2]);
        }
    }
    return BlackAndWhitePicture(w, h, argb.data(), w);
}

Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes, std::string_view name)
{
    switch (SniffPicture(bytes)) {
    case PictureKind::Bmp: return DecodeBmp(bytes, name);
    case PictureKind::Png: return DecodePng(bytes, name);
    case PictureKind::Gif: return DecodeGif(bytes, name);
    case PictureKind::Jpeg: return DecodeJpeg(bytes, name);
    case PictureKind::Unknown: break;
    }
    // Empty data matches no signature and so arrives here as Unknown; it gets a message of its
    // own.
    if (bytes.empty())
        return Bad(name, "the file is empty, not a picture");
    return Bad(name, "is not a BMP, PNG, GIF or JPEG picture");
}

Result<Picture> DecodePicture(std::string_view bytes, std::string_view name)
{
    // Views the same memory as bytes without copying it.
    return DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name);
}

Result<Picture> ReadPictureFile(const std::string& path)
{
    Result<std::string> data = ReadPictureBytes(path, "picture");
    if (!data)
        return data.status();
    // data holds the bytes until decoding is done, and the path serves as the name in messages.
    return DecodePicture(*data, path);
}

}  // namespace zorvane

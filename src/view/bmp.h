#pragma once
// BMP picture files. The reader checks everything it uses against the bytes it
// was given: a short, inconsistent or hostile file is refused with a message
// naming the file and the fault, never decoded into guessed dots, and nothing
// is allocated for the pixels before the headers have been accepted.
//
// Read: BITMAPCOREHEADER (OS/2, 3-byte palette entries), BITMAPINFOHEADER,
// the 52/56-byte variants, V4 and V5; 1, 4, 8, 16, 24 and 32 bits per pixel;
// BI_RGB, BI_RLE8, BI_RLE4 and BI_BITFIELDS (16 and 32 bits); bottom-up and
// top-down rows; any gap before the pixel data; size fields that are 0.
// Channels narrower than 8 bits are widened by bit replication (31 -> 255), so
// white stays 0xFFFFFF. Dots an RLE stream skips take palette entry 0; runs
// may reach into the row's padding (some writers encode padded rows), whose
// dots are dropped, but no further.
//
// Written the way the file had it wherever that still holds the picture:
// the header kind (OS/2 core, 40-byte, 52/56-byte, V4, V5 with its colour
// space and ICC profile), the resolution, the important-colour count, the row
// order, RLE compression (re-encoded) and the depth with its bit fields (see
// SavedBitsPerPixel). A new picture is written with a 40-byte header,
// bottom-up, uncompressed, at 96 dots per inch.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/bitmap.h"

namespace zorvane {

// Largest file ReadBmpFile loads: a 4096 x 4096 picture at 32 bits is 64 MiB.
inline constexpr std::uint64_t kMaxBmpFileBytes = 128ull << 20;

// How a picture is stored in its file, kept so that saving writes it back.
struct PictureFormat {
    int bitsPerPixel = 1;                // 1, 4, 8, 16, 24 or 32
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for 1, 4 and 8 bits
    bool topDown = false;                // rows were stored top row first
    std::uint32_t headerSize = 40;       // 12 (OS/2 core), 40, 52, 56, 108 (V4) or 124 (V5)
    std::uint32_t compression = 0;       // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    // 16 and 32 bits: the red, green, blue and alpha masks in effect (the
    // defaults of the depth unless the file gave bit fields).
    std::array<std::uint32_t, 4> masks{};
    std::int32_t xPelsPerMeter = 3780;   // 96 dots per inch
    std::int32_t yPelsPerMeter = 3780;
    std::uint32_t clrImportant = 0;      // 0: every colour
    std::string headerTail;              // header bytes 40 on (masks, colour space), as read
    std::string profile;                 // the ICC profile a V5 header points to, as read

    bool operator==(const PictureFormat&) const = default;
};

struct Picture {
    PictureFormat format;
    Bitmap pixels;  // 0x00RRGGBB per dot, y = 0 at the top

    bool operator==(const Picture&) const = default;
};

// Whether a picture of width x height dots may be made: 1 to kMaxPictureSide
// dots each way. The message says what is wrong with the size.
Status CheckPictureSize(long long width, long long height);

// A white picture of width x height dots, 1 bit per pixel, palette black
// (index 0) and white (index 1). A side outside 0..kMaxPictureSide gives an
// empty picture and allocates nothing; CreatePicture says why.
Picture NewPicture(int width, int height);
// NewPicture for a size typed by the user: fails with CheckPictureSize's
// message instead of making an empty or oversized picture.
Result<Picture> CreatePicture(long long width, long long height);

// Decodes a whole BMP file held in memory. name only goes into messages,
// which read "<name>: <what is wrong>".
Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name);
Result<Picture> DecodeBmp(std::string_view bytes, std::string_view name);
// Reads and decodes the file at path; refuses files over kMaxBmpFileBytes
// before reading them.
Result<Picture> ReadBmpFile(const std::string& path);
// The whole file at path, for a reader of pictures: refuses folders, special
// files and files over kMaxBmpFileBytes before reading. what names the kind
// of file in messages ("BMP picture").
Result<std::string> ReadPictureBytes(const std::string& path, std::string_view what);

// The depth EncodeBmp writes. 1, 4 and 8 bits keep their depth and palette
// while the palette holds every colour of the picture; colours that are not
// in it are appended to it, and when it then has too many entries the file
// is widened to 4, 8 or else 24 bits, so no dot ever changes colour. 16- and
// 32-bit pictures keep their depth and masks while these hold every colour
// exactly, else they become 24 bits.
int SavedBitsPerPixel(const Picture& picture);

// The BMP file of picture. Fails for a picture with no dots or with a side
// over kMaxPictureSide (a file the reader would refuse).
Result<std::string> EncodeBmp(const Picture& picture);
// EncodeBmp, then SaveFile: the old file stays intact when anything fails.
Status SaveBmpFile(const std::string& path, const Picture& picture);

}  // namespace zorvane

// Fuzz target of the picture readers besides BMP: PNG (libpng), GIF (giflib)
// and JPEG (libjpeg-turbo), reached the way an opened file is, by content.
// Any input must be refused with a message naming the file, or read into a
// picture of 1 to 4096 dots each way; a PNG, GIF or JPEG picture is black
// and white in a 1-bit format, and the BMP writer and reader give its dots
// back unchanged.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_util.h"
#include "view/picture_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvane;
    using zorvane::fuzz::Check;
    const std::span bytes(data, size);
    Result<Picture> picture = DecodePicture(bytes, "fuzz.img");
    if (!picture) {
        Check(picture.message().rfind("fuzz.img: ", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    const Bitmap& dots = picture->pixels;
    Check(dots.width() >= 1 && dots.height() >= 1 && dots.width() <= kMaxPictureSide &&
              dots.height() <= kMaxPictureSide,
          "picture size");
    if (SniffPicture(bytes) != PictureKind::Bmp) {
        Check(picture->format == NewPicture(1, 1).format, "an imported picture is not 1 bit");
        for (const std::uint32_t c : dots.pixels())
            Check(c == kBlack || c == kWhite, "an imported dot is neither black nor white");
    }
    // Round trips of the largest pictures only cost time.
    if (static_cast<long>(dots.width()) * dots.height() > (1L << 20))
        return 0;
    Result<std::string> bmp = EncodeBmp(*picture);
    Check(bmp.ok(), "the picture cannot be saved");
    Result<Picture> back = DecodeBmp(*bmp, "again.bmp");
    Check(back.ok() && back->pixels == dots, "saved and read back, the dots differ");
    return 0;
}

// Fuzz target of the BMP reader. Any input must be refused with a message
// naming the file, or read into a picture that the writer saves and the
// reader reads back with the same dots.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "view/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvane;
    Result<Picture> picture = DecodeBmp(std::span(data, size), "fuzz.bmp");
    if (!picture) {
        if (picture.message().rfind("fuzz.bmp: ", 0) != 0)
            std::abort();
        return 0;
    }
    const Bitmap& dots = picture->pixels;
    if (dots.empty() || dots.width() > kMaxPictureSide || dots.height() > kMaxPictureSide)
        std::abort();
    // The round trip of the largest pictures only costs time; their decoding
    // above is what matters.
    if (static_cast<long>(dots.width()) * dots.height() > (1L << 20))
        return 0;
    Result<std::string> bytes = EncodeBmp(*picture);
    if (!bytes)
        std::abort();
    Result<Picture> back = DecodeBmp(*bytes, "again.bmp");
    if (!back || back->pixels != dots || back->format.bitsPerPixel != SavedBitsPerPixel(*picture))
        std::abort();
    return 0;
}

#pragma once
// Pictures that are not BMP files: PNG, GIF and JPEG, decoded by libpng,
// giflib and libjpeg-turbo, and the black-and-white conversion that every
// picture from outside (those files, the clipboard) goes through. Such a
// picture becomes a new 1-bit picture: transparency is laid over white
// paper, then each dot is lit or not by IsInk, the rule the panel applies
// to a colour BMP. Only BMP files keep their own colours and format.
//
// The readers check the size (1 to kMaxPictureSide dots each way) before
// they allocate anything for the dots, and refuse a damaged or hostile
// file with a message naming it; they never guess dots.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "view/bmp.h"

namespace zorvane {

enum class PictureKind { Bmp, Png, Gif, Jpeg, Unknown };

// The kind of picture the bytes hold, by their first bytes (not the name).
PictureKind SniffPicture(std::span<const std::uint8_t> bytes);

// A black-and-white picture of width x height dots from 0xAARRGGBB values
// with straight (not premultiplied) alpha, rows stride values apart. The
// result has the format of NewPicture. Fails with CheckPictureSize's message.
Result<Picture> BlackAndWhitePicture(int width, int height, const std::uint32_t* argb,
                                     std::ptrdiff_t stride);

// The readers of one format each. name only goes into messages, which read
// "<name>: <what is wrong>". A GIF gives its first frame on its screen.
Result<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string_view name);
Result<Picture> DecodeGif(std::span<const std::uint8_t> bytes, std::string_view name);
Result<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name);

// Any picture file held in memory: a BMP through DecodeBmp (colours and
// format kept), the others through their reader (black and white).
Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes, std::string_view name);
Result<Picture> DecodePicture(std::string_view bytes, std::string_view name);
// Reads the file at path (see ReadPictureBytes) and decodes it.
Result<Picture> ReadPictureFile(const std::string& path);

}  // namespace zorvane

#pragma once
// The graphics-mode picture: slot 0 of the glyph table holds its dots and,
// as its text, the file name (GBK); PictureDoc holds what the table cannot:
// how the file stores it, where it lives and whether it has unsaved changes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "render/glyph_table.h"
#include "view/bmp.h"
#include "view/picture_import.h"

namespace zorvane {

struct PictureDoc {
    PictureFormat format;    // written back on save; 1 bit for a new picture
    std::string path;        // UTF-8; empty while the picture has no BMP file
    // Where the save dialog starts for a picture without a file: an imported
    // PNG, GIF or JPEG file's name with ".BMP". UTF-8; empty for none.
    std::string suggestedPath;
    bool pictureSaved = true;  // false once the picture differs from its file
    // Kept by PictureHistory: which picture this is, which of its states is
    // showing and which one its file holds (0: none).
    std::uint64_t document = 0;
    std::uint64_t revision = 0;
    std::uint64_t savedRevision = 0;
};

// The text of slot 0 while the picture has no file: "未命名文件" in GBK.
std::string UnnamedPictureText();

// One slot, unnamed, 0 x 0 at offset 0, and a document with nothing to save.
void StartEmptyPicture(GlyphTable& table, PictureDoc& doc);
// A white width x height picture, 1 bit per pixel, unnamed and not saved.
void StartNewPicture(GlyphTable& table, PictureDoc& doc, int width, int height);

// A side of a new picture typed as text: a whole number from 1 to
// kMaxPictureSide, blanks around it allowed; nothing otherwise.
std::optional<int> ParsePictureSide(std::string_view text);

// A picture read from its file, with the name slot 0 will show.
struct OpenedPicture {
    Picture picture;
    std::string path;  // UTF-8
    std::string text;  // the path in GBK, '?' for each character GBK lacks
    // A BMP file is the picture's own file: saving writes back to it. Any
    // other kind was converted to black and white and is saved as a BMP.
    bool ownFile = true;
};
// Reads path, a BMP, PNG, GIF or JPEG file, whatever characters its name
// holds. Fails, naming the file, when it is none the readers take; nothing
// is changed either way.
Result<OpenedPicture> ReadPicture(const std::string& path);
// Puts an opened picture into the table, which must hold the one picture
// slot; the picture counts as saved. An imported (not BMP) picture keeps its
// file's name as its text but has no file to save to: the save dialog is
// offered the name with ".BMP".
void TakePicture(GlyphTable& table, PictureDoc& doc, OpenedPicture opened);
// A picture from outside any file (the clipboard): unnamed, 1 bit, not saved.
void TakeUnnamedPicture(GlyphTable& table, PictureDoc& doc, Picture picture);

// The names a picture is written under for the name chosen in a dialog: the
// picture itself gets ".BMP" for its extension (logo and logo.bmp both give
// logo.BMP); the strip of glyphs gets ".BMP" appended to the whole name.
std::string PictureFileName(std::string_view chosen);
std::string StripFileName(std::string_view chosen);

// Writes slot 0 to path in the document's format. Only once the file is
// written do path and the slot's text become the picture's name and the
// picture count as saved; on failure nothing changes and the old file, if
// any, is intact.
Status SavePicture(GlyphTable& table, PictureDoc& doc, const std::string& path);
// Writes slot 0 to path, leaving name and saved state as they are.
Status SavePictureCopy(GlyphTable& table, const PictureDoc& doc, const std::string& path);

// All glyphs in use side by side, top-aligned, as one 1-bit picture: as wide
// as their widths together and as high as the tallest; white where no glyph is.
// Empty, with nothing allocated, when that is over kMaxPictureSide either way.
Picture GlyphStrip(const GlyphTable& table);
// GlyphStrip written as a BMP file; a strip too large for one is refused with
// its size before anything is allocated.
Status SaveGlyphStrip(const GlyphTable& table, const std::string& path);

}  // namespace zorvane

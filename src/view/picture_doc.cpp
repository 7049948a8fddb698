/*
 * Moves pictures between files, slot 0 of the glyph table and the PictureDoc that describes them.
 * Opening has two stages: ReadPicture does the work that can fail without touching table or
 * document, then TakePicture moves the result in. Both saves go through WriteSlot0, and only
 * SavePicture then changes the name and saved state. The strip functions instead lay all glyphs in
 * use side by side in a separate picture and leave the table alone.
 */
#include "view/picture_doc.h"

#include <algorithm>
#include <charconv>

#include "base/save.h"
#include "base/gbk.h"

namespace zorvane {

std::string UnnamedPictureText() { return Gbk("未命名文件"); }

void StartEmptyPicture(GlyphTable& table, PictureDoc& doc)
{
    table.texts.assign(1, UnnamedPictureText());
    GlyphSlot& slot = table.cells[0];
    slot.glyph.Reset(0, 0);
    slot.xOffset = 0;
    slot.yOffset = 0;
    // A whole new document also sets document, revision and savedRevision back to 0;
    // PictureHistory::CommitNewPicture hands out fresh numbers.
    doc = PictureDoc{};
    doc.format = NewPicture(0, 0).format;
}

void StartNewPicture(GlyphTable& table, PictureDoc& doc, int width, int height)
{
    // This must come first: it replaces the document and empties slot 0, so it would wipe a format
    // or dots set earlier.
    StartEmptyPicture(table, doc);
    Picture p = NewPicture(width, height);
    table.cells[0].glyph = std::move(p.pixels);
    doc.format = std::move(p.format);
    doc.pictureSaved = false;
}

std::optional<int> ParsePictureSide(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "12x" stops at the x and is refused. A number too large for
    // int is reported through ec, so v is not trusted then.
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > kMaxPictureSide)
        return std::nullopt;
    return v;
}

Result<OpenedPicture> ReadPicture(const std::string& path)
{
    // The name only labels the glyph data: a character GBK lacks is shown
    // as '?' there, while the file is opened by its real name.
    std::string text = Utf8ToGbkOrQuestionMarks(path);
    Result<std::string> bytes = ReadPictureBytes(path, "picture");
    if (!bytes)
        return bytes.status();
    // The span only borrows the bytes, which stay alive in this function through both decoding and
    // sniffing.
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    Result<Picture> picture = DecodePicture(data, path);
    if (!picture)
        return picture.status();
    // The kind comes from the content, not the extension, so a BMP file under another extension
    // still counts as the picture's own file.
    const bool bmp = SniffPicture(data) == PictureKind::Bmp;
    return OpenedPicture{std::move(*picture), path, std::move(text), bmp};
}

void TakePicture(GlyphTable& table, PictureDoc& doc, OpenedPicture opened)
{
    table.texts.assign(1, std::move(opened.text));
    table.cells[0].glyph = std::move(opened.picture.pixels);
    doc.format = std::move(opened.picture.format);
    doc.path.clear();
    doc.suggestedPath.clear();
    // Exactly one of the two names is filled: path means saving can write back there,
    // suggestedPath only gives the dialog a start.
    if (opened.ownFile)
        doc.path = std::move(opened.path);
    else
        doc.suggestedPath = PictureFileName(opened.path);
    doc.pictureSaved = true;
}

void TakeUnnamedPicture(GlyphTable& table, PictureDoc& doc, Picture picture)
{
    StartEmptyPicture(table, doc);
    table.cells[0].glyph = std::move(picture.pixels);
    doc.format = std::move(picture.format);
    doc.pictureSaved = false;
}

std::string PictureFileName(std::string_view chosen) { return ChangeExtension(chosen, ".BMP"); }

std::string StripFileName(std::string_view chosen) { return std::string(chosen) + ".BMP"; }

namespace {

Status WriteSlot0(GlyphTable& table, const PictureDoc& doc, const std::string& path)
{
    // Lend the dots to the codec instead of copying a picture that may be
    // 4096 x 4096.
    Picture picture{doc.format, std::move(table.cells[0].glyph)};
    Status status = SaveBmpFile(path, picture);
    // The dots go back before the status is returned, so a failed save leaves the picture in the
    // table too. During the save slot 0 has no usable dots, which is why even SavePictureCopy
    // needs a table it may modify.
    table.cells[0].glyph = std::move(picture.pixels);
    return status;
}

}  // namespace

Status SavePicture(GlyphTable& table, PictureDoc& doc, const std::string& path)
{
    if (Status s = WriteSlot0(table, doc, path); !s)
        return s;
    table.texts.assign(1, Utf8ToGbkOrQuestionMarks(path));
    doc.path = path;
    doc.suggestedPath.clear();
    doc.pictureSaved = true;
    // Remembering the revision written lets undo and redo tell when they are back at the file's
    // state. States already stored in the history learn of it only through PictureHistory::Saved.
    doc.savedRevision = doc.revision;
    return Status::Ok();
}

Status SavePictureCopy(GlyphTable& table, const PictureDoc& doc, const std::string& path)
{
    return WriteSlot0(table, doc, path);
}

namespace {

// Sums widths and takes the greatest height in long long, so the callers can compare the true size
// with the limit before narrowing to int. Glyphs of 16 x 16 and 8 x 12 give 24 x 16.
std::pair<long long, long long> StripSize(const GlyphTable& table)
{
    const int n = std::clamp(table.count(), 0, kSlotCount);
    long long width = 0;
    long long height = 0;
    for (int j = 0; j < n; ++j) {
        const Bitmap& b = table.cells[static_cast<std::size_t>(j)].glyph;
        width += b.width();
        height = std::max<long long>(height, b.height());
    }
    return {width, height};
}

}  // namespace

Picture GlyphStrip(const GlyphTable& table)
{
    const int n = std::clamp(table.count(), 0, kSlotCount);
    const auto [width, height] = StripSize(table);
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return NewPicture(0, 0);
    Picture strip = NewPicture(static_cast<int>(width), static_cast<int>(height));
    int x = 0;
    for (int j = 0; j < n; ++j) {
        const Bitmap& b = table.cells[static_cast<std::size_t>(j)].glyph;
        // Each glyph is copied from row 0 at column x; below a shorter glyph the strip keeps the
        // white it was created with.
        for (int y = 0; y < b.height(); ++y)
            std::copy_n(b.Row(y), b.width(), strip.pixels.Row(y) + x);
        x += b.width();
    }
    return strip;
}

Status SaveGlyphStrip(const GlyphTable& table, const std::string& path)
{
    const auto [width, height] = StripSize(table);
    // The size is checked here as well because GlyphStrip answers an oversized strip with an empty
    // picture, which would otherwise be written as if it were the result.
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return Status::Fail(path + ": the glyphs side by side are " + std::to_string(width) + " x " +
                            std::to_string(height) + " dots; a BMP picture holds at most " +
                            std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide));
    return SaveBmpFile(path, GlyphStrip(table));
}

}  // namespace zorvane

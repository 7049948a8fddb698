/*
 * Passes one shared state, the font, margins, lock, options and table, to the renderer, the
 * encoder and the library runner, so that each is given the same settings. Render fills the table;
 * the encoding, index and offset methods then work on whatever it holds. Taking a picture fills
 * the same table, and graphicsMode then changes what the header says.
 */
#include "session/session.h"

#include "base/gbk.h"
#include "options/option_settings.h"

namespace zorvane {

Status Session::Render(std::string_view gbkText, FontRasterizer& rasterizer)
{
    // font goes in by reference and comes back with charset changed, so a render also alters the
    // session.
    return RenderGlyphs(table, gbkText, font, margins, LockInEffect(), rasterizer);
}

HeaderInfo Session::Header() const
{
    HeaderInfo header;
    header.graphicsMode = graphicsMode;
    header.faceName = font.faceName;
    header.italic = font.italic != 0;
    header.bold = font.bold();
    header.underline = font.underline != 0;
    return header;
}

std::string Session::EncodeText() const { return EncodeGlyphsText(table, options, Header()); }

std::string Session::IndexText() const
{
    return JoinLinesCrLf(BuildIndexLines(table.texts, SaneCount(options.indexcount)));
}

void Session::TakeEncodingOptions(const GlyphDataOptions& dialog, bool simpformat, bool shortformat)
{
    TakeGenerateFields(options, dialog);
    options.simpformat = simpformat;
    options.shortformat = shortformat;
}

namespace {

// An offset moved by d, wrapping just past either edge of a glyph of that side.
std::int32_t Wrapped(std::int32_t offset, int d, int side)
{
    // An overshoot lands on the opposite edge whatever its length: with side 16, 16 + 1 gives -16
    // and -16 - 5 gives 16.
    offset += d;
    if (offset < -side)
        return side;
    if (offset > side)
        return -side;
    return offset;
}

}  // namespace

void Session::ShiftGlyphs(int dx, int dy)
{
    for (int j = 0; j < table.count(); ++j) {
        GlyphSlot& slot = table.cells[static_cast<std::size_t>(j)];
        // A zero move is skipped, as Wrapped would otherwise throw an offset that SetOffsets put
        // beyond the glyph to the other edge.
        if (dx)
            slot.xOffset = Wrapped(slot.xOffset, dx, slot.glyph.width());
        if (dy)
            slot.yOffset = Wrapped(slot.yOffset, dy, slot.glyph.height());
    }
}

void Session::CenterGlyphs()
{
    for (int j = 0; j < table.count(); ++j) {
        table.cells[static_cast<std::size_t>(j)].xOffset = 0;
        table.cells[static_cast<std::size_t>(j)].yOffset = 0;
    }
}

void Session::SetOffsets(int x, int y)
{
    for (GlyphSlot& slot : table.cells) {
        slot.xOffset = x;
        slot.yOffset = y;
    }
}

LibraryRequest Session::LibraryRequestFor(std::string gbkText, LibraryOrder order, bool binary, bool index) const
{
    LibraryRequest request;
    request.text = std::move(gbkText);
    request.order = order;
    request.binary = binary;
    request.index = index;
    request.options = options;
    request.header = Header();
    request.jobs = DefaultJobCount();
    return request;
}

LibraryHooks Session::LibraryHooksFor(FontRasterizer& rasterizer)
{
    LibraryHooks hooks;
    // Reads font, margins and lock afresh for each batch, whereas WorkerRenderers is handed them
    // once, here.
    hooks.render = [this, &rasterizer](std::string_view chunk, MonoGlyphTable& batch) {
        return RenderLibraryBatch(batch, chunk, font, margins, LockInEffect(), rasterizer);
    };
    hooks.workerRenderer = WorkerRenderers(rasterizer, font, margins, LockInEffect());
    return hooks;
}

Status Session::OpenBmpPicture(const std::string& path)
{
    Result<Picture> picture = ReadBmpFile(path);
    if (!picture)
        return picture.status();
    TakePicture({std::move(*picture), path, Utf8ToGbkOrQuestionMarks(path)});
    return Status::Ok();
}

void Session::TakePicture(OpenedPicture opened)
{
    graphicsMode = true;
    // The qualified name reaches the free function, which this member hides.
    zorvane::TakePicture(table, picture, std::move(opened));
}

}  // namespace zorvane

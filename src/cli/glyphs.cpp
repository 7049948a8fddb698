// zorvane-cli glyphs and fonts.
#include <ostream>

#include "cli/commands.h"
#include "encode/layout.h"
#include "base/save.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace zorvane::cli {

bool TextToGbk(const std::string& utf8, std::string& gbk, Io io, const char* what)
{
    auto r = Utf8ToGbk(utf8);
    if (!r) {
        Fail(io, std::string(what) + ": " + r.message());
        return false;
    }
    gbk = std::move(*r);
    return true;
}

bool PrepareRender(RenderChoice& render, GlyphTable& table, FontRasterizer& rasterizer, Io io)
{
    if (Status s = rasterizer.CheckFace(render.font); !s) {
        Fail(io, s.message());
        return false;
    }
    for (GlyphSlot& slot : table.cells) {
        slot.xOffset = render.xOffset;
        slot.yOffset = render.yOffset;
    }
    return true;
}

std::optional<int> RenderTextArgument(Parsed& p, const std::string& utf8, GlyphTable& table,
                                      FontRasterizer& rasterizer, Io io)
{
    std::string text;
    if (!TextToGbk(utf8, text, io, "TEXT"))
        return kExitFailure;
    if (!FitsInputBox(text))
        return Fail(io, kTooLongMessageUtf8);
    if (!PrepareRender(p.render, table, rasterizer, io))
        return kExitFailure;
    const LockedSize* lock = p.render.lock ? &*p.render.lock : nullptr;
    if (Status s = RenderGlyphs(table, text, p.render.font, p.render.margins, lock, rasterizer); !s)
        return Fail(io, s.message());
    return std::nullopt;
}

// Writes the data (and index) to their files, or the data to standard output.
int Emit(const Parsed& p, const std::string& data, const std::string* index, Io io)
{
    std::vector<FileToSave> files;
    if (!p.output.empty())
        files.push_back({p.output, data});
    if (index)
        files.push_back({p.index, *index});
    if (!files.empty())
        if (Status s = SaveFiles(files); !s)
            return Fail(io, s.message());
    if (p.output.empty()) {
        io.out.write(data.data(), static_cast<std::streamsize>(data.size()));
        io.out.flush();
        if (!io.out)
            return Fail(io, "standard output: write failed");
    }
    return kExitOk;
}

int GlyphsCommand(Parsed& p, Io io)
{
    if (p.positional.size() != 1)
        return Usage(io, p.command, p.positional.empty() ? "TEXT is missing" : "only one TEXT is taken");

    FontRasterizer rasterizer;
    auto table = std::make_unique<GlyphTable>();
    if (auto status = RenderTextArgument(p, p.positional[0], *table, rasterizer, io))
        return *status;

    HeaderInfo header;
    header.faceName = p.render.font.faceName;
    header.italic = p.render.font.italic != 0;
    header.bold = p.render.font.bold();
    header.underline = p.render.font.underline != 0;
    const std::string data = EncodeGlyphsText(*table, p.format, header);
    std::string index;
    if (!p.index.empty())
        index = JoinLinesCrLf(BuildIndexLines(table->texts, p.format.indexcount));
    return Emit(p, data, p.index.empty() ? nullptr : &index, io);
}

int FontsCommand(Parsed& p, Io io)
{
    if (!p.positional.empty())
        return Usage(io, p.command, "fonts takes no arguments");
    for (const std::string& name : ListFaceNames())
        io.out << name << "\n";
    io.out.flush();
    return io.out ? kExitOk : Fail(io, "standard output: write failed");
}

}  // namespace zorvane::cli

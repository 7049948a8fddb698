// zorvane-cli library.
#include <memory>

#include "cli/commands.h"
#include "library/charset_table.h"
#include "library/library_run.h"
#include "library/library_text.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace zorvane::cli {

int LibraryCommand(Parsed& p, Io io)
{
    if (!p.positional.empty())
        return Usage(io, p.command, "library takes no TEXT argument: use --text TEXT");
    const int sources = (p.textGiven ? 1 : 0) + (p.textFile.empty() ? 0 : 1) + (p.table.empty() ? 0 : 1);
    if (sources != 1)
        return Usage(io, p.command, "give exactly one of --text, --text-file and --table");
    if (p.output.empty())
        return Usage(io, p.command, "-o FILE is missing");
    if (p.slots && !p.binary)
        return Usage(io, p.command, "--slots goes with --binary: slot libraries are binary");
    if (p.slots && p.table.empty())
        return Usage(io, p.command, "--slots goes with --table: the slots are the codes of a table's rows");
    if (p.slots && (p.filter || p.sort))
        return Usage(io, p.command, "--slots keeps the code order: leave out --filter and --sort");

    LibraryRequest request;
    if (p.textGiven) {
        std::string gbk;
        if (!TextToGbk(p.text, gbk, io, "--text"))
            return kExitFailure;
        request.text = JoinTextLines(gbk);
    } else if (!p.textFile.empty()) {
        auto text = ReadLibraryTextFile(p.textFile);
        if (!text)
            return Fail(io, text.message());
        request.text = std::move(*text);
    } else {
        const CharsetTable which = TableFromKey(p.table).value_or(CharsetTable::Gb2312);
        auto text = LoadTableText(which);
        if (!text)
            return Fail(io, text.message());
        if (p.slots) {
            auto placed = PlaceInSlots(which, *text);
            if (!placed)
                return Fail(io, std::string(TableFileName(which)) + ": " + placed.message());
            request.codeSlots = std::move(*placed);
        }
        request.text = std::move(*text);
    }

    FontRasterizer rasterizer;
    auto table = std::make_unique<GlyphTable>();
    if (!PrepareRender(p.render, *table, rasterizer, io))
        return kExitFailure;

    request.order = {p.filter, p.sort};
    request.binary = p.binary;
    request.index = !p.index.empty();
    request.options = p.format;
    request.header.faceName = p.render.font.faceName;
    request.header.italic = p.render.font.italic != 0;
    request.header.bold = p.render.font.bold();
    request.header.underline = p.render.font.underline != 0;

    const LockedSize* lock = p.render.lock ? &*p.render.lock : nullptr;
    request.jobs = p.jobs > 0 ? p.jobs : DefaultJobCount();
    LibraryHooks hooks;
    hooks.render = [&](std::string_view chunk, MonoGlyphTable& t) {
        return RenderLibraryBatch(t, chunk, p.render.font, p.render.margins, lock, rasterizer);
    };
    hooks.workerRenderer = WorkerRenderers(rasterizer, p.render.font, p.render.margins, lock);
    const LibraryOutcome outcome = RunLibrary(request, p.output, p.index, *table, hooks);
    if (!outcome.ok())
        return Fail(io, outcome.status.message());
    return kExitOk;
}

}  // namespace zorvane::cli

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

// Turns the library command's parsed options into one RunLibrary call and its exit code. Option
// combinations are checked first, so a usage error is reported before any file or font is read.
// The characters then come from one source (typed text, a text file or a table) and are moved into
// the request that the session builds from the render and format options. The face is checked
// before the request is built, and a failed step ends the command with a message.
int LibraryCommand(Parsed& p, Io io)
{
    if (!p.positional.empty())
        return Usage(io, p.command, "library takes no TEXT argument: use --text TEXT");
    // textGiven is a flag, so an empty --text still counts as a source, while an empty file name
    // or table key counts as not given.
    const int sources = (p.textGiven ? 1 : 0) + (p.textFile.empty() ? 0 : 1) + (p.table.empty() ? 0 : 1);
    if (sources != 1)
        return Usage(io, p.command, "give exactly one of --text, --text-file and --table");
    if (p.output.empty())
        return Usage(io, p.command, "-o FILE is missing");
    if (p.slotLibrary && !p.binary)
        return Usage(io, p.command, "--slots goes with --binary: slot libraries are binary");
    if (p.slotLibrary && p.table.empty())
        return Usage(io, p.command, "--slots goes with --table: the slots are the codes of a table's rows");
    if (p.slotLibrary && (p.filter || p.sort))
        return Usage(io, p.command, "--slots keeps the code order: leave out --filter and --sort");

    std::string chars;
    std::optional<std::vector<std::string>> codeSlots;
    if (p.textGiven) {
        std::string gbk;
        if (!TextToGbk(p.text, gbk, io, "--text"))
            return kExitFailure;
        chars = JoinTextLines(gbk);
    } else if (!p.textFile.empty()) {
        auto text = ReadLibraryTextFile(p.textFile);
        if (!text)
            return Fail(io, text.message());
        chars = std::move(*text);
    } else {
        const CharsetTable which = TableFromKey(p.table).value_or(CharsetTable::Gb2312);
        auto text = LoadTableText(which);
        if (!text)
            return Fail(io, text.message());
        // The checks above tie --slots to --table, so codeSlots can only be filled in this branch;
        // otherwise it stays empty in the request. The slots must be placed before the text is
        // moved into chars below.
        if (p.slotLibrary) {
            auto placed = PlaceInSlots(which, *text);
            if (!placed)
                return Fail(io, std::string(TableFileName(which)) + ": " + placed.message());
            codeSlots = std::move(*placed);
        }
        chars = std::move(*text);
    }

    FontRasterizer rasterizer;
    const std::unique_ptr<Session> session = SessionFor(p);
    if (!CheckFace(*session, rasterizer, io))
        return kExitFailure;
    LibraryRequest request =
        session->LibraryRequestFor(std::move(chars), {p.filter, p.sort}, p.binary, !p.index.empty());
    request.codeSlots = std::move(codeSlots);
    // Zero means --jobs was not given and keeps the request's own thread count.
    if (p.jobs > 0)
        request.jobs = p.jobs;
    const LibraryHooks hooks = session->LibraryHooksFor(rasterizer);
    const LibraryOutcome outcome = RunLibrary(request, p.output, p.index, session->table, hooks);
    if (!outcome.ok())
        return Fail(io, outcome.status.message());
    return kExitOk;
}

}  // namespace zorvane::cli

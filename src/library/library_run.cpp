#include "library/library_run.h"

#include <climits>
#include <new>

#include "base/save.h"
#include "encode/scan.h"
#include "library/library_encode.h"

namespace zorvane {

namespace {

// Once the first batch shows how many bytes a character takes, room for the
// whole library is reserved, so the buffer is not copied over and over while
// it grows to hundreds of megabytes.
void ReserveForAll(std::string& out, std::size_t done, std::size_t total)
{
    if (done == 0 || out.empty())
        return;
    const double perChar = static_cast<double>(out.size()) / static_cast<double>(done);
    const double want = perChar * static_cast<double>(total) * 1.02 + 64;
    if (want < static_cast<double>(out.max_size()))
        out.reserve(static_cast<std::size_t>(want));
}

// The records of the characters in slot order, a blank record in every
// slot without a character. A layout's codes are all of one length, and so
// are its records.
Status PlaceRecords(const std::vector<std::string>& slots, const std::string (&blank)[3],
                    const bool (&known)[3], std::string& records)
{
    std::size_t len = 0;
    for (const std::string& c : slots) {
        if (c.empty())
            continue;
        const std::size_t n = std::min<std::size_t>(c.size(), 2);
        if (len != 0 && n != len)
            return Status::Fail("a slot library holds characters of one length only");
        len = n;
    }
    if (len == 0 || !known[len])
        return Status::Fail("no character of the table was drawn, so the size of a blank "
                            "record is not known");
    const std::string& empty = blank[len];
    std::string placed;
    placed.reserve(slots.size() * empty.size());
    std::size_t at = 0;
    for (const std::string& c : slots) {
        if (c.empty()) {
            placed += empty;
        } else {
            placed.append(records, at, empty.size());
            at += empty.size();
        }
    }
    if (at != records.size())
        return Status::Fail("the records of the table do not all have one size");
    records = std::move(placed);
    return Status::Ok();
}

}  // namespace

LibraryOutcome BuildLibrary(const LibraryRequest& request, GlyphTable& table,
                            const LibraryHooks& hooks, LibraryFiles& files)
{
    LibraryOutcome outcome;
    files = {};
    if (!hooks.render) {
        outcome.status = Status::Fail("the library run has no renderer");
        return outcome;
    }
    if (request.codeSlots && !request.binary) {
        outcome.status = Status::Fail("a slot library is binary");
        return outcome;
    }
    Result<std::vector<std::string>> listed = std::vector<std::string>{};
    if (request.codeSlots) {
        for (const std::string& c : *request.codeSlots)
            if (!c.empty())
                listed->push_back(c);
    } else {
        listed = LibraryCharacters(request.text, request.order);
    }
    if (!listed) {
        outcome.status = listed.status();
        return outcome;
    }
    const std::vector<std::string>& chars = *listed;
    const std::size_t total = chars.size();
    outcome.glyphs = total;
    // The text encoders number glyphs in the comment as an int.
    if (total > static_cast<std::size_t>(INT_MAX)) {
        outcome.status = Status::Fail("the library has " + std::to_string(total) +
                                      " characters; at most " + std::to_string(INT_MAX) +
                                      " can be numbered");
        return outcome;
    }

    // Every library glyph is drawn with the first slot's offset.
    for (GlyphSlot& slot : table.cells) {
        slot.xOffset = table.cells[0].xOffset;
        slot.yOffset = table.cells[0].yOffset;
    }

    LibraryData data;
    std::string& out = request.binary ? data.binary : data.text;
    const auto cancelled = [&](std::size_t done) {
        if (!hooks.progress || hooks.progress(done, total))
            return false;
        outcome.cancelled = true;
        return true;
    };
    if (cancelled(0))
        return outcome;
    // A slot library's blank record, per character length: a blank glyph of
    // the size the characters of that length are drawn in.
    std::string blank[3];
    bool blankKnown[3] = {false, false, false};
    std::string chunk;
    for (const BatchRange& batch : CutBatches(chars)) {
        chunk.clear();
        for (std::size_t i = batch.begin; i < batch.end; ++i)
            chunk += chars[i];
        if (Status s = hooks.render(chunk, table); !s) {
            outcome.status = s;
            return outcome;
        }
        const std::size_t n = batch.end - batch.begin;
        if (table.texts.size() != n) {
            outcome.status = Status::Fail(
                "rendering the batch from character " + std::to_string(batch.begin) + " gave " +
                std::to_string(table.texts.size()) + " glyphs for " + std::to_string(n) +
                " characters");
            return outcome;
        }
        if (request.codeSlots)
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t len = std::min<std::size_t>(table.texts[i].size(), 2);
                if (blankKnown[len])
                    continue;
                const Bitmap& g = table.cells[i].glyph;
                const std::vector<std::uint8_t> bytes =
                    ScanGlyph(Bitmap(g.width(), g.height()), request.options.scan());
                blank[len].assign(bytes.begin(), bytes.end());
                blankKnown[len] = true;
            }
        EncodeLibraryBatch(table, request.options, request.header, request.binary, data);
        if (batch.begin == 0)
            ReserveForAll(out, batch.end, total);
        if (cancelled(batch.end))
            return outcome;
    }

    if (request.codeSlots) {
        if (Status s = PlaceRecords(*request.codeSlots, blank, blankKnown, data.binary); !s) {
            outcome.status = s;
            return outcome;
        }
    }
    const GlyphDataOptions& o = request.options;
    if (!request.binary && o.frame.frameLibrary) {
        out.insert(0, ParagraphOpening(o));
        out += ParagraphClosing(o);
    }
    files.data = std::move(out);
    if (request.binary)
        files.data += "\r\n";  // the data file is written as one line
    if (request.index)
        files.index = request.codeSlots ? SlotIndexFile(*request.codeSlots, o.indexcount)
                                    : LibraryIndexFile(chars, request.binary, o.indexcount);
    return outcome;
}

LibraryOutcome RunLibrary(const LibraryRequest& request, const std::string& dataPath,
                          const std::string& indexPath, GlyphTable& table,
                          const LibraryHooks& hooks)
{
    LibraryOutcome outcome;
    try {
        if (dataPath.empty())
            outcome.status = Status::Fail("no file name given for the library");
        else if (request.index && indexPath.empty())
            outcome.status = Status::Fail("no file name given for the index file");
        else if (request.index && SameFile(dataPath, indexPath))
            outcome.status = Status::Fail(indexPath + ": the index file cannot be the data file");
        if (outcome.status.ok()) {
            LibraryFiles files;
            outcome = BuildLibrary(request, table, hooks, files);
            if (outcome.ok()) {
                std::vector<FileToSave> targets{{dataPath, files.data}};
                if (request.index)
                    targets.push_back({indexPath, files.index});
                outcome.status = SaveFiles(targets);
            }
        }
    } catch (const std::bad_alloc&) {
        outcome.status = Status::Fail("not enough memory to build the library");
    }
    // The run is over whatever happened: the caller's own text comes back.
    table.texts.clear();
    if (hooks.finish)
        hooks.finish();
    return outcome;
}

}  // namespace zorvane

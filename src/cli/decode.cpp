// zorvane-cli decode: glyph data back into dots.
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "encode/decode.h"
#include "base/save.h"
#include "view/panel_png.h"

namespace zorvane::cli {
namespace {

// Turns a file of glyph data back into dots, as a PNG when the output name ends in .png and as
// text art otherwise. DecodeCommand checks its options, reads the data and any index whole, then
// runs one of three decoders, which hand over glyph after glyph to a sink. The sink draws or
// writes while decoding is still under way. Its errors travel back through the decoder, so they
// are also noted in outputFailure, and the message then names the output rather than the input.
bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    if (s.size() < t.size())
        return false;
    // Only s is lowered, so the suffix must be given in lower case: "A.PNG" matches ".png", but no
    // name could match ".PNG".
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i])
            return false;
    return true;
}

}  // namespace

int DecodeCommand(Parsed& p, Io io)
{
    if (p.positional.size() != 1)
        return Usage(io, p.command, p.positional.empty() ? "DATAFILE is missing" : "only one DATAFILE is taken");
    if (!p.index.empty() && !p.binary)
        return Usage(io, p.command, "--index goes with --binary");
    if (p.slotLibrary && !p.binary)
        return Usage(io, p.command, "--slots goes with --binary");
    const std::string& file = p.positional[0];
    auto read = ReadFileBytes(file);
    if (!read)
        return Fail(io, read.message());
    const std::string& data = *read;

    DecodeSizes sizes;
    if (p.size) {
        sizes.width = p.size->first;
        sizes.height = p.size->second;
    }
    sizes.half = p.size2;

    std::string index;
    if (p.binary && !p.index.empty()) {
        auto read = ReadFileBytes(p.index);
        if (!read)
            return Fail(io, read.message());
        index = std::move(*read);
    }
    // Glyphs go to the output as they are decoded: a library of millions of
    // glyphs is never held as dots, nor its text art as a whole.
    const std::string* indexFile = p.index.empty() ? nullptr : &index;
    // The sink's Status is the decoder's signal to go on or stop, so both output paths below
    // differ only in the sink they pass.
    const auto decode = [&](const GlyphSink& sink) {
        if (!p.binary)
            return DecodeGlyphTextEach(data, p.format, sizes, sink);
        return p.slotLibrary ? DecodeSlotLibraryEach(data, indexFile, p.format.scan(), sizes, sink)
                       : DecodeBinaryLibraryEach(data, indexFile, p.format.scan(), sizes, sink);
    };
    // A failure of the input names it; one of the output names that already.
    std::optional<Status> outputFailure;
    // Without the noted output failure, a full disk would be reported as a fault in the data file.
    const auto inputFailure = [&](const Status& s) {
        return Fail(io, outputFailure ? outputFailure->message() : file + ": " + s.message());
    };

    if (EndsWith(p.output, ".png")) {
        LcdLook look;
        look.lcdpix = p.pixel;
        PanelRowsPngBuilder rows(look, 16);
        if (Status s = decode([&](DecodedGlyph& g) {
                if (Status added = rows.Add(g.glyph); !added) {
                    outputFailure = Status::Fail(p.output + ": " + added.message());
                    return added;
                }
                return Status::Ok();
            });
            !s)
            return inputFailure(s);
        auto png = rows.Finish();
        if (!png)
            return Fail(io, p.output + ": " + png.message());
        if (Status s = SaveFile(p.output, *png); !s)
            return Fail(io, s.message());
        return kExitOk;
    }

    // Stays unopened when the art goes to standard output. Creating the file before decoding
    // reports an unusable output path without decoding first.
    PendingFile out;
    if (!p.output.empty()) {
        auto created = PendingFile::Create(p.output);
        if (!created)
            return Fail(io, created.message());
        out = std::move(*created);
    }
    constexpr std::size_t kChunk = 1u << 20;
    std::string art;
    const auto flush = [&]() -> Status {
        Status s = Status::Ok();
        if (!p.output.empty()) {
            s = out.Write(art);
        } else {
            io.out.write(art.data(), static_cast<std::streamsize>(art.size()));
            if (!io.out)
                s = Status::Fail("standard output: write failed");
        }
        art.clear();
        if (!s)
            outputFailure = s;
        return s;
    };
    if (Status s = decode([&](DecodedGlyph& g) {
            AppendGlyphArt(art, g);
            // The buffer is written once it reaches 1,048,576 bytes, so it can exceed that by part
            // of one glyph's art.
            return art.size() >= kChunk ? flush() : Status::Ok();
        });
        !s)
        return inputFailure(s);
    // Writes the remainder below kChunk. No decoder stands between here and the failure, so its
    // message is used as it is.
    if (Status s = flush(); !s)
        return Fail(io, s.message());
    if (p.output.empty()) {
        io.out.flush();
        return io.out ? kExitOk : Fail(io, "standard output: write failed");
    }
    // Commit comes only after every write has succeeded; the returns above leave without it.
    if (Status s = out.Commit(); !s)
        return Fail(io, s.message());
    return kExitOk;
}

}  // namespace zorvane::cli

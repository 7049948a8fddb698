// zorvane-cli decode: glyph data back into dots.
#include <ostream>

#include "cli/commands.h"
#include "encode/decode.h"
#include "base/save.h"
#include "view/panel_png.h"

namespace zorvane::cli {
namespace {

bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    if (s.size() < t.size())
        return false;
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

    Result<std::vector<DecodedGlyph>> glyphs = std::vector<DecodedGlyph>{};
    if (p.binary) {
        std::string index;
        if (!p.index.empty()) {
            auto read = ReadFileBytes(p.index);
            if (!read)
                return Fail(io, read.message());
            index = std::move(*read);
        }
        const std::string* indexFile = p.index.empty() ? nullptr : &index;
        glyphs = p.slotLibrary ? DecodeSlotLibrary(data, indexFile, p.format.scan(), sizes)
                         : DecodeBinaryLibrary(data, indexFile, p.format.scan(), sizes);
    } else {
        glyphs = DecodeGlyphText(data, p.format, sizes);
    }
    if (!glyphs)
        return Fail(io, file + ": " + glyphs.message());

    if (EndsWith(p.output, ".png")) {
        std::vector<Bitmap> dots;
        for (const DecodedGlyph& g : *glyphs)
            dots.push_back(g.glyph);
        LcdLook look;
        look.lcdpix = p.pixel;
        auto png = PanelRowsPng(dots, look, 16);
        if (!png)
            return Fail(io, p.output + ": " + png.message());
        if (Status s = SaveFile(p.output, *png); !s)
            return Fail(io, s.message());
        return kExitOk;
    }
    const std::string art = GlyphArt(*glyphs);
    if (p.output.empty()) {
        io.out << art;
        io.out.flush();
        return io.out ? kExitOk : Fail(io, "standard output: write failed");
    }
    if (Status s = SaveFile(p.output, art); !s)
        return Fail(io, s.message());
    return kExitOk;
}

}  // namespace zorvane::cli

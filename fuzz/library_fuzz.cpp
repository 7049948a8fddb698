// Fuzz target of the font library path: a text file and a character-set
// table file read into library characters, and a small library run over
// them with the real rasterizer drawing the committed test font.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "fuzz/fuzz_util.h"
#include "library/charset_table.h"
#include "library/library_chars.h"
#include "library/library_encode.h"
#include "library/library_run.h"
#include "library/library_text.h"
#include "library/txt_files.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace {

using namespace zorvane;
using zorvane::fuzz::Check;

// A run renders in batches; a few of them cover the batch logic, more only
// cost time.
constexpr std::size_t kRunBytes = 320;

// The rasterizer is built on the first call and is not deleted, so later inputs in the same
// process draw with the same object and font file, and the setup is paid for once.
FontRasterizer& Rasterizer()
{
    static FontRasterizer* r = [] {
        auto* raster = new FontRasterizer;
        raster->SetStandInFiles({ZORVANE_FUZZ_FONT});
        return raster;
    }();
    return *r;
}

// Gives the text the table reader is expected to return once its lines are joined: "a\r\n\nb"
// becomes "ab". Going byte by byte cannot damage a double-byte character, because GBK trail bytes
// start at 0x40, above both CR and LF.
std::string WithoutLineEnds(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

}  // namespace

// Settings are drawn from the input first, then the text, and the table gets what is left. The
// order and ranges of these calls decide what an input means, so changing one gives saved inputs
// another meaning. The readers are checked first, then the character list and its batches, and
// last a whole run on a shortened text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    LibraryOrder order;
    order.filter = in.ConsumeBool();
    order.sort = in.ConsumeBool();
    const bool fromTable = in.ConsumeBool();
    const bool binary = in.ConsumeBool();
    const bool index = in.ConsumeBool();

    FontSpec font;
    font.height = in.ConsumeIntegralInRange(-20, 40);
    font.width = in.ConsumeIntegralInRange(0, 20);
    font.weight = in.ConsumeBool() ? 700 : 400;
    font.italic = in.ConsumeBool();
    font.underline = in.ConsumeBool();
    // A braced list is evaluated left to right, so the four draws happen in a fixed order; as
    // plain function arguments their order would be unspecified.
    GlyphMargins margins{in.ConsumeIntegralInRange(-8, 8), in.ConsumeIntegralInRange(-8, 8),
                         in.ConsumeIntegralInRange(-8, 8), in.ConsumeIntegralInRange(-8, 8)};
    std::optional<LockedSize> lock;
    if (in.ConsumeBool())
        lock = LockedSize{in.ConsumeIntegralInRange(0, 40), in.ConsumeIntegralInRange(0, 40)};
    GlyphDataOptions options;
    options.changeorder = in.ConsumeIntegralInRange(0, 3);
    options.mirrordot = in.ConsumeIntegralInRange(0, 1);
    options.hexdecdot = in.ConsumeIntegralInRange(0, 1);
    options.simpformat = in.ConsumeBool();
    options.shortformat = in.ConsumeBool();
    // Zero and -1 are drawn too, so the index layout also has to cope with counts that are not
    // positive.
    options.indexcount = in.ConsumeIntegralInRange(-1, 40);
    const int xOffset = in.ConsumeIntegralInRange(-20, 20);

    // The string ends at 4096 bytes or at a backslash followed by something other than a
    // backslash. It has to be taken before the table, which uses up the rest of the input.
    const std::string textBytes = in.ConsumeRandomLengthString(4096);
    const std::string tableBytes = in.ConsumeRemainingBytesAsString();
    const std::string textPath = fuzz::WriteScratch("text.TXT", textBytes);
    const std::string tablePath = fuzz::WriteScratch("GB2312.ZRV", tableBytes);

    auto text = ReadLibraryTextFile(textPath);
    if (text) {
        Check(text->find_first_of("\r\n") == std::string::npos, "a library text keeps a line end");
    } else {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        Check(text.message().rfind(textPath + ": ", 0) == 0, "the message does not name the text file");
    }
    // The library window shows the file with its lines; joined, they are
    // the text a run gets.
    auto shown = ReadLibraryTextLines(textPath);
    Check(shown.ok() == text.ok(), "the text area and the run disagree on the file");
    if (shown)
        Check(JoinTextLines(*shown) == *text, "the text area's lines are not the run's text");
    auto lines = ReadTableLines(tablePath);
    Check(lines.ok(), "a table file that exists cannot be read");
    std::string table;
    for (const std::string& line : *lines) {
        Check(line.find_first_of("\r\n") == std::string::npos, "a table line keeps a line end");
        table += line;
    }
    Check(table == WithoutLineEnds(tableBytes), "the table lines are not the file's text");

    // A text file that was refused gives an empty source, so the list, the batches and the run are
    // then tried on no characters at all.
    std::string source = fromTable ? table : text ? *text : std::string();
    auto chars = LibraryCharacters(source, order);
    Check(chars.ok(), "listing the characters failed");
    // With neither option the list must equal the split text, repeats included. Either option
    // alone, sorting too, must leave each character once, which the set shows by having the same
    // size as the list.
    if (!order.filter && !order.sort) {
        Check(*chars == SplitGbk(source), "an unfiltered list is not the text's characters");
    } else {
        const std::set<std::string> unique(chars->begin(), chars->end());
        Check(unique.size() == chars->size(), "a filtered list repeats a character");
    }
    // Batches are half-open ranges that must join up: each begins where the last one ended, holds
    // at least one character and at most kSlotCount. An empty list passes only with no batches, as
    // listed then stays 0.
    std::size_t listed = 0;
    for (const BatchRange& b : CutBatches(*chars)) {
        Check(b.begin == listed && b.end > b.begin && b.end - b.begin <= static_cast<std::size_t>(kSlotCount),
              "a batch is empty, out of order or too large");
        listed = b.end;
    }
    Check(listed == chars->size(), "the batches do not cover the list");

    // The run, over a short piece cut before a character.
    std::size_t cut = 0;
    // Moves the cut to the end of each character that still fits in kRunBytes. If a two-byte
    // character starts at 319 it would end at 321, past 320, so the cut stays at 319 and the
    // character is dropped whole.
    ForEachGbkChar(source, [&](std::size_t at, std::size_t n) {
        if (at + n <= kRunBytes)
            cut = at + n;
    });
    source.resize(cut);
    LibraryRequest request;
    request.text = source;
    request.order = order;
    request.binary = binary;
    request.index = index;
    request.options = options;
    request.header.faceName = font.faceName;
    auto glyphTable = std::make_unique<GlyphTable>();
    glyphTable->cells[0].xOffset = xOffset;
    LibraryHooks hooks;
    // Points into lock, which outlives the run; null stands for no locked size.
    const LockedSize* lockIn = lock ? &*lock : nullptr;
    hooks.render = [&](std::string_view chunk, GlyphTable& t) {
        return RenderGlyphs(t, chunk, font, margins, lockIn, Rasterizer());
    };
    LibraryFiles files;
    const LibraryOutcome outcome = BuildLibrary(request, *glyphTable, hooks, files);
    Check(outcome.ok(), "a library run over the test font failed");
    auto runChars = LibraryCharacters(source, order);
    Check(outcome.glyphs == runChars->size(), "the run has another number of glyphs");
    if (binary) {
        // The expected size is 2 bytes plus the scan bytes of each glyph, so an empty list must
        // give exactly 2. GlyphSize gets the character's byte length, because one-byte and
        // two-byte characters can differ in size.
        std::size_t want = 2;
        for (const std::string& c : *runChars) {
            const auto [w, h] = GlyphSize(static_cast<int>(c.size()), font, margins, lockIn);
            want += ScanByteCount(w, h, options.changeorder);
        }
        Check(files.data.size() == want, "the binary library has the wrong size");
    }
    Check(files.data.size() >= (binary ? 2u : 0u), "the data file is missing");
    if (index)
        Check(files.index == LibraryIndexFile(*runChars, binary, options.indexcount), "the index file differs");
    else
        Check(files.index.empty(), "an index file nobody asked for");
    return 0;
}

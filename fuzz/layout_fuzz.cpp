// Fuzz target of the output text layout and its reader. Three kinds of input,
// picked by the first byte:
//   0: any text given to the glyph data reader and the binary library reader;
//   1: glyphs laid out with any affixes and counts, read back (no crash);
//   2: the same with affixes the reader can tell apart, which must give back
//      every glyph's dots, text and number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "encode/decode.h"
#include "encode/layout.h"
#include "fuzz/fuzz_util.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace {

using namespace zorvane;
using zorvane::fuzz::Check;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Affix text without digits, hex letters or line ends: what a reader can
// always tell from the values. 中 brings in double-byte characters.
std::string PlainAffix(FuzzedDataProvider& in, std::size_t maxPieces)
{
    static const char* const kPieces[] = {",", ";", " ", "H", "x", "{", "}", "/*", "*/", "\"", "DB ", "#",
                                          "(", ")", "[", "]", "-", "_", "\xD6\xD0", "=", ".", "'", "\t"};
    std::string s;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
    for (std::size_t i = 0; i < n; ++i)
        s += kPieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
    return s;
}

// A character for a glyph's comment: printable ASCII other than a digit, or a
// double-byte GBK code. Free input may give any one or two bytes.
std::string GlyphText(FuzzedDataProvider& in, bool plain, bool wide)
{
    if (!plain) {
        std::string s = in.ConsumeBytesAsString(wide ? 2 : 1);
        return s.empty() ? std::string("A") : s;
    }
    if (wide) {
        const auto lead = in.ConsumeIntegralInRange<unsigned>(0x81, 0xFE);
        unsigned trail = in.ConsumeIntegralInRange<unsigned>(0x40, 0xFE);
        if (trail == 0x7F)
            trail = 0x80;
        return {static_cast<char>(lead), static_cast<char>(trail)};
    }
    char c = static_cast<char>(in.ConsumeIntegralInRange<int>(0x20, 0x7E));
    if (c >= '0' && c <= '9')
        c = 'A';
    return std::string(1, c);
}

void DecodeAnything(FuzzedDataProvider& in)
{
    GlyphDataOptions o;
    o.changeorder = in.ConsumeIntegralInRange(-1, 4);
    o.mirrordot = in.ConsumeIntegralInRange(0, 1);
    o.orderdot = in.ConsumeIntegralInRange(0, 1);
    o.hexdecdot = in.ConsumeIntegralInRange(0, 2);
    for (std::string* a : {&o.affixes.statprefix, &o.affixes.statpostfix, &o.affixes.numprefix,
                           &o.affixes.numpostfix, &o.affixes.lineprefix, &o.affixes.linepostfix,
                           &o.affixes.postfix})
        *a = in.ConsumeRandomLengthString(8);
    DecodeSizes sizes;
    // The command line takes sizes up to 4096.
    sizes.width = in.ConsumeIntegralInRange(0, 4096);
    sizes.height = in.ConsumeIntegralInRange(0, 4096);
    if (in.ConsumeBool())
        sizes.half = std::pair{in.ConsumeIntegralInRange(0, 4096), in.ConsumeIntegralInRange(0, 4096)};
    const bool index = in.ConsumeBool();
    const std::string indexLine = index ? in.ConsumeRandomLengthString(64) : std::string();
    const std::string text = in.ConsumeRemainingBytesAsString();

    auto glyphs = DecodeGlyphText(text, o, sizes);
    if (glyphs)
        (void)GlyphArt(*glyphs);
    else
        Check(!glyphs.message().empty(), "a failed read has no message");
    auto records = DecodeBinaryLibrary(text, index ? &indexLine : nullptr, o.scan(), sizes);
    if (records)
        for (const DecodedGlyph& g : *records)
            Check(g.bytes.size() == ScanByteCount(g.glyph.width(), g.glyph.height(), o.changeorder),
                  "a record's bytes do not fit its size");
}

void LayOut(FuzzedDataProvider& in, bool plain)
{
    GlyphDataOptions o;
    o.changeorder = plain ? in.ConsumeIntegralInRange(0, 3) : in.ConsumeIntegralInRange(-2, 5);
    o.mirrordot = in.ConsumeIntegralInRange(0, 1);
    o.orderdot = in.ConsumeIntegralInRange(0, 1);
    o.hexdecdot = plain ? in.ConsumeIntegralInRange(0, 1) : in.ConsumeIntegral<int>();
    o.digicount = plain ? in.ConsumeIntegralInRange(1, 40) : in.ConsumeIntegral<int>();
    o.indexcount = plain ? in.ConsumeIntegralInRange(1, 40) : in.ConsumeIntegral<int>();
    o.simpformat = in.ConsumeBool();
    o.shortformat = in.ConsumeBool();
    Affixes& a = o.affixes;
    for (std::string* s : {&a.paraprefix, &a.parapostfix, &a.statprefix, &a.statpostfix, &a.numprefix,
                           &a.numpostfix, &a.lineprefix, &a.linepostfix, &a.postfix})
        *s = plain ? PlainAffix(in, 3) : in.ConsumeRandomLengthString(12);

    // Without header lines the reader needs one size per kind of character.
    const int w1 = in.ConsumeIntegralInRange(0, 24), h1 = in.ConsumeIntegralInRange(0, 24);
    const int w2 = in.ConsumeIntegralInRange(0, 24), h2 = in.ConsumeIntegralInRange(0, 24);
    auto table = std::make_unique<GlyphTable>();
    const int n = in.ConsumeIntegralInRange(0, plain ? 12 : kSlotCount);
    for (int i = 0; i < n; ++i) {
        const bool wide = in.ConsumeBool();
        table->texts.push_back(GlyphText(in, plain, wide));
        int w = wide ? w2 : w1, h = wide ? h2 : h1;
        if (!o.simpformat && in.ConsumeBool()) {
            w = in.ConsumeIntegralInRange(0, 24);
            h = in.ConsumeIntegralInRange(0, 24);
        }
        Bitmap& g = table->cells[static_cast<std::size_t>(i)].glyph;
        g.Reset(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (in.ConsumeBool())
                    g.Set(x, y, kBlack);
    }
    HeaderInfo header;
    header.faceName = in.ConsumeRandomLengthString(8);
    header.bold = in.ConsumeBool();

    const std::string text = EncodeGlyphsText(*table, o, header);
    if (o.changeorder < 0 || o.changeorder > 3) {
        Check(text.empty(), "an unknown scan mode wrote something");
        return;
    }
    Check(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n", "the text does not end with CR LF");
    Check(JoinLinesCrLf(EncodeGlyphs(*table, o, header)) == text, "EncodeGlyphs and EncodeGlyphsText differ");

    DecodeSizes sizes{w2, h2, std::pair{w1, h1}};
    auto decoded = DecodeGlyphText(text, o, sizes);
    if (!plain)
        return;

    // The reader can tell lines apart: data lines start with a line prefix
    // that no other line starts with, and nothing in the affixes looks like
    // a value or a header.
    const std::string trimmed = a.numpostfix.substr(0, a.numpostfix.size() - LastGbkCharLength(a.numpostfix));
    const std::string between = a.numpostfix + a.numprefix;
    const bool distinct =
        !a.lineprefix.empty() && a.lineprefix[0] != ' ' && a.lineprefix[0] != '/' &&
        !StartsWith(a.paraprefix, a.lineprefix) && !StartsWith(a.parapostfix, a.lineprefix) &&
        // A value followed by what ends a line must not look like one
        // followed by the next value.
        !StartsWith(between, trimmed + a.linepostfix + a.statprefix) &&
        // Decimal values of one to three digits need something between them.
        (o.hexdecdot == 0 || !between.empty()) &&
        // The comment's number is the digits before the postfix.
        !a.statpostfix.empty();
    // A glyph without dots has no data line, so without a header nothing of
    // it is written.
    bool everyGlyphWritten = true;
    for (int i = 0; i < n; ++i)
        everyGlyphWritten = everyGlyphWritten && !table->cells[static_cast<std::size_t>(i)].glyph.empty();
    if (!distinct || (o.simpformat && !everyGlyphWritten))
        return;

    Check(decoded.ok(), "glyph data the reader can tell apart does not decode");
    Check(decoded->size() == static_cast<std::size_t>(n), "the number of glyphs read back differs");
    for (int i = 0; i < n; ++i) {
        const DecodedGlyph& g = (*decoded)[static_cast<std::size_t>(i)];
        const Bitmap& want = table->cells[static_cast<std::size_t>(i)].glyph;
        Check(g.glyph.width() == want.width() && g.glyph.height() == want.height(), "a glyph's size differs");
        Check(g.glyph == want, "a glyph's dots differ");
        if (!want.empty())
            Check(g.text == table->texts[static_cast<std::size_t>(i)] && g.number == i,
                  "a glyph's comment differs");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: DecodeAnything(in); break;
    case 1: LayOut(in, false); break;
    default: LayOut(in, true); break;
    }
    return 0;
}

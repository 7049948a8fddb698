/*
 * Checks that decoding undoes encoding: glyphs with known dots are turned into source text or
 * binary records, read back and compared with the originals. The round trips hand the decoder the
 * same options the encoder had, since the dots cannot be put back in place without the scan mode,
 * bit order and polarity. Text comes from EncodeGlyphsText, while binary libraries are put
 * together here from ScanGlyph or filler bytes. Other tests feed in cut or contradictory input,
 * which has to be refused, and pass glyphs to a sink one at a time. The last ones cover slot
 * libraries with gaps and the drawing of glyphs as text.
 */
#include "encode/decode.h"

#include <gtest/gtest.h>

#include "encode/layout.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

// A fixed pseudo-random pattern: every dot position matters somewhere.
Bitmap Pattern(int w, int h, unsigned seed)
{
    Bitmap g(w, h);
    // Unsigned, because the multiplication overflows on purpose: it wraps around here, while a
    // signed overflow would be undefined.
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            // Takes bit 16 rather than the lowest bit, which flips at every step of this generator
            // and would draw a plain alternating pattern.
            if ((s >> 16) & 1)
                g.Set(x, y, kBlack);
        }
    return g;
}

// Double-byte characters get 16 x 16 cells and single-byte ones 8 x 16, so records of 32 and 16
// bytes alternate. The last cell has no dots, which checks that a blank glyph survives too.
std::unique_ptr<GlyphTable> MixedTable()
{
    auto t = std::make_unique<GlyphTable>();
    t->texts = {Gbk("中"), "A", Gbk("文"), " "};
    t->cells[0].glyph = Pattern(16, 16, 1);
    t->cells[1].glyph = Pattern(8, 16, 2);
    t->cells[2].glyph = Pattern(16, 16, 3);
    t->cells[3].glyph = Bitmap(8, 16);
    return t;
}

struct AffixSet {
    const char* name;
    // A plain function pointer: the lambdas below convert to it because they capture nothing. The
    // number base is passed in since a preset's affixes depend on it.
    Affixes (*make)(int hexdecdot);
    // The custom set gives no frame and so gets this default.
    PresetFrame frame = CustomFrame();
};

// Every scan mode, bit order, polarity and number base, with both presets and
// a custom set whose suffix is a double-byte character.
TEST(Decode, TextRoundTripGivesBackTheDots)
{
    const AffixSet sets[] = {
        {"a51", [](int b) { return PresetAffixes(Preset::A51, b); }, PresetFrameOf(Preset::A51)},
        {"c51", [](int b) { return PresetAffixes(Preset::C51, b); }, PresetFrameOf(Preset::C51)},
        {"as31", [](int b) { return PresetAffixes(Preset::As31, b); }, PresetFrameOf(Preset::As31)},
        {"c99", [](int b) { return PresetAffixes(Preset::C99, b); }, PresetFrameOf(Preset::C99)},
        {"sdas8051", [](int b) { return PresetAffixes(Preset::Sdas8051, b); },
         PresetFrameOf(Preset::Sdas8051)},
        {"custom", [](int) {
             Affixes a;
             a.lineprefix = "  .byte ";
             a.numprefix = "$";
             a.numpostfix = Gbk("，");
             a.linepostfix = "";
             a.statprefix = "; <";
             a.statpostfix = "> #";
             a.postfix = ".";
             return a;
         }},
    };
    const auto table = MixedTable();
    // Each preset goes through 4 x 2 x 2 x 2 x 2 = 64 rounds and the custom set, without base 1,
    // through 32, which makes 352 in all.
    for (const AffixSet& set : sets)
        for (int mode = 0; mode < 4; ++mode)
            for (int order = 0; order < 2; ++order)
                for (int polarity = 0; polarity < 2; ++polarity)
                    for (int base = 0; base < 2; ++base)
                        for (bool headers : {false, true}) {
                            if (std::string(set.name) == "custom" && base == 1)
                                continue;  // custom set is hex-only: "$" reads as hex
                            GlyphDataOptions o;
                            o.changeorder = mode;
                            o.orderdot = order;
                            o.mirrordot = polarity;
                            o.hexdecdot = base;
                            o.affixes = set.make(base);
                            o.frame = set.frame;
                            // Five divides neither 32 nor 16, so the last data line of a glyph is
                            // a short one: 32 bytes fill six lines and leave two.
                            o.digicount = 5;
                            // Without header lines the text does not state the sizes, and the
                            // empty DecodeSizes has to lead to 16 x 16 and 8 x 16 for these
                            // characters.
                            o.simpformat = !headers;
                            const std::string text = EncodeGlyphsText(*table, o, {});
                            auto decoded = DecodeGlyphText(text, o, {});
                            ASSERT_TRUE(decoded) << set.name << " mode " << mode << ": "
                                                 << decoded.message();
                            ASSERT_EQ(decoded->size(), 4u);
                            for (std::size_t k = 0; k < 4; ++k) {
                                const DecodedGlyph& g = (*decoded)[k];
                                EXPECT_EQ(g.text, table->texts[k]);
                                // Glyphs are numbered from 0 in table order.
                                EXPECT_EQ(g.number, static_cast<long>(k));
                                EXPECT_EQ(g.glyph, table->cells[k].glyph)
                                    << set.name << " mode " << mode << " order " << order
                                    << " polarity " << polarity << " base " << base << " glyph " << k;
                            }
                        }
}

TEST(Decode, HeaderLinesCarryOddSizes)
{
    auto t = std::make_unique<GlyphTable>();
    t->texts = {"x"};
    // Neither 13 nor 11 is a multiple of 8, and no size is handed to the decoder, so the header
    // line has to supply both.
    t->cells[0].glyph = Pattern(13, 11, 9);
    GlyphDataOptions o;
    o.simpformat = false;
    auto decoded = DecodeGlyphText(EncodeGlyphsText(*t, o, {}), o, {});
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ((*decoded)[0].glyph, t->cells[0].glyph);
}

TEST(Decode, WrongSizeAndCutTextAreNamed)
{
    const auto table = MixedTable();
    GlyphDataOptions o;
    const std::string text = EncodeGlyphsText(*table, o, {});
    DecodeSizes wrong;
    // At 16 rows a glyph 24 dots wide needs 48 bytes, but glyph 0 has 32, so the error has to name
    // the very first glyph.
    wrong.width = 24;
    auto r = DecodeGlyphText(text, o, wrong);
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find("glyph 0"), std::string::npos) << r.message();

    // The cut falls just before the mark that closes the second glyph. Glyph 0 is still whole, yet
    // the decoding fails as a whole.
    const std::string cut = text.substr(0, text.find(";\"A\""));
    r = DecodeGlyphText(cut, o, {});
    EXPECT_FALSE(r);
}

TEST(Decode, BinaryLibraryWithMixedRecords)
{
    const auto table = MixedTable();
    for (int mode = 0; mode < 4; ++mode) {
        const ScanOptions scan{mode, 1, 0};
        std::string data;
        std::string index;
        for (int k = 0; k < table->count(); ++k) {
            for (std::uint8_t b : ScanGlyph(table->cells[k].glyph, scan))
                data += static_cast<char>(b);
            // The index is the bare characters in record order. One or two bytes per character
            // tell the decoder whether a record is 8 or 16 dots wide.
            index += table->texts[k];
        }
        // Data and index both end in a CRLF that is not part of any record.
        data += "\r\n";
        index += "\r\n";
        auto r = DecodeBinaryLibrary(data, &index, scan, {});
        ASSERT_TRUE(r) << r.message();
        ASSERT_EQ(r->size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ((*r)[k].glyph, table->cells[k].glyph) << mode << " " << k;
        // Without the index every record is taken as double-byte: 32 + 16
        // bytes do not divide evenly, and the decoder says so.
        const std::string two = data.substr(0, 48) + "\r\n";
        // Of these 48 bytes record 0 takes 32, which leaves 16 where record 1 needs 32, so the
        // message names record 1.
        const auto bad = DecodeBinaryLibrary(two, nullptr, scan, {});
        ASSERT_FALSE(bad);
        EXPECT_NE(bad.message().find("record 1"), std::string::npos) << bad.message();
    }
    // Two bytes are less than a single record, so there is nothing to decode.
    EXPECT_FALSE(DecodeBinaryLibrary("\x01\x02", nullptr, {}, {}));
}

// One glyph at a time, after the whole input has been checked: a fault in
// the last glyph reaches the caller before any glyph does.
TEST(Decode, GlyphsOneAtATimeOnlyFromInputThatHolds)
{
    const auto table = MixedTable();
    GlyphDataOptions o;
    const std::string text = EncodeGlyphsText(*table, o, {});
    std::vector<DecodedGlyph> seen;
    // The sink gets each glyph by non-const reference and may move it out. An Ok status asks for
    // the next one.
    const GlyphSink keep = [&](DecodedGlyph& g) {
        seen.push_back(std::move(g));
        return Status::Ok();
    };
    ASSERT_TRUE(DecodeGlyphTextEach(text, o, {}, keep));
    auto whole = DecodeGlyphText(text, o, {});
    ASSERT_TRUE(whole);
    ASSERT_EQ(seen.size(), whole->size());
    for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k].glyph, (*whole)[k].glyph) << k;

    // Emptied first, because the checks below take an empty list as proof that no glyph was handed
    // out.
    seen.clear();
    // Cuts at the last "H;" and puts the H back, so the final number is whole but the mark and
    // name closing the last glyph are gone. The three glyphs before it are intact and still must
    // not be delivered.
    const std::string lastCut = text.substr(0, text.rfind("H;")) + "H\r\n";
    EXPECT_FALSE(DecodeGlyphTextEach(lastCut, o, {}, keep));
    EXPECT_TRUE(seen.empty());
    // 32 * 3 + 5 bytes are three whole records and a rest of five, which has to be noticed before
    // the first record goes out.
    const std::string library = std::string(32 * 3 + 5, '\x11') + "\r\n";
    EXPECT_FALSE(DecodeBinaryLibraryEach(library, nullptr, {}, {}, keep));
    EXPECT_TRUE(seen.empty());
    // The sink's own failure stops the decoding and is handed back.
    int calls = 0;
    // The input itself holds three whole records, so nothing but the sink can stop this run. One
    // call shows that it ended at the first failure.
    const Status stop = DecodeBinaryLibraryEach(std::string(32 * 3, '\x11') + "\r\n", nullptr, {}, {},
                                                [&](DecodedGlyph&) {
                                                    ++calls;
                                                    return Status::Fail("disk full");
                                                });
    EXPECT_EQ(stop.message(), "disk full");
    EXPECT_EQ(calls, 1);
}

TEST(Decode, SlotLibraryNamesTheRecordsOfItsIndexAndShowsTheRestBlank)
{
    // Three 8 x 8 slots, the middle one without a character.
    const Bitmap a = Pattern(8, 8, 4);
    const Bitmap c = Pattern(8, 8, 5);
    const ScanOptions scan{kColumnWise, 1, 0};
    std::string data;
    // The cast gives all three entries one type, which the braced list needs; a bare nullptr would
    // not compile here.
    for (const Bitmap* g : {&a, static_cast<const Bitmap*>(nullptr), &c}) {
        // The empty slot still takes its 8 bytes, since a record is found by its position: slot 2
        // starts at byte 16.
        const std::vector<std::uint8_t> bytes = ScanGlyph(g ? *g : Bitmap(8, 8), scan);
        data.append(bytes.begin(), bytes.end());
    }
    data += "\r\n";
    // Each entry is a blank, a character and its slot number in parentheses. Slot 1 is not
    // mentioned, and that is what marks it as blank.
    const std::string index = Gbk(" 啊(0) 埃(2)\r\n");
    DecodeSizes sizes;
    sizes.width = sizes.height = 8;
    auto r = DecodeSlotLibrary(data, &index, scan, sizes);
    ASSERT_TRUE(r) << r.message();
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0].text, Gbk("啊"));
    EXPECT_EQ((*r)[0].glyph, a);
    EXPECT_TRUE((*r)[1].blankSlot);
    EXPECT_EQ((*r)[2].glyph, c);
    // The record keeps its name in GBK, while the drawing shows it in UTF-8.
    EXPECT_EQ(GlyphArt(*r).substr(0, GlyphArt(*r).find('\n')), "= 啊 (0) 8x8");
    EXPECT_NE(GlyphArt(*r).find("= (blank slot) (1) 8x8\n"), std::string::npos);

    // Without an index every record is unnamed; a record too many or too few is refused.
    auto plain = DecodeSlotLibrary(data, nullptr, scan, sizes);
    ASSERT_TRUE(plain);
    // The dots of slot 1 are all blank here too, but blankSlot goes by the index and not by the
    // dots.
    EXPECT_FALSE((*plain)[1].blankSlot);
    // The data has slots 0 to 2, so an entry for slot 3 points behind the end.
    const std::string beyond = Gbk(" 啊(3)");
    EXPECT_FALSE(DecodeSlotLibrary(data, &beyond, scan, sizes));
    // In turn: no number after the character, no blank before the entry, a parenthesis left open,
    // and parentheses with nothing in them.
    for (const char* broken : {" \xB0\xA1", "x(0)", " A(0", " A()"}) {
        const std::string bad = broken;
        const auto e = DecodeSlotLibrary(data, &bad, scan, sizes);
        EXPECT_FALSE(e) << broken;
    }
    // One byte less leaves 23 before the CRLF, which is not a multiple of 8.
    EXPECT_FALSE(DecodeSlotLibrary(data.substr(1), &index, scan, sizes));
}

TEST(Decode, ArtShowsTheDots)
{
    DecodedGlyph g;
    g.text = "I";
    g.number = 0;
    g.glyph = test::FromArt({".#.", "###"});
    // The heading gives the width before the height, so two rows of three dots read 3x2.
    EXPECT_EQ(GlyphArt({g}), "= I (0) 3x2\n.#.\n###\n");
}

}  // namespace
}  // namespace zorvane

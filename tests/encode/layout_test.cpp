/*
 * Checks the encoder's text output at three levels: whole outputs against stored golden folders,
 * single glyph blocks built from given bytes, and the helpers for index lines, presets and data
 * names. A golden case is read into a GoldenCase by LoadGlyphs and LoadOptions, encoded, joined
 * into one text and compared with expected.txt. The edge cases mostly go through Block, which
 * leaves the index lines out and splits the text back into lines. The golden folders on disk are
 * the only state that outlives a test, and a run with ZORVANE_UPDATE_GOLDEN set rewrites them.
 */
#include "encode/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "base/gbk.h"
#include "support/golden_options.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using test::FromArt;

// ---- Golden folders: glyphs.txt (art), options.txt (key=value), expected.txt

struct GoldenCase {
    GlyphTable table;
    GlyphDataOptions options;
    HeaderInfo header;
};

// glyphs.txt: "= X" starts glyph X (UTF-8), then its rows of '#' and '.'.
void LoadGlyphs(const fs::path& file, GlyphTable& table)
{
    // getline splits at LF alone, so a CR left in the text would stay at the end of the glyph's
    // text or row.
    std::istringstream in(test::ReadFile(file));
    std::string line;
    std::vector<std::string> rows;
    // Stores the rows gathered so far into the glyph started last, at texts.size() - 1. It
    // therefore has to run before the next text is pushed: at "= B" the table still holds only A,
    // and the rows go to cells[0].
    const auto flush = [&] {
        // Before the first "= " line there is no glyph to store into, and size() - 1 would wrap
        // around.
        if (table.texts.empty())
            return;
        table.cells[table.texts.size() - 1].glyph = FromArt(rows);
        rows.clear();
    };
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("= ", 0) == 0) {
            flush();
            table.texts.push_back(Gbk(line.substr(2)));
        } else if (!line.empty()) {
            // Blank lines are skipped, so they can separate glyphs but cannot stand for an empty
            // row.
            rows.push_back(line);
        }
    }
    // The last glyph has no "= " line after it that would store its rows.
    flush();
}

// options.txt: one key=value a line; the value runs to the end of the line.
void LoadOptions(const fs::path& file, GoldenCase& c)
{
    std::istringstream in(test::ReadFile(file));
    std::map<std::string, std::string> kv;
    std::string line;
    // The split is at the first '=', so "numpostfix=a=b" gives the value "a=b". Lines without '='
    // are ignored, and a repeated key keeps its last value.
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    test::ApplyGoldenOptions(kv, c.options, c.header);
}

// Runs when gtest registers the suite, so a new folder becomes a test without any change here. The
// entry names also serve as test names, which gtest limits to ASCII letters, digits and
// underscores.
std::vector<std::string> GoldenNames()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(ZORVANE_TEST_GOLDEN) / "encode"))
        names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting keeps the order of the tests the same on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

class LayoutGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutGolden, MatchesExpectedBytes)
{
    const fs::path dir = fs::path(ZORVANE_TEST_GOLDEN) / "encode" / GetParam();
    auto c = std::make_unique<GoldenCase>();
    LoadGlyphs(dir / "glyphs.txt", c->table);
    LoadOptions(dir / "options.txt", *c);
    // The lines are joined with CR LF, so expected.txt has to keep those line ends. An editor or
    // checkout that converts them makes the comparison fail.
    const std::string actual = JoinLinesCrLf(EncodeGlyphs(c->table, c->options, c->header));
    // The variable only has to be set; its value is not looked at. The file is written before it
    // is read back below, so an updating run compares the output with itself and the changed files
    // have to be judged by eye.
    if (std::getenv("ZORVANE_UPDATE_GOLDEN"))
        test::WriteFile(dir / "expected.txt", actual);
    EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "expected.txt"), actual));
}

INSTANTIATE_TEST_SUITE_P(Encode, LayoutGolden, ::testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return info.param; });

// ---- Index lines

TEST(IndexLines, FullLinesThenTheRemainderLineEvenWhenEmpty)
{
    const std::vector<std::string> abc{"A", "B", "C"};
    // Three texts at three a line leave no remainder, yet the empty remainder line is still
    // written. The number in brackets is the position in the whole list and does not restart on a
    // new line.
    EXPECT_EQ(BuildIndexLines(abc, 3), (std::vector<std::string>{" A(0) B(1) C(2)", ""}));
    EXPECT_EQ(BuildIndexLines(abc, 2), (std::vector<std::string>{" A(0) B(1)", " C(2)"}));
    EXPECT_EQ(BuildIndexLines({}, 16), (std::vector<std::string>{""}));
    // A double-byte character is two bytes but one entry, both for the number in brackets and for
    // the count a line.
    const std::vector<std::string> mixed{Gbk("中"), Gbk("文"), "A", "B"};
    EXPECT_EQ(BuildIndexLines(mixed, 3),
              (std::vector<std::string>{Gbk(" 中(0) 文(1) A(2)"), " B(3)"}));
    // Six characters, three a line: two full lines and an empty one.
    EXPECT_EQ(BuildIndexLines({"1", "2", "3", "4", "5", "6"}, 3).size(), 3u);
}

TEST(IndexLines, CountBelowOneMeansSixteen)
{
    // Twenty texts are more than sixteen, so the fallback shows as one full line and a remainder
    // of four.
    std::vector<std::string> many(20, "x");
    for (int bad : {0, -3})
        EXPECT_EQ(BuildIndexLines(many, bad), BuildIndexLines(many, 16)) << bad;
}

// ---- Layout edge cases, on one glyph's block

struct BlockCase {
    const char* name;
    // The size decides the byte count: the default scan goes by columns and takes one byte for
    // every started group of eight rows. So 8 by 4 gives 8 bytes and 20 by 8 gives 20.
    int width;
    int height;
    int digicount;
    // Written after each value, except that the last value of a line loses the suffix's final
    // character: "H," leaves "00H".
    std::string numpostfix;
    std::vector<std::string> lines;  // the block as written
};
// gtest finds this function through the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }


// One glyph's block as lines.
std::vector<std::string> Block(const std::uint8_t* bytes, std::size_t count, int w, int h,
                               const GlyphDataOptions& o, const HeaderInfo& header)
{
    std::string text;
    // The text "X" and the index 0 are fixed here, which is why the expected blocks end in "X",0.
    // The tokens have to come from the same options as the block, since they hold the values'
    // text.
    AppendGlyphBlockText(text, "X", 0, bytes, count, w, h, o, header, ValueTokens(o));
    return SplitCrLfLines(text);
}

class GlyphBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(GlyphBlock, IsLaidOutAsDocumented)
{
    const BlockCase& c = GetParam();
    GlyphDataOptions o;
    o.digicount = c.digicount;
    o.affixes.numpostfix = c.numpostfix;
    // With both flags on, the block consists of data lines alone, so a case lists nothing else and
    // a glyph without bytes gives no line at all.
    o.simpformat = true;
    o.shortformat = true;
    Bitmap g(c.width, c.height);  // blank: every byte 00
    std::vector<std::uint8_t> bytes = ScanGlyph(g, o.scan());
    EXPECT_EQ(Block(bytes.data(), bytes.size(), c.width, c.height, o, {}), c.lines);
}

// The expected lines use the default affixes: "DB " in front, ";" behind, then the quoted text and
// the index on the last line. The suffix "H, " loses only its space, so the last value reads
// "00H,". An empty suffix has nothing to lose, and the digits must stay.
INSTANTIATE_TEST_SUITE_P(
    Edges, GlyphBlock,
    ::testing::Values(
        // 8 bytes, 4 a line: the comment sits on the last full line, no extra line.
        BlockCase{"MultipleOfDigicount", 8, 4, 4, "H,",
                  {"DB 00H,00H,00H,00H;", "DB 00H,00H,00H,00H;\"X\",0"}},
        BlockCase{"DigicountLargerThanByteCount", 3, 8, 16, "H,", {"DB 00H,00H,00H;\"X\",0"}},
        BlockCase{"ZeroBytesWriteNoDataLine", 0, 8, 16, "H,", {}},
        BlockCase{"EmptyNumpostfixKeepsLastValue", 2, 8, 16, "", {"DB 0000;\"X\",0"}},
        BlockCase{"OnlyTheLastByteOfTheSuffixGoes", 2, 8, 16, "H, ", {"DB 00H, 00H,;\"X\",0"}},
        // A suffix ending in a double-byte character loses that whole character.
        BlockCase{"DoubleByteSuffixIsNotSplit", 2, 8, 16, "\xA3\xAC",  // full-width comma
                  {"DB 00\xA3\xAC" "00;\"X\",0"}},
        BlockCase{"DigicountBelowOneMeansSixteen", 20, 8, 0, "H,",
                  {"DB 00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H,00H;",
                   "DB 00H,00H,00H,00H;\"X\",0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values are copied in fixed-size moves where their text is short: every
// length around those sizes, every value, must come out whole and in order.
TEST(Layout, ValuesOfEveryTextLengthAreWrittenWhole)
{
    std::vector<std::uint8_t> bytes(256);
    // Seven is odd, so v * 7 + 3 modulo 256 takes each byte value exactly once, starting 3, 10,
    // 17.
    for (unsigned v = 0; v < 256; ++v)
        bytes[v] = static_cast<std::uint8_t>(v * 7 + 3);  // every value, not in order
    for (std::size_t prefix = 0; prefix <= 20; ++prefix) {
        GlyphDataOptions o;
        o.affixes = PresetAffixes(Preset::C51, 0);
        o.affixes.numprefix = std::string(prefix, 'p');
        // A line prefix of zero to four characters shifts the place where the first value of the
        // line starts.
        o.affixes.lineprefix = std::string(prefix % 5, '{');
        for (int decimal : {0, 1}) {
            // Only the number base changes here; the affixes stay, so one expected text can be
            // built the same way for both bases.
            o.hexdecdot = decimal;
            std::string expected;
            // Sixteen a line is the default digicount, which this test does not set.
            for (std::size_t i = 0; i < bytes.size(); i += 16) {
                expected += o.affixes.lineprefix;
                for (std::size_t j = i; j < i + 16; ++j) {
                    // The longest text is "255" with its terminator, four characters.
                    char value[8];
                    std::snprintf(value, sizeof value, decimal ? "%d" : "%02X", bytes[j]);
                    expected += o.affixes.numprefix + value;
                    // Leaving out the whole suffix agrees with the encoder's rule, which drops
                    // only the final character, as long as the preset's suffix is no longer than
                    // one character.
                    if (j + 1 < i + 16)
                        expected += o.affixes.numpostfix;
                }
                expected += o.affixes.linepostfix;
                if (i + 16 == bytes.size())
                    expected += o.affixes.statprefix + "X" + o.affixes.statpostfix + "0" +
                                o.affixes.postfix;
                expected += "\r\n";
            }
            std::string text;
            // 16 by 128 dots are 2048 bits, which matches the 256 bytes passed in.
            AppendGlyphBlockText(text, "X", 0, bytes.data(), bytes.size(), 16, 128, o, {},
                                 ValueTokens(o));
            // Only the start is compared, so whatever the block writes after its data lines is not
            // judged here. A text that is too short still fails, because substr then returns less
            // than expected.
            ASSERT_EQ(text.substr(0, expected.size()), expected)
                << "prefix " << prefix << (decimal ? ", decimal" : ", hexadecimal");
        }
    }
}

TEST(Layout, ZeroByteGlyphStillWritesHeaderAndEmptyLine)
{
    GlyphDataOptions o;
    o.simpformat = false;
    // A null pointer goes with a count of zero. The empty face name leaves only the size in the
    // header, without the comma that comes before a name.
    EXPECT_EQ(Block(nullptr, 0, 0, 16, o, {true, "", false, false, false}),
              (std::vector<std::string>{"/* (0 X 16 ) */", ""}));
}

TEST(Layout, EmptyTableGivesThreeLines)
{
    auto table = std::make_unique<GlyphTable>();
    // The first of the three is the empty remainder line of the index, written even when there are
    // no texts.
    EXPECT_EQ(EncodeGlyphs(*table, {}, {}), (std::vector<std::string>{"", "", ""}));
}

TEST(Layout, UnknownScanModeWritesNothing)
{
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"A"};
    table->cells[0].glyph = Bitmap(8, 16);
    GlyphDataOptions o;
    // The scan modes are 0 to 3, so 4 is the first value outside them. The index line for "A" is
    // left out as well.
    o.changeorder = 4;
    EXPECT_TRUE(EncodeGlyphs(*table, o, {}).empty());
}

TEST(Layout, PresetsInBothNumberBases)
{
    const Affixes a51hex = PresetAffixes(Preset::A51, 0);
    // Default-constructed options thus behave like A51 in hexadecimal; a change to the default
    // affixes has to be made in the preset too.
    EXPECT_EQ(a51hex, Affixes{});  // the first-start affixes
    EXPECT_EQ(PresetAffixes(Preset::A51, 1).numpostfix, ",");
    const Affixes c51hex = PresetAffixes(Preset::C51, 0);
    EXPECT_EQ(c51hex.numprefix, "0x");
    EXPECT_EQ(c51hex.statprefix, "/*\"");
    EXPECT_EQ(c51hex.lineprefix, "{");
    EXPECT_EQ(c51hex.linepostfix, "},");
    EXPECT_EQ(c51hex.postfix, "*/");
    Affixes c51dec = PresetAffixes(Preset::C51, 1);
    EXPECT_EQ(c51dec.numprefix, "");
    // Putting the hexadecimal prefix back must make the two sets equal, which proves that no other
    // affix depends on the base.
    c51dec.numprefix = "0x";
    EXPECT_EQ(c51dec, c51hex);
}

// ---- The toolchain presets

TEST(Layout, NewPresetsInBothNumberBases)
{
    struct Row {
        Preset preset;
        int hexdecdot;
        // An 8051 assembler takes a number only if it starts with a digit, so As31 writes 0x0A as
        // "00AH", with an extra 0 in front.
        const char* value;  // the byte 0x0A as a data line writes it, the last one of its line
    };
    const Row rows[] = {
        {Preset::As31, 0, "00AH"}, {Preset::As31, 1, "10"},  {Preset::C99, 0, "0x0A,"},
        {Preset::C99, 1, "10,"},   {Preset::Sdas8051, 0, "0x0A"}, {Preset::Sdas8051, 1, "10"},
    };
    for (const Row& r : rows) {
        GlyphDataOptions o;
        // Set before ApplyPreset, which has no parameter for the base and can learn it only from
        // the options.
        o.hexdecdot = r.hexdecdot;
        ApplyPreset(o, r.preset, "font");
        const std::uint8_t byte = 0x0A;
        const std::vector<std::string> block = Block(&byte, 1, 1, 8, o, {});
        ASSERT_FALSE(block.empty());
        // The start of the comment has to follow the value directly, so a separator wrongly kept
        // or dropped on the last value makes the search fail.
        EXPECT_NE(block[0].find(std::string(r.value) + (r.preset == Preset::C99 ? " /*" : " ;")),
                  std::string::npos)
            << PresetKey(r.preset) << " " << r.hexdecdot << ": " << block[0];
        // Switching the number base changes the number affixes only.
        Affixes back = PresetAffixes(r.preset, 1 - r.hexdecdot, "font");
        // Starts from the affixes of the other base and switches them in place; the result must
        // equal what ApplyPreset chose directly. Both sides use the name "font", because some
        // presets put it into their affixes.
        ApplyNumberBase(back, r.preset, r.hexdecdot);
        EXPECT_EQ(back, o.affixes) << PresetKey(r.preset);
    }
}

TEST(Layout, NameGoesIntoTheDeclarationAndTheLabel)
{
    EXPECT_EQ(PresetAffixes(Preset::C99, 0, "lcd").paraprefix, "const unsigned char lcd[] = {");
    // SDCC puts an underscore before C names in assembly, so the label and the .globl line both
    // carry "_lcd" for a C program to link with lcd.
    EXPECT_EQ(PresetAffixes(Preset::Sdas8051, 0, "lcd").paraprefix, "_lcd:");
    EXPECT_EQ(PresetFrameOf(Preset::Sdas8051, "lcd").prologue,
              "    .area CONST (CODE)\r\n    .globl _lcd\r\n");
    // These presets declare nothing by name, so two different names must give equal affixes.
    for (Preset p : {Preset::A51, Preset::C51, Preset::As31}) {
        EXPECT_FALSE(PresetUsesName(p));
        EXPECT_EQ(PresetAffixes(p, 0, "lcd"), PresetAffixes(p, 0, "other"));
    }
}

TEST(Layout, IndexLinesTakeTheirAffixes)
{
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"A", "B", "C"};
    GlyphDataOptions o;
    // Three texts at two a line give one full line and a remainder, and both must be wrapped.
    o.indexcount = 2;
    o.affixes.indexprefix = "<<";
    o.affixes.indexpostfix = ">>";
    const std::vector<std::string> lines = EncodeGlyphs(*table, o, {});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<< A(0) B(1)>>");
    EXPECT_EQ(lines[1], "<< C(2)>>");
}

// A character text or file name that would end or break its comment.
struct GuardCase {
    const char* name;
    Preset preset;
    std::string text;
    // Compared with the end of a line, so a case need not spell out the values before it.
    std::string comment;  // the comment as the data line ends with it
    std::string index;    // the index line
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class CommentGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CommentGuardTest, KeepsTheCommentWhole)
{
    const GuardCase& c = GetParam();
    auto table = std::make_unique<GlyphTable>();
    table->texts = {c.text};
    // One column of eight dots is a single byte, so the glyph has one data line and its comment
    // sits there.
    table->cells[0].glyph = Bitmap(1, 8);
    GlyphDataOptions o;
    ApplyPreset(o, c.preset, "font");
    const std::string out = EncodeGlyphsText(*table, o, {});
    const std::vector<std::string> lines = SplitCrLfLines(out);
    ASSERT_FALSE(lines.empty());
    // The index line comes first even under Sdas8051, whose frame has a prologue.
    EXPECT_EQ(lines[0], c.index);
    // The size is checked first because l.size() - c.comment.size() is unsigned and would wrap
    // around on a shorter line.
    const auto data = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() >= c.comment.size() && l.compare(l.size() - c.comment.size(), c.comment.size(), c.comment) == 0;
    });
    EXPECT_NE(data, lines.end()) << out;
    // No line ends in the middle of a comment: every CR is followed by LF.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), std::count(out.begin(), out.end(), '\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CommentGuardTest,
    ::testing::Values(
        GuardCase{"C99EndOfComment", Preset::C99, "a*/b.bmp", " /*\"a*\\/b.bmp\",0*/",
                  "/* a*\\/b.bmp(0) */"},
        GuardCase{"C99StartOfComment", Preset::C99, "x/*y", " /*\"x/\\*y\",0*/", "/* x/\\*y(0) */"},
        GuardCase{"C51EndOfComment", Preset::C51, "*/", "/*\"*\\/\",0*/", " *\\/(0)"},
        GuardCase{"A51LineBreak", Preset::A51, "a\r\nb", ";\"a\\r\\nb\",0", " a\\r\\nb(0)"},
        GuardCase{"As31LineBreak", Preset::As31, "a\nb", " ;\"a\\nb\",0", "; a\\nb(0)"},
        GuardCase{"SdasKeepsSlashStar", Preset::Sdas8051, "*/", " ;\"*/\",0", "; */(0)"},
        GuardCase{"DoubleByteUntouched", Preset::C99, "\xD6\xD0", " /*\"\xD6\xD0\",0*/",
                  "/* \xD6\xD0(0) */"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, CustomAffixesWriteTheTextAsItIs)
{
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"*/\n"};
    table->cells[0].glyph = Bitmap(1, 8);
    GlyphDataOptions o;
    o.affixes = PresetAffixes(Preset::C51, 0);
    o.frame = CustomFrame();
    const std::string out = EncodeGlyphsText(*table, o, {});
    EXPECT_NE(out.find("/*\"*/\n\",0*/"), std::string::npos);
}

TEST(Layout, FaceNameInTheHeaderIsGuardedToo)
{
    GlyphDataOptions o;
    ApplyPreset(o, Preset::As31, "font");
    o.simpformat = false;
    HeaderInfo header;
    header.faceName = "A*/B";
    EXPECT_EQ(Block(nullptr, 0, 0, 8, o, header)[0], ";/* (0 X 8 , A*\\/B ) */");
}

TEST(DataName, IsTheIdentifierGivenOrTheFileBaseName)
{
    // The folder and the last extension go, other unusable characters become '_', and leading
    // underscores are dropped. A leading digit or a C keyword gets "font_" in front, and an empty
    // rest becomes "font". In ".hidden" the dot starts the name and is no extension.
    const std::pair<const char*, const char*> files[] = {
        {"", "font"},
        {"out/hello.h", "hello"},
        {"my-font 16.c", "my_font_16"},
        {"16x16.h", "font_16x16"},
        {"int.h", "font_int"},
        {"__x.h", "x"},
        {"\xE5\xAD\x97\xE5\xBA\x93.h", "font"},  // 字库.h: nothing left
        {"lib.fon.txt", "lib_fon"},
        {".hidden", "hidden"},
    };
    for (const auto& [file, name] : files) {
        EXPECT_EQ(DataName("", file), name) << file;
        EXPECT_TRUE(IsCIdentifier(DataName("", file))) << file;
    }
    EXPECT_EQ(DataName("given", "out/hello.h"), "given");
    // Long names are cut to what every toolchain keeps, never ending in '_'.
    const std::string a62(62, 'a');
    // The limit is 63: 70 letters are cut to 63. In the next case the cut would leave a final '_',
    // which goes too, so 62 remain. The added "font_" counts as well: 7 characters and 56 letters
    // make 63.
    EXPECT_EQ(DataName("", a62 + "aaaaaaaa.h"), a62 + "a");
    EXPECT_EQ(DataName("", a62 + "-b.h"), a62);
    EXPECT_EQ(DataName("", "16" + a62 + ".h"), "font_16" + a62.substr(0, 56));
}

TEST(DataName, CIdentifiers)
{
    for (const char* ok : {"font", "_font", "F16", "a_b_c", "code", "data", "x1"})
        EXPECT_TRUE(IsCIdentifier(ok)) << ok;
    // Besides bad characters and keywords, names starting with two underscores are refused, since
    // C reserves them; a single one, as in "_font", is accepted.
    for (const char* bad : {"", "1font", "my-font", "f.h", "int", "static", "_Bool", "bool",
                            "__code", "__x", "\xD6\xD0", "a b"})
        EXPECT_FALSE(IsCIdentifier(bad)) << bad;
    // The limit is inclusive: a name of exactly this length still passes.
    EXPECT_TRUE(IsCIdentifier(std::string(kMaxDataNameLength, 'a')));
    EXPECT_FALSE(IsCIdentifier(std::string(kMaxDataNameLength + 1, 'a')));
}

}  // namespace
}  // namespace zorvane

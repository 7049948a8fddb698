#include "encode/layout.h"

#include <gtest/gtest.h>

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
    std::istringstream in(test::ReadFile(file));
    std::string line;
    std::vector<std::string> rows;
    const auto flush = [&] {
        if (table.texts.empty())
            return;
        table.cells[table.texts.size() - 1].glyph = FromArt(rows);
        rows.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("= ", 0) == 0) {
            flush();
            table.texts.push_back(Gbk(line.substr(2)));
        } else if (!line.empty()) {
            rows.push_back(line);
        }
    }
    flush();
}

// options.txt: one key=value a line; the value runs to the end of the line.
void LoadOptions(const fs::path& file, GoldenCase& c)
{
    std::istringstream in(test::ReadFile(file));
    std::map<std::string, std::string> kv;
    std::string line;
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    test::ApplyGoldenOptions(kv, c.options, c.header);
}

std::vector<std::string> GoldenNames()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(ZORVANE_TEST_GOLDEN) / "encode"))
        names.push_back(e.path().filename().string());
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
    const std::string actual = JoinLinesCrLf(EncodeGlyphs(c->table, c->options, c->header));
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
    EXPECT_EQ(BuildIndexLines(abc, 3), (std::vector<std::string>{" A(0) B(1) C(2)", ""}));
    EXPECT_EQ(BuildIndexLines(abc, 2), (std::vector<std::string>{" A(0) B(1)", " C(2)"}));
    EXPECT_EQ(BuildIndexLines({}, 16), (std::vector<std::string>{""}));
    const std::vector<std::string> mixed{Gbk("中"), Gbk("文"), "A", "B"};
    EXPECT_EQ(BuildIndexLines(mixed, 3),
              (std::vector<std::string>{Gbk(" 中(0) 文(1) A(2)"), " B(3)"}));
    // Six characters, three a line: two full lines and an empty one.
    EXPECT_EQ(BuildIndexLines({"1", "2", "3", "4", "5", "6"}, 3).size(), 3u);
}

TEST(IndexLines, CountBelowOneMeansSixteen)
{
    std::vector<std::string> many(20, "x");
    for (int bad : {0, -3})
        EXPECT_EQ(BuildIndexLines(many, bad), BuildIndexLines(many, 16)) << bad;
}

// ---- Layout edge cases, on one glyph's block

struct BlockCase {
    const char* name;
    int width;
    int height;
    int digicount;
    std::string numpostfix;
    std::vector<std::string> lines;  // the block as written
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }


// One glyph's block as lines.
std::vector<std::string> Block(const std::uint8_t* bytes, std::size_t count, int w, int h,
                               const GlyphDataOptions& o, const HeaderInfo& header)
{
    std::string text;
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
    o.simpformat = true;
    o.shortformat = true;
    Bitmap g(c.width, c.height);  // blank: every byte 00
    std::vector<std::uint8_t> bytes = ScanGlyph(g, o.scan());
    EXPECT_EQ(Block(bytes.data(), bytes.size(), c.width, c.height, o, {}), c.lines);
}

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

TEST(Layout, ZeroByteGlyphStillWritesHeaderAndEmptyLine)
{
    GlyphDataOptions o;
    o.simpformat = false;
    EXPECT_EQ(Block(nullptr, 0, 0, 16, o, {true, "", false, false, false}),
              (std::vector<std::string>{"/* (0 X 16 ) */", ""}));
}

TEST(Layout, EmptyTableGivesThreeLines)
{
    auto table = std::make_unique<GlyphTable>();
    EXPECT_EQ(EncodeGlyphs(*table, {}, {}), (std::vector<std::string>{"", "", ""}));
}

TEST(Layout, UnknownScanModeWritesNothing)
{
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"A"};
    table->cells[0].glyph = Bitmap(8, 16);
    GlyphDataOptions o;
    o.changeorder = 4;
    EXPECT_TRUE(EncodeGlyphs(*table, o, {}).empty());
}

TEST(Layout, PresetsInBothNumberBases)
{
    const Affixes a51hex = PresetAffixes(Preset::A51, 0);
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
    c51dec.numprefix = "0x";
    EXPECT_EQ(c51dec, c51hex);
}

}  // namespace
}  // namespace zorvane

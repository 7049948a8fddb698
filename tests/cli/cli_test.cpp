// The command-line tool, run in-process: exit codes, messages, files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "support/cli_run.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

using test::Cli;
using test::CliRun;


// Zero-width glyphs make the layout independent of any font.
const std::vector<std::string> kNoDots = {"--lock", "0,16"};

// The subcommand, then extra, then the rest of args.
std::vector<std::string> With(const std::vector<std::string>& extra, std::vector<std::string> args)
{
    // Extra goes in at index 1: {"glyphs", "A"} with kNoDots becomes glyphs --lock 0,16 A. args
    // must hold at least the subcommand, or begin() + 1 would lie past the end.
    args.insert(args.begin() + 1, extra.begin(), extra.end());
    return args;
}

TEST(Cli, UsageErrorsExitTwoWithTheUsageLine)
{
    // Besides unknown words and missing or malformed values, the table holds options that are
    // valid alone but clash, such as --slots without --binary or together with --sort. The name of
    // 64 letters is one over the limit of 63.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"glyphs"},
        {"glyphs", "--bogus", "A"},
        {"glyphs", "--width", "257", "A"},
        {"glyphs", "--width", "ten", "A"},
        {"glyphs", "--margins", "1,2,3", "A"},
        {"glyphs", "--margins", "0,0,0,513", "A"},
        {"glyphs", "--changeorder", "4", "A"},
        {"glyphs", "--digicount", "0", "A"},
        {"glyphs", "--preset", "z80", "A"},
        {"glyphs", "--font"},
        {"glyphs", "A", "B"},
        {"library", "--table", "big5", "-o", "x"},
        {"preview", "--pixel", "2", "A", "-o", "x.png"},
        {"glyphs", "--preset", "c99", "--name", "my-font", "A"},
        {"glyphs", "--name", "int", "A"},
        {"glyphs", "--name", std::string(64, 'a'), "A"},
        {"library", "--table", "gb2312", "--slots", "-o", "x"},
        {"library", "--text", "AB", "--binary", "--slots", "-o", "x"},
        {"library", "--table", "gb2312", "--binary", "--slots", "--sort", "-o", "x"},
        {"decode", "--slots", "x"},
    };
    for (const auto& args : cases) {
        const CliRun r = Cli(args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        // Exit code 2 is for a command line that cannot be used, 1 for a usable one whose work
        // fails. Standard output has to stay empty, so that a pipe or redirected file gets no
        // usage text as data.
        EXPECT_EQ(r.code, 2) << joined << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: zorvane-cli"), std::string::npos) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
    }
}

TEST(Cli, HelpAndVersion)
{
    // Help that was asked for is a success: it goes to standard output with code 0, unlike the
    // usage line of an error.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"glyphs", "--help"}, {"library", "--help"}, {"--version"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(r.out.empty());
    }
    EXPECT_NE(Cli({"--help"}).out.find("--digicount N"), std::string::npos);
}

TEST(Cli, TextOf100BytesIsRefusedWithTheBoxMessage)
{
    // 50 of these characters are 150 bytes in UTF-8 but 100 in GBK, and it is the GBK length that
    // counts, one over the 99 allowed.
    std::string utf8;
    for (int i = 0; i < 50; ++i)
        utf8 += "中";
    const CliRun r = Cli({"glyphs", utf8});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(kTooLongMessageUtf8), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    // 99 letters are the longest text of single bytes that passes; the zero width keeps fonts out
    // of the result.
    EXPECT_EQ(Cli(With(kNoDots, {"glyphs", std::string(99, 'a')})).code, 0);
}

TEST(Cli, CharacterWithoutGbkCodeIsNamed)
{
    CliRun r = Cli({"glyphs", "A😀"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("😀"), std::string::npos) << r.err;
    // With a bad character in an affix, the message has to name the option, as the text to convert
    // is fine.
    r = Cli({"glyphs", "--lineprefix", "€€😀", "A"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("--lineprefix"), std::string::npos) << r.err;
}

TEST(Cli, GlyphsWritesTheOutputAreaAndTheIndexFile)
{
    test::TempDir dir;
    const std::string out = dir / "lcd.h";
    const std::string index = dir / "lcd.h_index.TXT";
    // Both ways to give a value are used, a separate argument and an equals sign. An index count
    // of 1 puts one entry on a line, so the two characters take two index lines.
    CliRun r = Cli({"glyphs", "--lock", "0,16", "--simpformat", "0", "--indexcount=1", "-o", out,
                 "--index", index, "中A"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    // Glyphs 0 dots wide have no data, so what is left is the index and a size and font comment
    // for each glyph. With --simpformat 0 those comments are written.
    EXPECT_TRUE(test::SameBytes(Gbk(" 中(0)\r\n A(1)\r\n\r\n\r\n"
                                    "/* (0 X 16 , 宋体 ) */\r\n\r\n"
                                    "/* (0 X 16 , 宋体 ) */\r\n\r\n\r\n"),
                                test::ReadFile(out)));
    EXPECT_TRUE(test::SameBytes(Gbk(" 中(0)\r\n A(1)\r\n\r\n"), test::ReadFile(index)));

    // Without -o the same bytes go to standard output.
    r = Cli({"glyphs", "--lock", "0,16", "--simpformat", "0", "--indexcount=1", "中A"});
    // Compares with the file just written instead of a second literal, so the two ways out cannot
    // drift apart.
    EXPECT_EQ(r.out, test::ReadFile(out));
}

TEST(Cli, FailedWriteExitsOneAndWritesNothing)
{
    test::TempDir dir;
    const std::string index = dir / "index.TXT";
    const std::string out = dir / "missing/out.TXT";
    // Only the folder of the data file is missing. The index could be written, so its absence
    // shows that a failed run leaves neither file.
    const CliRun r = Cli(With(kNoDots, {"glyphs", "-o", out, "--index", index, "A"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(out), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(index));
}

TEST(Cli, FormatOptionsApplyInTheirOrder)
{
    test::TempDir dir;
    // One settings file serves two parts of this test: it is written here with one set of affixes
    // and overwritten further down with another.
    const std::string ini = dir / "z.INI";
    // Settings with custom affixes; flags given afterwards still win.
    test::WriteFile(ini, Gbk("[Option]\r\n自定义格式=1\r\n行前缀=\".db \"\r\n行后缀=!\r\n"
                             "输出数制=1\r\n精简格式=0\r\n"));
    // The equals sign with nothing after it gives an empty affix, which takes the place of the !
    // loaded from the settings file. Left out altogether, the loaded one would stay.
    CliRun r = Cli(With(kNoDots, {"glyphs", "--settings", ini, "--linepostfix=", "A"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("/* (0 X 16 , "), std::string::npos) << r.out;  // 精简格式 off

    // A preset follows the final number base, as the dialog's does.
    r = Cli({"glyphs", "--lock", "16,8", "--preset", "c51", "--hexdecdot", "1", "--digicount", "2",
             "A"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Under --lock 16,8 a letter is 8 by 8 dots, which is 8 bytes. With two values a line, two
    // empty bytes print as {0,0}, in the chosen base and inside the braces of the preset.
    EXPECT_NE(r.out.find("{0,0},\r\n"), std::string::npos) << r.out;
    // The last data line closes the brace and carries a comment with the character and its index.
    EXPECT_NE(r.out.find("},/*\"A\",0*/"), std::string::npos) << r.out;

    // A settings file that does not exist is a failure of the work, code 1, not a usage error: the
    // command line itself is well formed.
    EXPECT_EQ(Cli({"glyphs", "--settings", dir / "absent.INI", "A"}).code, 1);

    // Affixes enclosed in quotes keep them, as the options dialog wrote them.
    test::WriteFile(ini, Gbk("[Option]\r\n自定义格式=1\r\n段前缀=\"\"hello\"\"\r\n行前缀=\"\"DB \"\"\r\n"));
    r = Cli({"glyphs", "--lock", "8,1", "--settings", ini, "A"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Reading the file takes one pair of quotes off and leaves the inner pair, so both affixes
    // reach the output in quotes, the blank after DB included.
    EXPECT_NE(r.out.find("\r\n\"hello\"\r\n\"DB \""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

TEST(CliDecode, ReadsBackWhatGlyphsWrote)
{
    test::TempDir dir;
    const std::string data = dir / "ab.c";
    // --simpformat 0 keeps the header comments with the glyph sizes, which decode checks against
    // the bytes it finds. The preset has to be the same in both commands, since its affixes are
    // how decode knows a data line.
    ASSERT_EQ(Cli({"glyphs", "--preset", "c51", "--lock", "16,8", "--simpformat", "0", "-o", data,
                   "AB"})
                  .code,
              0);
    EXPECT_EQ(Cli({"decode", "--preset", "c51", "--pixel", "3", "-o", dir / "ab.png", data}).code, 0);
    // A PNG file starts with a byte that is not a letter, then the letters PNG, hence offset 1.
    EXPECT_EQ(test::ReadFile(dir / "ab.png").substr(1, 3), "PNG");
    CliRun r = Cli({"decode", "--preset", "c51", data});
    ASSERT_EQ(r.code, 0) << r.err;
    // 16,8 is the cell of a double-byte character; a single-byte letter takes half the width, so A
    // is 8 by 8.
    EXPECT_EQ(r.out.rfind("= A (0) 8x8\n", 0), 0u) << r.out;
    // Read with the wrong affixes no data line is found, and the header
    // lines then disagree with the bytes.
    r = Cli({"decode", "--preset", "a51", data});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    r = Cli({"decode", dir / "none.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("none.txt"), std::string::npos);
    // The data file decoded without trouble above, so code 2 in these two runs comes from the
    // options alone.
    EXPECT_EQ(Cli({"decode", "--size", "16", data}).code, 2);
    EXPECT_EQ(Cli({"decode", "--index", "x", data}).code, 2);
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

TEST(CliPreview, WritesAPngOfTheDotArea)
{
    test::TempDir dir;
    const std::string png = dir / "p.png";
    // Options may stand on either side of the text: here -o follows it.
    CliRun r = Cli({"preview", "--lock", "16,16", "--pixel", "5", "A中", "-o", png});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = test::ReadFile(png);
    // Has to be an ASSERT: the reads below go up to offset 23 and would run past the end of a
    // shorter file.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Reads a big-endian number as PNG stores it. The casts to unsigned char keep bytes from 0x80
    // up from turning negative and filling the higher bits.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // Width and height follow 8 signature bytes, a 4-byte length and a 4-byte type, so they start
    // at 16 and 20. A letter of 8 dots and a hanzi of 16 at 5 pixels a dot make 24 * 5 = 120.
    EXPECT_EQ(be32(16), (8 + 16) * 5);  // IHDR width: the dots only
    EXPECT_EQ(be32(20), 16 * 5);
    r = Cli({"preview", "--pixel", "3", "--picture", std::string(ZORVANE_TEST_DATA) + "/bmp/capital_i.bmp",
             "-o", png});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string pic = test::ReadFile(png);
    // The low two bytes of the width are enough here: the picture is 5 by 10 dots, which gives 15
    // by 30 pixels at 3 pixels a dot.
    EXPECT_EQ((static_cast<unsigned char>(pic[18]) << 8) | static_cast<unsigned char>(pic[19]), 5 * 3);
    EXPECT_EQ((static_cast<unsigned char>(pic[22]) << 8) | static_cast<unsigned char>(pic[23]), 10 * 3);
    r = Cli({"preview", "--picture", dir / "none.bmp", "-o", png});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("none.bmp"), std::string::npos);
    EXPECT_EQ(Cli({"preview", "A"}).code, 2);                          // no -o
    EXPECT_EQ(Cli({"preview", "--lock", "0,0", "A", "-o", png}).code, 1);  // no dots
}

}  // namespace
}  // namespace zorvane

#include "encode/decode.h"
#include "render/font_rasterizer.h"
#include "view/bmp.h"

namespace zorvane {
namespace {

// A whole GB2312 binary library decodes into 6,763 glyphs whose bytes are
// the records, and a character of the test font has the dots it renders with.
TEST(Cli, BadNameAndSlotsWithoutBinaryNameTheProblem)
{
    // The table of usage errors looks only at the code and the usage line; here the message must
    // also name the option and the reason. "2x" starts with a digit, which a C identifier may not.
    const CliRun name = Cli({"glyphs", "--preset", "sdas8051", "--name", "2x", "A"});
    EXPECT_EQ(name.code, 2);
    EXPECT_NE(name.err.find("--name: \"2x\" is not a C identifier"), std::string::npos) << name.err;
    const CliRun longName = Cli({"glyphs", "--preset", "c99", "--name", std::string(64, 'a'), "A"});
    EXPECT_EQ(longName.code, 2);
    EXPECT_NE(longName.err.find("--name: a name has at most 63 characters, this one 64"), std::string::npos)
        << longName.err;
    const CliRun slots = Cli({"library", "--table", "gbk", "--slots", "-o", "x"});
    EXPECT_EQ(slots.code, 2);
    EXPECT_NE(slots.err.find("--slots goes with --binary"), std::string::npos) << slots.err;
}

// The name of the array: --name, else the data file's base name, else font.
TEST(Cli, PresetsNameTheirDataAfterTheFile)
{
    test::TempDir dir;
    // The name comes from the file without folder and extension, and the hyphen turns into an
    // underscore, as C allows none in a name: lcd-16.h gives lcd_16.
    ASSERT_EQ(Cli(With(kNoDots, {"glyphs", "--preset", "c99", "-o", dir / "lcd-16.h", "A"})).code, 0);
    EXPECT_NE(test::ReadFile(dir / "lcd-16.h").find("const unsigned char lcd_16[] = {"), std::string::npos);
    // Without -o there is no file to take a name from, so font is used; this preset puts an
    // underscore before it.
    const CliRun out = Cli(With(kNoDots, {"glyphs", "--preset", "sdas8051", "A"}));
    EXPECT_NE(out.out.find("    .globl _font\r\n_font:\r\n"), std::string::npos) << out.out;
    // Both sources of a name are present, and --name wins: the array is big, not x.
    const CliRun named = Cli(With(kNoDots, {"glyphs", "--preset", "c99", "--name", "big", "-o", dir / "x.h", "A"}));
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_NE(test::ReadFile(dir / "x.h").find("const unsigned char big[] = {"), std::string::npos);
    // Affix flags still come last, and the index affixes are theirs to set.
    const CliRun custom = Cli(With(kNoDots, {"glyphs", "--preset", "as31", "--indexprefix", "# ", "A"}));
    // Two blanks follow the # because the prefix ends in one and an index entry starts with its
    // own.
    EXPECT_EQ(custom.out.rfind("#  A(0)\r\n", 0), 0u) << custom.out;
}

TEST(CliDecode, SlotLibraryRoundTrip)
{
    test::TempDir dir;
    const std::string font = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
    std::filesystem::copy_file(std::string(ZORVANE_BINARY_DIR) + "/GB2312.ZRV", dir / "GB2312.ZRV");
    const auto old = std::filesystem::current_path();
    // The table file and the relative output names are all in this folder, so it becomes the
    // current directory. That directory belongs to the whole process, which is why both runs
    // finish and the old one is put back before the first ASSERT can leave the test.
    std::filesystem::current_path(dir.path());
    const CliRun r = Cli({"library", "--font-file", font, "--table", "gb2312", "--binary", "--slots",
                          "--mirrordot", "1", "-o", "gb.FON", "--index", "gb.TXT"});
    // The binary file says nothing of its layout, so decode is given the same --slots and
    // --mirrordot as the run that wrote it.
    const CliRun art = Cli({"decode", "--binary", "--slots", "--mirrordot", "1", "--index", "gb.TXT", "gb.FON"});
    std::filesystem::current_path(old);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(art.code, 0) << art.err;
    // With slots the codes without a character keep their room: 72 rows of 94 codes make 6768
    // records, 5 more than there are characters. A glyph of 16 by 16 dots takes 32 bytes, and 2
    // bytes come on top.
    EXPECT_EQ(std::filesystem::file_size(dir / "gb.FON"), 6768u * 32 + 2);
    // Row 55's five codes without a hanzi are the blank slots, 3755 to 3759.
    for (int k = 3755; k < 3760; ++k)
        EXPECT_NE(art.out.find("= (blank slot) (" + std::to_string(k) + ") 16x16\n"), std::string::npos) << k;
    // Each record has one header line with a single equals sign, and the drawn dots use none, so
    // counting the signs counts the records, blank slots included.
    EXPECT_EQ(std::count(art.out.begin(), art.out.end(), '='), 6768);
    // D6D0 stands at 38 * 94 + 47 = 3619. The header shows the character in UTF-8, though the
    // index file holds it in GBK.
    EXPECT_NE(art.out.find("= \xE4\xB8\xAD (" + std::to_string((0xD6 - 0xB0) * 94 + (0xD0 - 0xA1)) + ") 16x16\n"),
              std::string::npos);
}

TEST(CliDecode, Gb2312BinaryLibraryRoundTrip)
{
    test::TempDir dir;
    const std::string font = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
    const std::string table = std::string(ZORVANE_BINARY_DIR) + "/GB2312.ZRV";
    std::filesystem::copy_file(table, dir / "GB2312.ZRV");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const CliRun r = Cli({"library", "--font-file", font, "--table", "gb2312", "--binary",
                          "--changeorder", "2", "--orderdot", "0", "-o", "gb.FON", "--index", "gb.TXT"});
    // Put back before the ASSERT, as in the slot test, so that a failure cannot leave later tests
    // in this folder.
    std::filesystem::current_path(old);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string lib = test::ReadFile(dir / "gb.FON");
    const std::string index = test::ReadFile(dir / "gb.TXT");
    // These values have to go with the scan options of the command above, or the bits would be
    // laid out in the wrong places.
    const ScanOptions scan{2, 0, 0};
    // The binary library holds dots only; the index text is what gives each record its character.
    auto glyphs = DecodeBinaryLibrary(lib, &index, scan, {});
    ASSERT_TRUE(glyphs) << glyphs.message();
    ASSERT_EQ(glyphs->size(), 6763u);
    // Encodes each decoded glyph again and compares it with its raw record, so a bit lost or moved
    // while decoding shows up with the number of the record.
    for (std::size_t k = 0; k < glyphs->size(); ++k)
        ASSERT_EQ(ScanGlyph((*glyphs)[k].glyph, scan), (*glyphs)[k].bytes) << "record " << k;

    const std::string zhong = Gbk("中");
    const auto it = std::find_if(glyphs->begin(), glyphs->end(),
                                 [&](const DecodedGlyph& g) { return g.text == zhong; });
    // Has to stop the test when the character is missing, since it is dereferenced below.
    ASSERT_NE(it, glyphs->end());
    FontRasterizer rasterizer;
    FontSpec spec;
    spec.fontFile = font;
    auto t = std::make_unique<GlyphTable>();
    ASSERT_TRUE(RenderGlyphs(*t, zhong, spec, {}, nullptr, rasterizer));
    // Encoding again cannot show a mistake that encoder and decoder share, such as both swapping
    // rows and columns. Dots rendered straight from the font, without either of them, can.
    EXPECT_EQ(it->glyph, t->cells[0].glyph);
}

// picture -> glyph data -> decode gives back the picture's dots.
TEST(CliDecode, PictureRoundTrip)
{
    test::TempDir dir;
    const std::string bmp = std::string(ZORVANE_TEST_DATA) + "/bmp/wide_10x2.bmp";
    // The whole round trip runs once for each of the four scan modes. The mode is a string because
    // it goes to the command line as it stands.
    for (const char* mode : {"0", "1", "2", "3"}) {
        ASSERT_EQ(Cli({"picture", "--simpformat", "0", "--changeorder", mode, "--mirrordot", "1", "-o",
                       dir / "p.txt", bmp})
                      .code,
                  0);
        auto opts = GlyphDataOptions{};
        // The digit becomes a number: '2' - '0' is 2. The options set here repeat those of the
        // command, as the decoder has to read the text the way it was written.
        opts.changeorder = mode[0] - '0';
        opts.mirrordot = 1;
        opts.simpformat = false;
        auto glyphs = DecodeGlyphText(test::ReadFile(dir / "p.txt"), opts, {});
        ASSERT_TRUE(glyphs) << glyphs.message();
        // A picture becomes one glyph whatever its size; the count is settled before element 0 is
        // used.
        ASSERT_EQ(glyphs->size(), 1u);
        auto picture = ReadBmpFile(bmp);
        ASSERT_TRUE(picture);
        const Bitmap& want = picture->pixels;
        const Bitmap& got = (*glyphs)[0].glyph;
        // The loops run over the size of the picture, so the widths have to agree before single
        // dots are compared.
        ASSERT_EQ(got.width(), want.width());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                EXPECT_EQ(got.IsLit(x, y), want.IsLit(x, y)) << mode << " " << x << "," << y;
    }
}

}  // namespace
}  // namespace zorvane

// zorvane-cli picture, run in-process: exact output, files, exit codes.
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

// args is a copy, so putting the subcommand in front leaves the caller's list as it was.
CliRun Picture(std::vector<std::string> args)
{
    args.insert(args.begin(), "picture");
    return Cli(std::move(args));
}

// The glyph is named by the path as given, so these strings are part of the expected output as
// well as the input.
const std::string kCapital = ZORVANE_TEST_DATA "/bmp/capital_i.bmp";
const std::string kWide = ZORVANE_TEST_DATA "/bmp/wide_10x2.bmp";

std::string GbkOf(const std::string& utf8)
{
    // A path that GBK cannot hold fails the test here and yields an empty name, so a failed result
    // is not dereferenced.
    Result<std::string> r = Utf8ToGbk(utf8);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.ok() ? *r : std::string();
}

TEST(PictureCli, WritesTheGlyphDataOfThePictureNamedByItsPath)
{
    const std::string name = GbkOf(kCapital);
    // The picture is a capital I, 5 wide and 10 high. Taken by columns, each of the 5 needs two
    // bytes: 80H,40H is a dot in the top and bottom row, FFH,C0H the full stem. Row-wise, the top
    // row is 70H and a stem row 20H; inverted by --mirrordot they become 8FH and DFH, with the
    // three unused bits turned to 1 as well. With four values per line the ten bytes split into 4,
    // 4 and 2.
    const struct {
        const char* what;
        std::vector<std::string> options;
        std::string expected;
    } cases[] = {
        {"first-start options", {},
         " " + name + "(0)\r\n\r\nDB 00H,00H,80H,40H,FFH,C0H,80H,40H,00H,00H;\"" + name + "\",0\r\n\r\n\r\n"},
        {"c51", {"--preset", "c51"},
         " " + name + "(0)\r\n\r\n{0x00,0x00,0x80,0x40,0xFF,0xC0,0x80,0x40,0x00,0x00},/*\"" + name +
             "\",0*/\r\n\r\n\r\n"},
        {"decimal", {"--hexdecdot", "1"},
         " " + name + "(0)\r\n\r\nDB 0,0,128,64,255,192,128,64,0,0;\"" + name + "\",0\r\n\r\n\r\n"},
        // The header of a picture gives its size only.
        {"four per line with header", {"--digicount", "4", "--simpformat", "0"},
         " " + name + "(0)\r\n\r\nDB 00H,00H,80H,40H;\r\nDB FFH,C0H,80H,40H;\r\nDB 00H,00H;\"" + name +
             "\",0\r\n/* (5 X 10 ) */\r\n\r\n\r\n"},
        {"row-wise header", {"--changeorder", "1", "--simpformat", "0", "--shortformat", "1", "--mirrordot", "1"},
         " " + name + "(0)\r\n\r\nDB 8FH,DFH,DFH,DFH,DFH,DFH,DFH,DFH,DFH,8FH;\"" + name +
             "\",0\r\n/* (5 X 10 )*/\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is const, so its options are copied before the picture's path is added behind
        // them.
        std::vector<std::string> args = c.options;
        args.push_back(kCapital);
        const CliRun r = Picture(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_TRUE(test::SameBytes(c.expected, r.out));
    }

    // Ten dots need two bytes per row. Mode 1 writes row by row, 00H,40H then 80H,00H. Mode 3
    // takes the left byte of both rows first and then the right ones, giving 00H,80H,40H,00H.
    const std::string wide = GbkOf(kWide);
    CliRun r = Picture({"--changeorder", "1", kWide});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(test::SameBytes(" " + wide + "(0)\r\n\r\nDB 00H,40H,80H,00H;\"" + wide + "\",0\r\n\r\n\r\n", r.out));
    r = Picture({"--changeorder", "3", kWide});
    EXPECT_NE(r.out.find("DB 00H,80H,40H,00H;"), std::string::npos) << r.out;
}

TEST(PictureCli, DataAndIndexFilesCarryTheGbkName)
{
    test::TempDir dir;
    // The Chinese name is UTF-8 in the path but has to come out as GBK in both files.
    const std::string bmp = dir / "图标.bmp";
    fs::copy_file(kCapital, bmp);
    const std::string out = dir / "logo.TXT";
    const std::string index = dir / "logo.TXT_index.TXT";
    // With -o the data goes to the file and standard output stays empty. --shortformat=1 leaves
    // out one of the two blank lines that end the data otherwise.
    const CliRun r = Picture({"-o", out, "--index", index, "--shortformat=1", bmp});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    const std::string name = GbkOf(bmp);
    // Makes sure the expected name really holds the GBK bytes before the files are compared with
    // it.
    EXPECT_NE(name.find(Gbk("图标.bmp")), std::string::npos);
    EXPECT_TRUE(test::SameBytes(
        " " + name + "(0)\r\n\r\nDB 00H,00H,80H,40H,FFH,C0H,80H,40H,00H,00H;\"" + name + "\",0\r\n\r\n",
        test::ReadFile(out)));
    // The index is the same line that opens the data file, with the glyph's number in parentheses.
    EXPECT_TRUE(test::SameBytes(" " + name + "(0)\r\n", test::ReadFile(index)));

    // A name GBK cannot hold is read all the same; '?' stands for what it lacks.
    const std::string foreign = dir / "Köln😀.bmp";
    fs::copy_file(kCapital, foreign);
    const CliRun f = Picture({"--shortformat=1", foreign});
    ASSERT_EQ(f.code, 0) << f.err;
    const std::string shown = Utf8ToGbkOrQuestionMarks(foreign);
    // Each character that GBK lacks gives one question mark, although "ö" takes two bytes in UTF-8
    // and the emoji four.
    EXPECT_NE(shown.find("K?ln?.bmp"), std::string::npos);
    EXPECT_TRUE(test::SameBytes(
        " " + shown + "(0)\r\n\r\nDB 00H,00H,80H,40H,FFH,C0H,80H,40H,00H,00H;\"" + shown + "\",0\r\n\r\n", f.out));
}

TEST(PictureCli, FailuresAndUsageErrors)
{
    test::TempDir dir;
    const std::string missing = dir / "missing.bmp";
    const std::string png = ZORVANE_TEST_DATA "/bmp/im_png_named.bmp";
    const std::string noMasks = ZORVANE_TEST_DATA "/bmp/im_555_no_masks.bmp";
    // Code 1 stands for a picture that cannot be read or used, code 2 for a wrong command line,
    // which is mostly followed by the usage line. Messages repeat the path in UTF-8 as it was
    // given, so the emoji stays and does not turn into a question mark.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{missing}, 1, "zorvane-cli: " + missing + ": cannot read: No such file or directory\n"},
        {{png}, 1, "zorvane-cli: " + png + ": is a PNG file, not a BMP picture\n"},
        {{noMasks}, 1, "zorvane-cli: " + noMasks + ": uses bit-field masks but has no room for them"},
        {{dir.path().string()}, 1, "zorvane-cli: " + dir.path().string() + ": is a folder, not a BMP picture\n"},
        {{"logo😀.bmp"}, 1, "zorvane-cli: logo😀.bmp: cannot read: No such file or directory\n"},
        {{}, 2, "zorvane-cli: BMPFILE is missing\nusage: zorvane-cli picture"},
        {{kCapital, kWide}, 2, "zorvane-cli: only one BMPFILE is taken\nusage: zorvane-cli picture"},
        {{"--width", "16", kCapital}, 2, "zorvane-cli: unknown option --width\nusage: zorvane-cli picture"},
        {{"--changeorder", "4", kCapital}, 2, "zorvane-cli: --changeorder: \"4\" is not a scan mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CliRun r = Picture(c.args);
        EXPECT_EQ(r.code, c.code);
        // Only the start is compared, because several cases leave out the rest of the message or
        // the usage line.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }

    // Help that was asked for goes to standard output with code 0, whereas a usage error prints
    // the same line to the error output.
    const CliRun help = Picture({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: zorvane-cli picture"), std::string::npos);
}

TEST(PictureCli, FailedWriteExitsOneAndWritesNothing)
{
    test::TempDir dir;
    // The index could be written, since its folder exists, while the data file's folder does not.
    // A run that wrote the index and then failed on the data would leave it behind and fail the
    // last check.
    const std::string index = dir / "index.TXT";
    const std::string out = dir / "missing/out.TXT";
    const CliRun r = Picture({"-o", out, "--index", index, kCapital});
    EXPECT_EQ(r.code, 1);
    // The prefix stops before the reason, so its wording is left open.
    EXPECT_EQ(r.err.rfind("zorvane-cli: " + out + ": ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(index));
}

}  // namespace
}  // namespace zorvane

// The session the main window and the command line share: the state the
// window builds from its controls and dialog gives the bytes zorvane-cli
// gives for the same state as arguments.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/gbk.h"
#include "library/library_text.h"
#include "options/option_settings.h"
#include "render/font_rasterizer.h"
#include "session/session.h"
#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Each shared test puts one state through a Session and through the command line, then compares
// the data and index text byte for byte. For a Case, AsTheWindowDoes fills the Session and
// AsArguments writes the same state as arguments, with both sides reading one settings file. The
// picture and library tests do this for their own commands. The last three tests check the Session
// alone: wrapping shifts, the halved box width, and which encoding fields are taken over.
const std::string kFont = ZORVANE_TEST_DATA "/zorvane-test.bdf";

// The cases name their fields, which must follow the order of declaration here. A field left out
// keeps its default, and an empty ini gives a settings file with nothing but its section line.
struct Case {
    const char* name;
    std::string text;  // UTF-8
    // May be odd: the session halves it for the font, so 13 gives a font width of 6, while the
    // command line is handed the 13 itself.
    int boxWidth = 16;
    int height = 16;
    GlyphMargins margins = {};
    std::optional<LockedSize> lock = {};
    int dx = 0;  // clicks of the shift buttons
    int dy = 0;
    bool bold = false;
    std::string ini = {};  // section "Option" as the dialog reads it, UTF-8
};

// The main window's path: sizes and margins from the boxes, the dialog's
// record at activation and at "生成字模", then render, shift, encode.
void AsTheWindowDoes(const Case& c, const std::string& iniPath, Session& s)
{
    FontRasterizer rasterizer;
    s.font.fontFile = kFont;
    s.font.height = c.height;
    s.SetBoxWidth(c.boxWidth);
    s.font.weight = c.bold ? 700 : 400;
    s.margins = c.margins;
    s.locked = c.lock.has_value();
    if (c.lock)
        s.lockedSize = *c.lock;
    const OptionSettings dialog = LoadOptionSettings(iniPath);
    const GlyphDataOptions record = dialog.ToGlyphDataOptions();
    // TakeEncodingOptions leaves the postfix and the two counts alone, so they have to be copied
    // here by hand.
    s.options.affixes.postfix = record.affixes.postfix;
    s.options.digicount = SaneCount(record.digicount);
    s.options.indexcount = SaneCount(record.indexcount);
    const std::string gbk = Gbk(c.text);
    // The shifts wrap at the size of the drawn glyph, so the text must be rendered before the
    // first click.
    ASSERT_TRUE(s.Render(gbk, rasterizer).ok());
    // Counts from 0 towards dx in steps of its sign: 2 gives two clicks right, -1 one click left,
    // and 0 none.
    for (int i = 0; i != c.dx; i += c.dx > 0 ? 1 : -1)
        s.ShiftGlyphs(c.dx > 0 ? 1 : -1, 0);
    for (int i = 0; i != c.dy; i += c.dy > 0 ? 1 : -1)
        s.ShiftGlyphs(0, c.dy > 0 ? 1 : -1);
    // Rendered again so that the glyphs are drawn with the offsets the clicks have left.
    ASSERT_TRUE(s.Render(gbk, rasterizer).ok());
    // Must come before EncodeText and IndexText, which the caller runs on this session. The two
    // format flags are passed apart from the record.
    s.TakeEncodingOptions(record, dialog.simpformat, dialog.shortformat);
}

// Gives only the state; the caller adds the output files and the text, which goes last.
std::vector<std::string> AsArguments(const Case& c, const std::string& iniPath)
{
    const auto pair = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
    std::vector<std::string> args = {"--settings", iniPath, "glyphs", "--font-file", kFont,
                                     "--width", std::to_string(c.boxWidth), "--height", std::to_string(c.height),
                                     "--offset", pair(c.dx, c.dy)};
    // Either the lock or the margins are passed, never both. The window's path sets the margins in
    // either case, so a Case with both would not describe the same state on the two sides.
    if (c.lock) {
        args.insert(args.end(), {"--lock", pair(c.lock->width, c.lock->height)});
    } else {
        const GlyphMargins& m = c.margins;
        // The argument's order is left, top, right, bottom.
        args.insert(args.end(), {"--margins", pair(m.left, m.top) + "," + pair(m.right, m.bottom)});
    }
    if (c.bold)
        args.push_back("--bold");
    return args;
}

class SessionSameBytes : public ::testing::TestWithParam<Case> {};

TEST_P(SessionSameBytes, TheWindowsPathAndTheCommandLineAgree)
{
    const Case& c = GetParam();
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    // Written in GBK with CRLF line ends, and shared by both sides, so a difference in the output
    // cannot come from the settings.
    test::WriteFile(ini, Gbk("[Option]\r\n" + c.ini));

    auto window = std::make_unique<Session>();
    AsTheWindowDoes(c, ini, *window);

    std::vector<std::string> args = AsArguments(c, ini);
    // The command gets the text as UTF-8, while the window's path converts it to GBK itself, so
    // the conversion in the command is compared as well.
    args.insert(args.end(), {"-o", dir / "cli.TXT", "--index", dir / "cli_index.TXT", c.text});
    const test::CliRun r = test::Cli(args);
    // Stops here with the command's own message, since without a successful run there are no files
    // to compare.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(test::SameBytes(window->EncodeText(), test::ReadFile(dir / "cli.TXT")));
    EXPECT_TRUE(test::SameBytes(window->IndexText(), test::ReadFile(dir / "cli_index.TXT")));
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, SessionSameBytes,
    ::testing::Values(
        Case{.name = "first_start", .text = "中A"},
        Case{.name = "margins_shift_decimal_with_header", .text = "汉Ig", .margins = {1, 2, 3, 0},
             .dx = 2, .dy = -1, .ini = "输出数制=1\r\n精简格式=0\r\n"},
        Case{.name = "locked_c51_row_column", .text = "A中I", .boxWidth = 13, .height = 12,
             .lock = LockedSize{12, 10}, .dx = -1, .ini = "输出格式=1\r\n取模方式=2\r\n取模走向=0\r\n"},
        Case{.name = "own_affixes_counts_bold", .text = "gIA汉", .bold = true,
             .ini = "自定义格式=1\r\n行前缀=.db \r\n数据后缀=h,\r\n行尾缀=!\r\n每行显示数据=5\r\n"
                    "每行显示索引=2\r\n点阵格式=1\r\n紧凑格式=1\r\n精简格式=0\r\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Session, APictureGivesTheBytesOfThePictureCommand)
{
    test::TempDir dir;
    const std::string bmp = ZORVANE_TEST_DATA "/bmp/capital_i.bmp";
    auto window = std::make_unique<Session>();
    ASSERT_TRUE(window->OpenBmpPicture(bmp).ok());
    EXPECT_TRUE(window->graphicsMode);
    // No output file is named, so the data text arrives on standard output and only the index goes
    // to a file.
    const test::CliRun r = test::Cli({"picture", "--simpformat", "0", "--index", dir / "i.TXT", bmp});
    ASSERT_EQ(r.code, 0) << r.err;
    // Matches the --simpformat 0 given to the command; it has to be set before the text is
    // encoded.
    window->options.simpformat = false;
    EXPECT_TRUE(test::SameBytes(window->EncodeText(), r.out));
    EXPECT_TRUE(test::SameBytes(window->IndexText(), test::ReadFile(dir / "i.TXT")));
    // The header line of a picture names no face.
    EXPECT_EQ(window->EncodeText().find(window->font.faceName), std::string::npos);
}

TEST(Session, ALibraryRunGivesTheFilesOfTheLibraryCommand)
{
    test::TempDir dir;
    FontRasterizer rasterizer;
    auto window = std::make_unique<Session>();
    window->font.fontFile = kFont;
    // The counterpart of --offset 1,0 below. Any state set on one side needs its match on the
    // other, or the files differ.
    window->SetOffsets(1, 0);
    // The window's text has CRLF between its lines and the command's a bare LF; both must lead to
    // the same library.
    const LibraryRequest request =
        window->LibraryRequestFor(JoinTextLines(Gbk("中A汉\r\nIg")), {false, true}, false, true);
    EXPECT_EQ(request.header.faceName, window->font.faceName);
    // The hooks are made from the session and the rasterizer, which both live until the run is
    // over.
    const LibraryHooks hooks = window->LibraryHooksFor(rasterizer);
    ASSERT_TRUE(RunLibrary(request, dir / "gui.TXT", dir / "gui_index.TXT", window->table, hooks).ok());

    const test::CliRun r = test::Cli({"library", "--font-file", kFont, "--offset", "1,0", "--sort", "--text",
                                      "中A汉\nIg", "-o", dir / "cli.TXT", "--index", dir / "cli_index.TXT"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "gui.TXT"), test::ReadFile(dir / "cli.TXT")));
    EXPECT_TRUE(test::SameBytes(test::ReadFile(dir / "gui_index.TXT"), test::ReadFile(dir / "cli_index.TXT")));
}

TEST(Session, ShiftsWrapJustOutOfSightAndCenterResetsTheCharactersInUse)
{
    FontRasterizer rasterizer;
    auto s = std::make_unique<Session>();
    s->font.fontFile = kFont;
    // Set before rendering. The two characters of the text take cells 0 and 1, so centring must
    // leave this 3 as it is.
    s->table.cells[5].xOffset = 3;  // a slot no character uses
    ASSERT_TRUE(s->Render("AI", rasterizer).ok());
    const int w = s->table.cells[0].glyph.width();
    ASSERT_GT(w, 0);
    // As many clicks as the glyph is wide put it just past the right edge. The next click brings
    // it in from the other side: with a width of 8 the offset goes from 8 to -8, not to 9.
    for (int i = 0; i < w; ++i)
        s->ShiftGlyphs(1, 0);
    EXPECT_EQ(s->table.cells[0].xOffset, w);
    s->ShiftGlyphs(1, 0);
    EXPECT_EQ(s->table.cells[0].xOffset, -w);
    // Read from cell 1 while the sideways shifts were read from cell 0, so a shift that moved only
    // one character would show.
    s->ShiftGlyphs(0, -1);
    EXPECT_EQ(s->table.cells[1].yOffset, -1);
    s->CenterGlyphs();
    EXPECT_EQ(s->table.cells[0].xOffset, 0);
    EXPECT_EQ(s->table.cells[1].yOffset, 0);
    EXPECT_EQ(s->table.cells[5].xOffset, 3);
}

TEST(Session, TheBoxWidthIsHalvedForTheFontAndTheHeaderFollowsTheFont)
{
    Session s;
    // Halving drops the odd dot: 15 / 2 is 7, and reading the width back gives 7 * 2 = 14.
    s.SetBoxWidth(15);
    EXPECT_EQ(s.font.width, 7);
    EXPECT_EQ(s.BoxWidth(), 14);
    // The header has no weight of its own: 700 must come out as bold, and the italic number as a
    // flag.
    s.font.weight = 700;
    s.font.italic = 1;
    const HeaderInfo h = s.Header();
    EXPECT_TRUE(h.bold);
    EXPECT_TRUE(h.italic);
    EXPECT_FALSE(h.underline);
    EXPECT_FALSE(h.graphicsMode);
    EXPECT_EQ(h.faceName, Gbk("宋体"));
}

TEST(Session, EncodingTakesTheDialogsFieldsButNotPostfixOrCounts)
{
    Session s;
    // The session and the dialog hold different values for the postfix and the digit count, so the
    // checks can tell which side won.
    s.options.affixes.postfix = "kept";
    s.options.digicount = 7;
    GlyphDataOptions dialog;
    dialog.changeorder = 3;
    dialog.hexdecdot = 1;
    dialog.affixes.lineprefix = "{";
    dialog.affixes.postfix = "dropped";
    dialog.digicount = 2;
    // The last two arguments set simpformat and shortformat, in that order.
    s.TakeEncodingOptions(dialog, false, true);
    EXPECT_EQ(s.options.changeorder, 3);
    EXPECT_EQ(s.options.hexdecdot, 1);
    EXPECT_EQ(s.options.affixes.lineprefix, "{");
    EXPECT_EQ(s.options.affixes.postfix, "kept");
    EXPECT_EQ(s.options.digicount, 7);
    EXPECT_FALSE(s.options.simpformat);
    EXPECT_TRUE(s.options.shortformat);
}

}  // namespace
}  // namespace zorvane

// Rendering through FreeType with the small BDF fonts under tests/data: their
// glyphs are drawn by hand, so every dot of a rendered glyph is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/font_rasterizer.h"
#include "render/glyph_table.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

// Short GBK strings go through RenderGlyphs into a GlyphTable, and the dots are compared with
// pictures written out as text. Expected glyphs for other sizes, offsets and margins are mostly
// derived from those pictures with Shifted(). The GlyphRender fixture gives each test its own
// rasterizer and table: Render() fills the table, then Glyph() reads a cell back as text. Within
// one test both objects carry over from one render to the next, so slot offsets stay in force and
// earlier glyphs may be cached.
const std::string kTestFont = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
const std::string kStandInFont = std::string(ZORVANE_TEST_DATA) + "/zorvane-standin.bdf";

// GBK bytes of the test characters.
constexpr const char* kHan = "\xBA\xBA";    // 汉
constexpr const char* kZhong = "\xD6\xD0";  // 中
constexpr const char* kZi = "\xD7\xD6";     // 字, only in the stand-in font

using Art = std::vector<std::string>;

// The glyphs of zorvane-test.bdf in their 16-row cells (ascent 13).
const Art kA = {
    "........", "........", "...##...", "..#..#..", ".#....#.", ".#....#.", ".######.", ".#....#.",
    ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "........", "........", "........",
};
const Art kI = {
    "........", "........", "..####..", "...##...", "...##...", "...##...", "...##...", "...##...",
    "...##...", "...##...", "...##...", "...##...", "..####..", "........", "........", "........",
};
// With an ascent of 13, rows 0 to 12 lie above the baseline, so rows 13 to 15 here are the
// descender. The letter A ends on row 12.
const Art kG = {
    "........", "........", "........", "........", "........", "........", "..####..", ".#....#.",
    ".#....#.", ".#....#.", ".#....#.", "..#####.", "......#.", "......#.", ".#....#.", "..####..",
};
const Art kHanArt = {
    "................", ".#....#########.", "..#...#.......#.", "...#..#.......#.",
    "......#.......#.", "#.....#.......#.", ".#.....#.....#..", "..#.....#...#...",
    "........#...#...", "...#.....#.#....", "..#.......#.....", "..#......#.#....",
    ".#......#...#...", ".#.....#.....#..", "#....##.......##", "................",
};
// 14 x 14 box one dot in from the cell's left and top.
const Art kZhongArt = {
    "................", ".......##.......", ".......##.......", ".##############.",
    ".#.....##.....#.", ".#.....##.....#.", ".#.....##.....#.", ".##############.",
    ".......##.......", ".......##.......", ".......##.......", ".......##.......",
    ".......##.......", ".......##.......", ".......##.......", "................",
};
// zorvane-standin.bdf
const Art kZiArt = {
    "......##........", ".......#........", "################", "#..............#",
    "#..##########..#", "...........#....", "..........#.....", ".........#......",
    "################", ".........#......", ".........#......", ".........#......",
    ".........#......", ".........#......", "......####......", "................",
};

// Turns a bitmap into one string per row, top row first, so a failed comparison prints as a
// picture. A bitmap of height 0 gives an empty Art.
Art ToArt(const Bitmap& b)
{
    Art rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x)
            row += b.IsLit(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// art moved by (dx, dy) inside a w x h glyph; what falls outside is cut.
Art Shifted(const Art& art, int dx, int dy, int w, int h)
{
    // Starts all white, so a glyph larger than the art is padded on the right and at the bottom.
    Art out(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (int y = 0; y < static_cast<int>(art.size()); ++y)
        for (int x = 0; x < static_cast<int>(art[0].size()); ++x)
            if (art[y][x] == '#' && x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                out[y + dy][x + dx] = '#';
    return out;
}

Art White(int w, int h)
{
    return Art(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
}

// The width is that of a single-byte character and a two-byte one gets double, so the defaults
// give cells of 8 x 16 and 16 x 16.
FontSpec TestFont(int height = 16, int width = 8)
{
    FontSpec f;
    f.fontFile = kTestFont;
    f.height = height;
    f.width = width;
    return f;
}

class GlyphRender : public ::testing::Test {
protected:
    GlyphRender() { rasterizer.SetStandInFiles({kStandInFont}); }

    // Takes the font by value: RenderGlyphs changes the charset in this copy, which is saved in
    // the fixture, and the caller's FontSpec stays as it was.
    Status Render(const std::string& gbk, FontSpec font, const GlyphMargins& margins = {},
                  std::optional<LockedSize> lock = std::nullopt)
    {
        // No lock is passed as a null pointer. Otherwise the pointer refers to this function's own
        // parameter, which lives until the call is over.
        Status s = RenderGlyphs(*table, gbk, font, margins, lock ? &*lock : nullptr, rasterizer);
        charset = font.charset;
        return s;
    }
    // The index is not checked, so a test must first know that the render succeeded and produced
    // that many glyphs.
    Art Glyph(int i) const { return ToArt(table->cells[static_cast<std::size_t>(i)].glyph); }

    FontRasterizer rasterizer;
    std::unique_ptr<GlyphTable> table = std::make_unique<GlyphTable>();
    int charset = 0;
};

// ---- Glyph sizes

struct SizeCase {
    const char* name;
    std::string gbk;
    int width;
    GlyphMargins margins;
    std::optional<LockedSize> lock;
    // One width and height for each expected glyph; the length of the list is also the expected
    // glyph count.
    std::vector<std::pair<int, int>> sizes;
    int lastCharset;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from GlyphRender.
class GlyphSizes : public GlyphRender, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GlyphSizes, FollowFontMarginsAndLock)
{
    const SizeCase& c = GetParam();
    ASSERT_TRUE(Render(c.gbk, TestFont(16, c.width), c.margins, c.lock));
    // Must stop the test on a mismatch, since the loop below indexes c.sizes by the table's count.
    ASSERT_EQ(table->count(), static_cast<int>(c.sizes.size()));
    for (int i = 0; i < table->count(); ++i) {
        const Bitmap& g = table->cells[static_cast<std::size_t>(i)].glyph;
        EXPECT_EQ(std::make_pair(g.width(), g.height()), c.sizes[static_cast<std::size_t>(i)])
            << "glyph " << i;
    }
    // The charset follows the last character of the text: 134 after a two-byte one, 1 after a
    // single byte, and 0 for an empty text.
    EXPECT_EQ(charset, c.lastCharset);
}

const std::string kAHan = std::string("A") + kHan;

// Without a lock, margins add to the cell: 2 left and 2 right make 8 into 12 and 16 into 20, and 1
// above and 1 below make 16 into 18. With a lock, margins do not count; a two-byte character gets
// the full locked width and a single byte half of it rounded down, so 15 gives 15 and 7. Sums
// below zero, such as 8 - 512, end at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphSizes,
    ::testing::Values(
        SizeCase{"AHanUnlocked16", kAHan, 8, {}, {}, {{8, 16}, {16, 16}}, 134},
        SizeCase{"AHanLocked24", kAHan, 8, {}, LockedSize{24, 24}, {{12, 24}, {24, 24}}, 134},
        SizeCase{"CharsetIsTheLastGlyphs", std::string(kHan) + "A", 8, {}, {}, {{16, 16}, {8, 16}},
                 1},
        SizeCase{"LeftMarginMinus4Width16", kHan, 8, {-4, 0, 0, 0}, {}, {{12, 16}}, 134},
        SizeCase{"Margins2And1", kAHan, 8, {2, 1, 2, 1}, {}, {{12, 18}, {20, 18}}, 134},
        SizeCase{"LockWidth15", kAHan, 8, {}, LockedSize{15, 16}, {{7, 16}, {15, 16}}, 134},
        SizeCase{"LockIgnoresMargins", "A", 8, {5, 5, 5, 5}, LockedSize{16, 16}, {{8, 16}}, 1},
        SizeCase{"NegativeSizesBecomeZero", kAHan, 8, {-512, -100, 0, 0}, {}, {{0, 0}, {0, 0}},
                 134},
        SizeCase{"NegativeLockBecomesZero", "A", 8, {}, LockedSize{-8, -16}, {{0, 0}}, 1},
        SizeCase{"LoneLeadByteIsSingleByte", "A\xB0", 8, {}, {}, {{8, 16}, {8, 16}}, 1},
        SizeCase{"OddWidthBox", kAHan, 7, {}, {}, {{7, 16}, {14, 16}}, 134},
        SizeCase{"Empty", "", 8, {}, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Dots

TEST_F(GlyphRender, DrawsBdfGlyphsDotForDot)
{
    ASSERT_TRUE(Render(std::string("AI") + kHan + kZhong + "g", TestFont()));
    EXPECT_EQ(Glyph(0), kA);
    EXPECT_EQ(Glyph(1), kI);  // a tight bounding box placed by its offsets
    EXPECT_EQ(Glyph(2), kHanArt);
    EXPECT_EQ(Glyph(3), kZhongArt);
    EXPECT_EQ(Glyph(4), kG);  // descender below the baseline
}

TEST_F(GlyphRender, OffsetsMoveTheCharacterAndClipIt)
{
    // The offsets are set before rendering, and Render() must leave them in place. Both slots then
    // get the same character, so nothing but a slot's own offset can make the two glyphs differ.
    table->cells[0].xOffset = 3;
    table->cells[0].yOffset = 2;
    table->cells[1].xOffset = -2;
    table->cells[1].yOffset = -5;
    ASSERT_TRUE(Render(std::string(kHan) + kHan, TestFont()));
    EXPECT_EQ(Glyph(0), Shifted(kHanArt, 3, 2, 16, 16));
    EXPECT_EQ(Glyph(1), Shifted(kHanArt, -2, -5, 16, 16));
    // Offsets belong to the slot: a new text keeps them.
    ASSERT_TRUE(Render("A", TestFont()));
    EXPECT_EQ(Glyph(0), Shifted(kA, 3, 2, 8, 16));
}

TEST_F(GlyphRender, AnOffsetOfTheGlyphWidthLeavesItWhite)
{
    // Column 0 moves to column 16, the first one outside a 16-dot glyph. For the 8-dot letter in
    // the next slot an offset of 8 does the same.
    table->cells[0].xOffset = 16;
    table->cells[1].xOffset = 8;
    ASSERT_TRUE(Render(std::string(kHan) + "A", TestFont()));
    EXPECT_EQ(Glyph(0), White(16, 16));
    EXPECT_EQ(Glyph(1), White(8, 16));
}

TEST_F(GlyphRender, MarginsCropOrPad)
{
    // A left margin of -4 takes four columns off the left edge, leaving 12 of 16.
    ASSERT_TRUE(Render(kHan, TestFont(), {-4, 0, 0, 0}));
    EXPECT_EQ(Glyph(0), Shifted(kHanArt, -4, 0, 12, 16));
    ASSERT_TRUE(Render("A", TestFont(), {2, 1, 2, 1}));
    // The ink moves by the left and top margins alone; the right and bottom ones just enlarge the
    // glyph.
    EXPECT_EQ(Glyph(0), Shifted(kA, 2, 1, 12, 18));
}

TEST_F(GlyphRender, ALockedSizeLargerThanTheCellStaysWhiteOutsideIt)
{
    // The font stays at 16 while the glyph is locked to 24, so the character is neither scaled nor
    // centred but keeps its place at the top left.
    ASSERT_TRUE(Render(kHan, TestFont(), {}, LockedSize{24, 24}));
    EXPECT_EQ(Glyph(0), Shifted(kHanArt, 0, 0, 24, 24));
}

TEST_F(GlyphRender, SpacesAndNonCharactersAreWhite)
{
    // A lone lead byte, and a pair that is no GBK character, draw nothing.
    ASSERT_TRUE(Render(" \x81\x20\xB0", TestFont()));
    // Four bytes make three glyphs. 0x81 takes the 0x20 after it as its second byte, although GBK
    // trail bytes start at 0x40, and the pair gets a full 16-dot blank. The final 0xB0 has no byte
    // after it and gets a single-byte blank.
    ASSERT_EQ(table->count(), 3);
    EXPECT_EQ(Glyph(0), White(8, 16));
    EXPECT_EQ(Glyph(1), White(16, 16));
    EXPECT_EQ(Glyph(2), White(8, 16));
}

TEST_F(GlyphRender, HeightZeroIsTheDefaultAndNegativeHeightTheEm)
{
    // The lock fixes the glyph at 16 x 16 for both heights, so the comparison is about where the
    // ink falls and not about the size of the cell.
    const LockedSize lock{16, 16};
    for (int height : {0, -16}) {
        ASSERT_TRUE(Render(kHan, TestFont(height), {}, lock));
        EXPECT_EQ(Glyph(0), kHanArt) << "height " << height;
    }
}

TEST_F(GlyphRender, BoldWidensEachStrokeByADot)
{
    FontSpec font = TestFont();
    font.weight = 700;
    ASSERT_TRUE(Render("I", font));
    // Each run of dots grows by one on its right: the stem in columns 3 and 4 now reaches column
    // 5, and the bars in columns 2 to 5 reach column 6.
    const Art bold = {
        "........", "........", "..#####.", "...###..", "...###..", "...###..",
        "...###..", "...###..", "...###..", "...###..", "...###..", "...###..",
        "..#####.", "........", "........", "........",
    };
    EXPECT_EQ(Glyph(0), bold);
    font.weight = 550;  // not bold yet
    ASSERT_TRUE(Render("I", font));
    EXPECT_EQ(Glyph(0), kI);
}

TEST_F(GlyphRender, UnderlineFillsItsRowsAcrossTheAdvance)
{
    FontSpec font = TestFont();
    font.underline = 1;
    ASSERT_TRUE(Render(std::string("A") + kHan + " ", font));
    Art a = kA;
    a[14] = "########";  // one row below the baseline, one row thick
    EXPECT_EQ(Glyph(0), a);
    Art han = kHanArt;
    han[14] = std::string(16, '#');
    EXPECT_EQ(Glyph(1), han);
    // A space has no ink, yet the line runs across its 8-dot advance. Shifted() places the single
    // row at row 14 of an otherwise white cell.
    EXPECT_EQ(Glyph(2), Shifted({"########"}, 0, 14, 8, 16));
}

TEST_F(GlyphRender, ACellShorterThanTheStrikeKeepsTheInkThatFits)
{
    // The letters' ink spans 14 rows: in a 14-row cell the baseline moves up
    // two rows and the descender stays.
    FontSpec font = TestFont(14);
    ASSERT_TRUE(Render("g", font));
    // A starts on row 2 and g ends on row 15. Moved up two rows, they fill rows 0 to 13 exactly,
    // and the baseline goes from 13 to 11.
    const Art g14 = Shifted(kG, 0, -2, 8, 14);
    EXPECT_EQ(Glyph(0), g14);
    ASSERT_TRUE(Render("g", font, {0, 0, 0, 2}));  // margins are blank
    // The bottom margin makes the glyph 16 rows high, but the baseline is still fitted to the
    // 14-row cell. The two extra rows must not bring the ink back down.
    EXPECT_EQ(Glyph(0), Shifted(g14, 0, 0, 8, 16));
    font.underline = 1;
    ASSERT_TRUE(Render("A", font));
    Art a14 = Shifted(kA, 0, -2, 8, 14);
    a14[12] = "########";  // one row below the baseline, as at 16
    EXPECT_EQ(Glyph(0), a14);
    // In 12 rows they cannot all fit: the strike's own baseline, the
    // descender cut, and the underline kept inside.
    font.height = 12;
    // The underline is still on from the 14-row check and has to be cleared before the bare
    // descender is compared.
    font.underline = 0;
    ASSERT_TRUE(Render("g", font));
    // Rows 12 to 15 of the strike are lost and the rest does not move.
    EXPECT_EQ(Glyph(0), Art(kG.begin(), kG.begin() + 12));
    font.underline = 1;
    ASSERT_TRUE(Render("A", font));
    Art a12(kA.begin(), kA.begin() + 12);
    a12[11] = "########";  // row 14 lies outside the cell
    EXPECT_EQ(Glyph(0), a12);
}

TEST_F(GlyphRender, ItalicSlantsTheStrikeAboutTheCellMiddle)
{
    FontSpec font = TestFont();
    font.italic = 1;
    ASSERT_TRUE(Render("I", font));
    // A quarter dot per row: rows above the cell's middle move right, rows
    // below it left, and the glyph stays centred.
    Art italic = White(8, 16);
    italic[2] = "...####.";
    // Measured from a middle of 7.5, row 5 is 2.5 rows up, and a quarter of that, about 0.6,
    // rounds to one dot right. Row 6 gives about 0.4 and stays, as do rows 7 to 9. Row 10 gives
    // about -0.6 and moves one dot left.
    for (int y = 3; y <= 11; ++y)
        italic[static_cast<std::size_t>(y)] = y <= 5 ? "....##.." : y <= 9 ? "...##..." : "..##....";
    italic[12] = ".####...";
    EXPECT_EQ(Glyph(0), italic);
}

TEST_F(GlyphRender, ItalicKeepsEveryDotInsideTheCell)
{
    // 汉 fills its cell from edge to edge: it narrows where no stroke is
    // lost, so nothing slants out of the cell.
    FontSpec font = TestFont();
    font.italic = 1;
    for (const std::string& c : {std::string(kHan), std::string(kZhong), std::string("A"),
                                std::string("g")}) {
        ASSERT_TRUE(Render(c, font));
        // Asks about the same character and style that were just drawn, so its figures can be held
        // against the rendered dots.
        auto use = rasterizer.FaceFor(c, font);
        ASSERT_TRUE(use);
        int lit = 0;
        for (const std::string& row : Glyph(0))
            lit += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        // dots is the count reported for the face's glyph. A smaller count in the rendered cell
        // would mean that ink was cut off.
        EXPECT_EQ(lit, use->dots) << c;
        EXPECT_GE(use->inkLeft, 0) << c;
        // inkRight is the last inked column, hence the strict comparison. Each GBK byte stands for
        // 8 dots of cell width: 16 for a hanzi, 8 for a letter.
        EXPECT_LT(use->inkRight, static_cast<int>(c.size()) * 8) << c;
    }
}

TEST_F(GlyphRender, StylesDoNotLeakThroughTheGlyphCache)
{
    FontSpec plain = TestFont();
    FontSpec bold = plain;
    bold.weight = 700;
    FontSpec italic = plain;
    italic.italic = 1;
    std::vector<Art> first;
    // The three styles share the fixture's rasterizer, so a glyph cached under too weak a key
    // would come back in the wrong style here.
    for (const FontSpec& f : {plain, bold, italic}) {
        ASSERT_TRUE(Render(std::string(kHan) + "I", f));
        first.push_back(Glyph(0));
        first.push_back(Glyph(1));
    }
    rasterizer.ClearGlyphCache();
    std::size_t i = 0;
    for (const FontSpec& f : {italic, bold, plain}) {
        // A new rasterizer has drawn no other style, so its result shows what the style looks like
        // by itself.
        FontRasterizer fresh;
        auto t = std::make_unique<GlyphTable>();
        FontSpec copy = f;
        ASSERT_TRUE(RenderGlyphs(*t, std::string(kHan) + "I", copy, {}, nullptr, fresh));
        // first holds plain, bold and italic in pairs, and this loop runs backwards. Italic (i =
        // 0) is compared with entries 4 and 5, bold with 2 and 3, plain with 0 and 1.
        EXPECT_EQ(ToArt(t->cells[0].glyph), first[4 - 2 * i]);
        EXPECT_EQ(ToArt(t->cells[1].glyph), first[5 - 2 * i]);
        ++i;
    }
}

TEST_F(GlyphRender, MissingCharactersComeFromTheStandIns)
{
    ASSERT_TRUE(Render(std::string(kZi) + "BZ", TestFont()));
    EXPECT_EQ(Glyph(0), kZiArt);
    EXPECT_EQ(Glyph(1)[1], "#####...");
    EXPECT_EQ(Glyph(2), White(8, 16));  // in no face at all
    auto use = rasterizer.FaceFor(kZi, TestFont());
    ASSERT_TRUE(use);
    EXPECT_EQ(use->file, kStandInFont);
    // A character found in no face still renders, as a blank; FaceFor is what reports that nothing
    // draws it.
    EXPECT_FALSE(rasterizer.FaceFor("Z", TestFont()));
}

TEST_F(GlyphRender, SongAndUnknownFacesUseTheStandIns)
{
    // No font file is set, so the face name alone decides, and the test font plays no part.
    FontSpec font;  // 宋体, 16 x 16
    for (const char* face : {"\xCB\xCE\xCC\xE5", "simsun", "No Such Face Anywhere"}) {
        SetFaceName(font, face);
        ASSERT_TRUE(Render(std::string(kZi) + kHan, font));
        // On 宋体's baseline, 14 rows down, rather than the strike's 13.
        EXPECT_EQ(Glyph(0), Shifted(kZiArt, 0, 1, 16, 16)) << face;
        EXPECT_EQ(Glyph(1), White(16, 16)) << face;
        EXPECT_EQ(font.faceName, face);  // the choice stays the user's
    }
}

TEST_F(GlyphRender, RendersAtMostOneHundredCharacters)
{
    ASSERT_TRUE(Render(std::string(99, 'A'), TestFont()));
    EXPECT_EQ(table->count(), 99);
    EXPECT_EQ(Glyph(98), kA);
    ASSERT_TRUE(Render(std::string(100, 'I'), TestFont()));
    EXPECT_EQ(table->count(), 100);
    EXPECT_EQ(Glyph(99), kI);
    const Status s = Render(std::string(101, 'A'), TestFont());
    EXPECT_FALSE(s);
    EXPECT_NE(s.message().find("101"), std::string::npos) << s.message();
    // The render before this one left 100 glyphs. A text that is too long empties the table; it is
    // not cut to the first 100, and the old glyphs do not stay.
    EXPECT_EQ(table->count(), 0);
}

TEST_F(GlyphRender, AFontFileThatFailsFailsTheRender)
{
    test::TempDir dir;
    const std::string notAFont = dir / "not-a-font.ttf";
    test::WriteFile(notAFont, "this is text, not a font");
    for (const std::string& path : {dir / "missing.bdf", notAFont}) {
        FontSpec font = TestFont();
        font.fontFile = path;
        const Status s = Render("A", font);
        EXPECT_FALSE(s);
        // The message has to contain the path, so the user can tell which file failed.
        EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
        EXPECT_EQ(table->count(), 0);
    }
}

TEST_F(GlyphRender, CheckFaceNamesWhatIsNotThere)
{
    EXPECT_TRUE(rasterizer.CheckFace(TestFont()));
    // 宋体 passes this check while the unknown name further down fails it, although Render() draws
    // text for both. CheckFace is therefore stricter than rendering.
    FontSpec song;
    EXPECT_TRUE(rasterizer.CheckFace(song));

    FontSpec file = TestFont();
    file.fontFile = kTestFont + ".missing";
    Status s = rasterizer.CheckFace(file);
    ASSERT_FALSE(s);
    // rfind from position 0 tests for a prefix, so more text may follow the quoted path. For the
    // unknown name below, the whole message is compared.
    EXPECT_EQ(s.message().rfind("font not found: \"" + file.fontFile + "\"", 0), 0u) << s.message();

    file.fontFile = kTestFont;
    // Indexes count from 0, so 1 asks for a second face. The file itself is valid, which shows
    // that the index is checked too.
    file.faceIndex = 1;  // a BDF file holds one face
    EXPECT_FALSE(rasterizer.CheckFace(file));

    FontSpec unknown;
    SetFaceName(unknown, "No Such Face Anywhere");
    s = rasterizer.CheckFace(unknown);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), "font not found: \"No Such Face Anywhere\"");
}

}  // namespace
}  // namespace zorvane

/*
 * Checks glyph turns, border trimming, one-dot shifts and whitening by drawing small pictures as
 * text, running one operation and comparing the whole bitmap with a second drawing. Art makes the
 * bitmaps for both sides of a comparison, so a dot that is lost, moved or recoloured makes them
 * differ. Turns work on glyph slots, which Slot fills with known offsets, while trimming, shifting
 * and whitening work on bare bitmaps in place. The turn and trim cases are parameterised tables;
 * the other tests loop over local arrays or build their pictures directly.
 */
#include "view/transforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_util.h"

namespace zorvane {
namespace {

using test::FromArt;

// Rows of '#' (black), '.' (white) and letters (distinct colours), so a dot
// that lands in the wrong place or changes colour shows up.
Bitmap Art(const std::vector<std::string>& rows)
{
    // This sets the size and the '#' and '.' dots. Whatever it makes of a letter is painted over
    // in the loop below.
    Bitmap b = FromArt(rows);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The factor repeats the character code in all three colour bytes, so 'a' (0x61)
            // becomes 0x616161 and 'z' becomes 0x7A7A7A. The greys differ from each other and are
            // neither black nor white.
            if (c >= 'a' && c <= 'z')
                b.Set(x, y, 0x010101u * static_cast<std::uint32_t>(c));
        }
    return b;
}

// The two offsets differ in size and sign, so a turn that swapped, negated or cleared them would
// fail the offset checks.
GlyphSlot Slot(const Bitmap& b)
{
    GlyphSlot s;
    s.glyph = b;
    s.xOffset = 3;
    s.yOffset = -2;
    return s;
}

// A 3 x 2 glyph with a different colour at every dot.
const std::vector<std::string> kSource = {"abc",
                                          "def"};

struct TurnCase {
    const char* name;
    GlyphTurn turn;
    std::vector<std::string> expected;
};

class Turns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turns, MoveEveryDotUnchangedAndLeaveOffsetsAlone)
{
    // The source is wider than it is high, so a quarter turn must also change the size, from 3 x 2
    // to 2 x 3.
    GlyphSlot slot = Slot(Art(kSource));
    TransformSlot(slot, GetParam().turn);
    EXPECT_EQ(slot.glyph, Art(GetParam().expected));
    // The scratch bitmap holds the result at its size.
    EXPECT_EQ(slot.scratch, slot.glyph);
    EXPECT_EQ(slot.xOffset, 3);
    EXPECT_EQ(slot.yOffset, -2);
}

INSTANTIATE_TEST_SUITE_P(
    Glyph, Turns,
    ::testing::Values(
        // The top-right dot (c) ends at (0, 0) turning left, at (H-1, W-1) turning right.
        TurnCase{"RotateLeft", GlyphTurn::RotateLeft, {"cf", "be", "ad"}},
        TurnCase{"RotateRight", GlyphTurn::RotateRight, {"da", "eb", "fc"}},
        TurnCase{"FlipHorizontal", GlyphTurn::FlipHorizontal, {"cba", "fed"}},
        TurnCase{"FlipVertical", GlyphTurn::FlipVertical, {"def", "abc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTurns, InversesGiveBackTheGlyph)
{
    // Five uneven rows of three dots: a half turn or a single flip gives a different picture, and
    // a size left swapped would show too.
    const Bitmap start = Art({"ab.", "..#", "c#d", "...", "#.."});
    const struct {
        const char* name;
        std::vector<GlyphTurn> turns;
    } cases[] = {
        {"left four times", std::vector<GlyphTurn>(4, GlyphTurn::RotateLeft)},
        {"right four times", std::vector<GlyphTurn>(4, GlyphTurn::RotateRight)},
        {"left then right", {GlyphTurn::RotateLeft, GlyphTurn::RotateRight}},
        {"horizontal twice", {GlyphTurn::FlipHorizontal, GlyphTurn::FlipHorizontal}},
        {"vertical twice", {GlyphTurn::FlipVertical, GlyphTurn::FlipVertical}},
        {"both flips are a half turn",
         {GlyphTurn::FlipHorizontal, GlyphTurn::FlipVertical, GlyphTurn::RotateLeft,
          GlyphTurn::RotateLeft}},
    };
    for (const auto& c : cases) {
        GlyphSlot slot = Slot(start);
        for (GlyphTurn t : c.turns)
            TransformSlot(slot, t);
        EXPECT_EQ(slot.glyph, start) << c.name;
    }
}

TEST(GlyphTurns, EverySlotInUseAndNoOther)
{
    GlyphTable table;
    // Two characters are in use, "A" with one byte and a GBK character with two, so only cells 0
    // and 1 belong to the text.
    table.texts = {"A", "\xD6\xD0"};
    table.cells[0].glyph = Art({"#.", "..", "..", ".."});  // 2 x 4, like a narrow glyph
    table.cells[1].glyph = Art({"#..", "..."});
    table.cells[2].glyph = Art({"#.", ".."});  // left over from an earlier text
    TransformGlyphs(table, GlyphTurn::RotateRight);
    // Turning right takes the top-left dot to the top-right corner, and 2 x 4 becomes 4 x 2.
    EXPECT_EQ(table.cells[0].glyph, Art({"...#", "...."}));
    EXPECT_EQ(table.cells[1].glyph, Art({".#", "..", ".."}));
    EXPECT_EQ(table.cells[2].glyph, Art({"#.", ".."}));
    // An empty glyph stays empty.
    table.cells[0].glyph.Reset(0, 0);
    TransformGlyphs(table, GlyphTurn::RotateLeft);
    EXPECT_TRUE(table.cells[0].glyph.empty());
}

struct TrimCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::string> expected;
    // The expected return value: true only if the trim made the picture smaller. A blank 3 x 2
    // picture shrinks to one white dot and counts as changed; a 0 x 0 one does not.
    bool changed;
};

class Trim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trim, CutsTheBlankBorder)
{
    Bitmap b = Art(GetParam().picture);
    EXPECT_EQ(TrimBlankBorder(b), GetParam().changed);
    EXPECT_EQ(b, Art(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Picture, Trim,
    ::testing::Values(
        TrimCase{"OneInkDot", {"....", "....", "..a.", "...."}, {"a"}, true},
        TrimCase{"BlankKeepsTopLeft", {"...", "..."}, {"."}, true},
        TrimCase{"AlreadyTight", {"#..", "..a"}, {"#..", "..a"}, false},
        TrimCase{"InkOnTwoCorners", {".....", ".#...", ".....", "...a.", "....."},
                 {"#..", "...", "..a"}, true},
        // Any colour but pure white is ink, a near-white one too.
        TrimCase{"GreyIsInk", {"...", ".g.", "..."}, {"g"}, true},
        TrimCase{"Empty", {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrimBorder, NearWhiteIsInkAndTrimmingAgainChangesNothing)
{
    Bitmap b(40, 30);
    b.Set(5, 7, 0xFEFEFE);
    ASSERT_TRUE(TrimBlankBorder(b));
    EXPECT_EQ(b.width(), 1);
    EXPECT_EQ(b.height(), 1);
    EXPECT_EQ(b.Get(0, 0), 0xFEFEFEu);
    // The picture is now a single ink dot, so a second trim must report no change and keep the
    // colour.
    EXPECT_FALSE(TrimBlankBorder(b));
    EXPECT_EQ(b.Get(0, 0), 0xFEFEFEu);
}

TEST(Shift, MovesOneDotWithoutWrapping)
{
    // Dots pushed over an edge are lost and the freed row or column turns white: "ab#" shifted
    // left gives "b#.", with no 'a' coming back on the right.
    const Bitmap start = Art({"ab#", "c.d"});
    const struct {
        const char* name;
        int dx;
        int dy;
        std::vector<std::string> expected;
    } cases[] = {
        {"left", -1, 0, {"b#.", ".d."}},
        {"right", 1, 0, {".ab", ".c."}},
        {"up", 0, -1, {"c.d", "..."}},
        {"down", 0, 1, {"...", "ab#"}},
    };
    for (const auto& c : cases) {
        Bitmap b = start;
        ShiftPicture(b, c.dx, c.dy);
        EXPECT_EQ(b, Art(c.expected)) << c.name;
    }
    // Four shifts right whiten the four left columns.
    Bitmap wide(6, 2, kBlack);
    for (int i = 0; i < 4; ++i)
        ShiftPicture(wide, 1, 0);
    EXPECT_EQ(wide, Art({"....##", "....##"}));
    Bitmap empty;
    ShiftPicture(empty, -1, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(Whiten, KeepsTheSize)
{
    Bitmap b = Art({"a.", ".#", ".."});
    EXPECT_TRUE(WhitenPicture(b));
    // A bitmap made with a size and no colour is all white, so this checks size and dots together.
    // The second call finds nothing left to whiten and returns false.
    EXPECT_EQ(b, Bitmap(2, 3));
    EXPECT_FALSE(WhitenPicture(b));
}

}  // namespace
}  // namespace zorvane

/*
 * Follows a picture from its start through saving, reading and taking over, and then checks the
 * helpers for file names, glyph strips, single dots and uncut panels. A picture's state is split
 * in two: the GlyphTable holds the dots and the GBK text shown for it, the PictureDoc holds the
 * path, the format and the saved flag. The calls have to keep both halves in step, so the tests
 * look at both after each one. Failed saves and copies must leave the name and the flag as they
 * were.
 */
#include "view/picture_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/gbk.h"
#include "support/test_util.h"
#include "view/panel_geometry.h"
#include "view/pixel_edit.h"

namespace zorvane {
namespace {

using test::FromArt;
using test::TempDir;

TEST(PictureDoc, EmptyAndNewPictures)
{
    // Everything the reset has to clear is first given another value: two texts, black dots, an
    // offset, a path and an unsaved flag. A reset that skipped one of them would show.
    GlyphTable table;
    table.texts = {"A", "B"};
    table.cells[0].glyph.Reset(8, 16, kBlack);
    table.cells[0].xOffset = 4;
    PictureDoc doc;
    doc.path = "old.BMP";
    doc.pictureSaved = false;
    StartEmptyPicture(table, doc);
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.texts[0], Gbk("未命名文件"));
    EXPECT_TRUE(table.cells[0].glyph.empty());
    EXPECT_EQ(table.cells[0].xOffset, 0);
    EXPECT_TRUE(doc.path.empty());
    // An empty picture counts as saved because there is nothing to write. The new 128 x 64 picture
    // below is unsaved from the start, though all its dots are white.
    EXPECT_TRUE(doc.pictureSaved);

    // After a picture of another format, a new one is 1 bit again.
    doc.format.bitsPerPixel = 24;
    doc.format.palette.clear();
    StartNewPicture(table, doc, 128, 64);
    EXPECT_EQ(table.cells[0].glyph, Bitmap(128, 64));
    // The format does not depend on the size, so a 1 x 1 picture serves as the reference for the
    // 128 x 64 one.
    EXPECT_EQ(doc.format, NewPicture(1, 1).format);
    EXPECT_EQ(table.texts[0], UnnamedPictureText());
    EXPECT_FALSE(doc.pictureSaved);
}

TEST(PictureDoc, NewPictureSides)
{
    // A side is a whole number from 1 to 4096. Blanks around it are accepted, but a sign, a
    // fraction or a trailing letter refuses the whole text instead of using the digits before it.
    // The last case is too large for a 32-bit int and must be refused, not wrapped into range.
    const struct {
        const char* text;
        std::optional<int> side;
    } cases[] = {
        {"128", 128}, {" 64 ", 64}, {"1", 1}, {"4096", 4096}, {"0", std::nullopt},
        {"-5", std::nullopt}, {"4097", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
        {"12.5", std::nullopt}, {"12a", std::nullopt}, {"abc", std::nullopt},
        {"+8", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePictureSide(c.text), c.side) << '"' << c.text << '"';
}

TEST(PictureDoc, SaveNames)
{
    // A picture's name has its last extension replaced, a strip's name gets one appended, so
    // "a.b.c" becomes "a.b.BMP" or "a.b.c.BMP". A dot in a folder name, as in "dir.v2/logo", is
    // not an extension.
    const struct {
        const char* chosen;
        const char* picture;
        const char* strip;
    } cases[] = {
        {"logo", "logo.BMP", "logo.BMP"},
        {"logo.bmp", "logo.BMP", "logo.bmp.BMP"},
        {"dir.v2/logo", "dir.v2/logo.BMP", "dir.v2/logo.BMP"},
        {"a.b.c", "a.b.BMP", "a.b.c.BMP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureFileName(c.chosen), c.picture) << c.chosen;
        EXPECT_EQ(StripFileName(c.chosen), c.strip) << c.chosen;
    }
}

TEST(PictureDoc, SaveNamesThePictureOnlyOnceWritten)
{
    TempDir dir;
    GlyphTable table;
    PictureDoc doc;
    StartNewPicture(table, doc, 10, 3);
    // The far corner is the hardest dot to keep: ten 1-bit dots need two bytes, and BMP pads each
    // row to four, so a wrong row length or row order would move it.
    table.cells[0].glyph.Set(9, 2, kBlack);

    // A folder that cannot exist: the name and the saved state stay.
    const std::string blocked = dir / "file";
    // A plain file stands where the path below needs a folder, so the write has to fail.
    test::WriteFile(blocked, "x");
    EXPECT_FALSE(SavePicture(table, doc, blocked + "/logo.BMP"));
    EXPECT_EQ(table.texts[0], UnnamedPictureText());
    EXPECT_TRUE(doc.path.empty());
    EXPECT_FALSE(doc.pictureSaved);
    EXPECT_EQ(table.cells[0].glyph.width(), 10);  // the dots came back from the codec

    const std::string path = dir / "logo.BMP";
    ASSERT_TRUE(SavePicture(table, doc, path));
    // The path stays as it was given, in UTF-8, while the glyph's text is its GBK form.
    EXPECT_EQ(table.texts[0], Gbk(path));
    EXPECT_EQ(doc.path, path);
    EXPECT_TRUE(doc.pictureSaved);
    Result<OpenedPicture> back = ReadPicture(path);
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back->picture.pixels, table.cells[0].glyph);
    EXPECT_EQ(back->picture.format.bitsPerPixel, 1);
    EXPECT_EQ(back->text, Gbk(path));

    // A copy leaves the name alone.
    doc.pictureSaved = false;
    // The flag was cleared just before, since a copy that wrongly marked the picture as saved
    // could not be noticed otherwise.
    ASSERT_TRUE(SavePictureCopy(table, doc, dir / "copy.BMP"));
    EXPECT_EQ(doc.path, path);
    EXPECT_FALSE(doc.pictureSaved);
    EXPECT_TRUE(std::filesystem::exists(dir / "copy.BMP"));

    // Any name the file system holds is saved to and opened again; only the
    // glyph's text shows '?' for the characters GBK lacks.
    for (const std::string folder : {"Köln", "한국", "\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(std::string(dir / folder));
        // GBK has no emoji, so the one before ".BMP" makes "?.BMP" appear in the text in all three
        // turns, whatever the folder's own letters become.
        const std::string other = dir / folder + "/" + folder + "\xF0\x9F\x98\x80.BMP";
        ASSERT_TRUE(SavePicture(table, doc, other));
        EXPECT_EQ(doc.path, other);
        EXPECT_EQ(table.texts[0], Utf8ToGbkOrQuestionMarks(other));
        EXPECT_NE(table.texts[0].find("?.BMP"), std::string::npos);
        Result<OpenedPicture> again = ReadPicture(other);
        ASSERT_TRUE(again) << again.message();
        // Only the path can find the file again; the text has lost characters to '?'.
        EXPECT_EQ(again->path, other);
        EXPECT_EQ(again->text, table.texts[0]);
        EXPECT_EQ(again->picture.pixels, table.cells[0].glyph);
    }
}

TEST(PictureDoc, OpenKeepsFormatAndRefusesWithTheFileName)
{
    GlyphTable table;
    PictureDoc doc;
    StartEmptyPicture(table, doc);
    const std::string good = ZORVANE_TEST_DATA "/bmp/im_24_v5.bmp";
    Result<OpenedPicture> opened = ReadPicture(good);
    ASSERT_TRUE(opened) << opened.message();
    // The opened picture is moved into the table and doc, so the checks from here on read those
    // and not the result.
    TakePicture(table, doc, std::move(*opened));
    EXPECT_EQ(doc.format.bitsPerPixel, 24);
    EXPECT_EQ(doc.path, good);
    EXPECT_TRUE(doc.pictureSaved);
    EXPECT_EQ(table.texts[0], Gbk(good));
    EXPECT_EQ(table.cells[0].glyph.Get(2, 1), 0x808080u);  // grey stays grey

    // Files are read by what they hold: a PNG file under a BMP name is a
    // PNG picture, made black and white, with no BMP file of its own.
    const std::string png = ZORVANE_TEST_DATA "/bmp/im_png_named.bmp";
    Result<OpenedPicture> imported = ReadPicture(png);
    ASSERT_TRUE(imported) << imported.message();
    EXPECT_FALSE(imported->ownFile);
    EXPECT_EQ(imported->picture.format, NewPicture(1, 1).format);
    EXPECT_EQ(imported->picture.pixels.Get(2, 1), kBlack);  // grey is ink

    test::TempDir dir;
    const std::string bad = (dir.path() / "bad.bmp").string();
    // The file begins with the two letters that mark a BMP, which alone must not be enough to
    // accept it.
    test::WriteFile(bad, "BM not really");
    Result<OpenedPicture> refused = ReadPicture(bad);
    ASSERT_FALSE(refused);
    // Searching backwards from position 0 can match only at the very start, so the message must
    // begin with the file's name.
    EXPECT_EQ(refused.message().rfind(bad + ": ", 0), 0u) << refused.message();
}

TEST(PictureDoc, GlyphStripIsTopAlignedAndWhiteElsewhere)
{
    GlyphTable table;
    table.texts = {"A", "\xD6\xD0", "b"};
    table.cells[0].glyph = FromArt({"#.", ".#", "##"});
    table.cells[1].glyph = FromArt({"#"});
    table.cells[2].glyph = FromArt({".#", "#."});
    // The strip is 2 + 1 + 2 dots wide and as high as the tallest glyph, 3. Its top row joins
    // "#.", "#" and ".#" to "#.#.#"; in the last row the two shorter glyphs add only white.
    const Picture strip = GlyphStrip(table);
    EXPECT_EQ(strip.format, NewPicture(1, 1).format);
    EXPECT_EQ(strip.pixels, FromArt({"#.#.#", ".#.#.", "##..."}));

    // 8 x 16 and 16 x 16 make a strip of 24 x 16.
    table.texts = {"A", "\xD6\xD0"};
    table.cells[0].glyph.Reset(8, 16);
    table.cells[1].glyph.Reset(16, 16);
    const Picture aZhong = GlyphStrip(table);
    EXPECT_EQ(aZhong.pixels.width(), 24);
    EXPECT_EQ(aZhong.pixels.height(), 16);

    // The number of glyphs is the number of texts: the cells still hold their dots, yet the strip
    // is empty.
    table.texts.clear();
    EXPECT_TRUE(GlyphStrip(table).pixels.empty());
}

// The column is x / pix as C++ divides, towards zero, so -4 / 5 is 0 and only -5 gives -1. A
// column of 0 therefore does not prove that the pointer is on the picture. The interior starts one
// pixel into the cell and is pix - 2 wide: for x = 27 and 14-pixel dots, column 1 starts at 14 and
// its inside at 15, 12 wide.
TEST(PixelEdit, PointerToCellTruncates)
{
    const struct {
        int x, y, pix;
        int column, row;
        PanelRect interior;
    } cases[] = {
        // A press at (12, 3) with 5-pixel dots: dot (2, 0), pixels 11..13 x 1..3.
        {12, 3, 5, 2, 0, {11, 1, 3, 3}},
        {0, 0, 5, 0, 0, {1, 1, 3, 3}},
        {4, 9, 5, 0, 1, {1, 6, 3, 3}},
        // Up to one cell left of or above the picture still names column or row 0.
        {-4, -1, 5, 0, 0, {1, 1, 3, 3}},
        {-5, 2, 5, -1, 0, {-4, 1, 3, 3}},
        // Three-pixel dots have a one-pixel inside.
        {7, 3, 3, 2, 1, {7, 4, 1, 1}},
        {27, 14, 14, 1, 1, {15, 15, 12, 12}},
    };
    for (const auto& c : cases) {
        const CellHit hit = CellUnderPointer(c.x, c.y, c.pix);
        EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(hit.interior, c.interior) << c.x << "," << c.y;
    }
}

// The result says whether the stored colour changed, not whether the dot was lit: grey already
// counts as ink, but painting it black is a change.
TEST(PixelEdit, PaintDotLightsClearsAndIgnoresOutside)
{
    Bitmap b(3, 2);
    b.Set(1, 1, 0x808080);
    EXPECT_TRUE(PaintDot(b, 0, 0, true));
    EXPECT_EQ(b.Get(0, 0), kBlack);
    EXPECT_FALSE(PaintDot(b, 0, 0, true));
    EXPECT_TRUE(PaintDot(b, 1, 1, true));  // grey becomes black
    EXPECT_EQ(b.Get(1, 1), kBlack);
    EXPECT_TRUE(PaintDot(b, 1, 1, false));
    EXPECT_EQ(b.Get(1, 1), kWhite);
    const Bitmap before = b;
    // One point just past each of the four sides of the 3 x 2 picture.
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
        EXPECT_FALSE(PaintDot(b, x, y, true));
    EXPECT_EQ(b, before);
}

TEST(PanelGeometry, UncutShowsEveryGlyphWholeAndNeverShrinks)
{
    // A rotated half-width glyph (16 x 8) beside a 16 x 16 one.
    GlyphTable table;
    table.texts = {"A", "\xD6\xD0"};
    table.cells[0].glyph.Reset(16, 8);
    table.cells[1].glyph.Reset(16, 16);
    // Row 12 lies below the eight rows of the first glyph, so only the uncut panel can show this
    // dot.
    table.cells[1].glyph.Set(3, 12, kBlack);
    const LcdLook look{0xEFE09C, 0x285049, 5};
    const PanelGeometry cut = PanelGeometry::ForGlyphs(table, look, false, 50, 50);
    // The first glyph sets the height here, 8 rows of 5 pixels; uncut, the tallest one does, 16
    // rows.
    EXPECT_EQ(cut.dotsHeight(), 40);
    const PanelGeometry whole = PanelGeometry::ForGlyphsUncut(table, look, false, 50, 50);
    EXPECT_EQ(whole.dotsHeight(), 80);
    EXPECT_EQ(whole.width(), 160);
    EXPECT_EQ(whole.height(), 80);
    EXPECT_EQ(whole.GlyphColumn(1) * 5, 80);
    const std::vector<std::uint32_t> px = PaintWholePanel(whole, table);
    const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 160 + x] & 0xFFFFFF; };
    // The offset of 2 hits the middle of a 5-pixel dot, clear of its black ring.
    EXPECT_EQ(at(80 + 3 * 5 + 2, 12 * 5 + 2), ColorRefToRgb(look.litcolor));
    // Below the short glyph the grid shows dark dots.
    EXPECT_EQ(at(7, 60 + 2), ColorRefToRgb(look.darkcolor));
    // It keeps a larger panel as it is.
    const PanelGeometry big = PanelGeometry::ForGlyphsUncut(table, look, false, 300, 200);
    EXPECT_EQ(big.width(), 300);
    EXPECT_EQ(big.height(), 200);
    // In graphics mode it is exactly the picture.
    table.texts.resize(1);
    // 16 x 8 dots of 5 pixels make 80 x 40; the box of 300 x 200 adds nothing in this mode.
    const PanelGeometry picture = PanelGeometry::ForGlyphsUncut(table, look, true, 300, 200);
    EXPECT_EQ(picture.width(), 80);
    EXPECT_EQ(picture.height(), 40);
}

}  // namespace
}  // namespace zorvane

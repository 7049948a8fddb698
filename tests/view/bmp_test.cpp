// The BMP codec: every stored variant, every refused file, round trips.
#include "view/bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "encode/scan.h"
#include "support/test_util.h"
#include "view/bmp_builder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using test::BmpFields;
using test::BuildBmp;
using test::PackRows;
using test::Raw;

// Colours are 0x00RRGGBB, the order BuildBmp's palette and PackRows take. kOdd has three different
// channel bytes, so a reader that swaps red and blue turns it into 0x563412 and fails the
// comparison.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kOdd = 0x123456;

// ZORVANE_TEST_DATA has to be a string literal, because it is joined to the text after it at
// compile time. The closing slash lets the tests append a bare file name.
const std::string kData = ZORVANE_TEST_DATA "/bmp/";

// Builds the expected picture from rows listed as seen, top row first, while PackRows takes them
// in file order, so a bottom-up file lists the same rows the other way round. The first row sets
// the width and no other row's length is checked: a shorter one would be read past its end. No
// rows at all give a 0 x 0 bitmap.
Bitmap Dots(const std::vector<std::vector<std::uint32_t>>& topDownRows)
{
    const int h = static_cast<int>(topDownRows.size());
    const int w = h ? static_cast<int>(topDownRows[0].size()) : 0;
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, topDownRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    return b;
}

// Prints a bitmap for failure messages, one text line per row from the top, so that "got" and
// "want" can be compared by eye.
std::string Describe(const Bitmap& b)
{
    std::string s = std::to_string(b.width()) + "x" + std::to_string(b.height()) + ":";
    // A space, six hex digits and the terminator take 8 bytes. Even a full 32-bit value needs only
    // 10, so 12 always hold one dot.
    char buf[12];
    for (int y = 0; y < b.height(); ++y) {
        s += "\n ";
        for (int x = 0; x < b.width(); ++x) {
            std::snprintf(buf, sizeof buf, " %06X", b.Get(x, y));
            s += buf;
        }
    }
    return s;
}

// For files that must decode. A refusal is recorded with its message but does not stop the test:
// the caller goes on with an empty Picture, so its own comparisons may fail as well. Tests that
// expect a refusal call DecodeBmp or ReadBmpFile themselves.
Picture Decoded(const std::string& bytes)
{
    Result<Picture> r = DecodeBmp(bytes, "t.bmp");
    EXPECT_TRUE(r.ok()) << r.message();
    return r.ok() ? *r : Picture{};
}

// ---------------------------------------------------------------------------
// Every variant users have, each with the dots and format it must give.

struct Variant {
    // The name goes into SCOPED_TRACE and so labels each failure. The fields after bytes are what
    // decoding must report, which can differ from what the builder was given: a file with clrUsed
    // 0 may still be expected to yield four palette entries.
    const char* name;
    std::string bytes;
    Bitmap dots;
    int bpp;
    std::vector<std::uint32_t> palette;
    bool topDown = false;
};

// Builds most cases by copying an earlier one and changing a few fields, so an edit to s also
// reaches td, inverted, core, p4 and what is copied from those. Three tests run over the list:
// plain reading, reading every prefix, and writing back with an equal format. A new entry has to
// hold in all three.
std::vector<Variant> Variants()
{
    std::vector<Variant> v;
    const std::vector<std::uint32_t> bw = {kBlack, kWhite};
    const std::vector<std::uint32_t> four = {kBlack, kWhite, kRed, kOdd};
    // Top row first: 3 x 2, so every row needs padding.
    const Bitmap bwDots = Dots({{kBlack, kWhite, kBlack}, {kWhite, kWhite, kBlack}});
    const Bitmap fourDots = Dots({{kBlack, kWhite, kRed}, {kOdd, kBlack, kWhite}});
    const Bitmap rgbDots = Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, kOdd}});

    BmpFields s;
    s.width = 3;
    s.height = 2;
    s.bpp = 1;
    s.palette = bw;
    // A positive height means the bottom row is stored first. Indexes 1 1 0 become 0xC0 and 0 1 0
    // become 0x40, each followed by three padding bytes, so the pixel data is 8 bytes long.
    s.pixels = PackRows({{1, 1, 0}, {0, 1, 0}}, 1);
    v.push_back({"info_1bpp_bottom_up", BuildBmp(s), bwDots, 1, bw});

    // The same picture with the sign of the height turned: the rows now go in from the top and the
    // format must remember the direction.
    BmpFields td = s;
    td.height = -2;
    td.pixels = PackRows({{0, 1, 0}, {1, 1, 0}}, 1);
    v.push_back({"info_1bpp_top_down", BuildBmp(td), bwDots, 1, bw, true});

    BmpFields inverted = s;  // white first, as many writers store it
    inverted.palette = {kWhite, kBlack};
    // Every index is flipped along with the palette, so the dots stay as in bwDots. The expected
    // palette keeps white first: the reader may not sort it or put it into a usual order.
    inverted.pixels = PackRows({{0, 0, 1}, {1, 0, 1}}, 1);
    v.push_back({"info_1bpp_white_first", BuildBmp(inverted), bwDots, 1, {kWhite, kBlack}});

    // With a 12-byte header the builder writes 16-bit sizes and palette entries without a fourth
    // byte. The two entries take 6 bytes and the pixel data starts at 14 + 12 + 6 = 32; reading
    // four bytes an entry would give wrong colours.
    BmpFields core = s;
    core.headerSize = 12;
    v.push_back({"core_1bpp_three_byte_palette", BuildBmp(core), bwDots, 1, bw});

    BmpFields core24;
    core24.headerSize = 12;
    core24.width = 3;
    core24.height = 2;
    core24.pixels = PackRows({{kGreen, kBlue, kOdd}, {kWhite, kBlack, kRed}}, 24);
    v.push_back({"core_24bpp", BuildBmp(core24), rgbDots, 24, {}});

    BmpFields p4 = s;
    p4.bpp = 4;
    p4.palette = four;
    // Two dots share a byte, high half first: 3 0 1 is stored as 0x30 0x10 and two padding bytes.
    // The palette has 4 of the 16 possible entries, and the count in the header says so.
    p4.pixels = PackRows({{3, 0, 1}, {0, 1, 2}}, 4);
    v.push_back({"info_4bpp_short_palette", BuildBmp(p4), fourDots, 4, four});

    BmpFields p8 = p4;
    p8.bpp = 8;
    std::vector<std::uint32_t> full(256, kGreen);
    // The unused entries are green, a colour fourDots does not contain, so a wrong index shows at
    // once. Entry 255 is used to reach the far end of the table.
    full[0] = kBlack, full[1] = kWhite, full[2] = kRed, full[255] = kOdd;
    p8.palette = full;
    // A count of 0 stands for the full table of the depth, here 2 to the power 8, or 256 entries.
    p8.clrUsed = 0;
    p8.pixels = PackRows({{255, 0, 1}, {0, 1, 2}}, 8);
    v.push_back({"info_8bpp_full_palette", BuildBmp(p8), fourDots, 8, full});

    BmpFields gap = p4;
    gap.bpp = 8;
    gap.pixels = PackRows({{3, 0, 1}, {0, 1, 2}}, 8);
    // The palette ends at 54 + 16 = 70 and the pixel data starts at 107. The 37 bytes between are
    // 0x5A, so reading on straight after the palette gives indexes that have no entry.
    gap.gap = 37;
    v.push_back({"info_8bpp_gap_before_pixels", BuildBmp(gap), fourDots, 8, four});

    BmpFields zero = gap;
    zero.gap = 0;
    zero.zeroSizes = true;
    v.push_back({"size_fields_zero", BuildBmp(zero), fourDots, 8, four});

    // clrUsed 0 means 16 entries, but the pixel data starts after four.
    BmpFields cut = p4;
    // The offset is 70, and (70 - 54) / 4 leaves room for just four entries. The expected palette
    // has those four, not sixteen.
    cut.clrUsed = 0;
    v.push_back({"palette_cut_short_by_the_offset", BuildBmp(cut), fourDots, 4, four});

    BmpFields nooff = p4;
    // Without an offset the pixel data has to be taken from where the palette ends, 54 + 16 = 70.
    nooff.offBits = 0;
    v.push_back({"pixel_offset_0", BuildBmp(nooff), fourDots, 4, four});

    // 16 bits, 5-5-5: white 0x7FFF must stay pure white.
    BmpFields b555;
    b555.width = 3;
    b555.height = 2;
    b555.bpp = 16;
    // Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4. A channel is stretched from 0..31
    // to 0..255: 31 becomes 255, and the blue 16 of 0x0010 becomes 132, or 0x84. Shifting left by
    // three alone would give 248 and 128.
    b555.pixels = PackRows({{0x03E0, 0x001F, 0x0010}, {0x7FFF, 0x0000, 0x7C00}}, 16);
    v.push_back({"rgb555_white_is_white", BuildBmp(b555),
                 Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, 0x000084}}), 16, {}});

    BmpFields b565 = b555;
    b565.compression = 3;
    // The three masks follow the 40-byte header. Green has six bits here, so 0x0821, which is 1 in
    // each channel, gives 255 / 31 = 8 for red and blue but 255 / 63 = 4 for green: 0x080408.
    b565.masks = {0xF800, 0x07E0, 0x001F, 0};
    b565.pixels = PackRows({{0x07E0, 0x001F, 0x0821}, {0xFFFF, 0x0000, 0xF800}}, 16);
    v.push_back({"bitfields_565", BuildBmp(b565), Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, 0x080408}}),
                 16, {}});

    BmpFields b444 = b555;
    b444.headerSize = 108;
    b444.compression = 3;
    // In a header of 108 bytes the masks lie inside the header, with alpha as the fourth. Four
    // bits double up, so 0x0123 becomes 0x112233. 0xF000 is pure alpha and must read as black, and
    // 0x5F00 is red whatever its alpha.
    b444.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    b444.pixels = PackRows({{0x00F0, 0x000F, 0x0123}, {0x0FFF, 0xF000, 0x5F00}}, 16);
    v.push_back({"v4_bitfields_4444_alpha_ignored", BuildBmp(b444),
                 Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, 0x112233}}), 16, {}});

    BmpFields b52 = b565;
    // A 52-byte header holds the three colour masks itself, where b565 has them after the header.
    // The pixel words are unchanged, so the dots must be too.
    b52.headerSize = 52;
    v.push_back({"header52_bitfields", BuildBmp(b52), Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, 0x080408}}),
                 16, {}});

    BmpFields rgb24 = core24;
    rgb24.headerSize = 40;
    v.push_back({"info_24bpp", BuildBmp(rgb24), rgbDots, 24, {}});

    BmpFields v5 = rgb24;
    v5.headerSize = 124;
    v5.height = -2;
    v5.pixels = PackRows({{kWhite, kBlack, kRed}, {kGreen, kBlue, kOdd}}, 24);
    v.push_back({"v5_24bpp_top_down", BuildBmp(v5), rgbDots, 24, {}, true});

    BmpFields nopad = rgb24;  // the last row's padding left out
    // A row is 9 bytes padded to 12. Taking 3 off the 24 bytes leaves 21, which end exactly with
    // the last dot.
    nopad.pixels.resize(nopad.pixels.size() - 3);
    v.push_back({"last_row_without_padding", BuildBmp(nopad), rgbDots, 24, {}});

    BmpFields rgb32 = rgb24;
    rgb32.bpp = 32;
    // The top bytes differ from dot to dot (0xAA, 0x00, 0xFF, 0x01) so that one leaking into a
    // colour would show.
    rgb32.pixels = PackRows({{0xAA00FF00, 0x000000FF, 0xFF123456}, {0x00FFFFFF, 0x01000000, 0x00FF0000}}, 32);
    v.push_back({"rgb32_top_byte_ignored", BuildBmp(rgb32), rgbDots, 32, {}});

    BmpFields rgba = rgb32;
    rgba.headerSize = 56;
    rgba.compression = 3;
    // Red starts at the top byte and alpha sits at the bottom, unlike the usual layout, so a
    // reader that ignores the masks fails. Alpha differs between dots and must not change the
    // colours.
    rgba.masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
    rgba.pixels = PackRows({{0x00FF0077, 0x0000FF00, 0x12345600}, {0xFFFFFF00, 0x000000FF, 0xFF000000}}, 32);
    v.push_back({"bitfields_32_rgba", BuildBmp(rgba), rgbDots, 32, {}});

    BmpFields ten = rgb32;
    ten.compression = 3;
    ten.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0};
    // Ten-bit channels have to be scaled down. 0x04834158 holds 72, 208 and 344 of 1023, which
    // scale to 18, 52 and 86, or 0x123456. 0xC0000000 sets only bits outside every mask and so
    // must be black.
    ten.pixels = PackRows({{0x000FFC00, 0x000003FF, 0x04834158}, {0x3FFFFFFF, 0xC0000000, 0x3FF00000}}, 32);
    v.push_back({"bitfields_10_bit_channels", BuildBmp(ten), Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, 0x123456}}),
                 32, {}});

    // RLE8: a run and an end of row; a literal run of 3 (padded) and a run;
    // a move of 2, a run, the end. The dot the stream skips takes entry 0.
    BmpFields rle8;
    rle8.width = 4;
    rle8.height = 3;
    rle8.bpp = 8;
    rle8.compression = 1;
    rle8.palette = {kBlack, kWhite, kRed, kBlue};
    // Bottom row: 3 2 is three dots of entry 2, then 0 0 ends the row one dot early. Middle row: 0
    // 3 announces the literals 1 2 3, a zero pads them to an even length, and 1 1 adds one dot.
    // Top row: 0 2 2 0 moves two dots right, 2 3 draws two dots, and 0 1 ends the picture.
    rle8.pixels = Raw({3, 2, 0, 0, 0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1});
    const Bitmap rle8Dots =
        Dots({{kBlack, kBlack, kBlue, kBlue}, {kWhite, kRed, kBlue, kWhite}, {kRed, kRed, kRed, kBlack}});
    v.push_back({"rle8", BuildBmp(rle8), rle8Dots, 8, rle8.palette});

    BmpFields rle8NoEnd = rle8;  // every row filled, no end-of-picture mark
    // The top row is drawn with 2 0 and 2 3, two runs of two, in place of the move. All its dots
    // are set when the bytes run out, which is why the missing end mark is accepted;
    // rle_ends_early below stops in mid-row and is refused.
    rle8NoEnd.pixels = Raw({3, 2, 0, 0, 0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 2, 0, 2, 3});
    v.push_back({"rle8_without_end_mark", BuildBmp(rle8NoEnd), rle8Dots, 8, rle8.palette});

    BmpFields rle8Zero = rle8;
    // With the size fields at 0 the header does not tell how long the stream is, so the end mark
    // alone has to stop the reader.
    rle8Zero.zeroSizes = true;
    rle8Zero.pixels += Raw({0x99, 0x99, 0x99});  // after the end mark: not read
    v.push_back({"rle8_size_fields_zero_trailing_bytes", BuildBmp(rle8Zero), rle8Dots, 8, rle8.palette});

    // RLE4: a run of 5 alternating nibbles; a literal run of 5 (3 bytes + pad).
    BmpFields rle4;
    rle4.width = 5;
    rle4.height = 2;
    rle4.bpp = 4;
    rle4.compression = 2;
    rle4.palette = {kBlack, kWhite, kRed, kGreen};
    // 5 0x12 alternates the two halves: 1 2 1 2 1. The literal 0 5 takes five halves from 0x23
    // 0x10 0x20, leaving the last half unused, and the zero after them brings 3 bytes to an even
    // 4.
    rle4.pixels = Raw({5, 0x12, 0, 0, 0, 5, 0x23, 0x10, 0x20, 0, 0, 1});
    v.push_back({"rle4", BuildBmp(rle4),
                 Dots({{kRed, kGreen, kWhite, kBlack, kRed}, {kWhite, kRed, kWhite, kRed, kWhite}}), 4,
                 rle4.palette});
    return v;
}

TEST(BmpRead, EveryVariantGivesItsDotsAndFormat)
{
    for (const Variant& c : Variants()) {
        SCOPED_TRACE(c.name);
        Result<Picture> r = DecodeBmp(c.bytes, "t.bmp");
        // The result may be dereferenced only when it holds a picture, so a refusal has to leave
        // the test here.
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->pixels, c.dots) << "got " << Describe(r->pixels) << "\nwant " << Describe(c.dots);
        EXPECT_EQ(r->format.bitsPerPixel, c.bpp);
        EXPECT_EQ(r->format.palette, c.palette);
        EXPECT_EQ(r->format.topDown, c.topDown);
    }
}

// Files written by another program (tests/data/bmp/make_fixtures.sh).
TEST(BmpRead, FilesFromAnotherWriter)
{
    // The greys are what the stored depth can still express: 15 of 31 scales to 123 (0x7B) and,
    // with six bits of green, 31 of 63 to 125 (0x7D). The files with 24 bits or a palette keep
    // 0x808080 exactly.
    const struct {
        const char* file;
        int bpp;
        std::uint32_t grey;
    } cases[] = {
        {"im_555_v5.bmp", 16, 0x7B7B7B},
        {"im_565_v5.bmp", 16, 0x7B7D7B},
        {"im_24_v5.bmp", 24, 0x808080},
        {"im_pal4_v5.bmp", 4, 0x808080},
        {"im_rle8.bmp", 8, 0x808080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Result<Picture> r = ReadBmpFile(kData + c.file);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r->pixels, Dots({{kWhite, kBlack, kRed}, {kGreen, kBlue, c.grey}})) << Describe(r->pixels);
        EXPECT_EQ(r->format.bitsPerPixel, c.bpp);
    }
    // The same letter is scanned into bytes in WorkedExamplesThroughPictureFiles, so its dots are
    // checked here on their own first.
    Result<Picture> i = ReadBmpFile(kData + "capital_i.bmp");
    ASSERT_TRUE(i.ok()) << i.message();
    EXPECT_EQ(i->pixels, test::FromArt({".###.", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..",
                                        "..#..", ".###."}));
    EXPECT_EQ(i->format.bitsPerPixel, 1);
}

// ---------------------------------------------------------------------------
// Hostile and broken files: each refused with what is wrong, naming the file.

struct Refused {
    const char* name;
    std::string bytes;
    // Looked for anywhere in the message, so an entry may give just the telling part, such as
    // "compression 5 (PNG)".
    std::string message;  // expected after "t.bmp: "
};

// The base for most refusals, and the numbers in their messages rest on it: headers end at 54,
// each row is 6 bytes padded to 8, and the file is 54 + 16 = 70 bytes. Changing its size or depth
// means working those messages out again.
BmpFields Valid24()
{
    BmpFields s;
    s.width = 2;
    s.height = 2;
    s.pixels = PackRows({{kWhite, kBlack}, {kBlack, kWhite}}, 24);
    return s;
}

// Four palette entries take the bytes from 54 to 70, so the pixel data, or the stream Rle8 puts in
// its place, starts at 70. The offsets in the RLE messages count from there.
BmpFields Valid8()
{
    BmpFields s;
    s.width = 4;
    s.height = 2;
    s.bpp = 8;
    s.palette = {kBlack, kWhite, kRed, kBlue};
    s.pixels = PackRows({{0, 1, 2, 3}, {3, 2, 1, 0}}, 8);
    return s;
}

// Keeps the 4 x 2 size and the palette of Valid8 and replaces the pixel data by the stream.
// Despite the name it also builds RLE4 when given compression 2 and 4 bits, and deliberately
// mismatched pairs for the refusals.
BmpFields Rle8(std::string stream, std::uint32_t compression = 1, std::uint16_t bpp = 8)
{
    BmpFields s = Valid8();
    s.compression = compression;
    s.bpp = bpp;
    s.pixels = std::move(stream);
    return s;
}

// Takes the fields by value, so the caller's copy stays as it was, and builds the file after the
// change, so offsets and sizes follow it. The pixels are not packed again: with width 4097 the
// file still has 16 bytes of them, and the size must be refused before the missing pixel data is.
template <class F>
std::string Mutated(BmpFields s, F&& f)
{
    f(s);
    return BuildBmp(s);
}

std::vector<Refused> RefusedFiles()
{
    const std::string valid = BuildBmp(Valid24());
    // The first entries fail on their opening bytes, the later ones on a header field.
    // height_int_min expects 2147483648, which a 32-bit int cannot hold, so the reader has to
    // change the sign in a wider type.
    std::vector<Refused> v = {
        {"empty", "", "the file is empty, not a BMP picture"},
        {"png", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'), "is a PNG file, not a BMP picture"},
        {"jpeg", "\xFF\xD8\xFF\xE0" + std::string(40, '\0'), "is a JPEG file, not a BMP picture"},
        {"gif", "GIF89a" + std::string(40, '\0'), "is a GIF file, not a BMP picture"},
        {"text", "hello, world", "is not a BMP picture (it does not start with \"BM\")"},
        {"magic_only", "BM", "is truncated: 2 bytes are too few for the BMP file header"},
        {"file_header_only", valid.substr(0, 14), "is truncated: 14 bytes are too few"},
        {"info_header_cut", valid.substr(0, 30), "is truncated inside its 40-byte information header"},
        {"header_size_64", Mutated(Valid24(), [](BmpFields& s) { s.headerSize = 64; }),
         "has an information header of 64 bytes"},
        {"width_0", Mutated(Valid24(), [](BmpFields& s) { s.width = 0; }), "has width 0"},
        {"width_negative", Mutated(Valid24(), [](BmpFields& s) { s.width = -2; }), "has width -2"},
        {"height_0", Mutated(Valid24(), [](BmpFields& s) { s.height = 0; }), "has height 0"},
        {"core_width_0", Mutated(Valid24(), [](BmpFields& s) { s.headerSize = 12, s.width = 0; }), "has width 0"},
        {"width_4097", Mutated(Valid24(), [](BmpFields& s) { s.width = 4097; }),
         "is 4097 x 2 dots; pictures of at most 4096 x 4096 are supported"},
        {"top_down_height_4097", Mutated(Valid24(), [](BmpFields& s) { s.height = -4097; }), "is 2 x 4097 dots"},
        {"height_int_min", Mutated(Valid24(), [](BmpFields& s) { s.height = INT_MIN; }), "is 2 x 2147483648 dots"},
        {"width_int_max", Mutated(Valid24(), [](BmpFields& s) { s.width = INT_MAX, s.height = INT_MAX; }),
         "is 2147483647 x 2147483647 dots"},
        {"bpp_2", Mutated(Valid24(), [](BmpFields& s) { s.bpp = 2; }), "has 2 bits per pixel"},
        {"bpp_0", Mutated(Valid24(), [](BmpFields& s) { s.bpp = 0; }), "has 0 bits per pixel"},
        {"core_bpp_16", Mutated(Valid24(), [](BmpFields& s) { s.headerSize = 12, s.bpp = 16; }),
         "of an OS/2 header"},
        {"jpeg_compression", Mutated(Valid24(), [](BmpFields& s) { s.compression = 4; }),
         "uses compression 4 (JPEG), which is not supported"},
        {"png_compression", Mutated(Valid24(), [](BmpFields& s) { s.compression = 5; }), "compression 5 (PNG)"},
        {"compression_99", Mutated(Valid24(), [](BmpFields& s) { s.compression = 99; }), "uses compression 99,"},
        {"rle8_on_4_bits", BuildBmp(Rle8(Raw({0, 1}), 1, 4)),
         "uses RLE8 compression with 4 bits per pixel; it needs 8"},
        {"rle4_on_8_bits", BuildBmp(Rle8(Raw({0, 1}), 2, 8)), "uses RLE4 compression with 8 bits per pixel"},
        {"rle_top_down", Mutated(Rle8(Raw({0, 1})), [](BmpFields& s) { s.height = -2; }),
         "is stored top-down and RLE compressed"},
        {"bitfields_on_24_bits", Mutated(Valid24(), [](BmpFields& s) { s.compression = 3; }),
         "uses bit-field masks with 24 bits per pixel"},
    };

    BmpFields bf;
    bf.width = 2;
    bf.height = 1;
    bf.bpp = 16;
    bf.compression = 3;
    bf.masks = {0xF800, 0x07E0, 0x001F, 0};
    // Two 16-bit dots fill one 4-byte row. With a 40-byte header the masks lie at 54 to 66 and the
    // file ends at 70.
    bf.pixels = PackRows({{0, 0}}, 16);
    // Copies bf for each call and swaps in the masks, header size and depth. The fourth mask
    // reaches the file only with headers of 56 bytes and more, so the alpha cases must ask for
    // one. The pixels stay 4 bytes even at 32 bits, so a bad mask has to be found before the pixel
    // data is measured.
    const auto masks = [&](std::array<std::uint32_t, 4> m, std::uint32_t header = 40, std::uint16_t bpp = 16) {
        BmpFields s = bf;
        s.masks = m;
        s.headerSize = header;
        s.bpp = bpp;
        return BuildBmp(s);
    };
    v.push_back({"red_mask_0", masks({0, 0x07E0, 0x001F, 0}), "the red bit-field mask is 0"});
    v.push_back({"blue_mask_0_v5", masks({0xF800, 0x07E0, 0, 0}, 124), "the blue bit-field mask is 0"});
    // 0x07F0 and 0x001F share bit 4.
    v.push_back({"masks_overlap", masks({0xF800, 0x07F0, 0x001F, 0}),
                 "the green and blue bit-field masks overlap (0x000007F0, 0x0000001F)"});
    // Bit 0 of the red mask stands apart from bits 11 to 15. Blue is cut to 0x001E so that it does
    // not overlap that bit, which would be a second fault.
    v.push_back({"mask_not_one_run", masks({0xF801, 0x07E0, 0x001E, 0}),
                 "the red bit-field mask 0x0000F801 is not one run of bits"});
    v.push_back({"mask_too_wide", masks({0x1F0000, 0x07E0, 0x001F, 0}),
                 "the red bit-field mask 0x001F0000 does not fit in 16 bits"});
    v.push_back({"alpha_overlaps_red", masks({0xF800, 0x07E0, 0x001F, 0x8000}, 56),
                 "the red and alpha bit-field masks overlap"});
    v.push_back({"alpha_not_one_run_32", masks({0xFF0000, 0xFF00, 0xFF, 0x81000000}, 108, 32),
                 "the alpha bit-field mask 0x81000000 is not one run of bits"});
    // Byte 60 falls in the middle of the second mask.
    v.push_back({"masks_cut", BuildBmp(bf).substr(0, 60), "is truncated inside its bit-field masks"});
    v.push_back({"masks_missing", Mutated(bf, [](BmpFields& s) { s.offBits = 54; }),
                 "uses bit-field masks but has no room for them before its pixel data at offset 54"});

    // The offset points into the information header, which covers bytes 14 to 54.
    v.push_back({"offset_inside_headers", Mutated(Valid24(), [](BmpFields& s) { s.offBits = 20; }),
                 "has its pixel data at offset 20, inside its headers (which end at 54)"});
    v.push_back({"offset_past_end", Mutated(Valid24(), [](BmpFields& s) { s.offBits = 1000; }),
                 "has its pixel data at offset 1000, past the end of the file (70 bytes)"});
    // With offset 0 the start follows from the palette size: 54 + 4 * 4294967295. In 32 bits that
    // sum wraps round to 50, which lies inside the file, so it has to be computed in a wider type
    // to be refused.
    v.push_back({"offset_past_end_no_offset", Mutated(Valid24(), [](BmpFields& s) {
                     s.offBits = 0, s.clrUsed = 0xFFFFFFFF, s.pixels.clear();
                 }),
                 "past the end of the file"});
    v.push_back({"palette_cut", BuildBmp(Valid8()).substr(0, 60), "is truncated inside its colour palette"});
    // The offset leaves no byte between the header and the pixel data, so not even one palette
    // entry fits.
    v.push_back({"palette_empty", Mutated(Valid8(), [](BmpFields& s) { s.offBits = 54; }),
                 "has 8 bits per pixel but no colour palette"});
    // 14 bytes are needed because the last row's 2 padding bytes do not count: 8 + 6. Cutting 4
    // bytes off leaves 12, so the last dot is incomplete.
    v.push_back({"pixels_cut", valid.substr(0, valid.size() - 4),
                 "is truncated: its pixel data needs 14 bytes from offset 54, the file has 12 after it"});
    v.push_back({"pixels_missing", valid.substr(0, 54), "its pixel data needs 14 bytes"});
    // The second stored row is the top one, so its second index is dot (1, 0): positions in
    // messages count from the top left, not in file order.
    v.push_back({"index_past_1bpp_palette", Mutated(Valid24(), [](BmpFields& s) {
                     s.bpp = 1, s.palette = {kBlack}, s.pixels = PackRows({{0, 0}, {0, 1}}, 1);
                 }),
                 "dot (1, 0) uses colour 1 but the palette has 1 entry"});
    v.push_back({"index_past_8bpp_palette", Mutated(Valid8(), [](BmpFields& s) {
                     s.pixels = PackRows({{0, 1, 2, 3}, {3, 2, 200, 0}}, 8);
                 }),
                 "dot (2, 0) uses colour 200 but the palette has 4 entries"});

    // RLE streams over a 4 x 2 picture with a 4-entry palette.
    const auto rle = [](const char* name, std::string stream, std::string message, std::uint32_t c = 1) {
        // The depth follows the compression, 8 bits for 1 and 4 bits for 2, so these cases pass
        // the check of the pair and fail in the stream itself.
        return Refused{name, BuildBmp(Rle8(std::move(stream), c, c == 1 ? 8 : 4)), std::move(message)};
    };
    // Drawing starts in the bottom row, which is y = 1 in a picture two rows high; hence (0, 1) in
    // the messages for a stream's first code.
    v.push_back(rle("rle_run_overruns_row", Raw({5, 1, 0, 1}),
                    "its RLE data has a run of 5 dots at (0, 1) that overruns the row of 4 dots"));
    // The second run starts at x = 3, and 3 + 2 passes the 4 dots of the row although the run
    // alone would fit.
    v.push_back(rle("rle_run_overruns_after_dots", Raw({3, 1, 2, 1, 0, 1}), "a run of 2 dots at (3, 1)"));
    v.push_back(rle("rle_literal_overruns_row", Raw({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}),
                    "its RLE data has a literal run of 5 dots at (0, 1) that overruns"));
    // A row may run into its padding (4 dots here for RLE8, 8 for RLE4), no further.
    v.push_back(rle("rle4_run_overruns_padded_row", Raw({9, 0x11, 0, 1}),
                    "a run of 9 dots at (0, 1) that overruns the row of 4 dots (8 with padding)", 2));
    v.push_back({"rle8_run_overruns_padded_row", Mutated(Rle8(Raw({5, 1, 0, 1})), [](BmpFields& s) { s.width = 3; }),
                 "a run of 5 dots at (0, 1) that overruns the row of 3 dots (4 with padding)"});
    v.push_back(rle("rle_move_leaves_row", Raw({0, 2, 5, 0, 0, 1}),
                    "its RLE data has a move by (5, 0) from (0, 1) that leaves the picture"));
    v.push_back(rle("rle_move_leaves_picture", Raw({0, 2, 0, 3, 0, 1}), "a move by (0, 3) from (0, 1)"));
    // Two rows up from y = 1 is just above the top row, and the move goes one dot right as well.
    v.push_back(rle("rle_move_to_end_then_right", Raw({0, 2, 1, 2, 0, 1}), "a move by (1, 2)"));
    // Two end-of-row marks use up both rows, so whatever wants to draw after them has no row left.
    // The next two cases put a literal run and a third mark in that place.
    v.push_back(rle("rle_run_past_last_row", Raw({0, 0, 0, 0, 1, 1, 0, 1}),
                    "its RLE data has a run past the last row"));
    v.push_back(rle("rle_literal_past_last_row", Raw({0, 0, 0, 0, 0, 3, 1, 1, 1, 0}),
                    "has a literal run past the last row"));
    v.push_back(rle("rle_end_of_row_past_last_row", Raw({0, 0, 0, 0, 0, 0, 0, 1}),
                    "its RLE data has an end of row past the last row"));
    // The six stream bytes run from 70 to 76. They fill the bottom row and two of the top row's
    // four dots, so unlike rle8_without_end_mark the picture is unfinished.
    v.push_back(rle("rle_ends_early", Raw({4, 1, 0, 0, 2, 1}),
                    "is truncated: its RLE data ends at offset 76 before the end of the picture"));
    v.push_back(rle("rle_empty", "", "its RLE data ends at offset 70"));
    // Four literal dots are announced and two bytes follow.
    v.push_back(rle("rle_literal_cut", Raw({0, 4, 1, 1}), "its RLE data ends"));
    v.push_back(rle("rle_move_cut", Raw({0, 2, 1}), "its RLE data ends"));
    v.push_back(rle("rle8_index_past_palette", Raw({2, 9, 0, 1}), "dot (0, 1) uses colour 9 but the palette has 4"));
    v.push_back(rle("rle8_literal_index_past_palette", Raw({0, 3, 1, 2, 7, 0, 0, 1}), "dot (2, 1) uses colour 7"));
    // 0x1F alternates 1 and 15, so the first dot is valid and the second, at x = 1, is the one to
    // be named.
    v.push_back(rle("rle4_index_past_palette", Raw({3, 0x1F, 0, 1}), "dot (1, 1) uses colour 15", 2));

    // Another program's 16-bit file that claims bit fields but stores none.
    v.push_back({"im_555_no_masks", test::ReadFile(kData + "im_555_no_masks.bmp"),
                 "uses bit-field masks but has no room for them"});
    v.push_back({"im_png_named_bmp", test::ReadFile(kData + "im_png_named.bmp"), "is a PNG file"});
    return v;
}

TEST(BmpRead, BrokenFilesAreRefusedWithTheirFault)
{
    for (const Refused& c : RefusedFiles()) {
        SCOPED_TRACE(c.name);
        Result<Picture> r = DecodeBmp(c.bytes, "t.bmp");
        // The message is put together only when the check fails, that is when r holds a picture,
        // so reading r->pixels there is sound.
        ASSERT_FALSE(r.ok()) << "accepted: " << Describe(r->pixels);
        // A result of 0 means the message starts with the name given to DecodeBmp; searching from
        // position 0 only keeps a later match from counting.
        EXPECT_EQ(r.message().rfind("t.bmp: ", 0), 0u) << r.message();
        EXPECT_NE(r.message().find(c.message), std::string::npos) << r.message();
    }
}

// Every prefix of a valid file is either refused or, when only bytes nobody
// needs are missing, the same picture: never dots made up from nothing.
TEST(BmpRead, EveryTruncationIsRefused)
{
    for (const Variant& c : Variants()) {
        SCOPED_TRACE(c.name);
        // The bound leaves out the whole file, and n = 0 tries the empty one.
        for (std::size_t n = 0; n < c.bytes.size(); ++n) {
            Result<Picture> r = DecodeBmp(std::string_view(c.bytes).substr(0, n), "t.bmp");
            // For info_1bpp_bottom_up the last row needs 1 of its 4 bytes, so the prefixes lacking
            // 1 to 3 bytes of its padding may be accepted.
            if (r.ok()) {
                EXPECT_EQ(r->pixels, c.dots) << "prefix of " << n << " bytes";
            }
        }
    }
}

TEST(BmpRead, SizeLimitIsInclusiveAndCheckedBeforeReading)
{
    // 4096 x 4096 from six bytes of RLE: legal, every dot palette entry 0.
    BmpFields big = Rle8(Raw({0, 1}));
    big.width = 4096;
    big.height = 4096;
    // The stream is just an end mark, so no dot is drawn and all must take entry 0. Red is neither
    // black nor white, so a bitmap left at a plain fill would not pass.
    big.palette = {kRed, kBlack};
    Picture p = Decoded(BuildBmp(big));
    EXPECT_EQ(p.pixels.width(), 4096);
    EXPECT_EQ(p.pixels.height(), 4096);
    EXPECT_EQ(p.pixels.Get(4095, 4095), kRed);

    BmpFields line = Valid24();
    line.width = 4096;
    line.height = -1;
    line.bpp = 1;
    line.palette = {kBlack, kWhite};
    // 4096 dots of one bit are 512 bytes, which already divide by 4, so there is no padding. All
    // bits set select white throughout, the same as a fresh Bitmap.
    line.pixels = std::string(512, '\xFF');
    EXPECT_EQ(Decoded(BuildBmp(line)).pixels, Bitmap(4096, 1));

    // A file larger than any picture needs is refused before it is read.
    test::TempDir dir;
    const std::string huge = dir / "huge.bmp";
    test::WriteFile(huge, BuildBmp(Valid24()));
    // Growing the file costs no large buffer in the test. The limit is 134217728 bytes (128 * 1024
    // * 1024), so this is one byte too many, and the message below gives exactly that size.
    fs::resize_file(huge, kMaxBmpFileBytes + 1);
    Result<Picture> r = ReadBmpFile(huge);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), huge + ": is 134217729 bytes, more than any BMP picture of at most 4096 x 4096 dots needs");
}

TEST(BmpRead, FileErrorsNameThePath)
{
    test::TempDir dir;
    const std::string missing = dir / "missing.bmp";
    Result<Picture> r = ReadBmpFile(missing);
    ASSERT_FALSE(r.ok());
    // The end of the message is the system's own text for a missing file.
    EXPECT_EQ(r.message(), missing + ": cannot read: No such file or directory");

    r = ReadBmpFile(dir.path().string());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), dir.path().string() + ": is a folder, not a BMP picture");

    const std::string cut = dir / "cut.bmp";
    test::WriteFile(cut, "BM");
    r = ReadBmpFile(cut);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message().rfind(cut + ": is truncated", 0), 0u) << r.message();
}

// ---------------------------------------------------------------------------
// Writing.

// A deterministic picture whose colours come from `colours`.
Bitmap Pattern(int w, int h, const std::vector<std::uint32_t>& colours, std::uint32_t seed)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every
            // platform. The index comes from bit 16 upwards because the low bits of such a
            // generator repeat after a few steps. `colours` must not be empty, or the remainder
            // below divides by zero.
            seed = seed * 1664525u + 1013904223u;
            b.Set(x, y, colours[(seed >> 16) % colours.size()]);
        }
    return b;
}

TEST(BmpWrite, NewPictureIsOneBitBlackAndWhite)
{
    Picture p = NewPicture(3, 2);
    EXPECT_EQ(p.pixels, Bitmap(3, 2));
    p.pixels.Set(0, 0, kBlack);
    p.pixels.Set(2, 1, kBlack);
    Result<std::string> bytes = EncodeBmp(p);
    ASSERT_TRUE(bytes.ok()) << bytes.message();
    // Header, palette black then white, rows bottom-up padded to 4 bytes.
    const std::string expected = Raw({
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,                               // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0,      // info header
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,                   //
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,                                              // palette
        0xC0, 0, 0, 0, 0x60, 0, 0, 0,                                                 // rows y = 1, 0
    });
    EXPECT_TRUE(test::SameBytes(expected, *bytes));
}

TEST(BmpWrite, EachFormatRoundTripsItsDots)
{
    struct Case {
        const char* name;
        int bpp;
        int colours;
    } cases[] = {{"1bpp", 1, 2}, {"4bpp", 4, 16}, {"4bpp_short_palette", 4, 5}, {"8bpp", 8, 256},
                 {"8bpp_short_palette", 8, 17}, {"24bpp", 24, 1000}};
    // The widths meet the row padding differently: at one bit a dot, 8 fills a byte exactly and 33
    // needs one bit more than a 4-byte word, while 13 dots of 24 bits take 39 bytes and one of
    // padding.
    const std::pair<int, int> sizes[] = {{1, 1}, {13, 7}, {33, 5}, {8, 3}};
    for (const Case& c : cases) {
        for (auto [w, h] : sizes) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
            std::vector<std::uint32_t> colours;
            // The factor is odd, so multiplying modulo 2 to the power 24 sends different numbers
            // to different colours: no palette holds the same colour twice.
            for (int i = 0; i < c.colours; ++i)
                colours.push_back((static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF);
            Picture p;
            p.format.bitsPerPixel = c.bpp;
            if (c.bpp <= 8)
                p.format.palette = colours;
            p.pixels = Pattern(w, h, colours, static_cast<std::uint32_t>(w * 31 + h));
            Result<std::string> bytes = EncodeBmp(p);
            ASSERT_TRUE(bytes.ok()) << bytes.message();
            const Picture back = Decoded(*bytes);
            EXPECT_EQ(back.pixels, p.pixels);
            EXPECT_EQ(back.format.bitsPerPixel, c.bpp);
            EXPECT_EQ(back.format.palette, p.format.palette);
            // The depth must not shrink to fit the content either: a 1 x 1 picture at 24 bits has
            // a single colour and is still saved with 24.
            EXPECT_EQ(SavedBitsPerPixel(p), c.bpp);
        }
    }
}

TEST(BmpWrite, ReadThenWriteKeepsEveryVariantsDots)
{
    for (const Variant& c : Variants()) {
        SCOPED_TRACE(c.name);
        const Picture read = Decoded(c.bytes);
        Result<std::string> bytes = EncodeBmp(read);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        const Picture again = Decoded(*bytes);
        EXPECT_EQ(again.pixels, read.pixels);
        // Everything the file said about how it stores the picture stays.
        EXPECT_EQ(again.format, read.format);
    }
}

// A file the way this writer writes it comes back byte for byte when saved
// without edits: nothing in its headers is put back to a default.
TEST(BmpWrite, UneditedFileIsWrittenBackByteForByte)
{
    // Every file below has to be laid out just as EncodeBmp would write it, since the loop at the
    // end compares whole files. Stored forms that the reader accepts but the writer does not
    // produce belong in Variants, where only dots and format are compared.
    const std::vector<std::uint32_t> bw = {kBlack, kWhite};
    const std::vector<std::uint32_t> four = {kBlack, kWhite, kRed, kOdd};
    std::vector<std::pair<const char*, std::string>> files;

    BmpFields s;
    s.width = 3;
    s.height = 2;
    s.bpp = 1;
    s.palette = bw;
    s.pixels = PackRows({{1, 1, 0}, {0, 1, 0}}, 1);
    BmpFields noResolution = s;
    noResolution.xPelsPerMeter = noResolution.yPelsPerMeter = 0;
    files.emplace_back("resolution_0", BuildBmp(noResolution));
    BmpFields important = s;
    important.clrImportant = 2;
    important.xPelsPerMeter = 11811;  // 300 dots per inch
    files.emplace_back("important_colours_2_at_300_dpi", BuildBmp(important));
    BmpFields core = s;
    core.headerSize = 12;
    files.emplace_back("os2_core_1bpp", BuildBmp(core));

    BmpFields topDown = s;
    topDown.bpp = 8;
    topDown.palette = four;
    topDown.height = -2;
    topDown.pixels = PackRows({{3, 0, 1}, {0, 1, 2}}, 8);
    files.emplace_back("top_down_8bpp", BuildBmp(topDown));

    BmpFields core24;
    core24.headerSize = 12;
    core24.width = 3;
    core24.height = 2;
    core24.pixels = PackRows({{kGreen, kBlue, kOdd}, {kWhite, kBlack, kRed}}, 24);
    files.emplace_back("os2_core_24bpp", BuildBmp(core24));

    BmpFields rgb32 = core24;
    rgb32.headerSize = 40;
    rgb32.bpp = 32;
    rgb32.pixels = PackRows({{kGreen, kBlue, kOdd}, {kWhite, kBlack, kRed}}, 32);
    files.emplace_back("rgb32", BuildBmp(rgb32));

    BmpFields b565 = rgb32;
    b565.bpp = 16;
    b565.compression = 3;
    b565.masks = {0xF800, 0x07E0, 0x001F, 0};
    b565.pixels = PackRows({{0x07E0, 0x001F, 0x0821}, {0xFFFF, 0x0000, 0xF800}}, 16);
    files.emplace_back("bitfields_565", BuildBmp(b565));
    BmpFields argb = b565;  // alpha is written opaque
    argb.headerSize = 56;
    argb.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    argb.pixels = PackRows({{0xF0F0, 0xF00F, 0xF123}, {0xFFFF, 0xF000, 0xFF00}}, 16);
    files.emplace_back("header56_argb4444", BuildBmp(argb));

    // V5 with an ICC profile after the pixel data (the profile's bytes are
    // only carried, never read).
    BmpFields v5 = core24;
    v5.headerSize = 124;
    std::string withProfile = BuildBmp(v5);
    const std::string profile = "ICC profile bytes, carried as they are";
    // Overwrites four bytes at a position counted from the start of the file, lowest byte first.
    // The length stays the same, so positions worked out earlier remain valid.
    const auto patch = [&](std::size_t at, std::uint32_t v) {
        std::string le;
        test::Le32(le, v);
        withProfile.replace(at, 4, le);
    };
    // The field is at byte 56 of the information header: the 40 basic bytes and 16 bytes of masks
    // come before it.
    patch(14 + 40 + 16, 0x4D424544);  // 'MBED'
    patch(14 + 40 + 68, 4);           // intent: perceptual
    // The profile's position counts from the information header, hence the 14 taken off. It must
    // be set before the profile is appended, while the file's size is still the place where the
    // profile will start: 162 - 14 = 148.
    patch(14 + 40 + 72, static_cast<std::uint32_t>(withProfile.size() - 14));
    patch(14 + 40 + 76, static_cast<std::uint32_t>(profile.size()));
    withProfile += profile;
    // The size in the file header covers the profile too, so it is set last: 162 + 38 = 200.
    patch(2, static_cast<std::uint32_t>(withProfile.size()));
    files.emplace_back("v5_embedded_profile", withProfile);

    // RLE as this writer encodes it: runs, absolute stretches padded to a
    // word, an end-of-row mark after each row but the last, which ends the
    // picture.
    BmpFields rle8 = s;
    rle8.width = 5;
    rle8.bpp = 8;
    rle8.compression = 1;
    rle8.palette = four;
    // The bottom row is one run of five. The top row has no two equal neighbours, so it is a
    // literal of 5 bytes and one zero of padding.
    rle8.pixels = Raw({5, 1, 0, 0, 0, 5, 0, 1, 2, 3, 0, 0, 0, 1});
    files.emplace_back("rle8", BuildBmp(rle8));
    BmpFields rle4 = rle8;
    rle4.bpp = 4;
    rle4.compression = 2;
    // The bottom row is 2 2 and then the literal 0 1 2, whose three halves take 2 bytes and need
    // no padding. The top row is a run of five.
    rle4.pixels = Raw({2, 0x22, 0, 3, 0x01, 0x20, 0, 0, 5, 0x33, 0, 1});
    files.emplace_back("rle4", BuildBmp(rle4));

    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const Picture read = Decoded(bytes);
        Result<std::string> again = EncodeBmp(read);
        ASSERT_TRUE(again.ok()) << again.message();
        EXPECT_TRUE(test::SameBytes(bytes, *again));
    }
}

// After an edit the file keeps whatever of its format still holds the
// picture and gives up only what cannot.
TEST(BmpWrite, EditedPictureKeepsWhatTheFormatCanStillHold)
{
    // Greys only, so kRed is missing from both palettes and the edit really adds a seventeenth or
    // a 257th colour.
    std::vector<std::uint32_t> full(256);
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<std::uint32_t>(i) * 0x010101;
    std::vector<std::uint32_t> sixteen(full.begin(), full.begin() + 16);
    BmpFields base;
    base.width = 3;
    base.height = 2;
    base.bpp = 1;
    base.palette = {kBlack, kWhite};
    base.pixels = PackRows({{1, 1, 0}, {0, 1, 0}}, 1);
    // A colour count of 2 and a horizontal resolution of 0 stand out from ordinary values, so
    // finding them again shows they came from the file and were not filled in.
    base.clrImportant = 2;
    base.xPelsPerMeter = 0;

    // The last five fields are what the edited and saved file must report. In the 5-5-5 cases pure
    // red is 31 of 31 and stays exact, while 0x010203 falls between the steps of about 8 that five
    // bits allow, so the file has to go to 24 bits.
    const struct Case {
        const char* name;
        BmpFields file;
        std::uint32_t newColour;
        int bpp;
        std::uint32_t compression;
        std::uint32_t headerSize;
        bool topDown;
        std::uint32_t clrImportant;
    } cases[] = {
        {"1bpp_black_is_in_the_palette", base, kBlack, 1, 0, 40, false, 2},
        {"1bpp_third_colour_widens_and_drops_the_important_count", base, kRed, 4, 0, 40, false, 0},
        {"top_down_stays_top_down", [&] { BmpFields f = base; f.height = -2;
                                         f.pixels = PackRows({{0, 1, 0}, {1, 1, 0}}, 1); return f; }(),
         kRed, 4, 0, 40, true, 0},
        {"os2_core_widens_within_its_header", [&] { BmpFields f = base; f.headerSize = 12; return f; }(),
         kRed, 4, 0, 12, false, 0},
        {"rle4_seventeenth_colour_becomes_rle8", [&] { BmpFields f = base; f.bpp = 4; f.compression = 2;
                                                      f.palette = sixteen; f.pixels = Raw({3, 0x11, 0, 0, 3, 0x22, 0, 1});
                                                      return f; }(),
         kRed, 8, 1, 40, false, 0},
        {"rle8_full_palette_goes_uncompressed_24", [&] { BmpFields f = base; f.bpp = 8; f.compression = 1;
                                                        f.palette = full; f.pixels = Raw({3, 7, 0, 0, 3, 9, 0, 1});
                                                        return f; }(),
         kRed, 24, 0, 40, false, 0},
        {"rgb555_holds_pure_red", [&] { BmpFields f = base; f.bpp = 16; f.palette.clear();
                                        f.pixels = PackRows({{0x7FFF, 0, 0}, {0, 0, 0}}, 16); f.clrImportant = 0;
                                        f.headerSize = 108; return f; }(),
         kRed, 16, 0, 108, false, 0},
        {"rgb555_cannot_hold_0x010203_becomes_24", [&] { BmpFields f = base; f.bpp = 16; f.palette.clear();
                                                        f.pixels = PackRows({{0x7FFF, 0, 0}, {0, 0, 0}}, 16);
                                                        f.clrImportant = 0; return f; }(),
         0x010203, 24, 0, 40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = Decoded(BuildBmp(c.file));
        p.pixels.Set(2, 1, c.newColour);
        Result<std::string> bytes = EncodeBmp(p);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        const Picture back = Decoded(*bytes);
        EXPECT_EQ(back.pixels, p.pixels) << Describe(back.pixels);
        EXPECT_EQ(back.format.bitsPerPixel, c.bpp);
        EXPECT_EQ(back.format.compression, c.compression);
        EXPECT_EQ(back.format.headerSize, c.headerSize);
        EXPECT_EQ(back.format.topDown, c.topDown);
        EXPECT_EQ(back.format.clrImportant, c.clrImportant);
        // A 12-byte header has no resolution fields, so there is nothing to get back.
        if (c.headerSize != 12) {
            EXPECT_EQ(back.format.xPelsPerMeter, 0);
            EXPECT_EQ(back.format.yPelsPerMeter, 2835);
        }
    }
}

// The RLE encoder against the decoder on rows of every kind: long runs
// (over 255 dots), stretches of differing dots of odd and even length,
// single dots between runs.
TEST(BmpWrite, RleRoundTripsEveryKindOfRow)
{
    for (const std::uint32_t compression : {1u, 2u}) {
        const int bpp = compression == 1 ? 8 : 4;
        std::vector<std::uint32_t> palette;
        for (int i = 0; i < (1 << bpp); ++i)
            palette.push_back(static_cast<std::uint32_t>(i) * 0x0F0F0F);
        // A run's length is one byte, so 255 dots fit in one code, 256 need two and 600 need three
        // (255 + 255 + 90). Widths 1 and 2 are too short for a literal, because 0 followed by 0, 1
        // or 2 is a mark.
        for (const int w : {1, 2, 3, 4, 5, 7, 255, 256, 600}) {
            SCOPED_TRACE("RLE" + std::to_string(bpp) + " width " + std::to_string(w));
            Picture p;
            p.format.bitsPerPixel = bpp;
            p.format.compression = compression;
            p.format.palette = palette;
            p.pixels = Pattern(w, 6, {palette[0], palette[1], palette[2]}, static_cast<std::uint32_t>(w));
            // Overwrites the top three rows with one kind of content each. The lower three keep
            // the scattered dots of Pattern, where runs and single dots mix.
            for (int x = 0; x < w; ++x) {
                p.pixels.Set(x, 0, palette[3]);                               // one long run
                p.pixels.Set(x, 1, palette[static_cast<std::size_t>(x % 5)]);  // all different
                p.pixels.Set(x, 2, palette[x / 2 % 2 ? 4u : 5u]);             // runs of two
            }
            Result<std::string> bytes = EncodeBmp(p);
            ASSERT_TRUE(bytes.ok()) << bytes.message();
            const Picture back = Decoded(*bytes);
            EXPECT_EQ(back.pixels, p.pixels);
            EXPECT_EQ(back.format.compression, compression);
        }
    }
}

TEST(BmpWrite, ColoursOutsideThePaletteWidenInsteadOfChanging)
{
    // The palette and the new colours add up to the count that decides the depth: 2 fit in 1 bit,
    // 3 need 4 bits, 17 and 102 need 8, and 257 no longer fit in any palette.
    const struct {
        const char* name;
        int bpp;
        int paletteSize;
        int extraColours;
        int savedBpp;
    } cases[] = {
        {"1bpp_one_new_colour_fits_no_more", 1, 1, 1, 1},
        {"1bpp_third_colour_needs_4_bits", 1, 2, 1, 4},
        {"4bpp_seventeenth_colour_needs_8_bits", 4, 16, 1, 8},
        {"1bpp_many_colours_needs_8_bits", 1, 2, 100, 8},
        {"8bpp_257th_colour_needs_24_bits", 8, 256, 1, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        p.format.bitsPerPixel = c.bpp;
        for (int i = 0; i < c.paletteSize; ++i)
            p.format.palette.push_back(static_cast<std::uint32_t>(i) * 0x010101);
        p.pixels.Reset(c.paletteSize + c.extraColours, 1, kBlack);
        // One dot for each colour, so every one has to survive. The new colours have 0x80 in red
        // and almost nothing below, while the palette is grey, so none of them matches an existing
        // entry.
        for (int i = 0; i < c.paletteSize + c.extraColours; ++i)
            p.pixels.Set(i, 0, i < c.paletteSize ? p.format.palette[static_cast<std::size_t>(i)]
                                                 : 0x800000 + static_cast<std::uint32_t>(i));
        // SavedBitsPerPixel has to announce the same depth that EncodeBmp then writes, which the
        // decoded file shows below.
        EXPECT_EQ(SavedBitsPerPixel(p), c.savedBpp);
        Result<std::string> bytes = EncodeBmp(p);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        const Picture back = Decoded(*bytes);
        EXPECT_EQ(back.pixels, p.pixels);
        EXPECT_EQ(back.format.bitsPerPixel, c.savedBpp);
        if (c.savedBpp <= 8) {  // the old entries keep their indexes
            // std::equal reads as many entries from the second palette as the first one has, so a
            // shorter one has to stop the test here.
            ASSERT_GE(back.format.palette.size(), p.format.palette.size());
            EXPECT_TRUE(std::equal(p.format.palette.begin(), p.format.palette.end(), back.format.palette.begin()));
        }
    }
}

TEST(BmpWrite, RefusesPicturesNoFileCanHold)
{
    EXPECT_FALSE(EncodeBmp(NewPicture(0, 0)).ok());
    EXPECT_FALSE(EncodeBmp(NewPicture(5, 0)).ok());
    Picture tooWide = NewPicture(1, 1);
    // One dot more than the reader accepts; the last line of the test shows that 4096 itself still
    // passes.
    tooWide.pixels.Reset(4097, 1);
    Result<std::string> r = EncodeBmp(tooWide);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find("4097 x 1"), std::string::npos) << r.message();
    EXPECT_TRUE(EncodeBmp(NewPicture(4096, 1)).ok());
}

TEST(BmpWrite, SaveBmpFileWritesAndKeepsTheOldFileOnFailure)
{
    test::TempDir dir;
    const std::string path = dir / "logo.BMP";
    Picture p = NewPicture(9, 3);
    p.pixels.Set(8, 2, kBlack);
    ASSERT_TRUE(SaveBmpFile(path, p));
    Result<Picture> back = ReadBmpFile(path);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->pixels, p.pixels);

    // The second save fails because a 0 x 0 picture cannot be encoded. The file from the first
    // save has to be left exactly as it was, and the message has to begin with the path.
    const std::string before = test::ReadFile(path);
    const Status s = SaveBmpFile(path, NewPicture(0, 0));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind(path + ": ", 0), 0u) << s.message();
    EXPECT_EQ(test::ReadFile(path), before);
}

// ---------------------------------------------------------------------------
// The encoder's colour rules applied to what the reader produced.

TEST(BmpPicture, ColoursOtherThanBlackOrWhiteAreLitUnderBothPolarities)
{
    // Black, white, grey, almost white; then a 16-bit white that must stay unlit.
    BmpFields s;
    s.width = 4;
    s.height = 1;
    s.pixels = PackRows({{kBlack, kWhite, 0x808080, 0xFEFEFE}}, 24);
    const Picture p = Decoded(BuildBmp(s));
    // Black, grey and almost white are lit and white is not: 1011, filled up with zeros to B0. In
    // the other polarity only black is unlit: 0111, filled up with ones to 7F.
    EXPECT_EQ(test::Hex(ScanGlyph(p.pixels, {kRowWise, 1, 0})), "B0");  // 阴码: not white
    EXPECT_EQ(test::Hex(ScanGlyph(p.pixels, {kRowWise, 1, 1})), "7F");  // 阳码: not black, padding 1

    BmpFields w16 = s;
    w16.bpp = 16;
    // The same four kinds in five bits a channel: 0x4210 is 16 in each and 0x7BDE is 30, just
    // short of white. If 0x7FFF came out as 0xF8F8F8 it would count as lit, and the first result
    // would be F0.
    w16.pixels = PackRows({{0x0000, 0x7FFF, 0x4210, 0x7BDE}}, 16);
    const Picture q = Decoded(BuildBmp(w16));
    EXPECT_EQ(test::Hex(ScanGlyph(q.pixels, {kRowWise, 1, 0})), "B0");
    EXPECT_EQ(test::Hex(ScanGlyph(q.pixels, {kRowWise, 1, 1})), "7F");
}

TEST(BmpPicture, WorkedExamplesThroughPictureFiles)
{
    Result<Picture> i = ReadBmpFile(kData + "capital_i.bmp");
    ASSERT_TRUE(i.ok()) << i.message();
    // The letter is 5 dots wide and 10 high. By columns, the second one has dots in rows 0 and 9,
    // giving 80 40, or 01 02 with the bit order turned. kColumnRowWise gives the upper bytes of
    // all columns first, then the lower ones. By rows, .###. is 70 and both row orders agree,
    // since each row fits in one byte.
    const struct {
        ScanOptions scan;
        const char* bytes;
    } capital[] = {
        {{kColumnWise, 1, 0}, "00 00 80 40 FF C0 80 40 00 00"},
        {{kColumnWise, 0, 0}, "00 00 01 02 FF 03 01 02 00 00"},
        {{kColumnWise, 1, 1}, "FF FF 7F BF 00 3F 7F BF FF FF"},
        {{kColumnRowWise, 1, 0}, "00 80 FF 80 00 00 40 C0 40 00"},
        {{kRowWise, 1, 0}, "70 20 20 20 20 20 20 20 20 70"},
        {{kRowColumnWise, 1, 0}, "70 20 20 20 20 20 20 20 20 70"},
        {{kRowWise, 1, 1}, "8F DF DF DF DF DF DF DF DF 8F"},
        {{kRowColumnWise, 1, 1}, "8F DF DF DF DF DF DF DF DF 8F"},
    };
    for (const auto& c : capital)
        EXPECT_EQ(test::Hex(ScanGlyph(i->pixels, c.scan)), c.bytes) << c.scan.changeorder;

    Result<Picture> wide = ReadBmpFile(kData + "wide_10x2.bmp");
    ASSERT_TRUE(wide.ok()) << wide.message();
    // Ten dots take two bytes a row, so the two orders differ here. Row 0 has only its last dot
    // set (00 40) and row 1 only its first (80 00). kRowColumnWise gives the left bytes of both
    // rows, 00 80, and then the right ones, 40 00.
    EXPECT_EQ(test::Hex(ScanGlyph(wide->pixels, {kRowWise, 1, 0})), "00 40 80 00");
    EXPECT_EQ(test::Hex(ScanGlyph(wide->pixels, {kRowColumnWise, 1, 0})), "00 80 40 00");
}

}  // namespace
}  // namespace zorvane

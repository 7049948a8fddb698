// Limits that hold for every source: picture sizes, glyph sizes and the
// arithmetic behind them, settings values and long texts.
#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "app/form_settings.h"
#include "encode/decode.h"
#include "encode/layout.h"
#include "encode/scan.h"
#include "library/library_run.h"
#include "library/library_text.h"
#include "options/option_settings.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"
#include "support/cli_run.h"
#include "support/test_util.h"
#include "view/bmp.h"
#include "view/panel_png.h"
#include "view/picture_doc.h"

namespace zorvane {
namespace {

const std::string kTestFont = ZORVANE_TEST_DATA "/zorvane-test.bdf";

int RunCli(std::vector<std::string> args, std::string* err = nullptr)
{
    const test::CliRun r = test::Cli(std::move(args));
    if (err)
        *err = r.err;
    return r.code;
}

// Decodes a PNG file in memory to 0x00RRGGBB pixels.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
Decoded DecodePng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return d;
    image.format = PNG_FORMAT_BGRA;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.pixels.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr))
        return {};
    for (std::uint32_t& p : d.pixels)
        p &= 0xFFFFFF;
    return d;
}

// ---------------------------------------------------------------------------
// Pictures: at most kMaxPictureSide dots each way, from every source.

TEST(PictureLimits, NewPicturesAreOneTo4096DotsEachWay)
{
    struct Row {
        long long w, h;
        bool ok;
    };
    const Row rows[] = {
        {1, 1, true},       {4096, 4096, true},   {4096, 1, true},       {0, 5, false},
        {5, -1, false},     {4097, 1, false},     {1, 4097, false},      {INT_MAX, INT_MAX, false},
        {LLONG_MIN, 1, false}, {LLONG_MAX, LLONG_MAX, false},
    };
    for (const Row& r : rows) {
        const std::string size = std::to_string(r.w) + " x " + std::to_string(r.h);
        Result<Picture> p = CreatePicture(r.w, r.h);
        ASSERT_EQ(p.ok(), r.ok) << size;
        if (p) {
            EXPECT_EQ(p->pixels, Bitmap(static_cast<int>(r.w), static_cast<int>(r.h))) << size;
        } else {
            EXPECT_NE(p.message().find(size + " dots"), std::string::npos) << p.message();
        }
    }
    // The unchecked maker never allocates past the limit either.
    EXPECT_TRUE(NewPicture(INT_MAX, INT_MAX).pixels.empty());
    EXPECT_TRUE(NewPicture(100000, 2).pixels.empty());
}

// A BMP of the given size whose dots are all white but the top-left one.
std::string WhiteBmp(int w, int h)
{
    Picture p = NewPicture(w, h);
    p.pixels.Set(0, 0, kBlack);
    Result<std::string> bytes = EncodeBmp(p);
    return bytes ? *bytes : std::string();
}

TEST(PictureLimits, PreviewTakesThePicturesTheReaderTakesAtEveryDotSize)
{
    test::TempDir dir;
    const std::string tall = dir / "tall.bmp";
    const std::string wide = dir / "wide.bmp";
    const std::string png = dir / "p.png";
    test::WriteFile(tall, WhiteBmp(3, 4096));
    test::WriteFile(wide, WhiteBmp(4096, 2));
    for (const auto& [file, w, h] : {std::tuple{tall, 3, 4096}, std::tuple{wide, 4096, 2}})
        for (int pixel : {3, 14}) {
            std::string err;
            ASSERT_EQ(RunCli({"preview", "--pixel", std::to_string(pixel), "--picture", file, "-o", png}, &err), 0)
                << err;
            const Decoded d = DecodePng(test::ReadFile(png));
            EXPECT_EQ(d.width, w * pixel) << file;
            EXPECT_EQ(d.height, h * pixel) << file;
        }
}

// Saving the glyphs side by side (character mode's "save as" picture): 100
// glyphs of up to 1280 dots make a strip far wider than any BMP picture.
TEST(PictureLimits, AGlyphStripTooWideForABmpIsRefusedBeforeAllocating)
{
    test::TempDir dir;
    const std::string path = dir / "strip.BMP";
    auto table = std::make_unique<GlyphTable>();
    table->texts.assign(100, "W");
    for (int i = 0; i < 100; ++i)
        table->cells[static_cast<std::size_t>(i)].glyph.Reset(41, 16, kBlack);  // 4100 dots together
    EXPECT_TRUE(GlyphStrip(*table).pixels.empty());
    const Status s = SaveGlyphStrip(*table, path);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), path + ": the glyphs side by side are 4100 x 16 dots; a BMP picture holds at most "
                                  "4096 x 4096");
    EXPECT_FALSE(std::filesystem::exists(path));

    for (int i = 0; i < 100; ++i)
        table->cells[static_cast<std::size_t>(i)].glyph.Reset(40, 16, kBlack);  // 4000 dots together
    ASSERT_TRUE(SaveGlyphStrip(*table, path).ok());
    Result<Picture> back = ReadBmpFile(path);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->pixels, Bitmap(4000, 16, kBlack));
}

// The panel is written band by band: what the file holds is what the panel
// paints, across the bands, in both modes and for decoded glyph rows.
TEST(PictureLimits, PanelPngHasThePixelsOfThePanel)
{
    LcdLook look;
    look.lcdpix = 4;
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"A", "B", "C"};
    // 256 x 512 dots make a panel of 2 million pixels: several bands.
    table->cells[0].glyph = Bitmap(256, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x)
            if ((x * 7 + y * 3) % 5 == 0 || x == y)
                table->cells[0].glyph.Set(x, y, kBlack);
    table->cells[1].glyph = test::FromArt({"##", "#.", ".#", "##"});
    table->cells[2].glyph = Bitmap(0, 3);
    for (bool graphics : {false, true}) {
        Result<std::string> png = PanelPng(*table, look, graphics);
        ASSERT_TRUE(png.ok()) << png.message();
        const PanelGeometry g = PanelGeometry::ForGlyphs(*table, look, graphics, 0, 0);
        const Decoded d = DecodePng(*png);
        ASSERT_EQ(d.width, g.dotsWidth());
        ASSERT_EQ(d.height, g.dotsHeight());
        std::vector<std::uint32_t> want(d.pixels.size());
        g.Paint(*table, 0, 0, d.width, d.height, want.data(), d.width);
        for (std::uint32_t& p : want)
            p &= 0xFFFFFF;
        EXPECT_TRUE(d.pixels == want) << (graphics ? "graphics mode" : "character mode");
    }

    // Decoded glyphs in rows: each row as its own panel, black on the right.
    const std::vector<Bitmap> glyphs = {test::FromArt({"#.", ".#"}), test::FromArt({"###"}),
                                        test::FromArt({"#", "#", "#"})};
    Result<std::string> rows = PanelRowsPng(glyphs, look, 2);
    ASSERT_TRUE(rows.ok()) << rows.message();
    const Decoded d = DecodePng(*rows);
    ASSERT_EQ(d.width, 5 * 4);
    ASSERT_EQ(d.height, (2 + 3) * 4);
    auto first = std::make_unique<GlyphTable>();
    first->texts = {"", ""};
    first->cells[0].glyph = glyphs[0];
    first->cells[1].glyph = glyphs[1];
    const PanelGeometry top = PanelGeometry::ForGlyphs(*first, look, false, 0, 0);
    std::vector<std::uint32_t> want(static_cast<std::size_t>(top.dotsWidth() * top.dotsHeight()));
    top.Paint(*first, 0, 0, top.dotsWidth(), top.dotsHeight(), want.data(), top.dotsWidth());
    for (int y = 0; y < top.dotsHeight(); ++y)
        for (int x = 0; x < top.dotsWidth(); ++x)
            ASSERT_EQ(d.pixels[static_cast<std::size_t>(y * d.width + x)],
                      want[static_cast<std::size_t>(y * top.dotsWidth() + x)] & 0xFFFFFF)
                << x << "," << y;
    EXPECT_EQ(d.pixels.back(), 0x000000u);  // right of the narrower second row
}

// The largest picture is previewed whole, without a buffer of the panel's
// size (at the smallest dot size here, to keep the test quick; the bands are
// the same at every size).
TEST(PictureLimits, TheLargestPictureIsPreviewedWhole)
{
    Result<Picture> p = CreatePicture(kMaxPictureSide, kMaxPictureSide);
    ASSERT_TRUE(p.ok()) << p.message();
    auto table = std::make_unique<GlyphTable>();
    table->texts = {"big"};
    table->cells[0].glyph = std::move(p->pixels);
    LcdLook look;
    look.lcdpix = 3;
    Result<std::string> png = PanelPng(*table, look, true);
    ASSERT_TRUE(png.ok()) << png.message();
    const auto be32 = [&](std::size_t at) {
        return static_cast<unsigned char>((*png)[at]) << 24 | static_cast<unsigned char>((*png)[at + 1]) << 16 |
               static_cast<unsigned char>((*png)[at + 2]) << 8 | static_cast<unsigned char>((*png)[at + 3]);
    };
    EXPECT_EQ(be32(16), 3 * kMaxPictureSide);  // IHDR
    EXPECT_EQ(be32(20), 3 * kMaxPictureSide);
    EXPECT_EQ(png->substr(png->size() - 8, 4), "IEND");
}

// ---------------------------------------------------------------------------
// Glyph sizes: 0..256 plus margins, whatever the FontSpec says.

// The command line takes the sizes the controls offer, and nothing past them.
TEST(GlyphLimits, CommandLineSizesStopAtTheirBounds)
{
    struct Row {
        const char* option;
        std::vector<const char*> accepted;
        std::vector<const char*> refused;
    };
    const Row rows[] = {
        {"--width", {"0", "256", "+8"}, {"-1", "257", "99999999999999999999", " 8", "8 ", "0x10", ""}},
        {"--height", {"0", "256"}, {"-1", "257", "-99999999999999999999", "16.0"}},
        {"--lock", {"0,0", "256,256"}, {"257,1", "1,-1", "1", "1,2,3", "1,", ",1"}},
        {"--margins", {"-512,-512,512,512"}, {"0,0,0,-513", "513,0,0,0", "0,0,0", "0,0,0,0,0"}},
        {"--offset", {"-4096,4096"}, {"4097,0", "0,-4097"}},
        {"--digicount", {"1", "1000000"}, {"0", "1000001", "-5"}},
        {"--indexcount", {"1", "1000000"}, {"0", "1000001"}},
    };
    const std::string font = "--font-file=" + kTestFont;
    for (const Row& r : rows) {
        for (const char* v : r.accepted) {
            std::string err;
            EXPECT_EQ(RunCli({"glyphs", font, std::string(r.option) + "=" + v, "A"}, &err), 0)
                << r.option << " " << v << ": " << err;
        }
        for (const char* v : r.refused) {
            std::string err;
            EXPECT_EQ(RunCli({"glyphs", font, std::string(r.option) + "=" + v, "A"}, &err), 2)
                << r.option << " \"" << v << "\"";
            EXPECT_NE(err.find(std::string(r.option) + ": \"" + v + "\" is not"), std::string::npos) << err;
        }
    }
}

TEST(GlyphLimits, GlyphSizeNeverOverflows)
{
    FontSpec font;
    font.width = INT_MAX;
    font.height = INT_MAX;
    const GlyphMargins wide{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    EXPECT_EQ(GlyphSize(2, font, wide, nullptr), std::pair(INT_MAX, INT_MAX));
    const GlyphMargins cropped{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    font.width = INT_MIN;
    font.height = INT_MIN;
    EXPECT_EQ(GlyphSize(2, font, cropped, nullptr), std::pair(0, 0));
    const LockedSize lock{INT_MAX, INT_MIN};
    EXPECT_EQ(GlyphSize(1, font, cropped, &lock), std::pair(INT_MAX / 2, 0));
    EXPECT_EQ(GlyphSize(2, font, cropped, &lock), std::pair(INT_MAX, 0));
}

struct ExtremeRender {
    const char* name;
    std::int32_t height;
    std::int32_t width;
    GlyphMargins margins;
    std::optional<LockedSize> lock;
    std::int32_t xOffset;
    std::int32_t yOffset;
    // Expected sizes of the single-byte and the double-byte glyph; refused
    // renders expect -1.
    int w1, h1, w2, h2;
};

class GlyphExtremes : public ::testing::TestWithParam<ExtremeRender> {};

TEST_P(GlyphExtremes, RenderOrRefuseWithoutHugeAllocations)
{
    const ExtremeRender& c = GetParam();
    FontRasterizer rasterizer;
    rasterizer.SetStandInFiles({kTestFont});
    FontSpec font;
    font.height = c.height;
    font.width = c.width;
    font.weight = 700;
    font.italic = 1;
    font.underline = 1;
    auto table = std::make_unique<GlyphTable>();
    for (GlyphSlot& slot : table->cells) {
        slot.xOffset = c.xOffset;
        slot.yOffset = c.yOffset;
    }
    const Status s = RenderGlyphs(*table, Gbk("A中"), font, c.margins, c.lock ? &*c.lock : nullptr, rasterizer);
    if (c.w1 < 0) {
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.message().find("larger than the 1280 x 1280"), std::string::npos) << s.message();
        EXPECT_EQ(table->count(), 0);
        return;
    }
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_EQ(table->count(), 2);
    EXPECT_EQ(table->cells[0].glyph.width(), c.w1);
    EXPECT_EQ(table->cells[0].glyph.height(), c.h1);
    EXPECT_EQ(table->cells[1].glyph.width(), c.w2);
    EXPECT_EQ(table->cells[1].glyph.height(), c.h2);
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, GlyphExtremes,
    ::testing::Values(
        ExtremeRender{"largest_offered", 256, 128, {512, 512, 512, 512}, {}, 0, 0, 1152, 1280, 1280, 1280},
        ExtremeRender{"one_past_the_limit", 257, 128, {512, 512, 512, 512}, {}, 0, 0, -1, -1, -1, -1},
        ExtremeRender{"huge_font", INT_MAX, INT_MAX, {}, {}, 0, 0, -1, -1, -1, -1},
        ExtremeRender{"huge_margins", 16, 8, {INT_MAX, 0, 0, 0}, {}, 0, 0, -1, -1, -1, -1},
        ExtremeRender{"cropped_away", 16, 8, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {}, 0, 0, 0, 0, 0, 0},
        ExtremeRender{"negative_font", INT_MIN, INT_MIN, {0, 0, 4096, 4096}, {}, 0, 0, 0, 0, 0, 0},
        ExtremeRender{"em_height_font", -INT_MAX, 0, {0, 0, 20, 40}, {}, 0, 0, 20, 0, 20, 0},
        ExtremeRender{"huge_lock", 16, 8, {}, LockedSize{INT_MAX, 16}, 0, 0, -1, -1, -1, -1},
        ExtremeRender{"negative_lock", 16, 8, {}, LockedSize{INT_MIN, INT_MIN}, 0, 0, 0, 0, 0, 0},
        ExtremeRender{"odd_lock", 16, 8, {}, LockedSize{255, 256}, 0, 0, 127, 256, 255, 256},
        ExtremeRender{"offsets_at_int_max", 16, 8, {2, 2, 2, 2}, {}, INT_MAX, INT_MAX, 12, 20, 20, 20},
        ExtremeRender{"offsets_at_int_min", 16, 8, {-2, 0, 0, 0}, {}, INT_MIN, INT_MIN, 6, 16, 14, 16},
        ExtremeRender{"huge_width_locked", 16, INT_MAX, {}, LockedSize{16, 16}, 0, 0, 8, 16, 16, 16},
        ExtremeRender{"huge_height_locked", INT_MAX, INT_MIN, {}, LockedSize{16, 16}, 5, -5, 8, 16, 16, 16}),
    [](const ::testing::TestParamInfo<ExtremeRender>& info) { return std::string(info.param.name); });

TEST(GlyphLimits, ScanArithmeticHoldsUpToIntMax)
{
    const std::size_t groups = (static_cast<std::size_t>(INT_MAX) + 7) / 8;
    EXPECT_EQ(ScanByteCount(INT_MAX, 1, kColumnWise), static_cast<std::size_t>(INT_MAX));
    EXPECT_EQ(ScanByteCount(1, INT_MAX, kColumnRowWise), groups);
    EXPECT_EQ(ScanByteCount(INT_MAX, INT_MAX, kRowWise), groups * static_cast<std::size_t>(INT_MAX));
    EXPECT_EQ(ScanByteCount(INT_MAX, 3, kRowColumnWise), groups * 3);
}

// ---------------------------------------------------------------------------
// Reading glyph data back: a header line is believed only as far as the
// bytes before it go.

TEST(DecodeLimits, HeaderLinesOfHugeGlyphsAreRefusedBeforeAllocating)
{
    GlyphDataOptions o;
    struct Row {
        const char* name;
        std::string text;
        const char* message;  // part of the failure
    };
    const Row rows[] = {
        // Found by the layout fuzz target: 14.4 GB for the dots of a header.
        {"header_without_data", "/* (60000 X 60000 ) */\r\n", "a header line of 60000 X 60000 dots"},
        {"header_at_int_max", "DB 00H;\"A\",0\r\n/* (2147483647 X 2147483647 ) */\r\n",
         "2147483647 X 2147483647"},
        {"header_just_too_large", "/* (4097 X 1 ) */\r\n", "glyphs are at most 4096 X 4096"},
        {"bytes_short_of_header", "DB 00H;\"A\",0\r\n/* (4096 X 4096 ) */\r\n", "has 1 bytes"},
    };
    for (const Row& r : rows) {
        auto decoded = DecodeGlyphText(r.text, o, DecodeSizes{});
        ASSERT_FALSE(decoded.ok()) << r.name;
        EXPECT_NE(decoded.message().find(r.message), std::string::npos) << r.name << ": " << decoded.message();
    }
    auto wide = DecodeGlyphText("/* (4096 X 0 ) */\r\n", o, DecodeSizes{});
    ASSERT_TRUE(wide.ok()) << wide.message();
    EXPECT_EQ((*wide)[0].glyph.width(), 4096);
}

// Found by the layout fuzz target: an unknown scan mode has no bytes for any
// size, so every index character passed for a 4096 x 4096 record and was
// allocated (over 2 GB for a short index line).
TEST(DecodeLimits, UnknownScanModesAreRefusedBeforeAnyGlyph)
{
    const std::string index(64, 'M');
    const DecodeSizes sizes{4096, 4096, std::pair{4096, 4096}};
    for (int mode : {-1, 4, INT_MAX}) {
        auto records = DecodeBinaryLibrary("\r\n", &index, ScanOptions{mode, 1, 0}, sizes);
        ASSERT_FALSE(records.ok()) << mode;
        EXPECT_EQ(records.message(), "scan mode " + std::to_string(mode) + " is not one of 0 to 3");
        GlyphDataOptions o;
        o.changeorder = mode;
        std::string headers;
        for (int i = 0; i < 64; ++i)
            headers += "/* (4096 X 4096 ) */\r\n";
        auto glyphs = DecodeGlyphText(headers, o, sizes);
        ASSERT_FALSE(glyphs.ok()) << mode;
        EXPECT_EQ(glyphs.message(), records.message());
    }
}

// A line is read in time proportional to its length: with these affixes
// every value may be where the line ends, and the comment's end (a long run
// of digits here) used to be looked for again after each one.
TEST(DecodeLimits, ALongLineIsReadInOnePass)
{
    GlyphDataOptions o;
    o.affixes.statprefix.clear();
    o.affixes.numpostfix = ",";
    o.affixes.linepostfix.clear();
    std::string line = "DB ";
    for (int i = 0; i < 300000; ++i)
        line += "5A,";
    line += std::string(300000, '7');
    auto decoded = DecodeGlyphText(line + "\r\n", o, DecodeSizes{});
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.message().find("line 1 starts like a data line"), std::string::npos) << decoded.message();

    // A line that ends in a comment is still read to its end.
    o.affixes.statprefix = "\"";
    decoded = DecodeGlyphText("DB 5A,A5\"Z\",3\r\n", o, DecodeSizes{2, 8, std::pair{2, 8}});
    ASSERT_TRUE(decoded.ok()) << decoded.message();
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_EQ((*decoded)[0].bytes, (std::vector<std::uint8_t>{0x5A, 0xA5}));
    EXPECT_EQ((*decoded)[0].text, "Z");
    EXPECT_EQ((*decoded)[0].number, 3);
}

// ---------------------------------------------------------------------------
// Settings values out of range take their defaults.

TEST(SettingsLimits, WindowPositionsThatDoNotFitTakeTheirDefaults)
{
    struct Row {
        const char* text;  // the value of TOP and LEFT
        int option;        // what section "Option" reads for TOP
        int form;          // what section "Form" reads for TOP
    };
    const Row rows[] = {
        {"2147483647", INT_MAX, INT_MAX},     {"-2147483648", INT_MIN, INT_MIN},
        {"2147483648", 155, 110},             {"-2147483649", 155, 110},
        {"99999999999999999999", 155, 110},   {"-99999999999999999999", 155, 110},
        {"0x7FFFFFFF", INT_MAX, INT_MAX},     {"0x80000000", 155, 110},
        {"12 apples", 155, 110},              {"", 155, 110},
    };
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    for (const Row& r : rows) {
        const std::string v = r.text;
        test::WriteFile(ini, Gbk("[Form]\r\nTOP=" + v + "\r\nLEFT=" + v + "\r\n[Option]\r\nTOP=" + v +
                                 "\r\nLEFT=" + v + "\r\n"));
        const OptionSettings o = LoadOptionSettings(ini);
        EXPECT_EQ(o.top, r.option) << v;
        EXPECT_EQ(o.left, r.option == 155 ? 190 : r.option) << v;
        const FormSettings f = LoadFormSettings(ini);
        EXPECT_EQ(f.top, r.form) << v;
        EXPECT_EQ(f.left, r.form == 110 ? 193 : r.form) << v;
    }
}

// ---------------------------------------------------------------------------
// Texts of any size that fits in memory.

TEST(TextLimits, ALongTextFileMakesAWholeLibrary)
{
    // 1.5 million characters of UTF-8, lines of every length, then a run
    // over all of them in binary (a character costs two bytes there).
    std::string utf8;
    std::size_t chars = 0;
    const char* const kPieces[] = {"中", "A", "汉", "\r\n", "字", "g", "\n", "文"};
    for (std::size_t i = 0; chars < 1500000; ++i) {
        const char* piece = kPieces[(i * 7 + i / 3) % 8];
        utf8 += piece;
        chars += piece[0] != '\r' && piece[0] != '\n';
    }
    test::TempDir dir;
    const std::string path = dir / "long.txt";
    test::WriteFile(path, "\xEF\xBB\xBF" + utf8);
    Result<std::string> text = ReadLibraryTextFile(path);
    ASSERT_TRUE(text.ok()) << text.message();
    EXPECT_EQ(SplitGbk(*text).size(), chars);
    EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);

    LibraryRequest request;
    request.text = *text;
    request.binary = true;
    request.options.changeorder = kRowWise;
    auto table = std::make_unique<GlyphTable>();
    LibraryHooks hooks;
    std::size_t batches = 0;
    hooks.render = [&](std::string_view chunk, MonoGlyphTable& t) {
        ++batches;
        t.texts = SplitGbk(chunk);
        for (std::size_t i = 0; i < t.texts.size(); ++i)
            t.cells[i].glyph.Reset(static_cast<int>(t.texts[i].size()) * 4, 2, true);
        return Status::Ok();
    };
    LibraryFiles files;
    const LibraryOutcome outcome = BuildLibrary(request, *table, hooks, files);
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();
    EXPECT_EQ(outcome.glyphs, chars);
    EXPECT_GE(batches, chars / 100);
    // 4 or 8 dots wide, 2 rows: two bytes a glyph, then CR LF.
    EXPECT_EQ(files.data.size(), 2 * chars + 2);
}

}  // namespace
}  // namespace zorvane

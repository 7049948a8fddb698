#include "view/picture_import.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_util.h"
#include "view/picture_doc.h"

namespace zorvane {
namespace {

using test::FromArt;

const std::string kImages = ZORVANE_TEST_DATA "/images/";

const std::vector<std::string> kCapitalI = {
    ".###.", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.",
};

std::string Fixture(const std::string& name) { return test::ReadFile(kImages + name); }

// CRC of a PNG chunk (type and data), to build damaged headers that libpng
// still reads as far as their size.
std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string Be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(Crc32(body));
}

// A PNG file with a valid IHDR of width x height, 1-bit grey, and dots that
// are no zlib stream: the size check must refuse it before any dot is read.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    return "\x89PNG\r\n\x1a\n" +
           Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x01\x00\x00\x00\x00", 5)) +
           Chunk("IDAT", "not zlib") + Chunk("IEND", "");
}

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A GIF of width x height dots on its screen, with a 2-colour table (black,
// white) and one frame whose dots are all index `index`.
std::string TinyGif(int screenW, int screenH, int frameW, int frameH, int index = 0)
{
    std::string g = "GIF89a" + Le16(screenW) + Le16(screenH) + std::string("\x80\x00\x00", 3);
    g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    g += "," + Le16(0) + Le16(0) + Le16(frameW) + Le16(frameH) + std::string(1, '\0');
    // LZW, minimum code size 2: `index` once per dot, with a clear code
    // before every pair so the codes stay 3 bits wide.
    std::vector<int> codes;
    for (int i = 0; i < frameW * frameH; ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(index);
    }
    codes.push_back(5);
    std::string data;
    unsigned acc = 0;
    int bits = 0;
    for (const int c : codes) {
        acc |= static_cast<unsigned>(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        data += static_cast<char>(acc & 0xFF);
    g += '\x02';
    g += static_cast<char>(data.size());
    g += data;
    g += '\0';
    g += ';';
    return g;
}

struct ReadCase {
    const char* file;
    std::vector<std::string> art;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.file; }

class PictureImportFiles : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PictureImportFiles, GiveTheirDotsInBlackAndWhite)
{
    const ReadCase& c = GetParam();
    Result<Picture> p = ReadPictureFile(kImages + c.file);
    ASSERT_TRUE(p.ok()) << p.message();
    EXPECT_EQ(p->pixels, FromArt(c.art));
    // Always a new 1-bit picture, whatever the file stored.
    EXPECT_EQ(p->format, NewPicture(1, 1).format);
}

const std::vector<std::string> kHalf = {
    "########........", "########........", "########........", "########........",
    "########........", "########........", "########........", "########........",
};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PictureImportFiles,
    ::testing::Values(
        // Transparent dots are white paper; anything else not pure white is
        // ink: red, (254, 254, 254), half-transparent black, even alpha 1.
        ReadCase{"rgba.png", {".###", "..##", "..#."}},
        ReadCase{"capital_i_grey16_interlaced.png", kCapitalI},
        ReadCase{"capital_i_palette.png", kCapitalI}, ReadCase{"capital_i.gif", kCapitalI},
        ReadCase{"capital_i_interlaced.gif", kCapitalI},
        ReadCase{"capital_i_transparent.gif", kCapitalI},
        // The first frame on the screen; the second frame is not shown.
        ReadCase{"two_frames.gif", {"......", "...##.", "...##.", "......"}},
        ReadCase{"half_baseline.jpg", kHalf}, ReadCase{"half_progressive.jpg", kHalf},
        ReadCase{"half_grey.jpg", kHalf}, ReadCase{"half_cmyk.jpg", kHalf}),
    [](const auto& info) {
        std::string n = info.param.file;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return n;
    });

TEST(PictureImport, BlackAndWhiteIsThePanelsRule)
{
    // The rule of the panel: pure white is unlit, every other colour lit;
    // what is transparent is laid over white first.
    const std::uint32_t argb[] = {
        0xFFFFFFFF, 0xFF000000, 0xFFFEFFFF, 0xFF808080,  // opaque
        0x00000000, 0x00123456, 0x80FFFFFF, 0x01000000,  // transparent, half, nearly
    };
    Result<Picture> p = BlackAndWhitePicture(4, 2, argb, 4);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->pixels, FromArt({".###", "...#"}));
    // Rows are stride values apart.
    const std::uint32_t wide[] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000};
    Result<Picture> q = BlackAndWhitePicture(1, 3, wide, 2);
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(q->pixels, FromArt({"#", "#", "#"}));
}

TEST(PictureImport, SizesOutsideOneTo4096AreRefused)
{
    const std::uint32_t one = 0xFF000000;
    EXPECT_FALSE(BlackAndWhitePicture(0, 1, &one, 1).ok());
    EXPECT_FALSE(BlackAndWhitePicture(4097, 1, &one, 1).ok());

    const struct {
        const char* label;
        std::string bytes;
        bool ok;
        const char* message;
    } cases[] = {
        {"png 4096 wide", PngHeaderOnly(4096, 1), false, "damaged PNG"},  // no dots follow
        {"png 4097 wide", PngHeaderOnly(4097, 1), false, "PNG picture of 4097 x 1 dots"},
        {"png 1 x 100000", PngHeaderOnly(1, 100000), false, "PNG picture of 1 x 100000 dots"},
        {"gif 1 x 1", TinyGif(1, 1, 1, 1), true, ""},
        {"gif screen 4097", TinyGif(4097, 1, 1, 1), false, "GIF picture of 4097 x 1 dots"},
        {"gif no screen", TinyGif(0, 0, 2, 1), true, ""},
        {"gif frame 5000", TinyGif(1, 1, 5000, 1), false, "GIF picture of 5000 x 1 dots"},
        {"gif index past table", TinyGif(2, 1, 2, 1, 3), false, "beyond its table of 2"},
    };
    for (const auto& c : cases) {
        Result<Picture> p = DecodePicture(c.bytes, "t");
        EXPECT_EQ(p.ok(), c.ok) << c.label << ": " << (p.ok() ? "" : p.message());
        if (!p.ok()) {
            EXPECT_EQ(p.message().rfind("t: ", 0), 0u) << c.label;
            EXPECT_NE(p.message().find(c.message), std::string::npos) << c.label << ": " << p.message();
        }
    }
    // A frame without a screen is its own picture.
    Result<Picture> frame = DecodePicture(TinyGif(0, 0, 2, 1), "t");
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame->pixels, FromArt({"##"}));

    // A JPEG whose header claims 65000 x 65000: refused before decoding.
    std::string jpeg = Fixture("half_baseline.jpg");
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xFD);
    jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0xE8);
    Result<Picture> big = DecodePicture(jpeg, "t");
    ASSERT_FALSE(big.ok());
    EXPECT_EQ(big.message(), "t: is a JPEG picture of 65000 x 65000 dots; pictures of 1 x 1 to 4096 x 4096 are supported");
}

TEST(PictureImport, EveryCutFileIsRefusedWithItsName)
{
    for (const char* file : {"rgba.png", "capital_i_grey16_interlaced.png", "capital_i.gif",
                             "capital_i_interlaced.gif", "half_baseline.jpg", "half_progressive.jpg"}) {
        const std::string whole = Fixture(file);
        ASSERT_TRUE(DecodePicture(whole, "t").ok()) << file;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Result<Picture> p = DecodePicture(std::string_view(whole).substr(0, n), "t");
            // Cut after its last dot (before the end marks) it is still whole;
            // never a picture with guessed dots.
            if (p.ok()) {
                EXPECT_EQ(p->pixels, DecodePicture(whole, "t")->pixels) << file << " cut at " << n;
                continue;
            }
            EXPECT_EQ(p.message().rfind("t: ", 0), 0u) << file << " cut at " << n << ": " << p.message();
        }
    }
}

TEST(PictureImport, DamagedDataIsRefused)
{
    // A flipped byte inside the PNG's compressed dots breaks its checksum.
    std::string png = Fixture("rgba.png");
    const std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    png[idat + 6] = static_cast<char>(png[idat + 6] ^ 0x55);
    Result<Picture> p = DecodePicture(png, "logo.png");
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.message().rfind("logo.png: is a damaged PNG picture: ", 0), 0u) << p.message();

    // A chunk that claims 1.7 GB in a file of a hundred bytes is refused
    // without libpng allocating it (the fuzzer's find).
    Result<Picture> claim = DecodePicture(test::ReadFile(ZORVANE_SOURCE_DIR "/fuzz/corpus/image/huge_text_chunk.png"), "t");
    ASSERT_FALSE(claim.ok());
    EXPECT_EQ(claim.message().rfind("t: is a damaged PNG picture", 0), 0u) << claim.message();

    // Not a picture at all, or empty.
    EXPECT_EQ(DecodePicture(std::string_view("hello"), "x").message(), "x: is not a BMP, PNG, GIF or JPEG picture");
    EXPECT_EQ(DecodePicture(std::string_view(), "x").message(), "x: the file is empty, not a picture");
    // BMP files still go through the BMP reader and its messages.
    EXPECT_EQ(DecodePicture(std::string_view("BM"), "x").message(),
              DecodeBmp(std::string_view("BM"), "x").message());
}

TEST(PictureImport, KindsBySignatureNotName)
{
    const struct {
        std::string bytes;
        PictureKind kind;
    } cases[] = {
        {"BM\x36\x00", PictureKind::Bmp},          {"\x89PNG\r\n\x1a\n", PictureKind::Png},
        {"\x89PNG", PictureKind::Unknown},         {"GIF87a", PictureKind::Gif},
        {"GIF89a", PictureKind::Gif},              {"GIF88a", PictureKind::Unknown},
        {"\xFF\xD8\xFF\xE0", PictureKind::Jpeg},   {"", PictureKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SniffPicture(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size())),
                  c.kind)
            << c.bytes;
}

TEST(PictureImport, OpeningAnImportedPictureOffersABmpName)
{
    test::TempDir dir;
    const std::string png = (dir.path() / "logo.png").string();
    test::WriteFile(png, Fixture("capital_i_palette.png"));
    Result<OpenedPicture> opened = ReadPicture(png);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_FALSE(opened->ownFile);
    GlyphTable table;
    PictureDoc doc;
    StartEmptyPicture(table, doc);
    TakePicture(table, doc, std::move(*opened));
    EXPECT_EQ(table.texts[0], png);  // the comments name where it came from
    EXPECT_TRUE(doc.path.empty());   // but saving never writes PNG bytes over it
    EXPECT_EQ(doc.suggestedPath, (dir.path() / "logo.BMP").string());
    EXPECT_TRUE(doc.pictureSaved);
    EXPECT_EQ(table.cells[0].glyph, FromArt(kCapitalI));

    // Saved as BMP, it is a 1-bit BMP file of its own from then on.
    const std::string bmp = (dir.path() / "logo.BMP").string();
    ASSERT_TRUE(SavePicture(table, doc, bmp).ok());
    EXPECT_EQ(doc.path, bmp);
    EXPECT_TRUE(doc.suggestedPath.empty());
    Result<Picture> back = ReadBmpFile(bmp);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->pixels, FromArt(kCapitalI));
    EXPECT_EQ(back->format.bitsPerPixel, 1);
    EXPECT_EQ(test::ReadFile(png), Fixture("capital_i_palette.png"));

    // A BMP opened is its own file, as before.
    Result<OpenedPicture> again = ReadPicture(bmp);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->ownFile);
}

}  // namespace
}  // namespace zorvane

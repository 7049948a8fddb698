// Fuzz target of graphics mode's data path: a BMP file read as a picture and
// encoded in all four scan modes, both polarities and both bit orders. The
// bytes must give back the picture's dots, and the glyph data text written
// with header lines must decode to the same dots.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "encode/decode.h"
#include "encode/layout.h"
#include "encode/scan.h"
#include "fuzz/fuzz_util.h"
#include "render/glyph_table.h"
#include "view/bmp.h"

namespace {

using zorvane::fuzz::Check;

// Dots of the picture as a scan sees them: 阴码 lights what is not white,
// 阳码 what is black (any other colour is a set bit, which is unlit there).
zorvane::Bitmap Seen(const zorvane::Bitmap& picture, int mirrordot)
{
    zorvane::Bitmap out(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = picture.Get(x, y);
            if (mirrordot == 0 ? c != zorvane::kWhite : c == zorvane::kBlack)
                out.Set(x, y, zorvane::kBlack);
        }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvane;
    Result<Picture> picture = DecodeBmp(std::span(data, size), "fuzz.bmp");
    if (!picture)
        return 0;
    const Bitmap& dots = picture->pixels;
    const int w = dots.width();
    const int h = dots.height();
    Check(w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide, "picture size");
    // Large pictures cost time, not coverage: the encoder's paths are the
    // same for every size.
    if (static_cast<long>(w) * h > (1L << 16))
        return 0;

    auto table = std::make_unique<GlyphTable>();
    table->texts = {"fuzz.bmp"};
    table->cells[0].glyph = dots;
    HeaderInfo header;
    header.graphicsMode = true;

    for (int changeorder = 0; changeorder < 4; ++changeorder)
        for (int mirrordot = 0; mirrordot < 2; ++mirrordot)
            for (int orderdot = 0; orderdot < 2; ++orderdot) {
                const ScanOptions scan{changeorder, orderdot, mirrordot};
                const std::vector<std::uint8_t> bytes = ScanGlyph(dots, scan);
                Check(bytes.size() == ScanByteCount(w, h, changeorder), "byte count");
                const Bitmap seen = Seen(dots, mirrordot);
                Check(UnscanGlyph(bytes.data(), bytes.size(), w, h, scan) == seen, "bytes do not give the dots back");
                // Every dot lands in exactly the bit LocateDot names.
                for (int y = 0; y < h; y += std::max(1, h / 7))
                    for (int x = 0; x < w; x += std::max(1, w / 7)) {
                        DotBit bit{};
                        Check(LocateDot(w, h, x, y, scan, bit) && bit.byteIndex < bytes.size(), "LocateDot");
                        const bool set = (bytes[bit.byteIndex] & bit.bitValue) != 0;
                        Check(set == (seen.IsLit(x, y) != (mirrordot == 1)), "LocateDot names another bit");
                    }

                GlyphDataOptions options;
                options.changeorder = changeorder;
                options.mirrordot = mirrordot;
                options.orderdot = orderdot;
                options.hexdecdot = (changeorder + orderdot) % 2;
                options.affixes = PresetAffixes(mirrordot ? Preset::C51 : Preset::A51, options.hexdecdot);
                options.simpformat = false;  // header lines carry the size
                options.digicount = 1 + (w + h) % 40;
                const std::string text = EncodeGlyphsText(*table, options, header);
                auto decoded = DecodeGlyphText(text, options, DecodeSizes{});
                Check(decoded.ok(), "the glyph data text does not decode");
                Check(decoded->size() == 1 && (*decoded)[0].text == "fuzz.bmp" && (*decoded)[0].number == 0,
                      "the decoded glyph is not the picture");
                Check((*decoded)[0].glyph == seen, "the decoded dots differ");
            }
    return 0;
}

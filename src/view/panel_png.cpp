#include "view/panel_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

namespace zorvane {
namespace {

// A PNG of the largest preview stays far below this; it guards the buffer.
constexpr long long kMaxPixels = 1LL << 28;

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

}  // namespace

Result<std::string> EncodePng(const std::uint32_t* pixels, int width, int height,
                              std::ptrdiff_t stride)
{
    if (width <= 0 || height <= 0)
        return Status::Fail("the picture is empty");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return Status::Fail("libpng could not start");
    png_infop info = png_create_info_struct(png);
    std::string out;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports errors by longjmp; nothing with a destructor is created
    // between here and the end of the writes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Status::Fail("libpng failed to encode the picture");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Result<std::string> PanelPng(const GlyphTable& table, const LcdLook& look, bool graphicsMode)
{
    const PanelGeometry geometry = PanelGeometry::ForGlyphs(table, look, graphicsMode, 0, 0);
    const int w = geometry.dotsWidth();
    const int h = geometry.dotsHeight();
    if (w <= 0 || h <= 0)
        return Status::Fail("there are no dots to show");
    if (static_cast<long long>(w) * h > kMaxPixels)
        return Status::Fail("the panel is " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels, too large for a picture; use a smaller dot size");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    geometry.Paint(table, 0, 0, w, h, pixels.data(), w);
    return EncodePng(pixels.data(), w, h, w);
}

Result<std::string> PanelRowsPng(const std::vector<Bitmap>& glyphs, const LcdLook& look, int perRow)
{
    perRow = std::clamp(perRow, 1, kSlotCount);
    std::vector<PanelGeometry> rows;
    std::vector<std::unique_ptr<GlyphTable>> tables;
    long long width = 0;
    long long height = 0;
    for (std::size_t start = 0; start < glyphs.size(); start += static_cast<std::size_t>(perRow)) {
        auto table = std::make_unique<GlyphTable>();
        for (std::size_t k = start; k < glyphs.size() && k < start + static_cast<std::size_t>(perRow); ++k) {
            table->slots[k - start].glyph = glyphs[k];
            table->texts.emplace_back();
        }
        rows.push_back(PanelGeometry::ForGlyphs(*table, look, false, 0, 0));
        width = std::max<long long>(width, rows.back().dotsWidth());
        height += rows.back().dotsHeight();
        tables.push_back(std::move(table));
    }
    if (width <= 0 || height <= 0)
        return Status::Fail("there are no dots to show");
    if (width * height > kMaxPixels)
        return Status::Fail("the picture would be " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels, too large; use a smaller dot size");
    // Rows narrower than the widest stay black on the right.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0xFF000000u);
    long long y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].Paint(*tables[r], 0, 0, rows[r].dotsWidth(), rows[r].dotsHeight(),
                      pixels.data() + y * width, static_cast<std::ptrdiff_t>(width));
        y += rows[r].dotsHeight();
    }
    return EncodePng(pixels.data(), static_cast<int>(width), static_cast<int>(height), width);
}

}  // namespace zorvane

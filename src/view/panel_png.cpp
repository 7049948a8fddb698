#include "view/panel_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <functional>
#include <memory>
#include <vector>

namespace zorvane {
namespace {

// The panel is painted and written in bands of about this many pixels, so a
// preview of the largest picture at the largest dot size (57344 pixels
// square) needs a few megabytes, not gigabytes.
constexpr std::size_t kBandPixels = 1u << 20;
// libpng refuses wider rows.
constexpr long long kMaxPngSide = 1000000;

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

unsigned IndexOf(const std::vector<std::uint32_t>& palette, std::uint32_t rgb)
{
    unsigned k = 0;
    while (k + 1 < palette.size() && palette[k] != rgb)
        ++k;
    return k;
}

// Fills rows [y, y + count) of the picture, `width` pixels apart, 0xAARRGGBB.
using PaintRows = std::function<void(int y, int count, std::uint32_t* rows)>;

// Writes a PNG painted band by band. With a palette (at most 4 colours, every
// pixel one of them) the file has 2 bits a pixel: the panel's four colours
// then take a twelfth of the bytes to filter and compress, which is what
// makes the largest previews take seconds instead of minutes.
Result<std::string> EncodePngBands(int width, int height, const std::vector<std::uint32_t>& palette,
                                   const PaintRows& paint)
{
    if (width <= 0 || height <= 0)
        return Status::Fail("the picture is empty");
    if (width > kMaxPngSide || height > kMaxPngSide)
        return Status::Fail("the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, more than a PNG file takes");
    const bool indexed = !palette.empty() && palette.size() <= 4;
    const int band = static_cast<int>(std::clamp<std::size_t>(kBandPixels / static_cast<std::size_t>(width), 1,
                                                              static_cast<std::size_t>(height)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(band));
    const std::size_t rowBytes =
        indexed ? (static_cast<std::size_t>(width) + 3) / 4 : static_cast<std::size_t>(width) * 3;
    std::vector<png_byte> row(rowBytes);
    png_color colours[4] = {};
    if (indexed)
        for (std::size_t i = 0; i < palette.size(); ++i)
            colours[i] = {static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                          static_cast<png_byte>(palette[i])};
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return Status::Fail("libpng could not start");
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp; nothing with a destructor is created
    // between here and the end of the writes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Status::Fail("libpng failed to encode the picture");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 indexed ? 2 : 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
        // A panel is rows of identical cells: the row above predicts a row
        // best, and trying every filter on each row only costs time.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    }
    png_write_info(png, info);
    for (int y0 = 0; y0 < height; y0 += band) {
        const int count = std::min(band, height - y0);
        paint(y0, count, pixels.data());
        for (int r = 0; r < count; ++r) {
            const std::uint32_t* src = pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
            if (indexed) {
                // Most rows repeat the one above (the inside of a row of
                // cells), and most pixels the one before.
                const bool same = r > 0 && std::equal(src, src + width, src - width);
                if (!same) {
                    std::fill(row.begin(), row.end(), png_byte{0});
                    std::uint32_t last = src[0] & 0xFFFFFFu;
                    unsigned k = IndexOf(palette, last);
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t c = src[x] & 0xFFFFFFu;
                        if (c != last) {
                            last = c;
                            k = IndexOf(palette, c);
                        }
                        row[static_cast<std::size_t>(x) / 4] |= static_cast<png_byte>(k << (6 - 2 * (x % 4)));
                    }
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
                    row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                    row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every colour the panel paints, 0x00RRGGBB.
std::vector<std::uint32_t> PanelPalette(const LcdLook& look)
{
    return {kPanelOutline, ColorRefToRgb(look.darkcolor), ColorRefToRgb(look.litcolor), kPanelGuide};
}

}  // namespace

Result<std::string> EncodePng(const std::uint32_t* pixels, int width, int height,
                              std::ptrdiff_t stride)
{
    return EncodePngBands(width, height, {}, [&](int y, int count, std::uint32_t* rows) {
        for (int r = 0; r < count; ++r)
            std::copy_n(pixels + static_cast<std::ptrdiff_t>(y + r) * stride, width,
                        rows + static_cast<std::ptrdiff_t>(r) * width);
    });
}

Result<std::string> PanelPng(const GlyphTable& table, const LcdLook& look, bool graphicsMode)
{
    const PanelGeometry geometry = PanelGeometry::ForGlyphs(table, look, graphicsMode, 0, 0);
    const int w = geometry.dotsWidth();
    const int h = geometry.dotsHeight();
    if (w <= 0 || h <= 0)
        return Status::Fail("there are no dots to show");
    return EncodePngBands(w, h, PanelPalette(look), [&](int y, int count, std::uint32_t* rows) {
        geometry.Paint(table, 0, y, w, count, rows, w);
    });
}

PanelRowsPngBuilder::PanelRowsPngBuilder(const LcdLook& look, int perRow)
    : look_(look), perRow_(std::clamp(perRow, 1, kSlotCount))
{
}

PanelRowsPngBuilder::~PanelRowsPngBuilder() = default;

Status PanelRowsPngBuilder::Add(const Bitmap& glyph)
{
    if (!open_)
        open_ = std::make_unique<GlyphTable>();
    open_->cells[open_->texts.size()].glyph = glyph;
    open_->texts.emplace_back();
    return static_cast<int>(open_->texts.size()) == perRow_ ? CloseRow() : Status::Ok();
}

Status PanelRowsPngBuilder::CloseRow()
{
    if (!open_)
        return Status::Ok();
    rows_.push_back(PanelGeometry::ForGlyphs(*open_, look_, false, 0, 0));
    width_ = std::max<long long>(width_, rows_.back().dotsWidth());
    tops_.push_back(height_);
    height_ += rows_.back().dotsHeight();
    tables_.push_back(std::move(open_));
    if (width_ > kMaxPngSide || height_ > kMaxPngSide)
        return Status::Fail("the picture would be at least " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " pixels, too large; use a smaller dot size");
    return Status::Ok();
}

Result<std::string> PanelRowsPngBuilder::Finish()
{
    if (Status s = CloseRow(); !s)
        return s;
    if (width_ <= 0 || height_ <= 0)
        return Status::Fail("there are no dots to show");
    const int w = static_cast<int>(width_);
    return EncodePngBands(w, static_cast<int>(height_), PanelPalette(look_), [&](int y, int count, std::uint32_t* out) {
        // Rows narrower than the widest stay black on the right.
        std::fill_n(out, static_cast<std::size_t>(w) * static_cast<std::size_t>(count), 0xFF000000u);
        // The panel rows that reach into [y, y + count).
        auto r = static_cast<std::size_t>(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
        for (; r < rows_.size() && tops_[r] < y + count; ++r) {
            const long long top = tops_[r];
            const long long from = std::max<long long>(y, top);
            const long long to = std::min<long long>(y + count, top + rows_[r].dotsHeight());
            if (from < to)
                rows_[r].Paint(*tables_[r], 0, static_cast<int>(from - top), rows_[r].dotsWidth(),
                               static_cast<int>(to - from), out + (from - y) * w, w);
        }
    });
}

Result<std::string> PanelRowsPng(const std::vector<Bitmap>& glyphs, const LcdLook& look, int perRow)
{
    PanelRowsPngBuilder rows(look, perRow);
    for (const Bitmap& g : glyphs)
        if (Status s = rows.Add(g); !s)
            return s;
    return rows.Finish();
}

}  // namespace zorvane

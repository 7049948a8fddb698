#pragma once
// The simulated LCD panel: where every dot of the glyph table lands on screen
// and what colour each screen pixel has. Painting works on any rectangle and
// reads the glyph bitmaps directly, so the window (which paints only what is
// exposed) and a PNG preview of the whole panel produce the same pixels, and
// nothing the size of the panel is ever allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/glyph_table.h"
#include "view/draw_tools.h"

namespace zorvane {

// How the panel looks. Colours are 0x00BBGGRR, the layout the settings file
// stores; lcdpix is the side of one dot in screen pixels.
struct LcdLook {
    std::uint32_t litcolor = 0xEFE09C;
    std::uint32_t darkcolor = 0x285049;
    int lcdpix = 5;

    bool operator==(const LcdLook&) const = default;
};

// Fixed colours, 0x00RRGGBB.
inline constexpr std::uint32_t kPanelOutline = 0x000000;
inline constexpr std::uint32_t kPanelGuide = 0xFFFF00;

// 0x00BBGGRR -> 0x00RRGGBB.
constexpr std::uint32_t ColorRefToRgb(std::uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Dashed diagonals: this many pixels drawn, then this many skipped.
inline constexpr int kDashOn = 18;
inline constexpr int kDashOff = 6;

struct PanelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PanelRect&) const = default;
};

// A dot of the table: column and row of glyph `glyph`'s bitmap.
struct PanelDot {
    int glyph = 0;
    int column = 0;
    int row = 0;

    bool operator==(const PanelDot&) const = default;
};

class PanelGeometry {
public:
    // An empty panel, 0 x 0.
    PanelGeometry() = default;

    // The panel after a full redraw. Character mode: the glyphs in use stand
    // side by side, top-aligned, and the dark grid fills at least
    // boxWidth x boxHeight (the visible area of the scroll box). Graphics mode:
    // exactly the picture in slot 0. The dot area is as high as slot 0's
    // bitmap, also when no glyph is in use; taller glyphs are cut there.
    static PanelGeometry ForGlyphs(const GlyphTable& table, const LcdLook& look,
                                   bool graphicsMode, int boxWidth, int boxHeight);
    // The panel after a rotation: like ForGlyphs, but no glyph is cut at the
    // height of slot 0 (the dots are as high as the tallest glyph), and the
    // panel stays at least minWidth x minHeight in character mode.
    static PanelGeometry ForGlyphsUncut(const GlyphTable& table, const LcdLook& look,
                                        bool graphicsMode, int minWidth, int minHeight);
    // Only the dark grid, width x height pixels, no glyph and no frame.
    static PanelGeometry GridOnly(const LcdLook& look, int width, int height);

    // Size of the panel in screen pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    int pix() const { return pix_; }
    const LcdLook& look() const { return look_; }
    int glyphCount() const { return static_cast<int>(widths_.size()); }
    // The area the dots of the glyphs cover: sum of widths x height of slot 0.
    int dotsWidth() const { return dotsWidth_; }
    int dotsHeight() const { return dotsHeight_; }

    // First panel column of glyph j (the sum of the widths before it).
    int GlyphColumn(int j) const { return columns_[static_cast<std::size_t>(j)]; }
    // Screen rectangle of the square of dot (column, row) of glyph j.
    PanelRect DotRect(int j, int column, int row) const;
    // The yellow guide frame of glyph j: a 2-pixel ring just inside this
    // rectangle (from S_j*P, 1 to S_j*P + W_j*P + 1, H_j*P).
    PanelRect GuideFrame(int j) const;
    // The dot under screen point (x, y), if any.
    std::optional<PanelDot> DotAt(int x, int y) const;

    // Paints the pixels of the panel rectangle [x, x + w) x [y, y + h), cut to
    // the panel, into out: the rectangle's pixel (x + i, y + r) goes to
    // out[r * stride + i], as 0xFFRRGGBB. table must be the one the geometry
    // was made from; bitmaps edited since are painted as they are now. In
    // graphics mode a preview shows the picture as that drag would leave it.
    // Dots under 3 pixels have no outline and the panel no guide frames:
    // they would cover the dots (only the zoom makes dots that small).
    void Paint(const GlyphTable& table, int x, int y, int w, int h, std::uint32_t* out,
               std::ptrdiff_t stride, const ToolDrag* preview = nullptr) const;

private:
    std::uint32_t CellColour(const GlyphTable& table, int column, int row,
                             std::size_t& glyphHint, const ToolDrag* preview) const;
    void PaintGuides(int x0, int y0, int x1, int y1, std::uint32_t* out,
                     std::ptrdiff_t stride) const;

    int width_ = 0;
    int height_ = 0;
    int pix_ = 1;
    LcdLook look_;
    bool graphicsMode_ = false;
    int dotsWidth_ = 0;
    int dotsHeight_ = 0;
    int dotRows_ = 0;                // rows of dots shown: the height of slot 0
    std::vector<int> widths_;        // W_j of the glyphs in use
    std::vector<int> heights_;       // H_j
    std::vector<int> columns_;       // S_j, with S_n = total columns at the end
};

// The whole panel as width() x height() pixels, 0xFFRRGGBB, row by row.
std::vector<std::uint32_t> PaintWholePanel(const PanelGeometry& geometry, const GlyphTable& table);

}  // namespace zorvane

/*
 * Lays the glyphs side by side, converts screen pixels to dots and back, and paints any rectangle
 * of the panel. The factories store each glyph's size and its first column in columns_, a running
 * sum that DotAt and the painters search. Paint fills the squares with colours from CellColour,
 * then PaintGuides draws over them. A default panel has no columns_ entries, but its zero size
 * makes Paint return before they are read.
 */
#include "view/panel_geometry.h"

#include <algorithm>
#include <cstring>

namespace zorvane {
namespace {

// Toolkits cap a widget's side at 2^24 - 1 pixels; a panel never needs more
// and clamping keeps every coordinate well inside int.
constexpr long long kMaxPanelSide = (1 << 24) - 1;

constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

int Clamp(long long v) { return static_cast<int>(std::clamp(v, 0LL, kMaxPanelSide)); }

// Position on the minor axis of step i of a line of n steps that advances d
// on that axis: the nearest pixel to the ideal line.
int MinorStep(long long i, long long d, long long n)
{
    return static_cast<int>((2 * i * d + n) / (2 * n));
}

}  // namespace

PanelGeometry PanelGeometry::ForGlyphs(const GlyphTable& table, const LcdLook& look,
                                       bool graphicsMode, int boxWidth, int boxHeight)
{
    PanelGeometry g;
    g.look_ = look;
    // pix_ is a divisor in DotAt and Paint, so it must be at least 1.
    g.pix_ = std::max(look.lcdpix, 1);
    g.graphicsMode_ = graphicsMode;
    const int n = std::clamp(table.count(), 0, kSlotCount);
    g.widths_.reserve(static_cast<std::size_t>(n));
    g.heights_.reserve(static_cast<std::size_t>(n));
    g.columns_.reserve(static_cast<std::size_t>(n) + 1);
    long long columns = 0;
    for (int j = 0; j < n; ++j) {
        const Bitmap& b = table.cells[static_cast<std::size_t>(j)].glyph;
        // The start is stored before the width is added: widths 8, 16, 8 give columns_ 0, 8, 24
        // and, with the total pushed after the loop, 32. There is thus one entry more than there
        // are glyphs.
        g.columns_.push_back(static_cast<int>(columns));
        g.widths_.push_back(b.width());
        g.heights_.push_back(b.height());
        // The cap keeps the sum inside int for the casts above and below.
        columns = std::min(columns + b.width(), kMaxPanelSide);
    }
    g.columns_.push_back(static_cast<int>(columns));
    g.dotRows_ = table.cells[0].glyph.height();
    g.dotsWidth_ = Clamp(columns * g.pix_);
    g.dotsHeight_ = Clamp(static_cast<long long>(g.dotRows_) * g.pix_);
    if (graphicsMode) {
        g.width_ = g.dotsWidth_;
        g.height_ = g.dotsHeight_;
    } else {
        g.width_ = std::max(g.dotsWidth_, std::max(boxWidth, 0));
        g.height_ = std::max(g.dotsHeight_, std::max(boxHeight, 0));
    }
    return g;
}

PanelGeometry PanelGeometry::ForGlyphsUncut(const GlyphTable& table, const LcdLook& look,
                                            bool graphicsMode, int minWidth, int minHeight)
{
    // The width and the glyph lists come from ForGlyphs; the three heights that depend on slot 0
    // are then replaced below.
    PanelGeometry g = ForGlyphs(table, look, graphicsMode, minWidth, minHeight);
    const int tallest = g.heights_.empty() ? g.dotRows_
                                           : *std::max_element(g.heights_.begin(), g.heights_.end());
    g.dotRows_ = tallest;
    g.dotsHeight_ = Clamp(static_cast<long long>(tallest) * g.pix_);
    g.height_ = graphicsMode ? g.dotsHeight_ : std::max(g.dotsHeight_, std::max(minHeight, 0));
    return g;
}

PanelGeometry PanelGeometry::GridOnly(const LcdLook& look, int width, int height)
{
    PanelGeometry g;
    g.look_ = look;
    g.pix_ = std::max(look.lcdpix, 1);
    g.width_ = std::max(width, 0);
    g.height_ = std::max(height, 0);
    // The lone total of 0 puts every column past the glyphs, so CellColour answers dark without
    // touching the table, and the empty widths_ makes DotAt find nothing.
    g.columns_.push_back(0);
    return g;
}

PanelRect PanelGeometry::DotRect(int j, int column, int row) const
{
    return {(GlyphColumn(j) + column) * pix_, row * pix_, pix_, pix_};
}

PanelRect PanelGeometry::GuideFrame(int j) const
{
    const auto i = static_cast<std::size_t>(j);
    // The frame takes in one pixel column beyond the glyph's squares. An 8 x 16 glyph at column 0
    // with 5-pixel dots covers x 0..40 and y 1..79, while its squares end at x 39.
    return {columns_[i] * pix_, 1, widths_[i] * pix_ + 1, heights_[i] * pix_ - 1};
}

std::optional<PanelDot> PanelGeometry::DotAt(int x, int y) const
{
    // Negative points must go first: -1 / 5 is 0 in C++, which would hit the first dot.
    if (x < 0 || y < 0 || widths_.empty())
        return std::nullopt;
    const int c = x / pix_;
    const int r = y / pix_;
    if (graphicsMode_) {
        if (c < widths_[0] && r < heights_[0])
            return PanelDot{0, c, r};
        return std::nullopt;
    }
    // The last S_j <= c.
    const auto it = std::upper_bound(columns_.begin(), columns_.end() - 1, c);
    // columns_[0] is 0 and c is not negative, so the search passes at least one entry and the
    // subtraction can't wrap. Where a glyph of width 0 shares its start with the next one, the
    // later glyph is chosen.
    const auto j = static_cast<std::size_t>(it - columns_.begin()) - 1;
    if (j >= widths_.size() || c >= columns_[j] + widths_[j] || r >= heights_[j])
        return std::nullopt;
    return PanelDot{static_cast<int>(j), c - columns_[j], r};
}

// j is both input and output: the glyph to start from, moved forward to the one holding column. It
// doesn't move back, so a caller must ask for the columns of a row from left to right and reset j
// for the next row.
std::uint32_t PanelGeometry::CellColour(const GlyphTable& table, int column, int row,
                                        std::size_t& j, const ToolDrag* preview) const
{
    const std::uint32_t dark = Opaque(ColorRefToRgb(look_.darkcolor));
    // Outside the dots the grid shows, and a grid cell looks like a dark dot.
    if (row >= dotRows_ || column >= columns_.back())
        return dark;
    // The test above ensured that column is below the total, so this stops at a real glyph. The
    // loop also steps over glyphs of width 0.
    while (j + 1 < columns_.size() && columns_[j + 1] <= column)
        ++j;
    if (j >= widths_.size() || row >= heights_[j])
        return dark;
    const Bitmap& b = table.cells[j].glyph;
    const int l = column - columns_[j];
    // The table may have changed since the layout; never read past a bitmap.
    if (!b.Contains(l, row))
        return dark;
    // The preview applies to slot 0 in graphics mode; there the dot's colour after the drag
    // decides, elsewhere the bitmap as it stands.
    const bool lit = preview && graphicsMode_ && j == 0 ? IsInk(DraggedColour(*preview, b, l, row))
                                                        : b.IsLit(l, row);
    return lit ? Opaque(ColorRefToRgb(look_.litcolor)) : dark;
}

void PanelGeometry::Paint(const GlyphTable& table, int x, int y, int w, int h, std::uint32_t* out,
                          std::ptrdiff_t stride, const ToolDrag* preview) const
{
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // Added as long long because x + w may exceed int before it is cut to the panel.
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width_));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height_));
    if (x0 >= x1 || y0 >= y1)
        return;
    const int P = pix_;
    // At 3 pixels a square still shows one pixel of its colour; at 2 the outline would fill it.
    const bool outlined = P >= 3;
    const std::uint32_t outline = Opaque(kPanelOutline);
    // out belongs to the rectangle as requested, not as cut: with x = -10, panel pixel 0 goes to
    // index 10 of its row.
    const auto rowOut = [&](int py) { return out + (py - y) * stride + (x0 - x); };

    // The first glyph that may hold the leftmost column, found once.
    const int firstColumn = x0 / P;
    const auto first = std::upper_bound(columns_.begin(), columns_.end(), firstColumn);
    // Past the last glyph this is the glyph count, which is harmless because CellColour tests the
    // column against the total before it uses the index.
    const std::size_t firstGlyph =
        first == columns_.begin() ? 0 : static_cast<std::size_t>(first - columns_.begin()) - 1;

    // The inner rows of one row of squares are all alike: paint the first and
    // copy it to the others.
    int lastInnerRow = -1;
    int lastInnerY = 0;
    for (int py = y0; py < y1; ++py) {
        std::uint32_t* dst = rowOut(py);
        const int r = py / P;
        const int yin = py % P;
        if (outlined && (yin == 0 || yin == P - 1)) {
            std::fill(dst, dst + (x1 - x0), outline);
            continue;
        }
        if (r == lastInnerRow) {
            // The copied row has no guides yet. They must be drawn after this loop, or their
            // pixels would be repeated down the square.
            std::memcpy(dst, rowOut(lastInnerY), sizeof(std::uint32_t) * (x1 - x0));
            continue;
        }
        lastInnerRow = r;
        lastInnerY = py;
        // Each row starts at the left again, and the index can't go back by itself.
        std::size_t j = firstGlyph;
        int px = x0;
        while (px < x1) {
            const int c = px / P;
            // The first and last squares may be cut. With P = 5 and x0 = 7, the first square runs
            // from 5 to 10, and painting begins at xin = 2, inside the outline.
            const int cellEnd = std::min(x1, (c + 1) * P);
            const int cellStart = c * P;
            const std::uint32_t colour = CellColour(table, c, r, j, preview);
            for (; px < cellEnd; ++px) {
                const int xin = px - cellStart;
                dst[px - x0] = outlined && (xin == 0 || xin == P - 1) ? outline : colour;
            }
        }
    }
    if (outlined)
        PaintGuides(x0, y0, x1, y1, out + (y0 - y) * stride + (x0 - x), stride);
}

void PanelGeometry::PaintGuides(int x0, int y0, int x1, int y1, std::uint32_t* out,
                                std::ptrdiff_t stride) const
{
    const std::uint32_t guide = Opaque(kPanelGuide);
    // Clips every guide pixel to the painted rectangle, so the code below may ask for pixels
    // outside it.
    const auto put = [&](int px, int py) {
        if (px >= x0 && px < x1 && py >= y0 && py < y1)
            out[(py - y0) * stride + (px - x0)] = guide;
    };
    const int P = pix_;
    // Frames reach one pixel past their glyph's dots; start with the first
    // glyph whose frame can touch x0.
    std::size_t j = static_cast<std::size_t>(
        std::lower_bound(columns_.begin() + 1, columns_.end(),
                         static_cast<long long>(x0), [&](int col, long long v) {
                             // Skips frames that end before x0. With 5-pixel dots and a first
                             // glyph 8 columns wide, x0 = 40 still starts at that glyph, whose
                             // frame ends at x 40.
                             return static_cast<long long>(col) * P + 1 <= v;
                         }) -
        (columns_.begin() + 1));
    for (; j < widths_.size() && static_cast<long long>(columns_[j]) * P < x1; ++j) {
        const PanelRect f = GuideFrame(static_cast<int>(j));
        // The frame: a ring two pixels wide just inside f.
        if (!f.empty()) {
            const int fx1 = f.x + f.width;
            const int fy1 = f.y + f.height;
            for (int py = std::max(f.y, y0); py < std::min(fy1, y1); ++py) {
                const bool edgeRow = py < f.y + 2 || py >= fy1 - 2;
                // The top two and bottom two rows are drawn across; the rows between need just two
                // pixels at each side.
                if (edgeRow) {
                    for (int px = std::max(f.x, x0); px < std::min(fx1, x1); ++px)
                        put(px, py);
                } else {
                    put(f.x, py);
                    put(f.x + 1, py);
                    put(fx1 - 2, py);
                    put(fx1 - 1, py);
                }
            }
        }
        // The diagonals, dashed, each from its first point to just before its
        // last: (fx, 0) -> (fx + dx, dy) and (fx, dy) -> (fx + dx, 0).
        const long long fx = static_cast<long long>(columns_[j]) * P;
        const long long dx = static_cast<long long>(widths_[j]) * P;
        const long long dy = static_cast<long long>(heights_[j]) * P;
        const long long n = std::max(dx, dy);
        // MinorStep divides by 2n.
        if (n == 0)
            continue;
        long long from = 0;
        long long to = n;
        // A steeper diagonal runs through all its steps and leaves the cutting to put.
        if (dx >= dy) {
            // x advances one pixel a step: only the steps inside [x0, x1).
            from = std::max(from, x0 - fx);
            to = std::min(to, x1 - fx);
        }
        for (long long i = from; i < to; ++i) {
            // i counts from the start of the diagonal, not from x0, so the dashes of separately
            // painted strips join up: steps 0..17 are drawn, 18..23 skipped, and 24 begins the
            // next dash.
            if (i % (kDashOn + kDashOff) >= kDashOn)
                continue;
            int px;
            int down;
            if (dx >= dy) {
                px = static_cast<int>(fx + i);
                down = MinorStep(i, dy, n);
            } else {
                px = static_cast<int>(fx + MinorStep(i, dx, n));
                down = static_cast<int>(i);
            }
            put(px, down);
            // The second diagonal mirrors the first from row dy, one below the glyph's last pixel
            // row; put drops that point when it lies below the painted rectangle.
            put(px, static_cast<int>(dy - down));
        }
    }
}

std::vector<std::uint32_t> PaintWholePanel(const PanelGeometry& geometry, const GlyphTable& table)
{
    // The sides are widened before they are multiplied, and the stride passed below equals the
    // width, so the rows follow each other without gaps.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(geometry.width()) *
                                      static_cast<std::size_t>(geometry.height()));
    geometry.Paint(table, 0, 0, geometry.width(), geometry.height(), pixels.data(),
                   geometry.width());
    return pixels;
}

}  // namespace zorvane

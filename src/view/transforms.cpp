/*
 * Turns and mirrors glyphs, and trims, shifts or whitens a picture. Where dots move, the result is
 * built in a second bitmap and then put in place of the first, so no dot is overwritten before it
 * has been read. Trimming and whitening look for ink first and report whether they changed
 * anything.
 */
#include "view/transforms.h"

#include <algorithm>

namespace zorvane {

void TransformSlot(GlyphSlot& slot, GlyphTurn turn)
{
    const Bitmap& src = slot.glyph;
    const int w = src.width();
    const int h = src.height();
    const bool rotate = turn == GlyphTurn::RotateLeft || turn == GlyphTurn::RotateRight;
    Bitmap& out = slot.scratch;
    // A quarter turn swaps the sides, so this must come before the first Set. A glyph 3 wide and 2
    // high becomes 2 wide and 3 high: RotateLeft takes dot (2, 0) to (0, 0), RotateRight takes it
    // to (1, 2).
    out.Reset(rotate ? h : w, rotate ? w : h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = src.Row(y);
        for (int x = 0; x < w; ++x) {
            switch (turn) {
            case GlyphTurn::RotateLeft:
                out.Set(y, w - 1 - x, row[x]);
                break;
            case GlyphTurn::RotateRight:
                out.Set(h - 1 - y, x, row[x]);
                break;
            case GlyphTurn::FlipHorizontal:
                out.Set(w - 1 - x, y, row[x]);
                break;
            case GlyphTurn::FlipVertical:
                out.Set(x, h - 1 - y, row[x]);
                break;
            }
        }
    }
    // src refers to slot.glyph, so the glyph may change only now that every dot has been read.
    slot.glyph = out;
}

void TransformGlyphs(GlyphTable& table, GlyphTurn turn)
{
    // A count below 0 turns nothing, and one above kSlotCount stops at kSlotCount.
    const int n = std::clamp(table.count(), 0, kSlotCount);
    for (int i = 0; i < n; ++i)
        TransformSlot(table.cells[static_cast<std::size_t>(i)], turn);
}

namespace {

bool RowHasInk(const Bitmap& b, int y)
{
    const std::uint32_t* row = b.Row(y);
    return std::any_of(row, row + b.width(), IsInk);
}

bool ColumnHasInk(const Bitmap& b, int x)
{
    for (int y = 0; y < b.height(); ++y)
        if (b.IsLit(x, y))
            return true;
    return false;
}

}  // namespace

bool TrimBlankBorder(Bitmap& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    if (picture.empty())
        return false;
    // Each border that finds no ink stays 0, so a blank picture keeps its
    // top-left dot.
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    for (int y = 0; y < h; ++y)
        if (RowHasInk(picture, y)) {
            top = y;
            break;
        }
    for (int y = h - 1; y >= 0; --y)
        if (RowHasInk(picture, y)) {
            bottom = y;
            break;
        }
    for (int x = 0; x < w; ++x)
        if (ColumnHasInk(picture, x)) {
            left = x;
            break;
        }
    for (int x = w - 1; x >= 0; --x)
        if (ColumnHasInk(picture, x)) {
            right = x;
            break;
        }
    // All four borders are inclusive, hence the + 1. Ink at just (3, 2) and (6, 5) gives left 3,
    // right 6, top 2 and bottom 5, so a 4 x 4 picture.
    const int nw = right - left + 1;
    const int nh = bottom - top + 1;
    if (nw == w && nh == h)
        return false;
    Bitmap cut(nw, nh);
    for (int y = 0; y < nh; ++y)
        std::copy_n(picture.Row(top + y) + left, nw, cut.Row(y));
    picture = std::move(cut);
    return true;
}

void ShiftPicture(Bitmap& picture, int dx, int dy)
{
    Bitmap moved(picture.width(), picture.height());
    const int w = picture.width();
    const int h = picture.height();
    // The source columns that land inside: x + dx in [0, w).
    const int x0 = std::max(0, -dx);
    // With w = 10, dx = 3 copies columns 0 to 6 onto 3 to 9, and dx = -3 copies 3 to 9 onto 0 to
    // 6.
    const int x1 = std::min(w, w - dx);
    // A shift by the whole width or more leaves no column: dx = 12 gives x0 = 0 and x1 = -2, a
    // reversed range std::copy must not get. The row loop simply does not run when dy is as large.
    if (x0 < x1)
        for (int y = std::max(0, -dy); y < std::min(h, h - dy); ++y)
            std::copy(picture.Row(y) + x0, picture.Row(y) + x1, moved.Row(y + dy) + x0 + dx);
    picture = std::move(moved);
}

bool WhitenPicture(Bitmap& picture)
{
    const auto& px = picture.pixels();
    if (std::none_of(px.begin(), px.end(), IsInk))
        return false;
    // px refers into picture and is not used after this.
    picture.Reset(picture.width(), picture.height(), kWhite);
    return true;
}

}  // namespace zorvane

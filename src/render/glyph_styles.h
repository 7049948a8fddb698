#pragma once
// Bold and italic made from a face's regular glyph, for faces that have no
// such style. Both keep the regular glyph's design: bold adds weight only
// where that closes no gap, italic slants the glyph and keeps it in its cell.

#include "render/glyph_image.h"

namespace zorvane {

// Columns, right of the pen, that a style may light: the advance box, with
// keepSpacing less its first and last column where the regular glyph leaves
// them blank (the spacing between characters), and never less than the
// regular ink.
struct StyleColumns {
    int first = 0;
    int last = -1;
};
StyleColumns AllowedColumns(const GlyphImage& regular, bool keepSpacing);

// Heavier by `strength` dots: each stroke widens to the right (to the left
// where that is refused) one dot at a time, and from 2 on its horizontal
// strokes grow by half as much, inside the regular ink's rows. A new dot may
// not join two separate strokes, fill or split an enclosed space, leave no
// unlit dot between it and the next stroke, or fall outside columns; a
// stroke widens along its whole edge or not at all. The advance grows by
// one, as the classic rasterizer's bold does.
GlyphImage Embolden(const GlyphImage& regular, StyleColumns columns, int strength);

// Slanted by a quarter dot per row (x += y / 4) about the cell's middle row,
// inside columns: where the slanted glyph is too wide, columns that carry no
// stroke of their own are dropped (see glyph_styles.cpp), and only then is
// the slant lessened; the result is centred on the upright ink. baseline is
// in rows below the cell top, as the rasterizer places the glyph.
GlyphImage Slant(const GlyphImage& upright, StyleColumns columns, int baseline, int cellHeight);

}  // namespace zorvane

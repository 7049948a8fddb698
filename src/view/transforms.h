#pragma once
// Glyph transforms: quarter turns and mirror images of every glyph in use,
// trimming a picture's blank border, and moving a picture by whole dots.
// Dots keep their colours; only where they sit changes.

#include "render/bitmap.h"
#include "render/glyph_table.h"

namespace zorvane {

enum class GlyphTurn {
    RotateLeft,      // counter-clockwise: (x, y) -> (y, W - 1 - x)
    RotateRight,     // clockwise: (x, y) -> (H - 1 - y, x)
    FlipHorizontal,  // (x, y) -> (W - 1 - x, y)
    FlipVertical,    // (x, y) -> (x, H - 1 - y)
};

// Transforms one slot's glyph. The result is built in the slot's scratch
// bitmap (remade at the result's size) and copied back, so a rotation swaps
// the glyph's width and height.
void TransformSlot(GlyphSlot& slot, GlyphTurn turn);
// TransformSlot for every slot in use (table.count() of them).
void TransformGlyphs(GlyphTable& table, GlyphTurn turn);

// Cuts picture down to the smallest rectangle holding every ink dot (any
// colour but white). With no ink at all the top-left dot is kept, as a 1 x 1
// picture. Returns false, leaving picture alone, when nothing would change,
// which includes an empty (0 x 0) picture.
bool TrimBlankBorder(Bitmap& picture);

// Moves every dot by (dx, dy). Dots pushed past an edge are lost and the
// dots left behind turn white; nothing wraps around.
void ShiftPicture(Bitmap& picture, int dx, int dy);

// Paints every dot white, keeping the size. Returns false when it already was.
bool WhitenPicture(Bitmap& picture);

}  // namespace zorvane

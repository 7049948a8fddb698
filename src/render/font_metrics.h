#pragma once
// How a character cell (height and average single-byte width in pixels, as a
// font description gives them) becomes a FreeType pixel size and a baseline.
// Pure arithmetic on numbers read from a font, so it is tested without one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorvane {

// A cell height of 0 asks for the default size: the program's own default.
inline constexpr int kDefaultCellHeight = 16;
// Larger requests are clamped; nothing the program offers comes near this.
inline constexpr int kMaxPixelSize = 2048;

// Design metrics of an outline face, in font units (OS/2 table, or hhea when
// there is none).
struct FaceDesign {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;    // positive below the baseline
    int avgCharWidth = 0;  // 0 when unknown
    // Typographic ascender and descender (OS/2); CJK fonts set them to the
    // ideographic em box, so that they span exactly one em.
    int typoAscender = 0;
    int typoDescender = 0;  // negative below the baseline
};

struct CellMetrics {
    int ppem = 0;        // vertical pixels per em
    int xppem = 0;       // horizontal pixels per em (differs when width scales)
    int ascent = 0;      // baseline, rows below the cell top
    int cellHeight = 0;  // rows of the cell; drawing is clipped to them
};

// A face named explicitly: positive height is the cell height (ascent plus
// descent at the chosen ppem, never taller than asked), negative height the em
// height. width is the average single-byte width; 0 keeps the natural width.
CellMetrics ExplicitCellMetrics(const FaceDesign& design, int height, int width);

// Same, with the ppem and ascent a VDMX table gave for the cell height.
CellMetrics ExplicitCellMetricsFromVdmx(const FaceDesign& design, int ppem, int ascent,
                                        int cellHeight, int width);

// The stand-ins for 宋体 get that face's own proportions whatever their design
// says: em = cell height, ascent 220/256 of it, single-byte width half an em.
CellMetrics SongCellMetrics(int height, int width);

// The baseline (rows below the cell top) that puts a stand-in's ideographic
// em box onto a cell one em high: from the typographic ascender when the
// typographic metrics span the em, else 宋体's own 220/256.
int EmBoxBaseline(const FaceDesign& design, int ppem);

// Where a strike's glyphs have ink, in rows above the baseline: top is the
// upper edge of the highest lit row, bottom the lower edge of the lowest
// (negative below the baseline).
struct InkSpan {
    int top = 0;
    int bottom = 0;
};

// The baseline nearest `baseline` that keeps each span inside a cell of
// cellHeight rows, the first span first: a later span only narrows the choice
// where it can without pushing an earlier one out, and a span taller than the
// cell is passed over.
int FitBaseline(int baseline, int cellHeight, std::span<const InkSpan> spans);

// Pixel height, ascent and descent a VDMX table (the raw table bytes) gives
// for the largest size whose yMax - yMin fits cellHeight, for square pixels.
// Empty when the table is malformed or has no size that fits.
struct VdmxEntry {
    int ppem = 0;
    int yMax = 0;
    int yMin = 0;
};
std::optional<VdmxEntry> LookUpVdmx(const std::uint8_t* table, std::size_t size, int cellHeight);

// Height with 0 replaced by the default and clamped to the supported range,
// sign kept (negative = em height).
int EffectiveHeight(int height);

}  // namespace zorvane

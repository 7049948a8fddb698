#pragma once
// Figures over a whole character set drawn with one font description: the
// glyph-quality checks and the survey tool read them. Each glyph is drawn into
// a cell of its own (no margins, no offset, no underline).

#include <map>
#include <string>
#include <vector>

#include "base/status.h"
#include "render/bitmap.h"
#include "render/font_spec.h"

namespace zorvane {

class FontRasterizer;

struct GlyphFigures {
    int glyphs = 0;       // characters some face draws
    int missing = 0;      // characters no face draws
    int empty = 0;        // drawn, yet not one dot lit
    int duplicates = 0;   // identical to the glyph of an earlier character
    int faces = 0;        // faces that drew at least one glyph
    int offBaseline = 0;  // not on the baseline most glyphs of their face use
    int cutThatFits = 0;  // ink no taller than the cell, yet partly outside it
    int losingDots = 0;   // glyphs with lit dots outside their glyph
    long long lostDots = 0;
    // Against an 8x render of the same character by the same face.
    int brokenChecked = 0;
    int broken = 0;  // more separate parts than the large render
    // Horizontal runs of 1 to 3 dots (cuts through vertical strokes), and
    // how many of them are 1 dot.
    long long strokeRuns = 0;
    long long thinRuns = 0;
    // Against the regular glyph; only for bold or italic.
    int otherFace = 0;       // drawn by another face than the regular glyph
    int countersFilled = 0;  // fewer enclosed spaces than the regular glyph
    int partsMerged = 0;     // fewer separate parts than the regular glyph
    int partsSplit = 0;      // more separate parts than the regular glyph
    int spacingFilled = 0;   // ink in an edge column the regular glyph leaves blank
    long long regularDots = 0;
    long long styledDots = 0;
    // A few characters (UTF-8) for each figure above, by the figure's name.
    std::map<std::string, std::vector<std::string>> examples;
};

// Draws every character of gbkChars with font (height > 0; a double-byte
// glyph is 2 * width dots wide, a single-byte one width) and counts. With
// compareStrokes each glyph is also drawn eight times larger. Fails when the
// rasterizer fails on a font file.
Result<GlyphFigures> SurveyGlyphs(FontRasterizer& rasterizer, const std::vector<std::string>& gbkChars,
                                  const FontSpec& font, bool compareStrokes);

// Separate parts of a glyph's lit dots (dots touching at a corner belong
// together), and its enclosed unlit spaces (unlit dots joined side by side,
// not reaching the glyph's edge).
int CountParts(const Bitmap& glyph);
int CountCounters(const Bitmap& glyph);

}  // namespace zorvane

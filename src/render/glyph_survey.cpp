/*
 * Draws each character of a set into a bitmap of its own and adds up figures about the results. A
 * character goes through Draw in the asked font and, depending on the arguments, again at eight
 * times the size and in the regular style, to be compared with the first drawing. CountRegions
 * does the counting behind CountParts and CountCounters. Which baseline is the usual one is known
 * only after the last character, so rows are gathered per face and judged at the end. A drawing
 * that fails ends the survey without figures.
 */
#include "render/glyph_survey.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "base/gbk.h"
#include "render/font_metrics.h"
#include "render/font_rasterizer.h"

namespace zorvane {
namespace {

// Limits only the example lists; the counts themselves go on past it.
constexpr std::size_t kExamples = 8;
// The large render that tells a broken stroke from a separate one.
constexpr int kReferenceScale = 8;

// Parts of the dots that match `lit`, joined by side (4) or also by corner
// (8); parts smaller than minDots and, with enclosedOnly, parts touching the
// edge are not counted.
int CountRegions(const Bitmap& b, bool lit, bool corners, int minDots, bool enclosedOnly)
{
    // A flood fill with its own stack instead of recursion, so a large region cannot exhaust the
    // call stack. Dots are indexed as y * w + x; a bitmap without dots gives 0.
    const int w = b.width(), h = b.height();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    int regions = 0;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || b.IsLit(start % w, start / w) != lit)
            continue;
        int dots = 0;
        bool edge = false;
        // Marked when pushed, not when popped; otherwise a dot reached from two neighbours would
        // be stacked and counted twice.
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++dots;
            const int x = i % w, y = i / w;
            edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0))
                        continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int j = ny * w + nx;
                    if (!seen[j] && b.IsLit(nx, ny) == lit) {
                        seen[j] = 1;
                        stack.push_back(j);
                    }
                }
        }
        if (dots >= minDots && !(enclosedOnly && edge))
            ++regions;
    }
    return regions;
}

int CountDots(const Bitmap& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += b.IsLit(x, y);
    return n;
}

bool ColumnBlank(const Bitmap& b, int x)
{
    for (int y = 0; y < b.height(); ++y)
        if (b.IsLit(x, y))
            return false;
    return true;
}

// Text that is equal only for identical bitmaps. The size has to be in it because rows are joined
// without a break: a 2 x 8 and a 4 x 4 glyph could otherwise give the same text.
std::string Key(const Bitmap& b)
{
    std::string k = std::to_string(b.width()) + 'x' + std::to_string(b.height()) + ':';
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            k += b.IsLit(x, y) ? '#' : '.';
    return k;
}

// A glyph with the face that drew it; use stays empty when FaceFor names none, which SurveyGlyphs
// counts as missing.
struct Drawn {
    Bitmap glyph;
    std::optional<FontRasterizer::FaceUse> use;
};

// The cell is as wide as the character has bytes times font.width: with width 8, a two-byte
// character gets 16 columns.
Result<Drawn> Draw(FontRasterizer& r, const std::string& c, const FontSpec& font)
{
    Drawn d;
    const int height = EffectiveHeight(font.height);
    d.glyph.Reset(static_cast<int>(c.size()) * font.width, height);
    if (Status s = r.DrawChar(d.glyph, c, font, 0, 0); !s)
        return s;
    if (auto use = r.FaceFor(c, font))
        d.use = *use;
    return d;
}

}  // namespace

// Lit dots join at corners but unlit ones only by side, so a diagonal stroke is whole and also
// closes a space: four dots set like a diamond around one unlit dot are one part with one counter.
int CountParts(const Bitmap& glyph) { return CountRegions(glyph, true, true, 1, false); }

int CountCounters(const Bitmap& glyph) { return CountRegions(glyph, false, false, 1, true); }

Result<GlyphFigures> SurveyGlyphs(FontRasterizer& r, const std::vector<std::string>& chars,
                                  const FontSpec& spec, bool compareStrokes)
{
    FontSpec font = spec;
    // Cleared before the copies below are made, so that no drawing has an underline adding to its
    // dots, runs and parts.
    font.underline = 0;
    FontSpec regular = font;
    regular.weight = 400;
    regular.italic = 0;
    const bool styled = font.bold() || font.italic;
    FontSpec large = font;
    large.height = EffectiveHeight(font.height) * kReferenceScale;
    large.width = font.width * kReferenceScale;

    GlyphFigures f;
    const auto note = [&](const char* figure, const std::string& c) {
        auto& list = f.examples[figure];
        if (list.size() < kExamples)
            list.push_back(GbkToUtf8(c));
    };
    std::unordered_set<std::string> seen;
    // Per face: how many glyphs stand on each baseline row.
    std::map<std::string, std::map<int, std::vector<std::string>>> baselines;

    for (const std::string& c : chars) {
        auto d = Draw(r, c, font);
        if (!d)
            return d.status();
        if (!d->use) {
            ++f.missing;
            note("missing", c);
            continue;
        }
        const FontRasterizer::FaceUse& use = *d->use;
        const Bitmap& g = d->glyph;
        ++f.glyphs;
        const int dots = CountDots(g);
        // An empty glyph still takes part in the checks below, so a second one of the same size is
        // also a duplicate.
        if (dots == 0) {
            ++f.empty;
            note("empty", c);
        }
        if (!seen.insert(Key(g)).second) {
            ++f.duplicates;
            note("duplicates", c);
        }
        // The index belongs in the key because one font file can hold several faces.
        baselines[use.file + '\n' + std::to_string(use.index)][use.baseline].push_back(c);
        // Both ink rows are inclusive. In a cell 16 high, ink from -1 to 12 is 14 rows and would
        // fit, so it counts; ink from -1 to 16 is 18 rows and does not.
        if (use.dots > 0 && use.inkBottom - use.inkTop + 1 <= g.height() &&
            (use.inkTop < 0 || use.inkBottom >= g.height())) {
            ++f.cutThatFits;
            note("cutThatFits", c);
        }
        if (use.dots > dots) {
            ++f.losingDots;
            f.lostDots += use.dots - dots;
            note("losingDots", c);
        }
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width();) {
                int run = 0;
                while (x + run < g.width() && g.IsLit(x + run, y))
                    ++run;
                // Longer runs are left out as horizontal strokes: a row ##.##### adds one run, the
                // 2, and not the 5.
                if (run >= 1 && run <= 3) {
                    ++f.strokeRuns;
                    f.thinRuns += run == 1;
                }
                // An unlit dot gives a run of 0, so at least one step is taken or the loop would
                // never end.
                x += std::max(run, 1);
            }
        if (compareStrokes) {
            auto big = Draw(r, c, large);
            if (!big)
                return big.status();
            // Another face may build the character from different parts, so only the same face is
            // a fair reference.
            if (big->use && big->use->file == use.file && big->use->index == use.index) {
                ++f.brokenChecked;
                // Half the area one small dot covers at this scale, 8 * 8 / 2 = 32 dots; smaller
                // specks in the large render are not taken for parts.
                const int minDots = kReferenceScale * kReferenceScale / 2;
                if (CountParts(g) > CountRegions(big->glyph, true, true, minDots, false)) {
                    ++f.broken;
                    note("broken", c);
                }
            }
        }
        if (styled) {
            auto plain = Draw(r, c, regular);
            if (!plain)
                return plain.status();
            const Bitmap& p = plain->glyph;
            if (plain->use && (plain->use->file != use.file || plain->use->index != use.index)) {
                ++f.otherFace;
                note("otherFace", c);
            }
            // These comparisons also run when another face drew the regular glyph, so their
            // figures include differences between faces.
            if (CountCounters(g) < CountCounters(p)) {
                ++f.countersFilled;
                note("countersFilled", c);
            }
            const int parts = CountParts(g), plainParts = CountParts(p);
            if (parts < plainParts) {
                ++f.partsMerged;
                note("partsMerged", c);
            }
            if (parts > plainParts) {
                ++f.partsSplit;
                note("partsSplit", c);
            }
            // Both bitmaps have the same width, as Draw derives it from the same character and
            // font width. The test for 0 keeps p.width() - 1 from becoming -1; a glyph filled at
            // both edges counts once.
            if (g.width() > 0 && ((ColumnBlank(p, 0) && !ColumnBlank(g, 0)) ||
                                  (ColumnBlank(p, p.width() - 1) && !ColumnBlank(g, g.width() - 1)))) {
                ++f.spacingFilled;
                note("spacingFilled", c);
            }
            f.regularDots += CountDots(p);
            f.styledDots += dots;
        }
    }
    f.faces = static_cast<int>(baselines.size());
    for (const auto& [face, rows] : baselines) {
        // With 90 glyphs on row 12 and 5 on row 13, the 5 are off the baseline. On a tie the
        // lowest row number passes as the usual one, since the map is sorted, and the others
        // count.
        std::size_t most = 0;
        for (const auto& [row, list] : rows)
            most = std::max(most, list.size());
        bool skipped = false;  // the most used row, once
        for (const auto& [row, list] : rows) {
            if (list.size() == most && !skipped) {
                skipped = true;
                continue;
            }
            f.offBaseline += static_cast<int>(list.size());
            for (const std::string& c : list)
                note("offBaseline", c);
        }
    }
    return f;
}

}  // namespace zorvane

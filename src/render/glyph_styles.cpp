#include "render/glyph_styles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zorvane {
namespace {

// A glyph as a plain grid of dots in pen columns, for the styles' dot work.
struct Grid {
    int left = 0;  // pen column of x = 0
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> dots;

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < rows && dots[Index(x, y)];
    }
    void Set(int x, int y) { dots[Index(x, y)] = 1; }
    // Column by column: the styles walk down columns.
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * rows + y; }
};

// The image on a grid spanning pen columns from..to (at least the image).
Grid ToGrid(const GlyphImage& g, int from, int to)
{
    Grid grid;
    grid.left = std::min(from, g.left);
    grid.width = std::max(to, g.left + g.width - 1) - grid.left + 1;
    grid.rows = g.rows;
    grid.dots.assign(static_cast<std::size_t>(grid.width) * grid.rows, 0);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Get(x, y))
                grid.Set(x + g.left - grid.left, y);
    return grid;
}

// The grid cut to its ink, as an image with the original's placement.
GlyphImage ToImage(const Grid& grid, const GlyphImage& like)
{
    int from = grid.width, to = -1;
    for (int y = 0; y < grid.rows; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (grid.At(x, y)) {
                from = std::min(from, x);
                to = std::max(to, x);
            }
    if (to < from)
        from = to = 0;
    GlyphImage out = EmptyImage(to - from + 1, grid.rows);
    out.left = grid.left + from;
    out.top = like.top;
    out.advance = like.advance;
    for (int y = 0; y < grid.rows; ++y)
        for (int x = from; x <= to; ++x)
            if (grid.At(x, y))
                out.Set(x - from, y);
    return out;
}

// Parts of the dots around (x, y) (the 3 x 3 block less its centre) that are
// lit (or unlit), joined by side or, with corners, also by corner; with
// sideOnly only parts holding a side neighbour of (x, y) count.
int NeighbourParts(const bool (&lit)[3][3], bool want, bool corners, bool sideOnly)
{
    bool seen[3][3] = {};
    int parts = 0;
    for (int r0 = 0; r0 < 3; ++r0)
        for (int c0 = 0; c0 < 3; ++c0) {
            if ((r0 == 1 && c0 == 1) || seen[r0][c0] || lit[r0][c0] != want)
                continue;
            bool side = false;
            int stack[9][2], n = 0;
            stack[n][0] = r0, stack[n][1] = c0, ++n;
            seen[r0][c0] = true;
            while (n) {
                --n;
                const int r = stack[n][0], c = stack[n][1];
                side = side || ((r == 1) != (c == 1));
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int rr = r + dr, cc = c + dc;
                        if ((dr == 0 && dc == 0) || (!corners && dr != 0 && dc != 0) || rr < 0 ||
                            cc < 0 || rr > 2 || cc > 2 || (rr == 1 && cc == 1) || seen[rr][cc] ||
                            lit[rr][cc] != want)
                            continue;
                        seen[rr][cc] = true;
                        stack[n][0] = rr, stack[n][1] = cc, ++n;
                    }
            }
            if (side || !sideOnly)
                ++parts;
        }
    return parts;
}

// Whether lighting an unlit dot keeps the glyph's topology, by the mask of its
// lit neighbours (bit r * 3 + c of the 3 x 3 block, centre left out): they
// form one part (dots touching at a corner belong together) and its unlit
// neighbours one space reaching it by a side, so no strokes join, no enclosed
// space is filled or split and no new one appears.
using SimpleTable = std::array<bool, 512>;
SimpleTable MakeSimpleTable()
{
    SimpleTable t{};
    for (unsigned mask = 0; mask < 512; ++mask) {
        if (mask & (1u << 4))
            continue;
        bool lit[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                lit[r][c] = (mask >> (r * 3 + c)) & 1;
        t[mask] = NeighbourParts(lit, true, true, false) == 1 &&
                  NeighbourParts(lit, false, false, true) == 1;
    }
    return t;
}

bool Simple(const Grid& g, int x, int y)
{
    static const SimpleTable table = MakeSimpleTable();
    unsigned mask = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if ((r != 1 || c != 1) && g.At(x + c - 1, y + r - 1))
                mask |= 1u << (r * 3 + c);
    return table[mask];
}

// Every stroke one dot wider to the right (to the left where that is
// refused), keeping inside columns first..last of the grid: a new dot may not
// join strokes, touch the next stroke of its row or change the enclosed
// spaces (Simple).
void Widen(Grid& grid, int first, int last)
{
    const Grid before = grid;
    std::vector<std::size_t> added;
    // Widens one edge of a stroke (rows from..to of column x, the stroke on
    // the other side) in direction d, all rows or none: a stroke thickened
    // in some rows only looks notched.
    const auto grow = [&](int x, int from, int to, int d) {
        added.clear();
        bool ok = x >= first && x <= last;
        for (int y = from; ok && y <= to; ++y) {
            if (before.At(x, y))
                continue;  // already as wide on this side
            ok = !grid.At(x, y) && !grid.At(x + d, y) && Simple(grid, x, y);
            if (ok) {
                grid.Set(x, y);
                added.push_back(grid.Index(x, y));
            }
        }
        if (!ok)
            for (std::size_t i : added)
                grid.dots[i] = 0;
        return ok;
    };
    // Right edges of strokes: runs of rows where column x is lit and x + 1
    // is not, column by column from the left.
    for (int x = 0; x < before.width; ++x)
        for (int y = 0; y < before.rows;) {
            if (!before.At(x, y) || before.At(x + 1, y)) {
                ++y;
                continue;
            }
            const int from = y;
            while (y + 1 < before.rows && before.At(x, y + 1) && !before.At(x + 1, y + 1))
                ++y;
            if (!grow(x + 1, from, y, 1))
                grow(x - 1, from, y, -1);
            ++y;
        }
}

// Rows as columns: vertical work done by the horizontal code.
Grid Transposed(const Grid& g)
{
    Grid t;
    t.width = g.rows;
    t.rows = g.width;
    t.dots.assign(g.dots.size(), 0);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.At(x, y))
                t.Set(y, x);
    return t;
}

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Rows shift right by (height of the row's centre above the cell's middle)
// divided by `divisor`.
std::vector<int> Shifts(const GlyphImage& g, int baseline, int cellHeight, double divisor)
{
    const double middle = baseline - cellHeight / 2.0;  // above the baseline
    std::vector<int> shift(static_cast<std::size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y)
        shift[static_cast<std::size_t>(y)] = RoundHalfUp((g.top - y - 0.5 - middle) / divisor);
    return shift;
}

// Pen columns the ink covers once each row is shifted.
std::pair<int, int> ShiftedSpan(const GlyphImage& g, const std::vector<int>& shift)
{
    int from = 1 << 30, to = -(1 << 30);
    for (int y = 0; y < g.rows; ++y) {
        // The row's first and last lit dot, a byte at a time.
        const std::uint8_t* row = g.bits.data() + static_cast<std::size_t>(y) * g.pitch;
        int a = 0, b = g.pitch - 1;
        while (a < g.pitch && !row[a])
            ++a;
        if (a == g.pitch)
            continue;
        while (!row[b])
            --b;
        const int first = 8 * a + std::countl_zero(row[a]);
        const int last = 8 * b + 7 - std::countr_zero(row[b]);
        const int s = shift[static_cast<std::size_t>(y)];
        from = std::min(from, g.left + first + s);
        to = std::max(to, g.left + last + s);
    }
    return {from, to};
}

// The image less its blank columns at either side.
GlyphImage CutToInk(const GlyphImage& g)
{
    const InkBox ink = FindInk(g);
    if (!ink.dots)
        return g;
    GlyphImage out = EmptyImage(ink.right - ink.left + 1, g.rows);
    out.left = g.left + ink.left;
    out.top = g.top;
    out.advance = g.advance;
    for (int y = 0; y < g.rows; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (g.Get(x, y))
                out.Set(x - ink.left, y);
    return out;
}

// What dropping a column costs the glyph, row by row: nothing may vanish
// (every dot of the column equals its left or right neighbour, so only runs
// of two or more get shorter), and short runs are dearer to shorten than long
// ones: a stroke two dots wide thins, a gap of two narrows.
constexpr int kNotDroppable = 1 << 30;
int DropCost(int runLength, bool lit)
{
    if (runLength < 2)
        return kNotDroppable;
    if (lit)
        return runLength == 2 ? 8 : 2;
    return runLength == 2 ? 4 : 1;
}

// The image less up to `count` columns, the cheapest first (the one nearest
// the middle among equals); the outermost columns keep the ink's edges.
// Costs are counted once a round; within it a column goes only while the
// runs it shortens still cost what they did.
GlyphImage DropColumns(const GlyphImage& g, int count)
{
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            rows[static_cast<std::size_t>(y)].push_back(g.Get(x, y));
    int width = g.width;
    // Per row, which run each dot belongs to, and that run's length.
    std::vector<std::vector<int>> runOf(rows.size());
    std::vector<std::vector<int>> runLength(rows.size());
    while (count > 0 && width > 2) {
        std::vector<long long> cost(static_cast<std::size_t>(width), 0);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            const std::vector<std::uint8_t>& r = rows[y];
            runOf[y].assign(static_cast<std::size_t>(width), 0);
            runLength[y].clear();
            for (int x = 0; x < width;) {
                int end = x;
                while (end < width && r[static_cast<std::size_t>(end)] == r[static_cast<std::size_t>(x)])
                    ++end;
                for (int i = x; i < end; ++i)
                    runOf[y][static_cast<std::size_t>(i)] = static_cast<int>(runLength[y].size());
                runLength[y].push_back(end - x);
                x = end;
            }
            for (int x = 1; x + 1 < width; ++x) {
                const int length = runLength[y][static_cast<std::size_t>(runOf[y][static_cast<std::size_t>(x)])];
                cost[static_cast<std::size_t>(x)] += DropCost(length, r[static_cast<std::size_t>(x)] != 0);
            }
        }
        std::vector<int> order;
        for (int x = 1; x + 1 < width; ++x)
            if (cost[static_cast<std::size_t>(x)] < kNotDroppable)
                order.push_back(x);
        if (order.empty())
            break;
        const double middle = (width - 1) / 2.0;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const long long ca = cost[static_cast<std::size_t>(a)], cb = cost[static_cast<std::size_t>(b)];
            return ca != cb ? ca < cb : std::abs(a - middle) < std::abs(b - middle);
        });
        // Runs shorten as columns go; a column whose cost has risen since
        // it was counted waits for the next round.
        std::vector<std::vector<int>> left = runLength;
        std::vector<int> dropped;
        for (int x : order) {
            if (static_cast<int>(dropped.size()) == count)
                break;
            long long now = 0;
            for (std::size_t y = 0; y < rows.size() && now < kNotDroppable; ++y)
                now += DropCost(left[y][static_cast<std::size_t>(runOf[y][static_cast<std::size_t>(x)])],
                                rows[y][static_cast<std::size_t>(x)] != 0);
            if (now > cost[static_cast<std::size_t>(x)])
                continue;
            for (std::size_t y = 0; y < rows.size(); ++y)
                --left[y][static_cast<std::size_t>(runOf[y][static_cast<std::size_t>(x)])];
            dropped.push_back(x);
        }
        std::sort(dropped.rbegin(), dropped.rend());
        for (int x : dropped)
            for (std::vector<std::uint8_t>& r : rows)
                r.erase(r.begin() + x);
        width -= static_cast<int>(dropped.size());
        count -= static_cast<int>(dropped.size());
    }
    GlyphImage out = EmptyImage(width, g.rows);
    out.left = g.left;
    out.top = g.top;
    out.advance = g.advance;
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                out.Set(x, y);
    return out;
}

// The image with every row moved by its shift, cut to the ink. Where a row
// moves one dot further than the row below, a stroke running down to the left
// through a corner would come apart: a dot joins the ends again, right of the
// lower end or else left of the upper one, never filling a one-dot gap.
GlyphImage Sheared(const GlyphImage& g, const std::vector<int>& shift, int dx)
{
    const auto [from, to] = ShiftedSpan(g, shift);
    GlyphImage out = EmptyImage(to - from + 1, g.rows);
    out.left = from + dx;
    out.top = g.top;
    out.advance = g.advance;
    const auto place = [&](int x, int y) {
        out.Set(g.left + x + shift[static_cast<std::size_t>(y)] - from, y);
    };
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (!g.Get(x, y))
                continue;
            place(x, y);
            const bool steps = y + 1 < g.rows && shift[static_cast<std::size_t>(y)] >
                                                     shift[static_cast<std::size_t>(y + 1)];
            if (!steps || !g.At(x - 1, y + 1) || g.At(x, y + 1) || g.At(x - 1, y))
                continue;
            // Both candidates land in the same column, below or beside.
            if (!g.At(x + 1, y + 1))
                place(x, y + 1);
            else if (!g.At(x - 2, y))
                place(x - 1, y);
        }
    return out;
}

}  // namespace

StyleColumns AllowedColumns(const GlyphImage& g, bool keepSpacing)
{
    const InkBox ink = FindInk(g);
    const auto lit = [&](int penX) {
        const int x = penX - g.left;
        for (int y = 0; y < g.rows; ++y)
            if (g.At(x, y))
                return true;
        return false;
    };
    StyleColumns c{0, g.advance - 1};
    if (keepSpacing && g.advance > 2) {
        c.first = lit(0) ? 0 : 1;
        c.last = lit(g.advance - 1) ? g.advance - 1 : g.advance - 2;
    }
    if (ink.dots) {
        c.first = std::min(c.first, g.left + ink.left);
        c.last = std::max(c.last, g.left + ink.right);
    }
    return c;
}

GlyphImage Embolden(const GlyphImage& regular, StyleColumns columns, int strength)
{
    Grid grid = ToGrid(regular, columns.first, columns.last);
    const int left = grid.left;
    for (int i = 0; i < strength; ++i)
        Widen(grid, columns.first - left, columns.last - left);
    if (strength >= 2) {
        // Horizontal strokes grow too, within the regular ink's rows.
        const InkBox ink = FindInk(regular);
        grid = Transposed(grid);
        for (int i = 0; i < strength / 2; ++i)
            Widen(grid, ink.top, ink.bottom);
        grid = Transposed(grid);
        grid.left = left;
    }
    GlyphImage out = ToImage(grid, regular);
    out.advance = regular.advance + 1;
    return out;
}

GlyphImage Slant(const GlyphImage& upright, StyleColumns columns, int baseline, int cellHeight)
{
    const InkBox ink = FindInk(upright);
    if (!ink.dots)
        return upright;
    const int room = columns.last - columns.first + 1;
    GlyphImage g = upright;
    std::vector<int> shift = Shifts(g, baseline, cellHeight, 4);
    auto span = ShiftedSpan(g, shift);
    if (const int excess = span.second - span.first + 1 - room; excess > 0) {
        g = DropColumns(CutToInk(g), excess);
        span = ShiftedSpan(g, shift);
    }
    if (span.second - span.first + 1 > room) {
        // The steepest slant that fits: the span narrows as the divisor grows.
        int lo = 5, hi = 4 * g.rows + 8;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const auto s = ShiftedSpan(g, Shifts(g, baseline, cellHeight, mid));
            if (s.second - s.first + 1 <= room)
                hi = mid;
            else
                lo = mid + 1;
        }
        shift = Shifts(g, baseline, cellHeight, lo);
        span = ShiftedSpan(g, shift);
    }
    // Centred where the upright ink was, then held inside the columns.
    const double centre = upright.left + (ink.left + ink.right) / 2.0;
    int dx = RoundHalfUp(centre - (span.first + span.second) / 2.0);
    dx = std::min(dx, columns.last - span.second);
    dx = std::max(dx, columns.first - span.first);
    return Sheared(g, shift, dx);
}

}  // namespace zorvane

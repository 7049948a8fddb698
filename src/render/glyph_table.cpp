/*
 * Turns a GBK text into one bitmap per character, stored in the table's cells in text order.
 * RenderInto does the work for both table types: it splits the text, refuses too many characters
 * or too large glyphs before it touches a cell, then sizes and draws each glyph. The table's texts
 * tell how many cells belong to the current render, and they are emptied whenever a failure is
 * returned.
 */
#include "render/glyph_table.h"

#include <algorithm>
#include <climits>
#include <new>

#include "render/font_rasterizer.h"
#include "base/gbk.h"

namespace zorvane {

// A locked size replaces font size and margins altogether. Without one, width 8 and side margins
// of 1 give 2 * 8 + 2 = 18 columns for a two-byte character and 10 for a single-byte one.
std::pair<int, int> GlyphSize(int charBytes, const FontSpec& font, const GlyphMargins& margins,
                              const LockedSize* lock)
{
    long w;
    long h;
    if (lock) {
        w = charBytes == 2 ? lock->width : SingleByteWidth(lock->width);
        h = lock->height;
    } else {
        w = static_cast<long>(charBytes) * font.width + margins.left + margins.right;
        h = static_cast<long>(font.height) + margins.top + margins.bottom;
    }
    // Margins or a typed locked size can go below zero; such a glyph is empty.
    const auto side = [](long v) { return static_cast<int>(std::clamp<long>(v, 0, INT_MAX)); };
    return {side(w), side(h)};
}

namespace {

// Where a character is drawn; beyond this it is far outside any glyph, and
// the rasterizer's own arithmetic stays inside int.
int DrawingOrigin(std::int32_t offset, int margin)
{
    // The sum is made in long long, so an offset near the int limit cannot overflow before it is
    // clamped: 2147483647 + 10 becomes 1048576.
    constexpr long long kFar = 1LL << 20;
    return static_cast<int>(std::clamp(static_cast<long long>(offset) + margin, -kFar, kFar));
}

template <class Table>
Status RenderInto(Table& table, std::string_view gbkText, FontSpec& font,
                  const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer)
{
    // The strings of the last render are reused: a library run renders
    // thousands of batches.
    std::vector<std::string>& chars = table.texts;
    SplitGbkInto(gbkText, chars);
    // Has to precede the drawing loop, which uses one index for both texts and cells.
    if (chars.size() > static_cast<std::size_t>(kSlotCount)) {
        // chars is the table's own list, so the count is read before clear() empties it.
        const std::size_t count = chars.size();
        chars.clear();
        return Status::Fail("the text has " + std::to_string(count) + " characters; at most " +
                            std::to_string(kSlotCount) + " fit in one render");
    }
    // A glyph's size depends only on its character's byte count.
    const std::pair<int, int> sizes[2] = {GlyphSize(1, font, margins, lock),
                                          GlyphSize(2, font, margins, lock)};
    const auto sizeOf = [&](const std::string& c) { return sizes[c.size() == 2 ? 1 : 0]; };
    // Only sizes the text uses are checked: a two-byte size over the limit does not stop a text of
    // single-byte characters.
    if (auto big = std::find_if(chars.begin(), chars.end(),
                                [&](const std::string& c) {
                                    const auto [w, h] = sizeOf(c);
                                    return w > kMaxGlyphSide || h > kMaxGlyphSide;
                                });
        big != chars.end()) {
        const auto [w, h] = sizeOf(*big);
        chars.clear();
        return Status::Fail("a glyph of " + std::to_string(w) + " x " + std::to_string(h) +
                            " dots is larger than the " + std::to_string(kMaxGlyphSide) + " x " +
                            std::to_string(kMaxGlyphSide) + " supported");
    }
    Status status;
    try {
        for (std::size_t j = 0; j < table.texts.size(); ++j) {
            const std::string& c = table.texts[j];
            auto& slot = table.cells[j];
            const bool doubleByte = c.size() == 2;
            const auto [w, h] = sizes[doubleByte ? 1 : 0];
            // Written into the caller's font, which therefore keeps the value of the last
            // character drawn.
            font.charset = doubleByte ? 134 : 1;
            // A size with a zero side has nothing to draw; the character still keeps its place in
            // texts, so later ones stay matched to their cells.
            slot.glyph.Reset(w, h);
            if (slot.glyph.empty())
                continue;
            Status s = rasterizer.DrawChar(slot.glyph, c, font, DrawingOrigin(slot.xOffset, margins.left),
                                           DrawingOrigin(slot.yOffset, margins.top));
            // Keeps the first failure but goes on drawing the remaining characters.
            if (!s && status)
                status = s;
        }
    } catch (const std::bad_alloc&) {
        // Up to 100 glyphs of 1280 x 1280 dots may not fit; give back what
        // the ones drawn so far took, so the caller can go on.
        int w = 0;
        int h = 0;
        for (const std::string& c : table.texts) {
            w = std::max(w, sizes[c.size() == 2 ? 1 : 0].first);
            h = std::max(h, sizes[c.size() == 2 ? 1 : 0].second);
        }
        const std::size_t count = table.texts.size();
        // Goes over all cells, not just those of this text, so bitmaps left from an earlier,
        // longer render are dropped too.
        for (auto& slot : table.cells) {
            slot.glyph = {};
            // Compiled only for tables whose slots have this member, which lets one body serve
            // both types.
            if constexpr (requires { slot.scratch; })
                slot.scratch = {};
        }
        table.texts.clear();
        return Status::Fail("not enough memory for " + std::to_string(count) + " glyphs of up to " +
                            std::to_string(w) + " x " + std::to_string(h) + " dots");
    }
    // After a failed drawing the cells keep their bitmaps; the empty text list is what marks them
    // as not valid.
    if (!status)
        table.texts.clear();
    return status;
}

}  // namespace

Status RenderGlyphs(GlyphTable& table, std::string_view gbkText, FontSpec& font,
                    const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer)
{
    return RenderInto(table, gbkText, font, margins, lock, rasterizer);
}

Status RenderGlyphs(MonoGlyphTable& table, std::string_view gbkText, FontSpec& font,
                    const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer)
{
    return RenderInto(table, gbkText, font, margins, lock, rasterizer);
}

}  // namespace zorvane

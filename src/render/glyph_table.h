#pragma once
// The GlyphTable: 100 slots, each a glyph bitmap, a scratch bitmap for the
// transforms and the slot's drawing offsets, plus the characters in use.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"
#include "render/bitmap.h"
#include "render/font_spec.h"
#include "render/mono_bitmap.h"

namespace zorvane {

class FontRasterizer;

inline constexpr int kSlotCount = 100;
inline constexpr int kMarginLimit = 512;
// Largest side of a rendered glyph: the largest size the controls offer
// (256) with both margins at their limit. Keeps a table of 100 glyphs within
// memory whatever a size box was typed into.
inline constexpr int kMaxGlyphSide = 256 + 2 * kMarginLimit;

struct GlyphSlot {
    Bitmap glyph;
    Bitmap scratch;
    // Belong to the slot position, not the character: they survive re-renders.
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;
};

struct GlyphTable {
    // Entry i is the GBK text of slot i: one character (1 or 2 bytes), or in
    // graphics mode the picture's file name.
    std::vector<std::string> texts;
    std::array<GlyphSlot, kSlotCount> cells;

    int count() const { return static_cast<int>(texts.size()); }
};

// A library batch: the same slots with packed 1-bit glyphs only, as the
// encoders read them; 100 glyphs of 256 x 256 take 800 KB instead of 25 MB.
struct MonoSlot {
    MonoBitmap glyph;
    std::int32_t xOffset = 0;
    std::int32_t yOffset = 0;
};

struct MonoGlyphTable {
    std::vector<std::string> texts;
    std::array<MonoSlot, kSlotCount> cells;

    int count() const { return static_cast<int>(texts.size()); }
};

struct GlyphMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct LockedSize {
    int width = 16;
    int height = 16;
};

// Size of the glyph of a character of charBytes bytes (1 or 2). With lock set
// the margins do not count. Negative results become 0, results past INT_MAX
// become INT_MAX.
std::pair<int, int> GlyphSize(int charBytes, const FontSpec& font, const GlyphMargins& margins,
                              const LockedSize* lock);

// Re-renders the whole table from gbkText: splits it into characters, sizes
// and clears each slot's glyph and draws its character at (x offset + left
// margin, y offset + top margin). font.charset is left at the last glyph's
// value. lock is null while the size is not locked. Fails, leaving the table
// empty, when the text has more than 100 characters, a glyph would be larger
// than kMaxGlyphSide either way (before anything is allocated), a font file
// fails or the glyphs do not fit in memory.
Status RenderGlyphs(GlyphTable& table, std::string_view gbkText, FontSpec& font,
                    const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer);
// The same dots straight into packed rows.
Status RenderGlyphs(MonoGlyphTable& table, std::string_view gbkText, FontSpec& font,
                    const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer);

}  // namespace zorvane

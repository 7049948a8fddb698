#include "render/glyph_table.h"

#include <algorithm>

#include "render/font_rasterizer.h"
#include "render/gbk.h"

namespace zorvane {

std::pair<int, int> GlyphSize(int charBytes, const FontSpec& font, const GlyphMargins& margins,
                              const LockedSize* lock)
{
    long w;
    long h;
    if (lock) {
        w = charBytes == 2 ? lock->width : lock->width / 2;
        h = lock->height;
    } else {
        w = static_cast<long>(charBytes) * font.width + margins.left + margins.right;
        h = static_cast<long>(font.height) + margins.top + margins.bottom;
    }
    // Margins or a typed locked size can go below zero; such a glyph is empty.
    return {static_cast<int>(std::max(w, 0L)), static_cast<int>(std::max(h, 0L))};
}

Status RenderGlyphs(GlyphTable& table, std::string_view gbkText, FontSpec& font,
                    const GlyphMargins& margins, const LockedSize* lock, FontRasterizer& rasterizer)
{
    table.texts.clear();
    std::vector<std::string> chars = SplitGbk(gbkText);
    if (chars.size() > static_cast<std::size_t>(kSlotCount))
        return Status::Fail("the text has " + std::to_string(chars.size()) +
                            " characters; at most " + std::to_string(kSlotCount) +
                            " fit in one render");
    table.texts = std::move(chars);
    Status status;
    for (std::size_t j = 0; j < table.texts.size(); ++j) {
        const std::string& c = table.texts[j];
        GlyphSlot& slot = table.slots[j];
        const int n = static_cast<int>(c.size());
        const auto [w, h] = GlyphSize(n, font, margins, lock);
        font.charset = n == 2 ? 134 : 1;
        slot.glyph.Reset(w, h);
        if (slot.glyph.empty())
            continue;
        Status s = rasterizer.DrawChar(slot.glyph, c, font, slot.xOffset + margins.left,
                                       slot.yOffset + margins.top);
        if (!s && status)
            status = s;
    }
    if (!status)
        table.texts.clear();
    return status;
}

}  // namespace zorvane

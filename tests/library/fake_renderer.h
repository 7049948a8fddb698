#pragma once
// A renderer for library tests that needs no font: each character gets a
// fixed pattern that depends on its code, or art given by the test, drawn at
// the slot's offset like the real renderer does.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/gbk.h"
#include "render/glyph_table.h"
#include "support/test_util.h"

namespace zorvane::test {

struct FakeRenderer {
    int width1 = 4, height1 = 8;   // single-byte glyphs
    int width2 = 8, height2 = 8;   // double-byte glyphs
    std::map<std::string, Bitmap> art;  // GBK character -> its glyph
    int calls = 0;

    // Dot (x, y) of the pattern of a character: a few diagonal strokes that
    // differ from code to code, so a glyph in the wrong place shows.
    static bool PatternDot(std::string_view c, int x, int y)
    {
        unsigned code = 0;
        for (char b : c)
            code = code * 256 + static_cast<unsigned char>(b);
        return ((x * 3 + y * 5 + code) % 7) == 0 || ((code >> ((x + y) % 16)) & 1) != 0;
    }

    static void Light(Bitmap& glyph, int x, int y) { glyph.Set(x, y, kBlack); }
    static void Light(MonoBitmap& glyph, int x, int y) { glyph.Light(x, y); }

    // Draws into a GlyphTable as typing does, or into a library batch.
    template <class Table>
    Status operator()(std::string_view chunk, Table& table)
    {
        ++calls;
        table.texts = SplitGbk(chunk);
        if (table.texts.size() > static_cast<std::size_t>(kSlotCount))
            return Status::Fail("more than 100 characters in a batch");
        for (std::size_t i = 0; i < table.texts.size(); ++i) {
            const std::string& c = table.texts[i];
            auto& slot = table.cells[i];
            const auto it = art.find(c);
            const int w = it != art.end() ? it->second.width() : c.size() == 2 ? width2 : width1;
            const int h = it != art.end() ? it->second.height() : c.size() == 2 ? height2 : height1;
            slot.glyph.Reset(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = x - slot.xOffset;
                    const int sy = y - slot.yOffset;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    const bool lit = it != art.end() ? it->second.IsLit(sx, sy) : PatternDot(c, sx, sy);
                    if (lit)
                        Light(slot.glyph, x, y);
                }
        }
        return Status::Ok();
    }

    // The glyph this renderer draws for c at offset 0, for expectations.
    Bitmap GlyphOf(const std::string& c)
    {
        auto table = std::make_unique<GlyphTable>();
        (*this)(c, *table);
        --calls;
        return table->cells[0].glyph;
    }
};

}  // namespace zorvane::test

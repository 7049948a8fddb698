// Draws a contact sheet of glyphs as the program renders them: one cell per
// character, dots enlarged, black on white with a faint grid so dots can be
// counted, for the documentation.
//   usage: zorvane_glyph_sheet [--font FACE] [--size N] [--bold] [--italic]
//              [--columns N] [--scale N] -o FILE.png TEXT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/save.h"
#include "render/font_rasterizer.h"
#include "render/glyph_table.h"
#include "view/panel_png.h"

namespace {

// All four colours are opaque greys with the alpha in the top byte, so the order of red and blue
// does not matter.
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF202020;
constexpr std::uint32_t kGrid = 0xFFE4E4E4;
// Fills the sheet before any cell is drawn, so it stays visible as the lines between cells and in
// the unused cells of the last row.
constexpr std::uint32_t kGap = 0xFF9A9A9A;

// Returns the exit code 2 so that callers can write return Usage(). Failures in drawing, encoding
// or saving exit with 1 instead.
int Usage()
{
    std::fprintf(stderr, "usage: zorvane_glyph_sheet [--font FACE] [--size N] [--bold] [--italic]\n"
                         "           [--columns N] [--scale N] -o FILE.png TEXT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string face = "宋体";
    std::string output;
    std::string text;
    int size = 16;
    int columns = 16;
    int scale = 4;
    bool bold = false;
    bool italic = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch, since the text may not
        // start with '-', and ends in Usage. So does a second text argument: text with spaces must
        // be quoted.
        const bool more = i + 1 < argc;
        if (a == "--font" && more)
            face = argv[++i];
        else if (a == "--size" && more)
            size = std::atoi(argv[++i]);
        else if (a == "--columns" && more)
            columns = std::atoi(argv[++i]);
        else if (a == "--scale" && more)
            scale = std::atoi(argv[++i]);
        else if (a == "--bold")
            bold = true;
        else if (a == "--italic")
            italic = true;
        else if (a == "-o" && more)
            output = argv[++i];
        else if (text.empty() && !a.empty() && a[0] != '-')
            text = a;
        else
            return Usage();
    }
    // atoi gives 0 for something that is no number, and the lower limits refuse it. They also keep
    // the divisions by cols and scale below from dividing by zero, and a size of 3 still gives a
    // font width of 1.
    if (output.empty() || text.empty() || size < 3 || size > 256 || columns < 1 || scale < 1 ||
        scale > 16)
        return Usage();
    auto gbkText = zorvane::Utf8ToGbk(text);
    auto gbkFace = zorvane::Utf8ToGbk(face);
    if (!gbkText || !gbkFace) {
        std::fprintf(stderr, "zorvane_glyph_sheet: the text or face has no GBK form\n");
        return 2;
    }

    zorvane::FontSpec font;
    zorvane::SetFaceName(font, *gbkFace);
    font.height = size;
    // Width of a single-byte glyph; a double-byte one takes two. Size 16 gives 8 and 16 dots, size
    // 15 gives 7 and 14.
    font.width = size / 2;
    font.weight = bold ? 700 : 400;
    font.italic = italic ? 1 : 0;
    zorvane::FontRasterizer rasterizer;
    const std::vector<std::string> chars = zorvane::SplitGbk(*gbkText);
    const int cellW = 2 * font.width;  // single-byte glyphs take the left half
    // The extra dot is the line after each cell, and the + 1 in width and height is the line
    // before the first. Size 16 at scale 4 gives a pitch of 65.
    const int pitchX = cellW * scale + 1;
    const int pitchY = size * scale + 1;
    // A text shorter than one row narrows the sheet instead of leaving empty columns.
    const int cols = std::min<int>(columns, static_cast<int>(chars.size()));
    // Rounds up: 20 characters in 16 columns need (20 + 15) / 16 = 2 rows.
    const int rows = (static_cast<int>(chars.size()) + cols - 1) / cols;
    const int width = cols * pitchX + 1;
    const int height = rows * pitchY + 1;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kGap);

    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The byte count of the character, one or two, sets how many half-width units its bitmap
        // gets.
        zorvane::Bitmap glyph(static_cast<int>(chars[i].size()) * font.width, size);
        if (zorvane::Status s = rasterizer.DrawChar(glyph, chars[i], font, 0, 0); !s) {
            std::fprintf(stderr, "zorvane_glyph_sheet: %s\n", s.message().c_str());
            return 1;
        }
        // With 16 columns and a pitch of 65, character 17 goes to column 1, row 1 and starts at
        // (66, 66).
        const int x0 = static_cast<int>(i % cols) * pitchX + 1;
        const int y0 = static_cast<int>(i / cols) * pitchY + 1;
        for (int y = 0; y < size * scale; ++y)
            for (int x = 0; x < cellW * scale; ++x) {
                const int dx = x / scale, dy = y / scale;
                std::uint32_t c = kPaper;
                // The width test must come first: the right half of a single-byte character's cell
                // lies outside its bitmap. Ink is chosen before grid, so strokes stay solid; the
                // grid marks the first line of each enlarged dot, and only from scale 3 up.
                if (dx < glyph.width() && glyph.IsLit(dx, dy))
                    c = kInk;
                else if (scale >= 3 && (x % scale == 0 || y % scale == 0))
                    c = kGrid;
                pixels[static_cast<std::size_t>(y0 + y) * width + x0 + x] = c;
            }
    }
    auto png = zorvane::EncodePng(pixels.data(), width, height, width);
    if (!png) {
        std::fprintf(stderr, "zorvane_glyph_sheet: %s\n", png.message().c_str());
        return 1;
    }
    // The output is written only after every glyph is drawn and encoded, so an earlier error
    // leaves an existing file alone.
    if (zorvane::Status s = zorvane::SaveFile(output, *png); !s) {
        std::fprintf(stderr, "zorvane_glyph_sheet: %s: %s\n", output.c_str(), s.message().c_str());
        return 1;
    }
    return 0;
}

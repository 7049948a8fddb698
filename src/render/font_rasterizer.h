#pragma once
// Draws characters with FreeType in 1-bit mono, faces found through
// fontconfig. FreeType stays inside the .cpp: no FT_ type leaks out.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "render/bitmap.h"
#include "render/font_spec.h"
#include "render/mono_bitmap.h"

namespace zorvane {

class FontRasterizer {
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // Draws one character (1 or 2 GBK bytes) in black into target with the
    // top-left of its character cell at (x, y), clipped to the bitmap. A face
    // that is not installed is substituted and a character the face lacks is
    // drawn from the 宋体 stand-ins, both silently, as users expect of a font
    // dialog. Fails only when FreeType itself fails on a font file.
    // spec.height > 0 is the cell height, < 0 the em height, 0 the default of
    // 16 pixels; spec.width the average single-byte width, 0 the natural one.
    // A byte string that is no GBK character draws nothing.
    Status DrawChar(Bitmap& target, std::string_view gbkChar, const FontSpec& spec, int x, int y);
    // The same dots lit in packed rows.
    Status DrawChar(MonoBitmap& target, std::string_view gbkChar, const FontSpec& spec, int x, int y);

    // Whether the FontSpec's face (or font file) can be used as named; the command
    // line refuses an unknown face instead of substituting it. Fails with
    // `font not found: "NAME"` and the reason.
    Status CheckFace(const FontSpec& spec);

    // Which face and pixel size draw a character (diagnostics, benchmarks).
    // Fails when no face has the character or the character is not GBK.
    struct FaceUse {
        std::string file;
        int index = 0;
        int ppem = 0;
        int xppem = 0;
        int ascent = 0;
        bool strike = false;  // an embedded bitmap strike rather than outlines
        // The glyph as drawn, before clipping: its baseline and ink box in
        // rows below the cell top and columns right of the pen (inkBottom and
        // inkRight inclusive; an empty glyph has dots 0 and a box of 0), its
        // lit dots and its advance.
        int baseline = 0;
        int inkTop = 0;
        int inkBottom = 0;
        int inkLeft = 0;
        int inkRight = 0;
        int dots = 0;
        int advance = 0;
    };
    Result<FaceUse> FaceFor(std::string_view gbkChar, const FontSpec& spec);

    // Font files to use as the 宋体 stand-ins instead of the installed ones, in
    // order; the 宋体 names then mean these files only. An empty list goes
    // back to the installed faces. Lets tests run without the machine's fonts.
    void SetStandInFiles(std::vector<std::string> files);

    // Drops the cached glyph images; open faces stay open.
    void ClearGlyphCache();
    // Whether glyph images are kept for the next render (the default); a
    // library run draws each character once and keeps none. The cache is
    // left as it is. Returns the previous setting.
    bool KeepGlyphImages(bool keep);

    // A rasterizer of its own (FreeType library, faces, cache) that draws
    // exactly as this one does, for another thread.
    std::unique_ptr<FontRasterizer> Twin() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The installed faces as a font chooser offers them, UTF-8, sorted, no
// duplicates: the Chinese family name where the font has one. "宋体" is listed
// when one of its stand-ins is installed.
std::vector<std::string> ListFaceNames();

}  // namespace zorvane

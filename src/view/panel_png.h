#pragma once
// PNG pictures of the simulated panel, for previews and decoded glyph data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "render/glyph_table.h"
#include "view/panel_geometry.h"

namespace zorvane {

// Encodes width x height pixels (0xAARRGGBB, rows `stride` pixels apart) as
// an RGB PNG file in memory.
Result<std::string> EncodePng(const std::uint32_t* pixels, int width, int height,
                              std::ptrdiff_t stride);

// The panel as the dot-matrix view paints it, cut to the area the glyphs
// cover (nothing outside the dots). Fails for an empty table or a picture
// too large to hold in memory.
Result<std::string> PanelPng(const GlyphTable& table, const LcdLook& look, bool graphicsMode);

// Many glyphs as panel rows of at most perRow glyphs each, stacked, for
// decoded libraries that hold more glyphs than one table.
Result<std::string> PanelRowsPng(const std::vector<Bitmap>& glyphs, const LcdLook& look, int perRow);

// PanelRowsPng fed one glyph at a time, for a library read as it is decoded:
// a picture that grows past what a PNG file takes is refused as soon as it
// does, before every glyph is held.
class PanelRowsPngBuilder {
public:
    PanelRowsPngBuilder(const LcdLook& look, int perRow);
    ~PanelRowsPngBuilder();
    Status Add(const Bitmap& glyph);
    Result<std::string> Finish();

private:
    Status CloseRow();

    LcdLook look_;
    int perRow_;
    std::unique_ptr<GlyphTable> open_;  // the row being filled
    std::vector<PanelGeometry> rows_;
    std::vector<std::unique_ptr<GlyphTable>> tables_;
    std::vector<long long> tops_;
    long long width_ = 0;
    long long height_ = 0;
};

}  // namespace zorvane

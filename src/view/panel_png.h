#pragma once
// PNG pictures of the simulated panel, for previews and decoded glyph data.

#include <cstdint>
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

}  // namespace zorvane

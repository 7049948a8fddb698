#pragma once
// What the dot under the mouse becomes in the glyph data: which glyph, which
// column and row, and which byte and bit it lands in under the scan options.
// Computed with the encoder's own scan rules (LocateDot), so it can never
// disagree with the bytes.

#include <optional>
#include <string>

#include "encode/scan.h"
#include "render/glyph_table.h"
#include "view/panel_geometry.h"

namespace zorvane {

struct DotReport {
    int glyph = 0;            // slot number
    std::string text;         // the slot's text, GBK
    int column = 0;
    int row = 0;
    bool lit = false;
    std::size_t byteIndex = 0;  // within the glyph's bytes, from 0
    std::uint8_t bitValue = 0;  // 0x01 .. 0x80
    bool bitSet = false;        // the bit's value in the data
    std::size_t byteCount = 0;  // bytes of the glyph
};

// The report for panel pixel (x, y), or nothing over the grid or for an
// unknown scan mode.
std::optional<DotReport> InspectDot(const GlyphTable& table, const PanelGeometry& geometry, int x,
                                    int y, const ScanOptions& scan);

// The report as a short tooltip text (UTF-8).
std::string DotReportText(const DotReport& report, const ScanOptions& scan);

}  // namespace zorvane

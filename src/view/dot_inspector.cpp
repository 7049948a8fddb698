/*
 * Turns a panel pixel into a dot through PanelGeometry::DotAt, then into a byte and bit through
 * LocateDot, and words the result as a tooltip. InspectDot gives up at the first step that fails,
 * so a report it returns is complete. DotReportText needs the same scan options that produced the
 * report, because it reads the polarity from them again.
 */
#include "view/dot_inspector.h"

#include <cstdio>

#include "base/gbk.h"

namespace zorvane {

std::optional<DotReport> InspectDot(const GlyphTable& table, const PanelGeometry& geometry, int x,
                                    int y, const ScanOptions& scan)
{
    const std::optional<PanelDot> dot = geometry.DotAt(x, y);
    // Rules out a slot the table doesn't hold before the number indexes cells and texts.
    if (!dot || dot->glyph < 0 || dot->glyph >= table.count())
        return std::nullopt;
    const Bitmap& glyph = table.cells[static_cast<std::size_t>(dot->glyph)].glyph;
    if (!glyph.Contains(dot->column, dot->row))
        return std::nullopt;
    DotBit where{};
    if (!LocateDot(glyph.width(), glyph.height(), dot->column, dot->row, scan, where))
        return std::nullopt;
    DotReport r;
    r.glyph = dot->glyph;
    r.text = table.texts[static_cast<std::size_t>(dot->glyph)];
    r.column = dot->column;
    r.row = dot->row;
    r.lit = glyph.IsLit(dot->column, dot->row);
    r.byteIndex = where.byteIndex;
    r.bitValue = where.bitValue;
    // The encoder's colour rule: 阴码 sets the bit for "not white", 阳码 for
    // "not black".
    const std::uint32_t colour = glyph.Get(dot->column, dot->row);
    // A dot that is neither black nor white sets its bit in both modes.
    r.bitSet = scan.mirrordot == 1 ? colour != kBlack : colour != kWhite;
    r.byteCount = ScanByteCount(glyph.width(), glyph.height(), scan.changeorder);
    return r;
}

std::string DotReportText(const DotReport& r, const ScanOptions& scan)
{
    // Four characters and the terminator fit.
    char bit[8];
    std::snprintf(bit, sizeof bit, "0x%02X", r.bitValue);
    std::string s = "\"" + GbkToUtf8(r.text) + "\" (" + std::to_string(r.glyph) + ")\n";
    s += "列 " + std::to_string(r.column) + ", 行 " + std::to_string(r.row) + (r.lit ? " (亮)" : " (暗)") + "\n";
    s += "第 " + std::to_string(r.byteIndex) + " 字节 (共 " + std::to_string(r.byteCount) + "), 位 " + bit;
    s += r.bitSet ? " = 1" : " = 0";
    s += scan.mirrordot == 1 ? " (阳码)" : " (阴码)";
    return s;
}

}  // namespace zorvane

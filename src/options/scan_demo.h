#pragma once
// The scan-order demonstration of the options dialog: a 16 x 16 grid whose
// cells light one at a time in the order the encoder collects dots, each byte
// from its lowest bit to its highest. The order comes from the encoder's own
// scan rules, so the picture can never disagree with the bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/bitmap.h"

namespace zorvane {

inline constexpr int kDemoSide = 16;        // cells per row and per column
inline constexpr int kDemoCellPixels = 8;   // a cell is 8 x 8 pixels
inline constexpr int kDemoPixels = kDemoSide * kDemoCellPixels;
inline constexpr int kDemoCellCount = kDemoSide * kDemoSide;

struct DemoCell {
    int column;
    int row;
    bool operator==(const DemoCell&) const = default;
};

// The 256 cells of one cycle: the bytes of a 16 x 16 glyph in output order,
// each byte's dots from bit 0 to bit 7. Any orderdot but 0 counts as 顺向.
// Empty for an unknown scan mode.
std::vector<DemoCell> DemoCellSequence(int changeorder, int orderdot);

// The explanation for a scan mode and bit order: changeorder * 2 + (orderdot
// != 0), 0..7; an unknown mode gives 0.
int ScanMemoIndex(int changeorder, int orderdot);
// The lines of explanation 0..7 (GBK, leading blanks kept); empty otherwise.
const std::vector<std::string>& ScanMemoLines(int index);

// A fresh 128 x 128 grid, every cell dark. Colours are 0x00BBGGRR, as the
// swatches hold them; the bitmap is 0x00RRGGBB like every Bitmap.
Bitmap DrawDemoGrid(std::uint32_t darkBgr);
// Repaints one cell: a black one-pixel outline filled with the colour.
void PaintDemoCell(Bitmap& grid, DemoCell cell, std::uint32_t bgr);

// Where the animation is. A cycle is 257 ticks: 256 light a cell each, the
// last one asks for a dark grid and lights nothing.
class ScanDemo {
public:
    ScanDemo();
    // The selections of 取模方式 and 取模走向; the caller restarts.
    void SetMode(int changeorder);
    void SetOrder(int orderdot);
    int mode() const { return mode_; }
    int order() const { return order_; }
    int memoIndex() const { return ScanMemoIndex(mode_, order_); }

    // Cells lit so far in this cycle, 0..256.
    int position() const { return position_; }
    // The next cycle starts from the first cell.
    void Rewind() { position_ = 0; }
    // One tick: the cell to light, or nullopt when the cycle is over and the
    // grid has to be darkened (the position is then back at 0).
    std::optional<DemoCell> Advance();

private:
    int mode_ = 0;
    int order_ = 1;
    int position_ = 0;
    std::vector<DemoCell> sequence_;
};

}  // namespace zorvane

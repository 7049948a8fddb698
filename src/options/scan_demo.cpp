/*
 * Supplies the order, the pictures and the explanations of the scan demonstration.
 * DemoCellSequence turns the encoder's dot groups into a list of cells, ScanDemo steps through
 * that list one tick at a time, and the caller paints each returned cell onto a grid made by
 * DrawDemoGrid. ScanDemo holds no bitmap, so lighting and darkening cells is left to the caller.
 */
#include "options/scan_demo.h"

#include <algorithm>
#include <array>

#include "encode/scan.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

// Swaps the lowest and third bytes and drops the top one: 0x285049 becomes 0x495028.
std::uint32_t BgrToRgb(std::uint32_t bgr)
{
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// Rectangle with a one-pixel pen outline and a brush fill, right and bottom
// exclusive.
void FramedRect(Bitmap& b, int x0, int y0, int x1, int y1, std::uint32_t fillRgb)
{
    // The loops are clipped to the bitmap because Set does no bounds check.
    for (int y = std::max(y0, 0); y < std::min(y1, b.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.width()); ++x) {
            // Tested against the unclipped rectangle, so one that is cut off gets no false outline
            // along the bitmap's border.
            const bool edge = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
            b.Set(x, y, edge ? kBlack : fillRgb);
        }
}

// Rows must stay in the order ScanMemoIndex computes, mode * 2 + order. Rows with fewer than 11
// lines end in null pointers, which ScanMemoLines skips.
const char* const kMemoUtf8[8][11] = {
    // 逐列式, 逆向
    {"   从第一列开始向下", "每取8个点作为一个字", "节，如果最后不足8个", "点就补满8位。",
     "   取模顺序是从低到", "高，即第一个点作为最", "低位。如*-------取", "为00000001"},
    // 逐列式, 顺向
    {"   从第一列开始向下", "每取8个点作为一个字", "节，如果最后不足8个", "点就补满8位。",
     "   取模顺序是从高到", "低，即第一个点作为最", "高位。如*-------取", "为10000000"},
    // 逐行式, 逆向
    {"   从第一行开始向右", "每取8个点作为一个字", "节，如果最后不足8个", "点就补满8位。",
     "   取模顺序是从低到", "高 ，即第一个点作为", "最低位。如*-------", "取为00000001"},
    // 逐行式, 顺向
    {"   从第一行开始向右", "每取8个点作为一个字", "节，如果最后不足8个", "点就补满8位。",
     "   取模顺序是从高到", "低，即第一个点作为最", "高位。如*-------取", "为10000000"},
    // 列行式, 逆向
    {"   从第一列开始向下", "取8个点作为一个字节", "，然后从第二列开始向", "下取8个点作为第二个",
     "字节...依此类推。如", "果最后不足8个点就补", "满8位。", "   取模顺序是从低到",
     "高，即第一个点作为最", "低位。如*-------取", "为00000001"},
    // 列行式, 顺向
    {"   从第一列开始向下", "取8个点作为一个字节", "，然后从第二列开始向", "下取8个点作为第二个",
     "字节...依此类推。如", "果最后不足8个点就补", "满8位。", "   取模顺序是从高到",
     "低，即第一个点作为最", "高位。如*-------取", "为10000000"},
    // 行列式, 逆向
    {"   从第一行开始向右", "取8个点作为一个字节", "，然后从第二行开始向", "右取8个点作为第二个",
     "字节...依此类推。如", "果最后不足8个点就补", "满8位。", "   取模顺序是从低到",
     "高，即第一个点作为最", "低位。如*-------取为", "00000001"},
    // 行列式, 顺向
    {"   从第一行开始向右", "取8个点作为一个字节，", "然后从第二行开始向右", "取8个点作为第二个字",
     "节...依此类推。如果", "最后不足8个点就补满", "8位。", "  取模顺序是从高到低，",
     "即第一个点作为最高位。", "如*-------取为", "10000000"},
};

}  // namespace

std::vector<DemoCell> DemoCellSequence(int changeorder, int orderdot)
{
    const int order = orderdot == 0 ? 0 : 1;
    std::vector<DemoCell> cells;
    cells.reserve(kDemoCellCount);
    ForEachDotGroup(kDemoSide, kDemoSide, changeorder, [&](std::size_t, const DotGroup& g) {
        // Position j of the group carries BitWeight(j); show the dots by rising weight.
        std::array<int, 8> js{};
        for (int j = 0; j < 8; ++j)
            js[static_cast<std::size_t>(j)] = j;
        // Where position 0 carries bit 7, js becomes 7, 6, ... 0 and the group lights from its far
        // end back.
        std::sort(js.begin(), js.end(),
                  [&](int a, int b) { return BitWeight(a, order) < BitWeight(b, order); });
        // A group may hold fewer than eight dots; the positions past its end have no cell to
        // light.
        for (int j : js)
            if (j < g.dots)
                cells.push_back({g.x0 + j * g.dx, g.y0 + j * g.dy});
    });
    return cells;
}

int ScanMemoIndex(int changeorder, int orderdot)
{
    if (changeorder < 0 || changeorder > 3)
        return 0;
    // Mode 2 with order 1 gives 5, the sixth row of kMemoUtf8.
    return changeorder * 2 + (orderdot == 0 ? 0 : 1);
}

const std::vector<std::string>& ScanMemoLines(int index)
{
    // Built once, on the first call, so the conversion to GBK is not repeated.
    static const auto memos = [] {
        std::array<std::vector<std::string>, 8> m;
        for (std::size_t k = 0; k < m.size(); ++k)
            for (const char* line : kMemoUtf8[k])
                if (line)
                    m[k].push_back(Gbk(line));
        return m;
    }();
    // The function returns a reference, so the empty answer has to outlive the call too.
    static const std::vector<std::string> none;
    return index >= 0 && index < 8 ? memos[static_cast<std::size_t>(index)] : none;
}

Bitmap DrawDemoGrid(std::uint32_t darkBgr)
{
    // This fill never stays visible: 16 cells of 8 pixels cover all 128 in both directions.
    Bitmap grid(kDemoPixels, kDemoPixels, 0x020202);
    for (int r = 0; r < kDemoSide; ++r)
        for (int c = 0; c < kDemoSide; ++c)
            PaintDemoCell(grid, {c, r}, darkBgr);
    return grid;
}

void PaintDemoCell(Bitmap& grid, DemoCell cell, std::uint32_t bgr)
{
    const int x = cell.column * kDemoCellPixels;
    const int y = cell.row * kDemoCellPixels;
    FramedRect(grid, x, y, x + kDemoCellPixels, y + kDemoCellPixels, BgrToRgb(bgr));
}

// mode_ and order_ are declared before sequence_, so they already hold their defaults when the
// sequence is computed from them.
ScanDemo::ScanDemo() : sequence_(DemoCellSequence(mode_, order_)) {}

void ScanDemo::SetMode(int changeorder)
{
    // position_ is left alone; without a Rewind the new order would go on from the middle.
    mode_ = changeorder;
    sequence_ = DemoCellSequence(mode_, order_);
}

void ScanDemo::SetOrder(int orderdot)
{
    order_ = orderdot == 0 ? 0 : 1;
    sequence_ = DemoCellSequence(mode_, order_);
}

std::optional<DemoCell> ScanDemo::Advance()
{
    // Compared with the real size, so the empty sequence of an unknown mode ends its cycle on each
    // tick.
    if (position_ < static_cast<int>(sequence_.size()))
        return sequence_[static_cast<std::size_t>(position_++)];
    position_ = 0;
    return std::nullopt;
}

}  // namespace zorvane

// Draws the pictures of the scan modes for the README: a 16 x 16 glyph whose
// dots are coloured by the byte they land in (the hue runs with the byte
// number), the first dot of every byte marked with a white corner.
//   usage: zorvane_scan_pictures OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/save.h"
#include "encode/scan.h"
#include "view/panel_png.h"

namespace {

std::uint32_t Hue(double h)
{
    // HSV with full saturation, value 0.85.
    const double v = 0.85;
    const double c = v;
    const double x = c * (1 - std::fabs(std::fmod(h * 6, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h * 6) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const auto u = [](double f) { return static_cast<std::uint32_t>(f * 255 + 0.5); };
    return 0xFF000000u | (u(r) << 16) | (u(g) << 8) | u(b);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvane_scan_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    constexpr int kSide = 16;
    constexpr int kCell = 10;
    for (int mode = 0; mode < 4; ++mode) {
        const int size = kSide * kCell + 1;
        std::vector<std::uint32_t> px(static_cast<std::size_t>(size) * size, 0xFF202020u);
        const std::size_t bytes = zorvane::ScanByteCount(kSide, kSide, mode);
        zorvane::ForEachDotGroup(kSide, kSide, mode, [&](std::size_t b, const zorvane::DotGroup& g) {
            const std::uint32_t colour = Hue(0.8 * static_cast<double>(b) / static_cast<double>(bytes));
            for (int j = 0; j < g.dots; ++j) {
                const int x = g.x0 + j * g.dx;
                const int y = g.y0 + j * g.dy;
                for (int yy = 1; yy < kCell; ++yy)
                    for (int xx = 1; xx < kCell; ++xx) {
                        const bool corner = j == 0 && xx <= 3 && yy <= 3;
                        px[static_cast<std::size_t>(y * kCell + yy) * size + x * kCell + xx] =
                            corner ? 0xFFFFFFFFu : colour;
                    }
            }
        });
        auto png = zorvane::EncodePng(px.data(), size, size, size);
        const std::string path = std::string(argv[1]) + "/scan-mode-" + std::to_string(mode) + ".png";
        if (!png || !zorvane::SaveFile(path, *png)) {
            std::fprintf(stderr, "zorvane_scan_pictures: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

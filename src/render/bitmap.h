#pragma once
// A glyph or picture bitmap: one 0x00RRGGBB colour per dot, row-major, y = 0 at
// the top. White is an unlit dot; any other colour is lit (rendering writes
// black). Pictures keep the colours of their file so the encoder can apply its
// colour rules; a rendered glyph is only ever black and white.

#include <cstdint>
#include <vector>

namespace zorvane {

// Largest width and height of any picture or glyph the program makes or reads,
// in dots; every source checks it before it allocates.
inline constexpr int kMaxPictureSide = 4096;

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;

// The one rule for what a colour means: pure white is an unlit dot, every
// other colour a lit one (the panel, the trim and every conversion of a
// picture to black and white go by it).
constexpr bool IsInk(std::uint32_t rgb) { return rgb != kWhite; }

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, std::uint32_t fill = kWhite) { Reset(width, height, fill); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Sets the size and paints every dot with fill; negative sizes become 0.
    void Reset(int width, int height, std::uint32_t fill = kWhite);
    // Keeps the dots that stay inside; new dots are white.
    void Resize(int width, int height);

    std::uint32_t Get(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, std::uint32_t rgb) { pixels_[Index(x, y)] = rgb; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool IsLit(int x, int y) const { return IsInk(Get(x, y)); }

    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace zorvane

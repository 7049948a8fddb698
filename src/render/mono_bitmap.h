#pragma once
// A rendered glyph as packed 1-bit rows, the form FreeType's mono bitmaps
// have: library runs draw and encode these, never a colour per dot.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zorvane {

class MonoBitmap {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Bytes per row: (width + 7) / 8. Bits past the width stay 0.
    int pitch() const { return pitch_; }

    // Sets the size with every dot unlit (or lit); negative sizes become 0.
    // Reuses the storage, so re-rendering does not reallocate.
    void Reset(int width, int height, bool lit = false)
    {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        pitch_ = (width_ + 7) / 8;
        bits_.assign(static_cast<std::size_t>(pitch_) * height_, lit ? 0xFF : 0x00);
        if (lit && (width_ & 7))
            for (int y = 0; y < height_; ++y)
                Row(y)[pitch_ - 1] = static_cast<std::uint8_t>(0xFF00 >> (width_ & 7));
    }

    // Bit 7 of a row's byte k is dot 8k, bit 0 dot 8k + 7.
    bool IsLit(int x, int y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void Light(int x, int y) { Row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7)); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint8_t* Row(int y) { return bits_.data() + static_cast<std::size_t>(y) * pitch_; }
    const std::uint8_t* Row(int y) const
    {
        return bits_.data() + static_cast<std::size_t>(y) * pitch_;
    }

    bool operator==(const MonoBitmap&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace zorvane

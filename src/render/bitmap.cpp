/*
 * Sets and changes a bitmap's size, keeping pixels_ at exactly width_ * height_ entries, which
 * Row, Get and Set rely on without checking.
 */
#include "render/bitmap.h"

#include <algorithm>

namespace zorvane {

void Bitmap::Reset(int width, int height, std::uint32_t fill)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // assign() reuses the capacity, so re-rendering does not reallocate.
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Bitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, kWhite);
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    // Copied row by row because offsets depend on the width: going from 4 to 6 dots wide, row 1
    // moves from 4 to 6. Row(y) needs the old width_, so that changes last.
    for (int y = 0; y < h; ++y)
        std::copy_n(Row(y), w, next.data() + static_cast<std::size_t>(y) * width);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

}  // namespace zorvane

/*
 * Builds a sorted ladder of dot sizes that includes the look's own size and answers zoom questions
 * by searching it. Stepping in or out stops at the ends of the ladder.
 */
#include "view/panel_zoom.h"

#include <algorithm>
#include <vector>

namespace zorvane {
namespace {

std::vector<int> Steps(int look)
{
    std::vector<int> s = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 32};
    // A look of 7 goes in between 6 and 8; a look of 40 is clamped to 32, already present.
    const int l = std::clamp(look, kMinZoomPix, kMaxZoomPix);
    if (std::find(s.begin(), s.end(), l) == s.end())
        s.insert(std::lower_bound(s.begin(), s.end(), l), l);
    return s;
}

}  // namespace

int ZoomIn(int pix, int look)
{
    const std::vector<int> s = Steps(look);
    const auto it = std::upper_bound(s.begin(), s.end(), pix);
    return it == s.end() ? s.back() : *it;
}

int ZoomOut(int pix, int look)
{
    const std::vector<int> s = Steps(look);
    // pix need not be on the ladder: from 7 with a look of 8, this finds 8 and the result is 6.
    const auto it = std::lower_bound(s.begin(), s.end(), pix);
    return it == s.begin() ? s.front() : *(it - 1);
}

int ZoomToFit(int dotsWidth, int dotsHeight, int boxWidth, int boxHeight, int look)
{
    const std::vector<int> s = Steps(look);
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (static_cast<long long>(dotsWidth) * *it <= boxWidth &&
            static_cast<long long>(dotsHeight) * *it <= boxHeight)
            return *it;
    return s.front();
}

int ZoomPercent(int pix, int look)
{
    const int l = std::max(look, 1);
    // Adding half the divisor rounds to nearest: 5 at look 3 gives 1003 / 6 = 167.
    return static_cast<int>((200LL * pix + l) / (2LL * l));
}

}  // namespace zorvane

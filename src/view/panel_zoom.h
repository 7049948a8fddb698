#pragma once
// The zoom of graphics mode: how many screen pixels a dot takes while the
// user works on a picture, apart from the LCD look's dot size (which stays
// what the options dialog says and is what 100 % means). Below 3 pixels a
// dot the panel drops the outlines and guide frames, which would hide the
// dots (see PanelGeometry).

namespace zorvane {

inline constexpr int kMinZoomPix = 1;
inline constexpr int kMaxZoomPix = 32;

// The dot size one step up or down from pix, through 1, 2, 3, 4, 5, 6, 8,
// 10, 12, 14, 16, 20, 24 and 32 with look (the LCD look's size) among them.
int ZoomIn(int pix, int look);
int ZoomOut(int pix, int look);
// The largest of those sizes at which dotsWidth x dotsHeight dots fit in
// boxWidth x boxHeight pixels; the smallest when none does.
int ZoomToFit(int dotsWidth, int dotsHeight, int boxWidth, int boxHeight, int look);
// pix as a whole percentage of look, as the zoom box shows it.
int ZoomPercent(int pix, int look);

}  // namespace zorvane

// The LCD panel: painting one viewport must cost about the same whatever the
// size of the panel behind it, and typing must reach the screen quickly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "view/panel_geometry.h"

#ifdef ZORVANE_BENCH_GUI
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "app/Work1.h"
#include "bench_app.h"
#include "view/LcdPanel.h"
#endif

namespace {

constexpr int kViewWidth = 725;  // the scroll box of the window at its design size
constexpr int kViewHeight = 217;

// n glyphs of side x side dots, a checkerboard of lit dots so both colours
// are painted.
zorvane::GlyphTable Glyphs(int n, int side)
{
    zorvane::GlyphTable t;
    for (int j = 0; j < n; ++j) {
        t.texts.push_back("\xBA\xBA");
        zorvane::Bitmap& b = t.cells[static_cast<std::size_t>(j)].glyph;
        b.Reset(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = (y & 1); x < side; x += 2)
                b.Set(x, y, zorvane::kBlack);
    }
    return t;
}

// Arguments: glyph count, glyph side, dot size. The viewport sits in the
// middle of the panel, as after scrolling there.
void BM_PaintViewport(benchmark::State& state)
{
    const zorvane::GlyphTable table =
        Glyphs(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const zorvane::LcdLook look{0xEFE09C, 0x285049, static_cast<int>(state.range(2))};
    const auto g =
        zorvane::PanelGeometry::ForGlyphs(table, look, false, kViewWidth, kViewHeight);
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kViewWidth) * kViewHeight);
    const int x = std::max(0, g.width() / 2 - kViewWidth / 2);
    const int y = std::max(0, g.height() / 2 - kViewHeight / 2);
    for (auto _ : state) {
        g.Paint(table, x, y, kViewWidth, kViewHeight, buffer.data(), kViewWidth);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["panel_width"] = g.width();
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}
BENCHMARK(BM_PaintViewport)->Args({1, 16, 14})->Args({99, 256, 14})->Args({99, 256, 3});

// One scroll step of a wide panel: the strip that comes into view.
void BM_PaintScrollStrip(benchmark::State& state)
{
    const zorvane::GlyphTable table = Glyphs(99, 256);
    const zorvane::LcdLook look{0xEFE09C, 0x285049, 14};
    const auto g = zorvane::PanelGeometry::ForGlyphs(table, look, false, kViewWidth, kViewHeight);
    constexpr int kStrip = 40;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kStrip) * kViewHeight);
    int x = 0;
    for (auto _ : state) {
        g.Paint(table, x, 0, kStrip, kViewHeight, buffer.data(), kStrip);
        benchmark::DoNotOptimize(buffer.data());
        x = (x + kStrip) % (g.width() - kStrip);
    }
}
BENCHMARK(BM_PaintScrollStrip);

#ifdef ZORVANE_BENCH_GUI

QApplication& App() { return BenchApp(); }

// The widget's paint of one viewport, through the toolkit.
void BM_WidgetPaintViewport(benchmark::State& state)
{
    App();
    const zorvane::GlyphTable table =
        Glyphs(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    LcdPanel panel(table);
    panel.SetPanel(zorvane::PanelGeometry::ForGlyphs(
        table, {0xEFE09C, 0x285049, static_cast<int>(state.range(2))}, false, kViewWidth,
        kViewHeight));
    QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const QRect view(std::max(0, panel.width() / 2 - kViewWidth / 2), 0, kViewWidth, kViewHeight);
    for (auto _ : state) {
        panel.render(&target, QPoint(), QRegion(view));
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_WidgetPaintViewport)->Args({1, 16, 14})->Args({99, 256, 14});

// From a new text in Edit1 to a painted panel: 99 glyphs of 64 x 64.
void BM_TypeToPaintedPanel(benchmark::State& state)
{
    App();
    TForm1 form(QStringLiteral("/nonexistent/zorvane-bench.INI"));
    form.showMessage = [](const QString&) {};
    form.showError = [](const QString&) {};
    form.show();
    QCoreApplication::processEvents();
    form.scalbox->setChecked(false);
    form.scalboxClick();
    form.widthbox->setEditText(QStringLiteral("128"));
    form.heightbox->setEditText(QStringLiteral("64"));
    const QString texts[] = {QString(99, 'a'), QString(99, 'b')};
    int i = 0;
    for (auto _ : state) {
        form.Edit1->setEditText(texts[i ^= 1]);
        form.Image1->repaint();
    }
    if (form.glyphTable.count() != 99 || form.glyphTable.cells[0].glyph.width() != 64)
        state.SkipWithError("the text did not render as 99 glyphs of 64 x 64");
    form.hide();
}
BENCHMARK(BM_TypeToPaintedPanel)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

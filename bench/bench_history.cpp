// Undo in graphics mode: keeping the state before an edit happens at every
// mouse press, so it must stay well under a frame for a logo and within a
// blink for the largest picture; the bytes a step keeps are reported too.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "view/picture_history.h"

namespace {

// A picture of side x side dots: a logo-like black-and-white one (a frame
// and bars) or, with colours, a photograph's worth of different colours.
std::unique_ptr<zorvane::GlyphTable> Picture(int side, bool colours)
{
    auto t = std::make_unique<zorvane::GlyphTable>();
    t->texts = {"p"};
    zorvane::Bitmap& b = t->cells[0].glyph;
    b.Reset(side, side);
    std::mt19937 rng(1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (colours)
                b.Set(x, y, rng() & 0xFFFFFF);
            else if (x < 2 || y < 2 || (x / 16) % 3 == 0)
                b.Set(x, y, zorvane::kBlack);
    return t;
}

// Arguments: side, colours. One Begin and Commit: what a press costs.
void BM_KeepStateBeforeAnEdit(benchmark::State& state)
{
    auto table = Picture(static_cast<int>(state.range(0)), state.range(1) != 0);
    zorvane::PictureDoc doc;
    zorvane::PictureHistory history;
    for (auto _ : state) {
        history.Begin(*table, doc);
        history.Commit(doc, true);
    }
    state.counters["step_bytes"] = static_cast<double>(history.bytes()) / history.undoCount();
}
BENCHMARK(BM_KeepStateBeforeAnEdit)
    ->Args({128, 0})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

// An undo and a redo of the largest black-and-white picture.
void BM_UndoRedo(benchmark::State& state)
{
    auto table = Picture(static_cast<int>(state.range(0)), false);
    zorvane::PictureDoc doc;
    zorvane::PictureHistory history;
    history.Begin(*table, doc);
    table->cells[0].glyph.Set(7, 7, zorvane::kWhite);
    history.Commit(doc, true);
    for (auto _ : state) {
        history.Undo(*table, doc);
        history.Redo(*table, doc);
    }
}
BENCHMARK(BM_UndoRedo)->Arg(128)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

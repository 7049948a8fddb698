// "生成字模" at its heaviest: 99 bytes of text at 256 x 256 dots, about 2 MB of
// output text. Beyond encoding and the output area's own setPlainText, the
// button may add little: the GBK text crosses to the widget in one piece.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QPlainTextEdit>

#include <chrono>
#include <string>

#include "app/QtGbk.h"
#include "app/Work1.h"
#include "bench_app.h"
#include "encode/layout.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// 49 GB2312 hanzi and one letter: the input box's 99 bytes.
QString NinetyNineBytes()
{
    std::string gbk;
    for (int trail = 0xA1; gbk.size() < 98; ++trail) {
        gbk += '\xB0';
        gbk += static_cast<char>(trail);
    }
    gbk += 'a';
    return zorvane::FromGbk(gbk);
}

// Each iteration times the button, then, outside the measured time, the two
// parts it cannot avoid on the same glyphs and text: EncodeGlyphsText and
// setPlainText of the finished QString. The ratio of the sums is the
// button's cost over those parts.
void BM_GenerateButton(benchmark::State& state)
{
    BenchApp();
    TForm1 form(QStringLiteral("/nonexistent/zorvane-bench.INI"));
    form.showMessage = [](const QString&) {};
    form.showError = [](const QString&) {};
    form.show();
    QCoreApplication::processEvents();
    form.widthbox->setEditText(QStringLiteral("256"));
    form.heightbox->setEditText(QStringLiteral("256"));
    form.Edit1->setEditText(NinetyNineBytes());
    if (form.glyphTable.count() != 50 || form.glyphTable.cells[0].glyph.width() != 256) {
        state.SkipWithError("the text did not render as 50 glyphs of 256 x 256");
        return;
    }
    form.Button2Click();  // the options the button takes, for the parts below
    const QString shown = form.Memo1->toPlainText();

    double button = 0;
    double encode = 0;
    double setText = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        form.Button2Click();
        button += Seconds(std::chrono::steady_clock::now() - t0);

        state.PauseTiming();
        t0 = std::chrono::steady_clock::now();
        std::string text = form.session.EncodeText();
        encode += Seconds(std::chrono::steady_clock::now() - t0);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
        t0 = std::chrono::steady_clock::now();
        form.Memo1->setPlainText(shown);
        setText += Seconds(std::chrono::steady_clock::now() - t0);
        state.ResumeTiming();
    }
    if (form.Memo1->toPlainText() != shown)
        state.SkipWithError("the button's output changed between clicks");
    state.counters["x_encode_and_setPlainText"] = button / (encode + setText);
    state.counters["encode_ms"] = 1000 * encode / static_cast<double>(state.iterations());
    state.counters["setPlainText_ms"] = 1000 * setText / static_cast<double>(state.iterations());
    state.counters["text_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    form.hide();
}
BENCHMARK(BM_GenerateButton)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

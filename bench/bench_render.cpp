// A change of text re-renders the whole table: 99 glyphs must render and
// encode inside one 60 Hz frame, and stay within 2x of FreeType alone.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "encode/layout.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace zorvane {
namespace {

constexpr int kGlyphs = 99;

// The first 99 GB2312 hanzi (啊 阿 埃 ...), as GBK.
std::string Hanzi()
{
    std::string s;
    // The size counts bytes, two per glyph, so both loops stop at 198. Lead 0xB0 has 94 trail
    // bytes, and the last five glyphs come from lead 0xB1.
    for (int lead = 0xB0; static_cast<int>(s.size()) < 2 * kGlyphs; ++lead)
        for (int trail = 0xA1; trail <= 0xFE && static_cast<int>(s.size()) < 2 * kGlyphs; ++trail) {
            s += static_cast<char>(lead);
            s += static_cast<char>(trail);
        }
    return s;
}

// Shared by the cached, cold and bare runs, so that they ask for the same faces at the same size;
// 16 gives height 16 and width 8.
FontSpec SongAt(int size)
{
    FontSpec f;  // 宋体, as the program starts
    f.height = size;
    f.width = size / 2;
    return f;
}

// Renders (and encodes) as typing does; with cold, every glyph is rendered by
// FreeType again instead of coming from the glyph cache.
void RenderAndEncode(benchmark::State& state, bool cold, bool encode = true)
{
    const int size = static_cast<int>(state.range(0));
    FontRasterizer rasterizer;
    FontSpec font = SongAt(size);
    const std::string text = Hanzi();
    // Asked once with the first hanzi, before timing, so that a missing font ends as a skipped
    // benchmark.
    if (!rasterizer.FaceFor(text.substr(0, 2), font)) {
        state.SkipWithError("no 宋体 stand-in is installed");
        return;
    }
    auto table = std::make_unique<GlyphTable>();
    const GlyphDataOptions options;
    const HeaderInfo header;
    // Sums the sizes of the encoded results, so that the compiler cannot drop the encoding; stays
    // 0 when encode is false.
    std::size_t lines = 0;
    for (auto _ : state) {
        if (cold) {
            // The clock is stopped here so that emptying the cache is not charged to rendering.
            state.PauseTiming();
            rasterizer.ClearGlyphCache();
            state.ResumeTiming();
        }
        if (!RenderGlyphs(*table, text, font, {}, nullptr, rasterizer)) {
            state.SkipWithError("render failed");
            return;
        }
        if (encode)
            lines += EncodeGlyphsText(*table, options, header).size();
    }
    benchmark::DoNotOptimize(lines);
    // The total is divided by the elapsed time: 1000 iterations in half a second give 198000
    // glyphs/s.
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(kGlyphs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_RenderAndEncode(benchmark::State& state) { RenderAndEncode(state, false); }
void BM_RenderAndEncodeCold(benchmark::State& state) { RenderAndEncode(state, true); }
// Against BM_RenderAndEncode at the same size, the difference is what encoding costs.
void BM_RenderOnly(benchmark::State& state) { RenderAndEncode(state, false, false); }
void BM_RenderOnlyCold(benchmark::State& state) { RenderAndEncode(state, true, false); }

struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// FreeType by itself: load and render the same glyphs from the same faces at
// the same sizes, nothing else.
void BM_BareFreeType(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    // Only picks the face and size for each glyph during setup; the timed loop does not touch it.
    FontRasterizer rasterizer;
    const FontSpec font = SongAt(size);
    const std::string text = Hanzi();

    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        state.SkipWithError("FreeType did not start");
        return;
    }
    {
        // Declared in an inner block so that the faces close before FT_Done_FreeType, which
        // destroys any face still open; closing them afterwards would free them twice.
        std::map<std::pair<std::string, int>, std::unique_ptr<FT_FaceRec_, FaceDeleter>> faces;
        // One glyph with all its lookups done beforehand. The face is borrowed from the map above
        // and must not outlive it.
        struct Job {
            FT_Face face;
            FT_UInt glyph;
            int xppem;
            int ppem;
            bool strike;
        };
        std::vector<Job> jobs;
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const std::string c = text.substr(i, 2);
            auto use = rasterizer.FaceFor(c, font);
            if (!use) {
                state.SkipWithError("no 宋体 stand-in is installed");
                break;
            }
            // Glyphs from the same file and index share one open face; a new key starts as null
            // and is opened below.
            auto& face = faces[{use->file, use->index}];
            if (!face) {
                FT_Face f;
                if (FT_New_Face(library, use->file.c_str(), use->index, &f)) {
                    state.SkipWithError("cannot open the stand-in");
                    break;
                }
                face.reset(f);
            }
            const std::string utf8 = GbkToUtf8(c);
            // Low six bits of a UTF-8 continuation byte.
            const auto b = [&](std::size_t k) {
                return static_cast<unsigned char>(utf8[k]) & 0x3Fu;
            };
            // GB2312 hanzi take three bytes in UTF-8, the only length decoded here. 啊 is E5 95 8A:
            // 5 << 12 | 0x15 << 6 | 0x0A = U+554A.
            const FT_ULong cp =
                (static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12 | b(1) << 6 | b(2);
            // A scalable face is sized by pixels even when a strike was chosen; only a bitmap-only
            // face selects one of its fixed sizes.
            jobs.push_back({face.get(), FT_Get_Char_Index(face.get(), cp), use->xppem, use->ppem,
                            use->strike && !FT_IS_SCALABLE(face.get())});
        }
        // A failure above leaves only the setup loop, with fewer jobs than glyphs, so this keeps
        // the timed loop from running on a partial list.
        if (jobs.size() == static_cast<std::size_t>(kGlyphs)) {
            // Sizes are set only when they change, as a careful caller would.
            std::map<FT_Face, std::pair<int, int>> set;
            for (auto _ : state) {
                for (const Job& j : jobs) {
                    // A face seen for the first time starts at {0, 0}, which differs from any real
                    // size, so its size gets set. The map outlives the iterations, so a face used
                    // at one size is set only once.
                    auto& current = set[j.face];
                    if (current != std::make_pair(j.xppem, j.ppem)) {
                        current = {j.xppem, j.ppem};
                        if (j.strike) {
                            // y_ppem is in 1/64 pixel, and adding 32 before the shift rounds to
                            // the nearest: 15.5 pixels is 992, and 1024 >> 6 is 16.
                            for (int s = 0; s < j.face->num_fixed_sizes; ++s)
                                if ((j.face->available_sizes[s].y_ppem + 32) >> 6 == j.ppem)
                                    FT_Select_Size(j.face, s);
                        } else {
                            FT_Set_Pixel_Sizes(j.face, static_cast<FT_UInt>(j.xppem),
                                               static_cast<FT_UInt>(j.ppem));
                        }
                    }
                    // FreeType returns 0 on success, so a glyph is rendered only if it loaded. The
                    // load target hints for black and white, to match the render mode.
                    if (!FT_Load_Glyph(j.face, j.glyph, FT_LOAD_TARGET_MONO))
                        FT_Render_Glyph(j.face->glyph, FT_RENDER_MODE_MONO);
                    benchmark::DoNotOptimize(j.face->glyph->bitmap.buffer);
                }
            }
            state.counters["glyphs/s"] = benchmark::Counter(
                static_cast<double>(kGlyphs) * static_cast<double>(state.iterations()),
                benchmark::Counter::kIsRate);
        }
    }
    FT_Done_FreeType(library);
}

// All five run at the same three sizes, so each row has a BM_BareFreeType row to be compared with.
BENCHMARK(BM_RenderAndEncode)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAndEncodeCold)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnlyCold)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFreeType)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvane

// A whole GB2312 library run (render, encode, gather in memory) against a
// bare FreeType loop that renders the same 6,763 glyphs in mono, with the
// process's peak memory after each run.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <sys/resource.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/charset_table.h"
#include "library/library_run.h"
#include "render/font_rasterizer.h"
#include "render/glyph_table.h"

namespace {

using namespace zorvane;

struct FontFile {
    std::string path;
    int index = 0;
};

// The file fontconfig gives for the first 宋体 stand-in that is installed.
const FontFile* StandIn()
{
    static const FontFile found = [] {
        FontFile f;
        FcInit();
        for (const char* family : {"AR PL UMing CN", "Noto Serif CJK SC"}) {
            FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            FcChar8* name = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(name)) == family &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                f = {reinterpret_cast<char*>(file), index};
            }
            if (match)
                FcPatternDestroy(match);
            FcPatternDestroy(pat);
            if (!f.path.empty())
                break;
        }
        return f;
    }();
    return found.path.empty() ? nullptr : &found;
}

std::string Gb2312Text()
{
    static const std::string text = [] {
        std::string t;
        if (auto file = BuildTableFile(CharsetTable::Gb2312); file.ok())
            for (char c : *file)
                if (c != '\r' && c != '\n')
                    t += c;
        return t;
    }();
    return text;
}

std::vector<std::uint32_t> Gb2312CodePoints()
{
    const std::string gbk = Gb2312Text();
    std::vector<std::uint32_t> cps(gbk.size() / 2);
    iconv_t cd = iconv_open("UTF-32LE", "CP936");
    char* in = const_cast<char*>(gbk.data());
    std::size_t inLeft = gbk.size();
    char* out = reinterpret_cast<char*>(cps.data());
    std::size_t outLeft = cps.size() * 4;
    iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    return cps;
}

// Seconds per run of the bare loop, by size, for the ratio counters.
std::map<int, double>& BareSeconds()
{
    static std::map<int, double> seconds;
    return seconds;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double PeakRssMiB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_LibraryGb2312(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const bool binary = state.range(1) != 0;
    // Cold: every run renders from the font again, as the first run does.
    const bool cold = state.range(2) != 0;
    const FontFile* font = StandIn();
    if (!font) {
        state.SkipWithError("no 宋体 stand-in font (AR PL UMing CN) is installed");
        return;
    }
    FontSpec spec;
    spec.height = size;
    spec.width = size / 2;
    spec.fontFile = font->path;
    spec.faceIndex = font->index;
    LibraryRequest request;
    request.text = Gb2312Text();
    request.binary = binary;
    request.header.faceName = spec.faceName;
    FontRasterizer rasterizer;
    auto table = std::make_unique<GlyphTable>();
    const GlyphMargins margins;
    LibraryHooks hooks;
    hooks.render = [&](std::string_view chunk, GlyphTable& t) {
        return RenderGlyphs(t, chunk, spec, margins, nullptr, rasterizer);
    };
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (cold)
            rasterizer.ClearGlyphCache();
        LibraryFiles files;
        const LibraryOutcome outcome = BuildLibrary(request, *table, hooks, files);
        if (!outcome.ok()) {
            state.SkipWithError(outcome.status.message().c_str());
            return;
        }
        bytes = files.data.size();
        benchmark::DoNotOptimize(files.data.data());
    }
    const double perRun = Seconds(std::chrono::steady_clock::now() - start) /
                          static_cast<double>(state.iterations());
    if (const auto bare = BareSeconds().find(size); bare != BareSeconds().end())
        state.counters["x_bare_freetype"] = perRun / bare->second;
    state.counters["glyphs/s"] =
        benchmark::Counter(6763.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_BareFreeTypeGb2312(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const FontFile* font = StandIn();
    if (!font) {
        state.SkipWithError("no 宋体 stand-in font (AR PL UMing CN) is installed");
        return;
    }
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, font->path.c_str(), font->index, &face) ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) {
        state.SkipWithError("FreeType cannot open the font");
        if (lib)
            FT_Done_FreeType(lib);
        return;
    }
    const std::vector<std::uint32_t> cps = Gb2312CodePoints();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::uint32_t cp : cps) {
            const FT_UInt gid = FT_Get_Char_Index(face, cp);
            if (FT_Load_Glyph(face, gid, FT_LOAD_TARGET_MONO) == 0)
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    BareSeconds()[size] = Seconds(std::chrono::steady_clock::now() - start) /
                          static_cast<double>(state.iterations());
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(cps.size() * state.iterations()), benchmark::Counter::kIsRate);
}

// The bare loops first, for the ratios; then smallest first, as peak memory
// only grows over the process's life.
BENCHMARK(BM_BareFreeTypeGb2312)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryGb2312)
    ->ArgNames({"size", "binary", "cold"})
    ->Args({16, 1, 0})
    ->Args({16, 1, 1})
    ->Args({16, 0, 0})
    ->Args({16, 0, 1})
    ->Args({64, 1, 0})
    ->Args({64, 1, 1})
    ->Args({64, 0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryGb2312)
    ->ArgNames({"size", "binary", "cold"})
    ->Args({256, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

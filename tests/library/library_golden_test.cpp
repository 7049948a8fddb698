// Library files byte for byte, one golden folder per case:
//   text.txt      the library text, read like a text file given to the run
//   options.txt   key=value: run switches, glyph sizes and glyph data options
//   glyphs.txt    optional art ("= X" then rows of '#' and '.')
//   expected.txt / expected.bin, expected_index.txt   the files of the run
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "library/fake_renderer.h"
#include "library/library_run.h"
#include "library/library_text.h"
#include "support/golden_options.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Turns each folder under the golden root into one test. Load fills a GoldenRun from the folder's
// files, RunLibrary writes data and index into a temporary folder with the fake renderer in place
// of a font, and ExpectGolden compares the results byte for byte. With ZORVANE_UPDATE_GOLDEN set,
// the expected files are rewritten from the actual output first.
fs::path GoldenRoot() { return fs::path(ZORVANE_TEST_GOLDEN) / "library"; }

// Splits at the first equals sign, so a value may contain more of them. Lines without one are
// skipped, and the last of repeated keys wins.
std::map<std::string, std::string> ReadKeyValues(const fs::path& file)
{
    std::map<std::string, std::string> kv;
    std::istringstream in(test::ReadFile(file));
    std::string line;
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    return kv;
}

// "8,16" gives 8 and 16. Without a comma, npos + 1 wraps to 0 and both halves read the whole
// string, so "16" gives 16 and 16.
std::pair<int, int> Pair(const std::string& s)
{
    const auto comma = s.find(',');
    return {std::stoi(s.substr(0, comma)), std::stoi(s.substr(comma + 1))};
}

struct GoldenRun {
    LibraryRequest request;
    test::FakeRenderer renderer;
    int xOffset = 0;
    int yOffset = 0;
};

// Returns void and fills a parameter because ASSERT can leave only a void function; the caller
// stops on such a failure through ASSERT_NO_FATAL_FAILURE.
void Load(const fs::path& dir, GoldenRun& run)
{
    auto kv = ReadKeyValues(dir / "options.txt");
    // Looks before indexing, so asking for an absent key does not add it to kv.
    const auto num = [&](const char* k, int def) { return kv.count(k) ? std::stoi(kv[k]) : def; };
    LibraryRequest& r = run.request;
    auto text = ReadLibraryTextFile((dir / "text.txt").string());
    ASSERT_TRUE(text.ok()) << text.message();
    r.text = *text;
    r.order = {num("filter", 0) != 0, num("sort", 0) != 0};
    r.binary = num("binary", 0) != 0;
    r.index = num("index", 0) != 0;

    test::ApplyGoldenOptions(kv, r.options, r.header);

    if (kv.count("size1"))
        std::tie(run.renderer.width1, run.renderer.height1) = Pair(kv["size1"]);
    if (kv.count("size2"))
        std::tie(run.renderer.width2, run.renderer.height2) = Pair(kv["size2"]);
    if (kv.count("offset"))
        std::tie(run.xOffset, run.yOffset) = Pair(kv["offset"]);

    // A character with art takes the size of its art, whatever size1 and size2 say.
    if (fs::exists(dir / "glyphs.txt")) {
        std::istringstream in(test::ReadFile(dir / "glyphs.txt"));
        std::string line;
        std::string current;
        std::vector<std::string> rows;
        // Stores the rows gathered so far under the character of the last heading. Rows before the
        // first heading have no character and are dropped.
        const auto flush = [&] {
            if (!current.empty())
                run.renderer.art[current] = test::FromArt(rows);
            rows.clear();
        };
        while (std::getline(in, line)) {
            if (line.rfind("= ", 0) == 0) {
                flush();
                current = Gbk(line.substr(2));
            } else if (!line.empty()) {
                rows.push_back(line);
            }
        }
        // The last glyph has no heading after it, so it is stored here.
        flush();
    }
}

void ExpectGolden(const fs::path& file, const std::string& actual)
{
    // Setting the variable to an empty value counts as well, since getenv then returns a non-null
    // pointer.
    if (std::getenv("ZORVANE_UPDATE_GOLDEN"))
        test::WriteFile(file, actual);
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(test::SameBytes(test::ReadFile(file), actual)) << file.filename();
}

std::vector<std::string> GoldenNames()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(GoldenRoot()))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

class LibraryGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(LibraryGolden, WritesTheExpectedFiles)
{
    const fs::path dir = GoldenRoot() / GetParam();
    GoldenRun run;
    ASSERT_NO_FATAL_FAILURE(Load(dir, run));
    auto table = std::make_unique<GlyphTable>();
    // Setting slot 0 is enough, as the run draws every glyph at that slot's offset.
    table->cells[0].xOffset = run.xOffset;
    table->cells[0].yOffset = run.yOffset;

    // Through the files, as a run writes them.
    test::TempDir tmp;
    const std::string data = tmp / "lib";
    const std::string index = tmp / "lib_index.TXT";
    LibraryHooks hooks;
    // std::ref makes the hook draw with the renderer in run, art included, instead of a copy; run
    // must outlive the hook.
    hooks.render = std::ref(run.renderer);
    const LibraryOutcome outcome = RunLibrary(run.request, data, index, *table, hooks);
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();

    ExpectGolden(dir / (run.request.binary ? "expected.bin" : "expected.txt"), test::ReadFile(data));
    if (run.request.index)
        ExpectGolden(dir / "expected_index.txt", test::ReadFile(index));
    else
        EXPECT_FALSE(fs::exists(index));
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryGolden, ::testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zorvane

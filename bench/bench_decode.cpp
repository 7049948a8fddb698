// zorvane-cli decode of a large binary library, run as the real program: its
// peak memory (the child's maximum resident set) against the input's size.
// The text art goes to the file as it is made, so the peak stays near the
// input, where holding every glyph's dots took about 45 times as much.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_DecodeBinaryLibrary(benchmark::State& state)
{
    const std::size_t mib = static_cast<std::size_t>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / "zorvane-bench-decode";
    fs::create_directories(dir);
    const fs::path library = dir / "lib.FON";
    {
        // Records of 32 bytes (16 x 16 glyphs), any bytes, then CR LF.
        std::mt19937 rng(7);
        std::string bytes(mib << 20, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        std::ofstream(library, std::ios::binary) << bytes << "\r\n";
    }
    const std::string cli = ZORVANE_CLI;
    const std::string art = (dir / "art.txt").string();
    std::vector<std::string> args = {cli, "decode", "--binary", library.string(), "-o", art};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start zorvane-cli");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zorvane-cli decode failed");
            break;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["input_MiB"] = static_cast<double>(mib);
    state.counters["output_MiB"] = static_cast<double>(fs::file_size(art)) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["x_input"] = static_cast<double>(peakKiB) / 1024.0 / static_cast<double>(mib);
    fs::remove_all(dir);
}
BENCHMARK(BM_DecodeBinaryLibrary)->Arg(8)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

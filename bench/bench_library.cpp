// Whole GB2312 library runs (render, encode, gather in memory) in the default
// face, each beside its floor: a bare FreeType loop that writes the same
// bytes (library_floor.h), checked equal before anything is timed. Each
// iteration times both, one after the other, so a ratio comes from one run
// under one machine load.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "library/library_run.h"
#include "library_floor.h"
#include "render/font_rasterizer.h"
#include "render/glyph_table.h"

extern char** environ;

namespace zorvane::bench {
namespace {

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double LoadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// A library run as zorvane-cli makes it: RenderLibraryBatch on the calling
// thread, or on `jobs` workers with rasterizers of their own.
class LibraryRun {
public:
    LibraryRun(int size, bool binary, int jobs) : spec_(SongSpec(size))
    {
        request_.text = Gb2312Text();
        request_.binary = binary;
        request_.options = MeasuredOptions();
        request_.header.faceName = spec_.faceName;
        request_.jobs = jobs;
        hooks_.render = [this](std::string_view chunk, MonoGlyphTable& t) {
            return RenderLibraryBatch(t, chunk, spec_, margins_, nullptr, rasterizer_);
        };
        if (jobs > 1)
            hooks_.workerRenderer = WorkerRenderers(rasterizer_, spec_, margins_, nullptr);
    }

    // The data file's bytes; empty with the message on failure.
    std::string Run(std::string& error)
    {
        LibraryFiles files;
        const LibraryOutcome outcome = BuildLibrary(request_, *table_, hooks_, files);
        if (!outcome.ok())
            error = outcome.status.message();
        return std::move(files.data);
    }

private:
    FontSpec spec_;
    GlyphMargins margins_;
    FontRasterizer rasterizer_;
    std::unique_ptr<GlyphTable> table_ = std::make_unique<GlyphTable>();
    LibraryRequest request_;
    LibraryHooks hooks_;
};

// Arguments: glyph size, binary (1) or C51 text (0), worker threads (0: one
// per processor). Time is the library run's; x_floor is its time over the
// one-thread floor's.
void BM_LibraryVsFloor(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const bool binary = state.range(1) != 0;
    const int jobs = state.range(2) > 0 ? static_cast<int>(state.range(2)) : DefaultJobCount();
    LibraryFloor floor(Gb2312Text(), SongSpec(size), binary, MeasuredOptions());
    if (!floor.ok()) {
        state.SkipWithError(("the floor cannot be set up: " + floor.error()).c_str());
        return;
    }
    LibraryRun library(size, binary, jobs);
    const std::string floorBytes = floor.Run();
    std::string error;
    const std::string libraryBytes = library.Run(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const std::string d = FirstDifference(libraryBytes, floorBytes); !d.empty()) {
        state.SkipWithError(("the floor does not write the library's bytes: " + d).c_str());
        return;
    }
    double floorSeconds = 0;
    double librarySeconds = 0;
    // Each side's bytes are freed after its clock stops.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string bytes = floor.Run();
        floorSeconds += Seconds(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(bytes.data());
        bytes = {};
        t0 = std::chrono::steady_clock::now();
        bytes = library.Run(error);
        const double s = Seconds(std::chrono::steady_clock::now() - t0);
        librarySeconds += s;
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(bytes.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_floor"] = librarySeconds / floorSeconds;
    state.counters["floor_ms"] = 1000 * floorSeconds / n;
    state.counters["jobs"] = jobs;
    state.counters["file_MiB"] = static_cast<double>(floorBytes.size()) / (1024.0 * 1024.0);
    state.counters["load_avg"] = LoadAverage();
}

// One thread: every size, binary and text.
BENCHMARK(BM_LibraryVsFloor)
    ->ArgNames({"size", "binary", "jobs"})
    ->ArgsProduct({{16}, {1, 0}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryVsFloor)
    ->ArgNames({"size", "binary", "jobs"})
    ->ArgsProduct({{24, 32, 48, 64, 128}, {1, 0}, {1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryVsFloor)
    ->ArgNames({"size", "binary", "jobs"})
    ->ArgsProduct({{256}, {1, 0}, {1}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Every processor against the one-thread floor.
BENCHMARK(BM_LibraryVsFloor)
    ->ArgNames({"size", "binary", "jobs"})
    ->Args({256, 1, 0})
    ->Args({64, 1, 0})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr const char* kMemoryChild = "--zorvane-memory-child";

// Peak resident memory of one run in a fresh process of this program, as
// the process itself reports it at its end: the rusage of a started child
// would count the starting process's own peak too.
double ChildPeakMiB(const std::vector<std::string>& args, bool& ok)
{
    std::vector<std::string> all = {"/proc/self/exe", kMemoryChild};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        ok = false;
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string said;
    char buf[256];
    ssize_t got;
    while (spawned == 0 && (got = read(fds[0], buf, sizeof buf)) > 0)
        said.append(buf, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || said.empty()) {
        ok = false;
        return 0;
    }
    return std::atof(said.c_str()) / 1024.0;
}

// The process's peak resident memory so far in kilobytes (VmHWM), -1 when
// the system does not say.
long PeakKiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

// Arguments: glyph size, binary, jobs (0: one per processor). Peak memory of
// a library run and of the floor, each in a process of its own.
void BM_LibraryPeakMemory(benchmark::State& state)
{
    const std::string size = std::to_string(state.range(0));
    const std::string binary = std::to_string(state.range(1));
    const int jobs = state.range(2) > 0 ? static_cast<int>(state.range(2)) : DefaultJobCount();
    double floorMiB = 0;
    double libraryMiB = 0;
    bool ok = true;
    for (auto _ : state) {
        floorMiB = ChildPeakMiB({"floor", size, binary, "1"}, ok);
        libraryMiB = ChildPeakMiB({"library", size, binary, std::to_string(jobs)}, ok);
    }
    if (!ok) {
        state.SkipWithError("a measuring process failed");
        return;
    }
    state.counters["x_floor_peak_rss"] = libraryMiB / floorMiB;
    state.counters["peak_rss_MiB"] = libraryMiB;
    state.counters["floor_peak_rss_MiB"] = floorMiB;
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_LibraryPeakMemory)
    ->ArgNames({"size", "binary", "jobs"})
    ->Args({256, 1, 1})
    ->Args({256, 0, 1})
    ->Args({256, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int MemoryChild(int argc, char** argv)
{
    if (argc < 2 || argv[1] != std::string(kMemoryChild))
        return -1;
    if (argc != 6)
        return 2;
    const std::string what = argv[2];
    const int size = std::atoi(argv[3]);
    const bool binary = std::atoi(argv[4]) != 0;
    const int jobs = std::atoi(argv[5]);
    std::string out;
    if (what == "floor") {
        LibraryFloor floor(Gb2312Text(), SongSpec(size), binary, MeasuredOptions());
        if (!floor.ok())
            return 1;
        // Finding the faces is the program's work, not the floor's.
        malloc_trim(0);
        out = floor.Run();
    } else if (what == "library") {
        LibraryRun run(size, binary, jobs);
        std::string error;
        out = run.Run(error);
        if (!error.empty())
            return 1;
    } else {
        return 2;
    }
    if (out.empty())
        return 1;
    std::printf("%ld\n", PeakKiB());
    return 0;
}

}  // namespace zorvane::bench

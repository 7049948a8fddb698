// Start-up of the command-line tool: `glyphs I` in the default face against
// `--help`, which starts the same program and draws nothing. The two run in
// turn, so both meet the same machine load. The runs keep their cache (the
// faces fontconfig found) in a folder of their own, filled by a first run
// that is not counted: x_help is that of every run but a user's first, and
// miss_x_help that of a first run, after fonts or configuration changed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall seconds of one run of the tool with its output thrown away; negative
// when it could not run or failed.
double RunCli(std::vector<std::string> args, char** env)
{
    args.insert(args.begin(), ZORVANE_CLI);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, ZORVANE_CLI, &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// This environment with XDG_CACHE_HOME set to cache.
struct CacheEnvironment {
    explicit CacheEnvironment(const std::string& cache)
    {
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0)
                vars.emplace_back(*e);
        vars.push_back("XDG_CACHE_HOME=" + cache);
        for (std::string& v : vars)
            pointers.push_back(v.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> vars;
    std::vector<char*> pointers;
};

void BM_CliGlyphsStartup(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path cache = fs::temp_directory_path() / ("zorvane-bench-startup-" + std::to_string(getpid()));
    fs::remove_all(cache);
    CacheEnvironment env(cache.string());
    char** envp = env.pointers.data();
    const bool warm = RunCli({"glyphs", "I"}, envp) >= 0;
    double glyphs = 0;
    double help = 0;
    double miss = 0;  // a first run, which asks fontconfig and writes the cache
    for (auto _ : state) {
        const double h = RunCli({"--help"}, envp);
        const double g = RunCli({"glyphs", "I"}, envp);
        fs::remove_all(cache);
        const double m = RunCli({"glyphs", "I"}, envp);
        if (!warm || h < 0 || g < 0 || m < 0) {
            state.SkipWithError("zorvane-cli did not run");
            fs::remove_all(cache);
            return;
        }
        help += h;
        glyphs += g;
        miss += m;
        state.SetIterationTime(g);
    }
    fs::remove_all(cache);
    const double n = static_cast<double>(state.iterations());
    state.counters["x_help"] = glyphs / help;
    state.counters["help_ms"] = 1000 * help / n;
    state.counters["miss_x_help"] = miss / help;
}
BENCHMARK(BM_CliGlyphsStartup)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

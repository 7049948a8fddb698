// Start-up of the command-line tool: `glyphs I` in the default face against
// `--help`, which starts the same program and draws nothing. The two run in
// turn, so both meet the same machine load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall seconds of one run of the tool with its output thrown away; negative
// when it could not run or failed.
double RunCli(std::vector<std::string> args)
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
    const int spawned = posix_spawn(&pid, ZORVANE_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CliGlyphsStartup(benchmark::State& state)
{
    double glyphs = 0;
    double help = 0;
    for (auto _ : state) {
        const double h = RunCli({"--help"});
        const double g = RunCli({"glyphs", "I"});
        if (h < 0 || g < 0) {
            state.SkipWithError("zorvane-cli did not run");
            return;
        }
        help += h;
        glyphs += g;
        state.SetIterationTime(g);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_help"] = glyphs / help;
    state.counters["help_ms"] = 1000 * help / n;
}
BENCHMARK(BM_CliGlyphsStartup)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

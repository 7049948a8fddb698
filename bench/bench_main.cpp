/*
 * Runs the registered benchmarks, unless the arguments mark a memory-measuring child, whose exit
 * status is then returned instead.
 */
#include <benchmark/benchmark.h>

#include "library_floor.h"

int main(int argc, char** argv)
{
    if (const int status = zorvane::bench::MemoryChild(argc, argv); status >= 0)
        return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

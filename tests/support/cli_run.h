#pragma once
// Runs zorvane-cli in-process, as a shell would: argv, exit status, output.

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace zorvane::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// args without the program name: {"glyphs", "--preset", "c51", "A"}.
inline CliRun Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), "zorvane-cli");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCli(static_cast<int>(args.size()), argv.data(), {out, err});
    return {code, out.str(), err.str()};
}

}  // namespace zorvane::test

#include <string>

#include "cli/commands.h"
#include "cli/option_table.h"

namespace zorvane::cli {

int RunCli(int argc, char** argv, Io io)
{
    Parsed parsed;
    int first = 1;
    if (auto status = ParseGlobalArgs(argc, argv, parsed, first, io))
        return *status;
    if (first >= argc)
        return Usage(io, "", "a subcommand is missing");
    parsed.command = argv[first];
    if (parsed.command == "help") {
        PrintHelp(io.out, "");
        return kExitOk;
    }
    const CommandRow* command = FindCommand(parsed.command);
    if (!command)
        return Usage(io, "", "unknown subcommand \"" + parsed.command + "\"");
    if (auto status = ParseArgs(argc - first, argv + first, parsed, io))
        return *status;
    return command->run(parsed, io);
}

}  // namespace zorvane::cli

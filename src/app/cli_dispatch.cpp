/*
 * Routes a command line to its subcommand. RunCli answers help and version requests itself, then
 * looks argv[1] up in a table and hands the remaining arguments to the matching function. Picture,
 * library and preview share NotYet, which differs between them only in the command name and option
 * groups.
 */
#include <cstring>
#include <iostream>
#include <string>

#include "app/cli_commands.h"

namespace zorvane::cli {

namespace {

// Until their subsystems land, these parse their options and say so.
int NotYet(int argc, char** argv, Io io, const char* command, unsigned groups)
{
    Parsed p;
    p.command = command;
    // A set status is already the exit code, so refused options end the command before help or the
    // failure is reached.
    if (auto status = ParseArgs(argc, argv, groups, p, io))
        return *status;
    if (p.help) {
        PrintHelp(io.out, p.command);
        return kExitOk;
    }
    return Fail(io, std::string(command) + ": not available in this build");
}

}  // namespace

int PictureCommand(int argc, char** argv, Io io)
{
    return NotYet(argc, argv, io, "picture", kFormat | kOutput | kIndex);
}
int LibraryCommand(int argc, char** argv, Io io)
{
    return NotYet(argc, argv, io, "library", kRender | kFormat | kOutput | kIndex | kLibrary);
}
int PreviewCommand(int argc, char** argv, Io io)
{
    return NotYet(argc, argv, io, "preview", kRender | kOutput | kPreview);
}

int RunCli(int argc, char** argv, Io io)
{
    // argv[1] is read only past this check.
    if (argc < 2)
        return Usage(io, "", "a subcommand is missing");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        PrintHelp(io.out, "");
        return kExitOk;
    }
    if (command == "--version") {
        io.out << "zorvane-cli " << ZORVANE_VERSION << "\n";
        return kExitOk;
    }
    struct Entry {
        const char* name;
        int (*run)(int, char**, Io);
    };
    static const Entry kCommands[] = {
        {"glyphs", GlyphsCommand},   {"picture", PictureCommand}, {"library", LibraryCommand},
        {"preview", PreviewCommand}, {"fonts", FontsCommand},
    };
    // The subcommand's name becomes the callee's argv[0]: "zorvane-cli fonts --help" arrives with
    // argc 2 and --help at argv[1].
    for (const Entry& e : kCommands)
        if (command == e.name)
            return e.run(argc - 1, argv + 1, io);
    return Usage(io, "", "unknown subcommand \"" + command + "\"");
}

}  // namespace zorvane::cli


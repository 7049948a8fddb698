#include <new>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/option_table.h"

namespace zorvane::cli {
namespace {

// What grows with the input of a subcommand, for the out-of-memory message.
const char* WhatGrows(const std::string& command)
{
    if (command == "glyphs")
        return "the glyph data";
    if (command == "picture")
        return "the picture and its glyph data";
    if (command == "library")
        return "the library";
    if (command == "preview")
        return "the preview";
    if (command == "decode")
        return "the decoded glyphs";
    return "its work";
}

}  // namespace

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
    // Sizes that can be checked are checked before anything is allocated;
    // what is left (many large glyphs, a huge library) may still not fit.
    // Files being written are discarded on the way out.
    try {
        if (auto status = ParseArgs(argc - first, argv + first, parsed, io))
            return *status;
        return command->run(parsed, io);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Fail(io, parsed.command + ": not enough memory for " + WhatGrows(parsed.command));
}

}  // namespace zorvane::cli

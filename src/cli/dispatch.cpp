#include <cstring>
#include <iostream>
#include <string>

#include "cli/commands.h"

namespace zorvane::cli {

int RunCli(int argc, char** argv, Io io)
{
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
        {"preview", PreviewCommand}, {"decode", DecodeCommand},   {"fonts", FontsCommand},
    };
    for (const Entry& e : kCommands)
        if (command == e.name)
            return e.run(argc - 1, argv + 1, io);
    return Usage(io, "", "unknown subcommand \"" + command + "\"");
}

}  // namespace zorvane::cli


#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>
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
        const char* what;  // what grows with the input, for the out-of-memory message
    };
    static const Entry kCommands[] = {
        {"glyphs", GlyphsCommand, "the glyph data"},
        {"picture", PictureCommand, "the picture and its glyph data"},
        {"library", LibraryCommand, "the library"},
        {"preview", PreviewCommand, "the preview"},
        {"decode", DecodeCommand, "the decoded glyphs"},
        {"fonts", FontsCommand, "the list of fonts"},
    };
    for (const Entry& e : kCommands) {
        if (command != e.name)
            continue;
        // Sizes that can be checked are checked before anything is allocated;
        // what is left (many large glyphs, a huge library) may still not fit.
        // Files being written are discarded on the way out.
        try {
            return e.run(argc - 1, argv + 1, io);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        return Fail(io, command + ": not enough memory for " + e.what);
    }
    return Usage(io, "", "unknown subcommand \"" + command + "\"");
}

}  // namespace zorvane::cli


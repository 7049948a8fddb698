// zorvane-cli library.
#include "app/cli_commands.h"

namespace zorvane::cli {

int LibraryCommand(int argc, char** argv, Io io)
{
    Parsed p;
    p.command = "library";
    // A status from ParseArgs is returned as the exit code; an empty one lets the command go on to
    // help or Fail.
    if (auto status = ParseArgs(argc, argv, kRender | kFormat | kOutput | kIndex | kLibrary, p, io))
        return *status;
    if (p.help) {
        PrintHelp(io.out, p.command);
        return kExitOk;
    }
    return Fail(io, "library: not available in this build");
}

}  // namespace zorvane::cli

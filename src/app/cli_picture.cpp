// zorvane-cli picture.
#include "app/cli_commands.h"

namespace zorvane::cli {

int PictureCommand(int argc, char** argv, Io io)
{
    Parsed p;
    p.command = "picture";
    if (auto status = ParseArgs(argc, argv, kFormat | kOutput | kIndex, p, io))
        return *status;
    // Tested before the failure, so a request for help prints its text and returns kExitOk instead
    // of ending in Fail.
    if (p.help) {
        PrintHelp(io.out, p.command);
        return kExitOk;
    }
    return Fail(io, "picture: not available in this build");
}

}  // namespace zorvane::cli

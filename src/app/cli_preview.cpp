// zorvane-cli preview.
#include "app/cli_commands.h"

namespace zorvane::cli {

int PreviewCommand(int argc, char** argv, Io io)
{
    Parsed p;
    p.command = "preview";
    // The groups are joined with |; kFormat and kIndex are left out here, unlike in the library
    // command's set.
    if (auto status = ParseArgs(argc, argv, kRender | kOutput | kPreview, p, io))
        return *status;
    if (p.help) {
        PrintHelp(io.out, p.command);
        return kExitOk;
    }
    return Fail(io, "preview: not available in this build");
}

}  // namespace zorvane::cli

// Writes the manual pages and the shell completion of the programs into the
// folder given, from zorvane-cli's option table, so none of them can drift
// from what the parser takes and --help prints.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/save.h"
#include "cli/manual.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: zorvane_make_docs FOLDER VERSION DATE DATADIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const zorvane::cli::ManualFacts facts{argv[2], argv[3], argv[4]};
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"zorvane-cli.1", zorvane::cli::CliManPage(facts)},
        {"zorvane.1", zorvane::cli::GuiManPage(facts)},
        {"zorvane-cli.bash", zorvane::cli::BashCompletion()},
        {"_zorvane-cli", zorvane::cli::ZshCompletion()},
    };
    for (const auto& f : files)
        if (const zorvane::Status s = zorvane::SaveFile((folder / f.name).string(), f.text); !s) {
            std::fprintf(stderr, "zorvane_make_docs: %s\n", s.message().c_str());
            return 1;
        }
    return 0;
}

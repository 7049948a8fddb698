#pragma once
// Manual pages and shell completion, written from the option table
// (option_table.h) at build time, so they list what the parser takes and
// what --help prints, and cannot drift from them.

#include <span>
#include <string>

namespace zorvane::cli {

struct ManualFacts {
    std::string version;  // "0.1.0"
    std::string date;     // of the release, "2026-12-22"
    std::string dataDir;  // where the tables are installed, "/usr/share/zorvane"
};

// zorvane-cli(1) and zorvane(1) in man(7) markup, UTF-8.
std::string CliManPage(const ManualFacts& facts);
std::string GuiManPage(const ManualFacts& facts);

// The examples of zorvane-cli(1), so a test can run them.
struct ManualExample {
    const char* what;
    const char* command;  // after "zorvane-cli "; words split at blanks
};
std::span<const ManualExample> CliExamples();

// A bash-completion script for zorvane-cli (it uses bash-completion's
// helpers) and a zsh completion function (_zorvane-cli).
std::string BashCompletion();
std::string ZshCompletion();

}  // namespace zorvane::cli

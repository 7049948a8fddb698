#pragma once
// Option parsing shared by the subcommands of zorvane-cli (getopt_long over
// the rows of option_table.h).

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options/glyph_options.h"
#include "render/font_spec.h"
#include "render/glyph_table.h"

namespace zorvane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Io {
    std::ostream& out;
    std::ostream& err;
};

// How the characters are drawn (RENDER options). Texts already GBK.
struct RenderChoice {
    FontSpec font;     // its width is set from boxWidth by the session
    int boxWidth = 16; // --width: the 字宽 box
    GlyphMargins margins;
    std::optional<LockedSize> lock;
    int xOffset = 0;
    int yOffset = 0;
    bool fontGiven = false;
};

// Everything a subcommand may be given.
struct Parsed {
    std::string command;
    RenderChoice render;
    GlyphDataOptions format;
    std::string output;       // -o
    std::string index;        // --index
    std::string text;         // --text, UTF-8 as given
    bool textGiven = false;
    std::string textFile;     // --text-file
    std::string table;        // --table gb2312|ascii|gb2312-all|gbk
    bool binary = false;
    bool slotLibrary = false; // --slots (not "slots": a Qt keyword)
    bool filter = false;
    bool sort = false;
    int jobs = 0;             // --jobs; 0: one per processor
    int pixel = 8;            // --pixel
    std::string picture;      // --picture
    std::optional<std::pair<int, int>> size;   // --size
    std::optional<std::pair<int, int>> size2;  // --size2
    std::optional<std::string> settings;  // --settings, before or after the subcommand
    std::optional<std::string> name;      // --name, a C identifier
    std::vector<std::string> positional;
    bool help = false;
};

// "usage: zorvane-cli COMMAND SYNOPSIS"; for "" the line of the whole tool.
std::string UsageLine(const std::string& command);
// The --help text of command, or of the whole tool for "".
void PrintHelp(std::ostream& out, const std::string& command);

// Parses the options before the subcommand (argv[0] is the program), leaving
// argv[first] at the subcommand. Returns an exit status when that ended the
// run (--help, --version, a usage error).
std::optional<int> ParseGlobalArgs(int argc, char** argv, Parsed& parsed, int& first, Io io);
// Parses argv of the subcommand parsed.command (argv[0] is its name) with the
// options its rows allow. Returns an exit status when parsing ended the run
// (--help, a usage error, a failure reading --settings), after printing what
// it says; nullopt when the command may go on.
std::optional<int> ParseArgs(int argc, char** argv, Parsed& parsed, Io io);

// Prints "zorvane-cli: <what>" and returns exit status 1.
int Fail(Io io, const std::string& message);
// Prints the problem and the usage line and returns exit status 2.
int Usage(Io io, const std::string& command, const std::string& message);

}  // namespace zorvane::cli

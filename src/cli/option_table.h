#pragma once
// The one table of zorvane-cli's subcommands and options. The parser, every
// --help text and every usage line are made from it, and so may man pages and
// shell completion: a new option is one row here plus, when it carries a
// value, one case where the parser stores it (options.cpp).

#include <span>
#include <string>

namespace zorvane::cli {

struct Parsed;
struct Io;

// One bit per subcommand, for OptionRow::commands.
enum CommandBit : unsigned {
    kGlyphsCmd = 1u << 0,
    kPictureCmd = 1u << 1,
    kLibraryCmd = 1u << 2,
    kPreviewCmd = 1u << 3,
    kDecodeCmd = 1u << 4,
    kFontsCmd = 1u << 5,
    kAllCmds = (1u << 6) - 1,
};

// Where an option is listed in --help. RENDER and FORMAT are summed up as
// "[RENDER]" and "[FORMAT]" in the synopses; the options of every other
// section are named in the synopsis of each subcommand that takes them.
enum class Section { Global, Render, Format, Output, Library, Preview, Decode };

enum class Arg {
    None,     // a switch
    Int,      // a whole number in [lo, hi]
    IntList,  // count whole numbers in [lo, hi], separated by ","
    Size,     // WxH, each in [lo, hi]
    Choice,   // one of choices
    Text,     // any text, given in UTF-8
    Path,     // a file name
};

enum OptionId : int {
    kOptOutput = 'o',
    kOptHelp = 'h',
    kOptFirst = 1000,
    kOptVersion, kOptFont, kOptFontFile, kOptWidth, kOptHeight, kOptBold, kOptItalic, kOptUnderline,
    kOptMargins, kOptLock, kOptOffset,
    kOptSettings, kOptPreset, kOptMirrordot, kOptOrderdot, kOptChangeorder, kOptHexdecdot, kOptDigicount,
    kOptIndexcount, kOptSimpformat, kOptShortformat,
    kOptParaprefix, kOptParapostfix, kOptStatprefix, kOptStatpostfix, kOptNumprefix, kOptNumpostfix,
    kOptLineprefix, kOptLinepostfix, kOptPostfix, kOptIndexprefix, kOptIndexpostfix, kOptName,
    kOptIndex, kOptText, kOptTextFile, kOptTable, kOptBinary, kOptFilter, kOptSort, kOptPixel, kOptPicture,
    kOptSize, kOptSize2, kOptSlots, kOptJobs,
};

struct OptionRow {
    OptionId id;
    const char* name;                    // long name without "--"
    char shortName = 0;                  // 0: none
    Arg arg = Arg::None;
    const char* metavar = nullptr;       // the value's name in texts; Choice: the choices joined by "|"
    std::span<const char* const> choices = {};
    long lo = 0;                         // Int, IntList, Size: the range of each number
    long hi = 0;
    int count = 1;                       // IntList: how many numbers
    const char* expected = nullptr;      // what a bad value "is not"; Choice: made from the choices
    const char* defaultText = nullptr;   // shown as "(default ...)"; nullptr: none shown
    const char* help = "";
    Section section = Section::Global;
    unsigned commands = 0;               // CommandBit of the subcommands that take it
    bool global = false;                 // also accepted before the subcommand
};

struct CommandRow {
    const char* name;
    unsigned bit;
    // What follows "zorvane-cli NAME" in every usage line. "{option}" stands
    // for that option as OptionUsage writes it, so a value list is written once.
    const char* synopsis;
    const char* summary;
    int (*run)(Parsed& parsed, Io io);  // runs after the parser has filled parsed
};

struct SectionRow {
    Section section;
    const char* title;
};

std::span<const OptionRow> OptionRows();
std::span<const CommandRow> CommandRows();
std::span<const SectionRow> SectionRows();

// The subcommand of that name, or nullptr.
const CommandRow* FindCommand(const std::string& name);
// "--font FACE", "-o, --output FILE", "--preset a51|c51", "--bold".
std::string OptionUsage(const OptionRow& row);
// The option as a synopsis shows it: "--table gb2312|ascii", "-o FILE".
std::string OptionShortUsage(const OptionRow& row);
// The command's synopsis with every "{option}" written out, the blank inside
// each option given as glue (so a wrapped line never splits one). A name
// the command does not take stays as written.
std::string ExpandSynopsis(const CommandRow& command, char glue = ' ');
// What a bad value of row "is not": its expected text, or the choices as
// "a51, c51 or c99".
std::string ExpectedValue(const OptionRow& row);

}  // namespace zorvane::cli

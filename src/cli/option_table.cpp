/*
 * Holds the command line's options, subcommands and help sections as three constant tables, and
 * the functions that turn their rows into usage text. Other code reads the tables through spans,
 * and the manual pages are written from the same rows, so an edit here changes them too. A row
 * belongs to a subcommand when their bits overlap, which lets one option name have different rows
 * for different subcommands. The usage functions share small helpers, so a value placeholder reads
 * the same in an option list and in a synopsis.
 */
#include "cli/option_table.h"

#include "cli/commands.h"
#include "options/glyph_options.h"

namespace zorvane::cli {
namespace {

// Picture is left out because its dots come from a BMP file, so no face or size applies to it.
constexpr unsigned kTextCmds = kGlyphsCmd | kLibraryCmd | kPreviewCmd;            // RENDER
// Decode is included because it reads data back with the FORMAT the data was written with. Preview
// is not, as it writes a PNG and no data text.
constexpr unsigned kDataCmds = kGlyphsCmd | kPictureCmd | kLibraryCmd | kDecodeCmd;  // FORMAT
// Decode has --output and --index rows of its own, since there they mean a dot picture and an
// input file. Adding its bit here would give it two rows of the same name.
constexpr unsigned kWriteCmds = kGlyphsCmd | kPictureCmd | kLibraryCmd;           // data and index files

constexpr const char* kPresets[] = {"a51", "c51", "as31", "c99", "sdas8051"};  // in the order of Preset
// The 63 is typed out in the expected text of --name, so changing the constant stops the build
// until that text is changed with it.
static_assert(kMaxDataNameLength == 63, "--name's expected text names the limit");
// LibraryCommand hands the chosen word to TableFromKey and falls back to GB2312 if it gets no
// table, so a word added here must be known there as well.
constexpr const char* kTables[] = {"gb2312", "ascii", "gb2312-all", "gbk"};

// Within a section the manual lists rows in this order, and the FORMAT title promises that order:
// --settings, then --preset, then the single fields. A name may repeat only with command bits that
// do not overlap, as --output does for the writing commands, preview and decode. Limits stand both
// as lo and hi and as words in expected and help, so change them together (--pixel: 3, 14 and
// "3..14"). defaultText is wording and need not be a value, as "one per processor" shows. A global
// row with command bits, such as --settings, is listed under both headings in the manual.
const OptionRow kOptionRows[] = {
    {.id = kOptHelp, .name = "help", .shortName = 'h',
     .help = "this text; after a subcommand, that subcommand's options",
     .section = Section::Global, .commands = kAllCmds, .global = true},
    {.id = kOptVersion, .name = "version", .help = "the version of zorvane-cli",
     .section = Section::Global, .global = true},

    {.id = kOptFont, .name = "font", .arg = Arg::Text, .metavar = "FACE", .defaultText = "宋体",
     .help = "face name as listed by `fonts`", .section = Section::Render, .commands = kTextCmds},
    {.id = kOptFontFile, .name = "font-file", .arg = Arg::Path, .metavar = "PATH[:N]",
     .help = "use a TTF/OTF/TTC/BDF/PCF file; N picks face N (0 when left out)",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptWidth, .name = "width", .arg = Arg::Int, .metavar = "N", .lo = 0, .hi = 256,
     .expected = "a width from 0 to 256", .defaultText = "16",
     .help = "the 字宽 box, 0..256: double-byte glyphs N/2*2, single-byte N/2",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptHeight, .name = "height", .arg = Arg::Int, .metavar = "N", .lo = 0, .hi = 256,
     .expected = "a height from 0 to 256", .defaultText = "16", .help = "cell height in dots, 0..256",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptBold, .name = "bold", .defaultText = "off", .help = "bold style",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptItalic, .name = "italic", .defaultText = "off", .help = "italic style",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptUnderline, .name = "underline", .defaultText = "off", .help = "underlined style",
     .section = Section::Render, .commands = kTextCmds},
    {.id = kOptMargins, .name = "margins", .arg = Arg::IntList, .metavar = "L,T,R,B", .lo = -512, .hi = 512,
     .count = 4, .expected = "four margins L,T,R,B from -512 to 512", .defaultText = "0,0,0,0",
     .help = "blank dots around each glyph, -512..512 each", .section = Section::Render, .commands = kTextCmds},
    {.id = kOptLock, .name = "lock", .arg = Arg::IntList, .metavar = "W,H", .lo = 0, .hi = 256, .count = 2,
     .expected = "a locked size W,H from 0 to 256", .defaultText = "off",
     .help = "locked output size 0..256; margins are then 0", .section = Section::Render,
     .commands = kTextCmds},
    {.id = kOptOffset, .name = "offset", .arg = Arg::IntList, .metavar = "X,Y", .lo = -4096, .hi = 4096,
     .count = 2, .expected = "an offset X,Y from -4096 to 4096", .defaultText = "0,0",
     .help = "shift of every character inside its glyph", .section = Section::Render, .commands = kTextCmds},

    {.id = kOptSettings, .name = "settings", .arg = Arg::Path, .metavar = "FILE",
     .help = "read section \"Option\" of a settings file first",
     .section = Section::Format, .commands = kDataCmds, .global = true},
    {.id = kOptPreset, .name = "preset", .arg = Arg::Choice, .choices = kPresets, .defaultText = "a51",
     .help = "A51格式, C51格式, or a file that as31, a C compiler (C99: gcc, clang, sdcc) or SDCC's "
             "sdas8051 takes as written, in the number base",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptName, .name = "name", .arg = Arg::Text, .metavar = "IDENT",
     .expected = "a C identifier (letters, digits and _, not starting with a digit, not a keyword, "
                 "63 characters at most)",
     .defaultText = "the base name of -o FILE made an identifier, else font",
     .help = "the array (c99) or label (sdas8051: _IDENT) the data is found by",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptMirrordot, .name = "mirrordot", .arg = Arg::Int, .metavar = "0|1", .lo = 0, .hi = 1,
     .expected = "0 or 1", .defaultText = "0", .help = "0 阴码 (lit dot = 1), 1 阳码",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptOrderdot, .name = "orderdot", .arg = Arg::Int, .metavar = "0|1", .lo = 0, .hi = 1,
     .expected = "0 or 1", .defaultText = "1", .help = "0 low bit first, 1 high bit first",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptChangeorder, .name = "changeorder", .arg = Arg::Int, .metavar = "0..3", .lo = 0, .hi = 3,
     .expected = "a scan mode from 0 to 3", .defaultText = "0",
     .help = "0 逐列式, 1 逐行式, 2 列行式, 3 行列式", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptHexdecdot, .name = "hexdecdot", .arg = Arg::Int, .metavar = "0|1", .lo = 0, .hi = 1,
     .expected = "0 or 1", .defaultText = "0", .help = "0 hexadecimal, 1 decimal",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptDigicount, .name = "digicount", .arg = Arg::Int, .metavar = "N", .lo = 1, .hi = 1000000,
     .expected = "a whole number from 1 to 1000000", .defaultText = "16", .help = "values per data line, N >= 1",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptIndexcount, .name = "indexcount", .arg = Arg::Int, .metavar = "N", .lo = 1, .hi = 1000000,
     .expected = "a whole number from 1 to 1000000", .defaultText = "16",
     .help = "index entries per index line, N >= 1", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptSimpformat, .name = "simpformat", .arg = Arg::Int, .metavar = "0|1", .lo = 0, .hi = 1,
     .expected = "0 or 1", .defaultText = "1", .help = "1 leaves out the header line",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptShortformat, .name = "shortformat", .arg = Arg::Int, .metavar = "0|1", .lo = 0, .hi = 1,
     .expected = "0 or 1", .defaultText = "0", .help = "1 leaves out the empty line after a glyph",
     .section = Section::Format, .commands = kDataCmds},
    {.id = kOptParaprefix, .name = "paraprefix", .arg = Arg::Text, .metavar = "S",
     .help = "段前缀: a line of its own before all glyph data", .section = Section::Format,
     .commands = kDataCmds},
    {.id = kOptParapostfix, .name = "parapostfix", .arg = Arg::Text, .metavar = "S",
     .help = "段后缀: a line of its own after all glyph data", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptStatprefix, .name = "statprefix", .arg = Arg::Text, .metavar = "S", .defaultText = "\"",
     .help = "注释前缀: opens a glyph's comment", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptStatpostfix, .name = "statpostfix", .arg = Arg::Text, .metavar = "S", .defaultText = "\",",
     .help = "注释后缀: follows the character in the comment", .section = Section::Format,
     .commands = kDataCmds},
    {.id = kOptNumprefix, .name = "numprefix", .arg = Arg::Text, .metavar = "S",
     .help = "数据前缀: before every value", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptNumpostfix, .name = "numpostfix", .arg = Arg::Text, .metavar = "S", .defaultText = "H,",
     .help = "数据后缀: after every value", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptLineprefix, .name = "lineprefix", .arg = Arg::Text, .metavar = "S", .defaultText = "\"DB \"",
     .help = "行前缀: begins every data line", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptLinepostfix, .name = "linepostfix", .arg = Arg::Text, .metavar = "S", .defaultText = ";",
     .help = "行后缀: ends every data line", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptPostfix, .name = "postfix", .arg = Arg::Text, .metavar = "S",
     .help = "行尾缀: ends a glyph's comment", .section = Section::Format, .commands = kDataCmds},
    {.id = kOptIndexprefix, .name = "indexprefix", .arg = Arg::Text, .metavar = "S",
     .help = "索引前缀: begins every index line (as31, sdas8051: ;  c99: /*)", .section = Section::Format,
     .commands = kDataCmds},
    {.id = kOptIndexpostfix, .name = "indexpostfix", .arg = Arg::Text, .metavar = "S",
     .help = "索引后缀: ends every index line (c99: \" */\")", .section = Section::Format,
     .commands = kDataCmds},

    {.id = kOptOutput, .name = "output", .shortName = 'o', .arg = Arg::Path, .metavar = "FILE",
     .help = "write the data file (default: standard output; required for library)",
     .section = Section::Output, .commands = kWriteCmds},
    {.id = kOptIndex, .name = "index", .arg = Arg::Path, .metavar = "FILE", .help = "also write the index file",
     .section = Section::Output, .commands = kWriteCmds},

    {.id = kOptText, .name = "text", .arg = Arg::Text, .metavar = "TEXT", .help = "the characters, as typed",
     .section = Section::Library, .commands = kLibraryCmd},
    {.id = kOptTextFile, .name = "text-file", .arg = Arg::Path, .metavar = "FILE",
     .help = "the characters of a text file", .section = Section::Library, .commands = kLibraryCmd},
    {.id = kOptTable, .name = "table", .arg = Arg::Choice, .choices = kTables,
     .help = "the characters of a character-set table", .section = Section::Library, .commands = kLibraryCmd},
    {.id = kOptBinary, .name = "binary", .help = "binary library instead of text", .section = Section::Library,
     .commands = kLibraryCmd},
    {.id = kOptSlots, .name = "slots",
     .help = "with --binary and --table: a record for every code of the table's rows, blank where a code "
             "has no character, so a record's place follows from its code (README: Using the data in firmware)",
     .section = Section::Library, .commands = kLibraryCmd},
    {.id = kOptFilter, .name = "filter", .help = "keep only the first of repeated characters (a blank counts as one)",
     .section = Section::Library, .commands = kLibraryCmd},
    {.id = kOptSort, .name = "sort", .help = "ascending order instead of text order", .section = Section::Library,
     .commands = kLibraryCmd},
    {.id = kOptJobs, .name = "jobs", .arg = Arg::Int, .metavar = "N", .lo = 1, .hi = 1024,
     .expected = "a thread count from 1 to 1024", .defaultText = "one per processor",
     .help = "render on N threads; the files are the same for any N", .section = Section::Library,
     .commands = kLibraryCmd},

    {.id = kOptPixel, .name = "pixel", .arg = Arg::Int, .metavar = "N", .lo = 3, .hi = 14,
     .expected = "a dot size from 3 to 14", .defaultText = "8", .help = "dot size in screen pixels, 3..14",
     .section = Section::Preview, .commands = kPreviewCmd},
    {.id = kOptPicture, .name = "picture", .arg = Arg::Path, .metavar = "BMPFILE",
     .help = "show a picture instead of TEXT", .section = Section::Preview, .commands = kPreviewCmd},
    {.id = kOptOutput, .name = "output", .shortName = 'o', .arg = Arg::Path, .metavar = "FILE.png",
     .help = "write the PNG there (required)", .section = Section::Preview, .commands = kPreviewCmd},

    {.id = kOptSize, .name = "size", .arg = Arg::Size, .metavar = "WxH", .lo = 0, .hi = 4096,
     .expected = "a size WxH such as 16x16", .defaultText = "16x16",
     .help = "size of a double-byte glyph where no header line says it", .section = Section::Decode,
     .commands = kDecodeCmd},
    {.id = kOptSize2, .name = "size2", .arg = Arg::Size, .metavar = "WxH", .lo = 0, .hi = 4096,
     .expected = "a size WxH such as 16x16", .defaultText = "half the width of --size",
     .help = "size of a single-byte glyph", .section = Section::Decode, .commands = kDecodeCmd},
    {.id = kOptBinary, .name = "binary", .help = "DATAFILE is a binary library", .section = Section::Decode,
     .commands = kDecodeCmd},
    {.id = kOptSlots, .name = "slots", .help = "the --binary DATAFILE is a slot library (library --slots)",
     .section = Section::Decode, .commands = kDecodeCmd},
    {.id = kOptIndex, .name = "index", .arg = Arg::Path, .metavar = "FILE",
     .help = "the index file of a --binary DATAFILE", .section = Section::Decode, .commands = kDecodeCmd},
    {.id = kOptOutput, .name = "output", .shortName = 'o', .arg = Arg::Path, .metavar = "FILE",
     .help = "write the dots there (FILE.png: the simulated panel; else text art)", .section = Section::Decode,
     .commands = kDecodeCmd},
    {.id = kOptPixel, .name = "pixel", .arg = Arg::Int, .metavar = "N", .lo = 3, .hi = 14,
     .expected = "a dot size from 3 to 14", .defaultText = "8", .help = "dot size of the PNG, 3..14",
     .section = Section::Decode, .commands = kDecodeCmd},
};

// Each row gives the name, bit, synopsis, summary and handler. A name in braces stands for an
// option and must belong to a row with this command's bit; RENDER and FORMAT are plain words that
// stay as written. Summaries start in lower case and have no full stop, because the manual
// capitalizes the first letter and adds the stop itself. An empty synopsis, as for fonts, means
// that the command's name is the whole usage.
const CommandRow kCommandRows[] = {
    {"glyphs", kGlyphsCmd, "[RENDER] [FORMAT] [{output}] [{index}] TEXT",
     "the glyph data of TEXT, as 生成字模 writes it", GlyphsCommand},
    {"picture", kPictureCmd, "[FORMAT] [{output}] [{index}] BMPFILE",
     "the glyph data of a BMP picture, as graphics mode writes it", PictureCommand},
    {"library", kLibraryCmd,
     "[RENDER] [FORMAT] ({text} | {text-file} | {table}) [{binary} [{slots}]] [{filter}] [{sort}] [{jobs}] "
     "{output} [{index}]",
     "a font library of many characters, text or binary", LibraryCommand},
    {"preview", kPreviewCmd, "[RENDER] [{pixel}] (TEXT | {picture}) {output}", "a PNG of the simulated LCD panel",
     PreviewCommand},
    {"decode", kDecodeCmd,
     "[FORMAT] [{size}] [{size2}] [{binary} [{slots}] [{index}]] [{pixel}] [{output}] DATAFILE",
     "glyph data back into dots", DecodeCommand},
    {"fonts", kFontsCmd, "", "the face names --font takes", FontsCommand},
};

// The order here is the order of the sections in the manual. The manual also cuts a title at its
// first blank to name the section in a command's description, so the first word must make sense
// alone: "FORMAT options (applied in this order)" becomes FORMAT, and "Output", which has no
// blank, stays whole.
const SectionRow kSectionRows[] = {
    {Section::Global, "Global options"},
    {Section::Render, "RENDER options"},
    {Section::Format, "FORMAT options (applied in this order)"},
    {Section::Output, "Output"},
    {Section::Library, "Library"},
    {Section::Preview, "Preview"},
    {Section::Decode, "Decode (reads glyph data this program wrote, with the FORMAT it was written with)"},
};

// Joins the choices with bars, as in "gb2312|ascii|gb2312-all|gbk". An empty result marks the
// first word, so no bar comes before it.
std::string ChoiceList(const OptionRow& row)
{
    std::string s;
    for (const char* c : row.choices)
        s += (s.empty() ? "" : "|") + std::string(c);
    return s;
}

// A choice row shows its words and needs no metavar. For other rows a null metavar becomes an
// empty string, because a std::string must not be built from a null pointer.
std::string Metavar(const OptionRow& row)
{
    return row.arg == Arg::Choice ? ChoiceList(row) : std::string(row.metavar ? row.metavar : "");
}

// Prefers the one-letter form where there is one: "-o FILE" for --output, but "--jobs N" for
// --jobs. The glue character goes between option and value only when the option takes a value, so
// --filter comes out bare.
std::string ShortUsage(const OptionRow& row, char glue)
{
    std::string s = row.shortName ? std::string("-") + row.shortName : std::string("--") + row.name;
    if (row.arg != Arg::None)
        s += glue + Metavar(row);
    return s;
}

}  // namespace

// The spans look straight into the constant arrays above, so nothing is copied and pointers to
// rows stay valid while the program runs.
std::span<const OptionRow> OptionRows() { return kOptionRows; }
std::span<const CommandRow> CommandRows() { return kCommandRows; }
std::span<const SectionRow> SectionRows() { return kSectionRows; }

// Matches the whole name with case, so "lib" does not find library. Returns null for an unknown
// name, which the caller must test before using the row.
const CommandRow* FindCommand(const std::string& name)
{
    for (const CommandRow& c : kCommandRows)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Gives both forms for an option list, "-o, --output FILE", where ShortUsage would give only one.
// Without a letter the long form stands alone: "--preset a51|c51|as31|c99|sdas8051".
std::string OptionUsage(const OptionRow& row)
{
    std::string s;
    if (row.shortName)
        s = std::string("-") + row.shortName + ", ";
    s += std::string("--") + row.name;
    if (row.arg != Arg::None)
        s += " " + Metavar(row);
    return s;
}

std::string OptionShortUsage(const OptionRow& row)
{
    return ShortUsage(row, ' ');
}

// Says in words what an option accepts. Choice rows build the phrase from their words, so it
// follows the list by itself; other rows use their expected text, or an empty string when they
// have none, as for --font.
std::string ExpectedValue(const OptionRow& row)
{
    if (row.arg != Arg::Choice)
        return row.expected ? row.expected : "";
    std::string s;
    // The first word gets no separator, the last gets " or " and those between get a comma:
    // "gb2312, ascii, gb2312-all or gbk". Testing for the first word before the last keeps a
    // single choice free of "or".
    for (std::size_t i = 0; i < row.choices.size(); ++i)
        s += (i == 0 ? "" : i + 1 == row.choices.size() ? " or " : ", ") + std::string(row.choices[i]);
    return s;
}

// Copies the synopsis and replaces each {name} with that option's short usage, using glue between
// option and value. With a blank as glue, preview's "[{pixel}] (TEXT | {picture}) {output}"
// becomes "[--pixel N] (TEXT | --picture BMPFILE) -o FILE.png".
std::string ExpandSynopsis(const CommandRow& command, char glue)
{
    std::string out;
    const std::string in = command.synopsis;
    std::size_t pos = 0;
    while (pos < in.size()) {
        const std::size_t open = in.find('{', pos);
        // Without an opening brace close is npos too, so a single test below covers both a missing
        // opening brace and one that is never closed. In either case the rest is copied as it
        // stands and the loop ends.
        const std::size_t close = open == std::string::npos ? open : in.find('}', open);
        if (close == std::string::npos) {
            out += in.substr(pos);
            break;
        }
        out += in.substr(pos, open - pos);
        // For "{output}" at the start of the string, open is 0 and close is 7, so the name is the
        // 6 characters from position 1.
        const std::string name = in.substr(open + 1, close - open - 1);
        const OptionRow* found = nullptr;
        // The command's bit picks the right row among those of one name: {output} gives FILE for
        // library but FILE.png for preview. The search runs on after a match, which changes
        // nothing as long as no command has two rows of the same name.
        for (const OptionRow& row : kOptionRows)
            if ((row.commands & command.bit) && name == row.name)
                found = &row;
        // A name the command does not take stays as written; a test keeps
        // the table free of them.
        out += found ? ShortUsage(*found, glue) : in.substr(open, close - open + 1);
        // Moving past the closing brace makes every pass advance, and inserted text is never
        // searched for braces because only the input is scanned.
        pos = close + 1;
    }
    return out;
}

}  // namespace zorvane::cli

/*
 * Turns argv into a filled Parsed and writes the help, usage and error texts, both from the rows
 * of the option table. ParseGlobalArgs runs first and reports where the subcommand stands;
 * ParseArgs then needs parsed.command set and reads the rest with the rows of that command. Each
 * option goes through getopt_long, then RowOf, then ReadValue for kind and range, and last a
 * switch that stores it. FORMAT values are only collected there and applied after the loop,
 * because their result depends on the settings file and the preset. Both parsers return an exit
 * status when the run is over and nullopt when it goes on.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "base/gbk.h"
#include "base/settings.h"
#include "cli/option_table.h"
#include "options/option_settings.h"

namespace zorvane::cli {
namespace {

// The text must be a number from end to end: "12x", " 12" and "" are refused, and so is a number
// too large for long. from_chars takes a minus but no plus, so one leading plus is skipped by
// hand.
bool ParseInt(const std::string& text, long& value)
{
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// "A,B" or "A,B,C,D" with each part a whole number in [lo, hi].
bool ParseList(const std::string& text, std::size_t count, long lo, long hi, std::vector<long>& out)
{
    out.clear();
    // Each round parses the part from start to the next comma. "1,2" gives 1 and 2; "1," leaves an
    // empty last part, which ParseInt refuses. On failure out may hold the parts read so far, so
    // callers must look at the result first.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        long v;
        if (!ParseInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v) ||
            v < lo || v > hi)
            return false;
        out.push_back(v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The number of parts is checked only here, so "1,2,3" for a count of 2 is read to its end and
    // then refused.
    return out.size() == count;
}

}  // namespace

namespace {

constexpr std::size_t kLineWidth = 100;
constexpr std::size_t kHelpColumn = 23;  // where an option's help text starts
// ExpandSynopsis puts it inside an option and Wrap turns it back into a blank, so "-o FILE" stays
// on one line.
constexpr char kGlue = '\x1f';           // a blank no wrap may break at

// Terminal columns: hanzi (three UTF-8 bytes) take two, continuation bytes none.
std::size_t Columns(const std::string& s)
{
    std::size_t n = 0;
    // Only the first byte of a character counts: 1 column below 0xE0, 2 from there on. "字宽" has
    // six bytes and gives 4.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            n += c >= 0xE0 ? 2 : 1;
    return n;
}

// Writes lead and text, breaking text at blanks outside () and [] so no line
// is wider than kLineWidth; continuation lines start at column indent.
void Wrap(std::ostream& out, const std::string& lead, const std::string& text, std::size_t indent)
{
    std::vector<std::string> words;
    // Brackets nest, so depth counts them; a blank splits only at depth 0, which keeps a group
    // such as "[--bold]" or "(default 16)" in one word.
    int depth = 0;
    std::string word;
    for (char c : text) {
        if (c == ' ' && depth == 0) {
            words.push_back(word);
            word.clear();
            continue;
        }
        depth += (c == '(' || c == '[') ? 1 : (c == ')' || c == ']') ? -1 : 0;
        word += c == kGlue ? ' ' : c;
    }
    // Empty text still yields one empty word, so the lead alone is written as a line.
    words.push_back(word);
    std::string line = lead;
    bool first = true;
    for (const std::string& w : words) {
        // The first word is never moved down, so the lead does not stand alone even when the two
        // are too wide together. With 90 columns used, a word of 9 still fits (90 + 1 + 9 = 100)
        // and one of 10 starts a new line.
        if (!first && Columns(line) + 1 + Columns(w) > kLineWidth) {
            out << line << "\n";
            line = std::string(indent, ' ') + w;
        } else if (!w.empty()) {
            // This adds one blank between the lead and the first word, which callers must count in
            // when they choose indent. Empty words, from doubled blanks, add nothing.
            line += (line.empty() ? "" : " ") + w;
        }
        first = false;
    }
    out << line << "\n";
}

void PrintRow(std::ostream& out, const OptionRow& row)
{
    std::string lead = "  " + OptionUsage(row);
    // Pads to one column short of kHelpColumn because Wrap adds the last blank: "  --bold" has 8
    // columns and gets 14 blanks, so its help starts after 23. A lead of 22 columns or more gets
    // no padding, and its help follows after a single blank.
    if (Columns(lead) + 1 < kHelpColumn)
        lead += std::string(kHelpColumn - 1 - Columns(lead), ' ');
    std::string help = row.help;
    if (row.defaultText)
        help += std::string(" (default ") + row.defaultText + ")";
    Wrap(out, lead, help, kHelpColumn);
}

// Rows of section that the commands in mask take, each (name, help) once.
void PrintSection(std::ostream& out, const SectionRow& section, unsigned mask)
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : OptionRows())
        if (row.section == section.section && (row.commands & mask))
            rows.push_back(&row);
    // A section without a matching row prints nothing, not even its title.
    if (rows.empty())
        return;
    out << "\n" << section.title << ":\n";
    for (const OptionRow* row : rows)
        PrintRow(out, *row);
}

}  // namespace

std::string UsageLine(const std::string& command)
{
    // An empty or unknown name finds no row and falls through to the line of the whole tool, so
    // Usage can be called before a subcommand is known.
    if (const CommandRow* c = FindCommand(command)) {
        std::string line = std::string("usage: zorvane-cli ") + c->name;
        const std::string synopsis = ExpandSynopsis(*c);
        return synopsis.empty() ? line : line + " " + synopsis;
    }
    std::string names;
    for (const CommandRow& c : CommandRows())
        names += (names.empty() ? "" : "|") + std::string(c.name);
    return "usage: zorvane-cli [--settings FILE] " + names + " [OPTIONS] ... (--help for more)";
}

void PrintHelp(std::ostream& out, const std::string& command)
{
    if (const CommandRow* c = FindCommand(command)) {
        // The indent is the length of the lead plus the blank Wrap adds, so continuation lines
        // start under the first word of the synopsis.
        Wrap(out, std::string("usage: zorvane-cli ") + c->name, ExpandSynopsis(*c, kGlue),
             std::strlen("usage: zorvane-cli ") + std::strlen(c->name) + 1);
        out << c->summary << ".\n";
        for (const SectionRow& s : SectionRows())
            if (s.section != Section::Global)
                PrintSection(out, s, c->bit);
    } else {
        out << "zorvane-cli: glyph data for dot-matrix LCD panels, from text or BMP pictures.\n\n";
        // The longest subcommand name sets the column where the synopses start and, with two more
        // blanks, the one for the summaries.
        std::size_t nameWidth = 0;
        for (const CommandRow& c : CommandRows())
            nameWidth = std::max(nameWidth, std::strlen(c.name));
        const std::string program = "zorvane-cli ";
        bool first = true;
        for (const CommandRow& c : CommandRows()) {
            std::string lead = (first ? "usage: " : "       ") + program + c.name;
            const std::string synopsis = ExpandSynopsis(c, kGlue);
            // Padding is left out for a command without a synopsis, which would otherwise end its
            // line in blanks.
            if (!synopsis.empty())
                lead += std::string(nameWidth - std::strlen(c.name), ' ');
            Wrap(out, lead, synopsis, lead.size() + 1);
            first = false;
        }
        out << "       " << program << "--help | --version      (also SUBCOMMAND --help)\n";
        out << "\nSubcommands:\n";
        for (const CommandRow& c : CommandRows())
            out << "  " << c.name << std::string(nameWidth + 2 - std::strlen(c.name), ' ') << c.summary << "\n";
        out << "\nGlobal options (before the subcommand):\n";
        for (const OptionRow& row : OptionRows())
            if (row.global)
                PrintRow(out, row);
        // With kAllCmds as the mask, a row is listed as soon as one subcommand takes it.
        for (const SectionRow& s : SectionRows())
            if (s.section != Section::Global)
                PrintSection(out, s, kAllCmds);
    }
    out << "\nFlags with a value also accept --flag=VALUE. Exit status: 0 done, 1 failure, 2 usage error.\n";
}

int Fail(Io io, const std::string& message)
{
    io.err << "zorvane-cli: " << message << "\n";
    return kExitFailure;
}

int Usage(Io io, const std::string& command, const std::string& message)
{
    io.err << "zorvane-cli: " << message << "\n" << UsageLine(command) << "\n";
    return kExitUsage;
}

namespace {

// A value checked against its row: numbers for Int, IntList and Size, the
// index for Choice.
struct Value {
    std::vector<long> numbers;
    // -1 stands for no match. ReadValue tests for it at the end, so it needs a fresh Value for
    // each option.
    int choice = -1;
};

// Fills only the member that fits the row's kind: numbers for the numeric kinds, choice for
// Choice. Switches, texts and paths pass unchecked; limits such as the length of a name are tested
// in ParseArgs.
bool ReadValue(const OptionRow& row, const std::string& arg, Value& v)
{
    switch (row.arg) {
    case Arg::Int: {
        long n;
        if (!ParseInt(arg, n) || n < row.lo || n > row.hi)
            return false;
        v.numbers = {n};
        return true;
    }
    case Arg::IntList: return ParseList(arg, static_cast<std::size_t>(row.count), row.lo, row.hi, v.numbers);
    case Arg::Size: {
        // Splits at the first x of either case: "16x24" gives 16 and 24, while "16x24x2" leaves
        // "24x2" as the height, which ParseInt refuses. Both numbers share the one range of the
        // row.
        const std::size_t x = arg.find_first_of("xX");
        long w;
        long h;
        if (x == std::string::npos || !ParseInt(arg.substr(0, x), w) || !ParseInt(arg.substr(x + 1), h) ||
            w < row.lo || h < row.lo || w > row.hi || h > row.hi)
            return false;
        v.numbers = {w, h};
        return true;
    }
    case Arg::Choice:
        for (std::size_t i = 0; i < row.choices.size(); ++i)
            if (arg == row.choices[i])
                v.choice = static_cast<int>(i);
        return v.choice >= 0;
    case Arg::None: case Arg::Text: case Arg::Path: return true;
    }
    return false;
}

// The rows that mask takes (a command bit, or the global ones for 0), as
// getopt_long wants them, and the short-option string.
struct GetoptTable {
    // Keeps the selected rows beside getopt's arrays, so the id getopt_long returns can be traced
    // back to its row.
    std::vector<const OptionRow*> rows;
    std::vector<option> longOpts;
    std::string shortOpts;
};

// lead opens the short-option string. Its ":" makes getopt return ':' for a missing value instead
// of '?', which GetoptProblem relies on to tell the two apart; a "+" must come before it.
GetoptTable MakeGetopt(unsigned mask, const char* lead)
{
    GetoptTable t;
    t.shortOpts = lead;
    for (const OptionRow& row : OptionRows()) {
        if (mask ? (row.commands & mask) == 0 : !row.global)
            continue;
        t.rows.push_back(&row);
        const int hasArg = row.arg == Arg::None ? no_argument : required_argument;
        // With a null flag pointer getopt_long returns row.id itself. A short option returns its
        // letter, so the id of a row with a shortName must be that letter, as in kOptOutput = 'o';
        // the other ids start above 1000 and cannot clash with a character.
        t.longOpts.push_back({row.name, hasArg, nullptr, row.id});
        if (row.shortName)
            t.shortOpts += std::string(1, row.shortName) + (hasArg ? ":" : "");
    }
    // getopt_long finds the end of the array by this zeroed entry.
    t.longOpts.push_back({nullptr, 0, nullptr, 0});
    return t;
}

// Gives nullptr for an id outside the table; ParseArgs also uses that to ask whether a command
// takes --settings.
const OptionRow* RowOf(const GetoptTable& t, int id)
{
    for (const OptionRow* row : t.rows)
        if (row->id == id)
            return row;
    return nullptr;
}

// getopt's complaint about argv as a usage message, or nullopt for an option.
std::optional<std::string> GetoptProblem(int id, char** argv)
{
    // optopt holds the letter of a bad short option. For an unknown long option it is 0, and for
    // one lacking its value it is the row's id, mostly above 255; then the argument just consumed,
    // argv[optind - 1], is quoted.
    const std::string opt = optopt && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                   : std::string(argv[optind - 1]);
    if (id == '?')
        return "unknown option " + opt;
    if (id == ':')
        return "option " + opt + " needs a value";
    return std::nullopt;
}

}  // namespace

std::optional<int> ParseGlobalArgs(int argc, char** argv, Parsed& parsed, int& first, Io io)
{
    // "+": stop at the subcommand, whose options are its own.
    const GetoptTable t = MakeGetopt(0, "+:");
    optind = 0;
    // Silences getopt's own messages; GetoptProblem words them instead.
    opterr = 0;
    int id;
    while ((id = getopt_long(argc, argv, t.shortOpts.c_str(), t.longOpts.data(), nullptr)) != -1) {
        if (auto problem = GetoptProblem(id, argv))
            return Usage(io, "", *problem);
        switch (id) {
        // Ends the run at once, so what follows --help or --version is not looked at.
        case kOptHelp: PrintHelp(io.out, ""); return kExitOk;
        case kOptVersion: io.out << "zorvane-cli " << ZORVANE_VERSION << "\n"; return kExitOk;
        case kOptSettings: parsed.settings = optarg; break;
        default: return Usage(io, "", "unknown option");
        }
    }
    // Equals argc when no subcommand follows, so the caller must compare before using argv[first].
    first = optind;
    return std::nullopt;
}

std::optional<int> ParseArgs(int argc, char** argv, Parsed& parsed, Io io)
{
    const std::string& cmd = parsed.command;
    const CommandRow* command = FindCommand(cmd);
    if (!command)
        return Usage(io, "", "unknown subcommand \"" + cmd + "\"");
    const GetoptTable t = MakeGetopt(command->bit, ":");
    // Catches a --settings given before the subcommand, which ParseGlobalArgs accepted without
    // knowing the command. Given after it, the option would already fail as unknown.
    if (parsed.settings && !RowOf(t, kOptSettings))
        return Usage(io, cmd, cmd + " reads no settings file: --settings goes with the FORMAT options");

    // Values are applied after parsing, in the documented order.
    std::optional<Preset> preset;
    // Kept in command-line order, so when an option is repeated its last value wins.
    std::vector<std::pair<int, long>> numbers;
    std::vector<std::pair<int, std::string>> affixes;

    optind = 0;  // full re-initialisation, so the parser can run more than once
    opterr = 0;
    int id;
    while ((id = getopt_long(argc, argv, t.shortOpts.c_str(), t.longOpts.data(), nullptr)) != -1) {
        if (auto problem = GetoptProblem(id, argv))
            return Usage(io, cmd, *problem);
        const OptionRow* row = RowOf(t, id);
        if (!row)
            return Usage(io, cmd, "unknown option");
        // optarg is null for a switch, and a std::string must not be built from null.
        const std::string arg = optarg ? optarg : "";
        const std::string name = row->shortName ? std::string("-") + row->shortName : std::string("--") + row->name;
        Value v;
        if (!ReadValue(*row, arg, v))
            return Usage(io, cmd, name + ": \"" + arg + "\" is not " + ExpectedValue(*row));
        // The index is not checked here: ReadValue has made sure of the count, and a case may call
        // this only for an option whose row is Int, IntList or Size.
        const auto number = [&](std::size_t i) { return static_cast<int>(v.numbers[i]); };
        switch (row->id) {
        case kOptHelp: parsed.help = true; break;
        case kOptFont: {
            auto gbk = Utf8ToGbk(arg);
            if (!gbk)
                return Fail(io, "--font: " + gbk.message());
            if (gbk->empty() || gbk->size() > kMaxFaceNameBytes)
                return Usage(io, cmd, "--font: a face name has 1 to 31 bytes in GBK");
            parsed.render.font.faceName = *gbk;
            parsed.render.fontGiven = true;
            break;
        }
        case kOptFontFile: {
            std::string path = arg;
            int index = 0;
            // A face index may follow the last colon: "a.ttc:2" means face 2 of a.ttc. If a file
            // of the full name exists, or the tail is no number from 0 to 65535, the whole
            // argument is the path and the index stays 0.
            const std::size_t colon = arg.rfind(':');
            long n;
            std::error_code ec;
            // exists(), not opening it: opening a pipe would wait for a writer.
            if (colon != std::string::npos && !std::filesystem::exists(arg, ec) &&
                ParseInt(arg.substr(colon + 1), n) && n >= 0 && n < 65536) {
                path = arg.substr(0, colon);
                index = static_cast<int>(n);
            }
            parsed.render.font.fontFile = path;
            parsed.render.font.faceIndex = index;
            parsed.render.fontGiven = true;
            break;
        }
        case kOptWidth: parsed.render.boxWidth = number(0); break;
        case kOptHeight: parsed.render.font.height = number(0); break;
        case kOptBold: parsed.render.font.weight = 700; break;
        case kOptItalic: parsed.render.font.italic = 1; break;
        case kOptUnderline: parsed.render.font.underline = 1; break;
        case kOptMargins: parsed.render.margins = {number(0), number(1), number(2), number(3)}; break;
        case kOptLock: parsed.render.lock = LockedSize{number(0), number(1)}; break;
        case kOptOffset:
            parsed.render.xOffset = number(0);
            parsed.render.yOffset = number(1);
            break;
        case kOptSettings: parsed.settings = arg; break;
        // The position in the row's choices becomes the enumerator, so the choices must stand in
        // the order of Preset.
        case kOptPreset: preset = static_cast<Preset>(v.choice); break;
        case kOptName:
            if (arg.size() > kMaxDataNameLength)
                return Usage(io, cmd, name + ": a name has at most " + std::to_string(kMaxDataNameLength) +
                                          " characters, this one " + std::to_string(arg.size()));
            if (!IsCIdentifier(arg))
                return Usage(io, cmd, name + ": \"" + arg + "\" is not " + ExpectedValue(*row));
            parsed.name = arg;
            break;
        case kOptMirrordot: case kOptOrderdot: case kOptHexdecdot: case kOptSimpformat: case kOptShortformat:
        case kOptChangeorder: case kOptDigicount: case kOptIndexcount:
            numbers.emplace_back(row->id, v.numbers[0]);
            break;
        case kOptParaprefix: case kOptParapostfix: case kOptStatprefix: case kOptStatpostfix: case kOptNumprefix:
        case kOptNumpostfix: case kOptLineprefix: case kOptLinepostfix: case kOptPostfix:
        case kOptIndexprefix: case kOptIndexpostfix: {
            auto gbk = Utf8ToGbk(arg);
            if (!gbk)
                return Fail(io, name + ": " + gbk.message());
            // The limit holds for the converted text, where a hanzi takes two bytes instead of the
            // three it has in UTF-8.
            if (gbk->size() > kMaxAffixBytes)
                return Usage(io, cmd, name + ": an affix text has at most " + std::to_string(kMaxAffixBytes) +
                                          " bytes in GBK, this one " + std::to_string(gbk->size()));
            affixes.emplace_back(row->id, *gbk);
            break;
        }
        case kOptOutput: parsed.output = arg; break;
        case kOptIndex: parsed.index = arg; break;
        // textGiven tells an empty --text "" from no --text.
        case kOptText: parsed.text = arg; parsed.textGiven = true; break;
        case kOptTextFile: parsed.textFile = arg; break;
        case kOptTable: parsed.table = arg; break;
        case kOptBinary: parsed.binary = true; break;
        case kOptSlots: parsed.slotLibrary = true; break;
        case kOptFilter: parsed.filter = true; break;
        case kOptSort: parsed.sort = true; break;
        case kOptJobs: parsed.jobs = number(0); break;
        case kOptPixel: parsed.pixel = number(0); break;
        case kOptPicture: parsed.picture = arg; break;
        case kOptSize: parsed.size = std::pair{number(0), number(1)}; break;
        case kOptSize2: parsed.size2 = std::pair{number(0), number(1)}; break;
        // An option that has a row but no case above ends here as a usage error.
        default: return Usage(io, cmd, "unknown option " + name);
        }
    }
    // Without a "+" in the option string GNU getopt_long moves the other arguments behind the
    // options, so positionals may stand between them; optind then points at the first.
    for (int i = optind; i < argc; ++i)
        parsed.positional.emplace_back(argv[i]);
    // Tested after the loop, so a bad option beside --help is still a usage error, but before the
    // settings file is read, so a broken file cannot keep the help from showing.
    if (parsed.help) {
        PrintHelp(io.out, cmd);
        return kExitOk;
    }

    // A locked size replaces the margins.
    if (parsed.render.lock)
        parsed.render.margins = {};

    // FORMAT: settings file, then the preset in the final number base, then flags.
    OptionSettings settings;
    // A --settings after the subcommand has already replaced an earlier global one, as both write
    // the same field. Without either, the defaults of OptionSettings apply.
    if (parsed.settings) {
        if (Status s = CheckSettingsFile(*parsed.settings); !s)
            return Fail(io, s.message());
        settings = LoadOptionSettings(*parsed.settings);
    }
    GlyphDataOptions& f = parsed.format;
    // Overwrites the whole format, which is why the flags were held back until now.
    f = settings.ToGlyphDataOptions();
    for (const auto& [key, v] : numbers) {
        const int iv = static_cast<int>(v);
        switch (key) {
        case kOptMirrordot: f.mirrordot = iv; break;
        case kOptOrderdot: f.orderdot = iv; break;
        case kOptChangeorder: f.changeorder = iv; break;
        case kOptHexdecdot: f.hexdecdot = iv; break;
        case kOptDigicount: f.digicount = iv; break;
        case kOptIndexcount: f.indexcount = iv; break;
        case kOptSimpformat: f.simpformat = iv != 0; break;
        case kOptShortformat: f.shortformat = iv != 0; break;
        default: break;
        }
    }
    // As in the dialog, a preset follows the number base unless the affixes
    // are the user's own. Its name: --name, the settings' name, the data
    // file's base name, "font".
    const std::string dataName = DataName(parsed.name ? *parsed.name : settings.name, parsed.output);
    // --preset wins even over affixes the settings mark as the user's own. Without it, userdefine
    // keeps those affixes, and otherwise the settings' formatIndex picks the preset.
    if (preset)
        ApplyPreset(f, *preset, dataName);
    else if (!settings.userdefine)
        ApplyPreset(f, PresetOfItem(settings.formatIndex), dataName);
    // Must come after ApplyPreset, so a single affix flag changes its one text and leaves the rest
    // of the preset, wherever it stood on the command line.
    for (const auto& [key, v] : affixes) {
        switch (key) {
        case kOptParaprefix: f.affixes.paraprefix = v; break;
        case kOptParapostfix: f.affixes.parapostfix = v; break;
        case kOptStatprefix: f.affixes.statprefix = v; break;
        case kOptStatpostfix: f.affixes.statpostfix = v; break;
        case kOptNumprefix: f.affixes.numprefix = v; break;
        case kOptNumpostfix: f.affixes.numpostfix = v; break;
        case kOptLineprefix: f.affixes.lineprefix = v; break;
        case kOptLinepostfix: f.affixes.linepostfix = v; break;
        case kOptPostfix: f.affixes.postfix = v; break;
        case kOptIndexprefix: f.affixes.indexprefix = v; break;
        case kOptIndexpostfix: f.affixes.indexpostfix = v; break;
        default: break;
        }
    }
    return std::nullopt;
}

}  // namespace zorvane::cli

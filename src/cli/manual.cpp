#include "cli/manual.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "library/charset_table.h"

namespace zorvane::cli {
namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Text for a troff text line: backslashes escaped, a leading control
// character made harmless, `name` in bold. A minus sign is written as one
// except between two letters of prose (dot-matrix); in code (`zorvane-cli`,
// options, file names) every one is a minus.
std::string Troff(const std::string& text, bool code = false)
{
    std::string out;
    bool bold = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            const bool hyphen = !code && !bold && i > 0 && IsLetter(text[i - 1]) && i + 1 < text.size() &&
                                IsLetter(text[i + 1]);
            out += hyphen ? "-" : "\\-";
        } else if (c == '`') {
            out += bold ? "\\fR" : "\\fB";
            bold = !bold;
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string Bold(const std::string& text) { return "\\fB" + Troff(text, true) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + Troff(text, true) + "\\fR"; }

std::string OptionName(const std::string& dashes, const std::string& name) { return Bold(dashes + name); }

// The value after an option: the choices in bold, a placeholder in italics.
std::string OptionValue(const OptionRow& row)
{
    if (row.arg == Arg::Choice) {
        std::string s;
        for (const char* c : row.choices)
            s += (s.empty() ? "" : "|") + Bold(c);
        return s;
    }
    return Italic(row.metavar ? row.metavar : "");
}

// "-o, --output FILE" for the option list.
std::string OptionTag(const OptionRow& row)
{
    std::string s;
    if (row.shortName)
        s = OptionName("-", std::string(1, row.shortName)) + ", ";
    s += OptionName("--", row.name);
    if (row.arg != Arg::None)
        s += " " + OptionValue(row);
    return s;
}

// "-o FILE" for a synopsis, the value tied to its option so a line never
// breaks between them.
std::string OptionShort(const OptionRow& row)
{
    std::string s = row.shortName ? OptionName("-", std::string(1, row.shortName)) : OptionName("--", row.name);
    if (row.arg != Arg::None)
        s += "\\ " + OptionValue(row);
    return s;
}

const OptionRow* RowFor(const CommandRow& command, const std::string& name)
{
    for (const OptionRow& row : OptionRows())
        if ((row.commands & command.bit) && name == row.name)
            return &row;
    return nullptr;
}

// The command's synopsis with its options written out, the placeholders
// (RENDER, TEXT, BMPFILE) in italics.
std::string Synopsis(const CommandRow& command)
{
    std::string out;
    const std::string in = command.synopsis;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] == '{') {
            const std::size_t close = in.find('}', i);
            const std::string name = in.substr(i + 1, close - i - 1);
            const OptionRow* row = RowFor(command, name);
            out += row ? OptionShort(*row) : Troff(in.substr(i, close - i + 1));
            i = close + 1;
        } else if (std::isupper(static_cast<unsigned char>(in[i]))) {
            std::size_t end = i;
            while (end < in.size() && (std::isalnum(static_cast<unsigned char>(in[end])) || in[end] == '.'))
                ++end;
            out += Italic(in.substr(i, end - i));
            i = end;
        } else {
            out += Troff(std::string(1, in[i]));
            ++i;
        }
    }
    return out;
}

// "glyphs, library and preview" in bold.
std::string CommandList(unsigned bits)
{
    std::vector<std::string> names;
    for (const CommandRow& c : CommandRows())
        if (bits & c.bit)
            names.push_back(Bold(c.name));
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return s;
}

void Header(std::ostream& out, const std::string& title, const std::string& name, const std::string& what,
            const ManualFacts& facts)
{
    out << ".\\\" Written from zorvane-cli's option table by zorvane_make_docs; do not edit.\n"
        << ".TH " << Troff(title, true) << " 1 " << facts.date << " \"zorvane " << facts.version
        << "\" \"User Commands\"\n"
        << ".\\\" Options, paths and hanzi read badly hyphenated or stretched.\n"
        << ".nh\n"
        << ".ad l\n"
        << ".SH NAME\n"
        << Troff(name, true) << " \\- " << Troff(what) << "\n";
}

void OptionItem(std::ostream& out, const OptionRow& row)
{
    std::string help = row.help;
    if (row.defaultText)
        help += std::string(" (default ") + row.defaultText + ")";
    out << ".TP\n" << OptionTag(row) << "\n" << Troff(help) << "\n";
}

// The rows of one section, as --help lists them, and who takes them.
void SectionItems(std::ostream& out, const SectionRow& section, bool sayWho)
{
    unsigned who = 0;
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : OptionRows())
        if (section.section == Section::Global ? row.global : row.section == section.section && row.commands) {
            rows.push_back(&row);
            who |= row.commands;
        }
    if (rows.empty())
        return;
    out << ".SS \"" << Troff(section.title) << "\"\n";
    if (section.section == Section::Global)
        out << "Given before the subcommand.\n";
    else if (sayWho)
        out << "Taken by " << CommandList(who) << ".\n";
    for (const OptionRow* row : rows)
        OptionItem(out, *row);
}

// A summary of the table as a sentence: "The glyph data of TEXT ... it."
std::string Sentence(std::string text)
{
    if (!text.empty() && std::islower(static_cast<unsigned char>(text[0])))
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

void Paragraph(std::ostream& out, const std::string& text) { out << ".PP\n" << Troff(text) << "\n"; }

void Item(std::ostream& out, const std::string& tag, const std::string& text)
{
    out << ".TP\n" << tag << "\n" << Troff(text) << "\n";
}

constexpr ManualExample kExamples[] = {
    {"A C array for a short text that compiles as written, named hello after the file:",
     "glyphs --preset c99 -o hello.h 你好"},
    {"The GB2312 hanzi as a binary library with its index:",
     "library --table gb2312 --binary -o gb2312.FON --index gb2312_index.TXT"},
    {"The dots of that library as a picture:",
     "decode --binary --index gb2312_index.TXT -o gb2312.png --pixel 3 gb2312.FON"},
    {"Every GBK character with a record at each code, so firmware finds one by arithmetic:",
     "library --table gbk --binary --slots -o gbk.FON"},
    {"A PNG of the simulated panel:", "preview --pixel 6 中文ABC -o preview.png"},
    {"The faces --font takes:", "fonts"},
};

void TableFiles(std::ostream& out, const ManualFacts& facts)
{
    std::string files;
    for (const CharsetTable table : kAllTables)
        files += (files.empty() ? "" : ", ") + Italic(facts.dataDir + "/" + TableFileName(table));
    Item(out, files,
         "The character-set tables (`library --table`), GBK text in code order: looked for in the working "
         "folder, beside the program, in ../share/zorvane from the program's folder and in " +
             facts.dataDir + ".");
}

}  // namespace

std::span<const ManualExample> CliExamples() { return kExamples; }

std::string CliManPage(const ManualFacts& facts)
{
    std::ostringstream out;
    Header(out, "ZORVANE-CLI", "zorvane-cli", "glyph data for dot-matrix LCD panels, from text or BMP pictures",
           facts);

    out << ".SH SYNOPSIS\n";
    for (const CommandRow& c : CommandRows()) {
        const std::string synopsis = Synopsis(c);
        out << ".HP\n" << Bold("zorvane-cli") << " " << Bold(c.name) << (synopsis.empty() ? "" : " ")
            << synopsis << "\n";
    }
    out << ".HP\n" << Bold("zorvane-cli") << " " << OptionName("--", "help") << " | "
        << OptionName("--", "version") << "\n";

    out << ".SH DESCRIPTION\n";
    out << Troff("`zorvane-cli` turns text typed in any installed font, GBK hanzi and ASCII mixed, or a "
                 "monochrome BMP picture into glyph data for dot-matrix LCD panels: the bytes firmware needs "
                 "to draw each character dot by dot, written as assembler (A51) or C (C51) source text, in a "
                 "syntax of your own, or as binary font libraries a device indexes by offset. It is the "
                 "command-line twin of the desktop program `zorvane`(1) and uses the same core: its options are "
                 "that program's controls.")
        << "\n";
    Paragraph(out, "The RENDER options say how the characters are drawn, the FORMAT options how their dots "
                   "become text; the synopses name them for short. An option with a value also takes it as "
                   "`--option=VALUE`.");
    Paragraph(out, "Every file is written as GBK text with CR LF line ends (binary libraries as raw bytes), to a "
                   "temporary file beside the target that is then renamed into place: a failure never leaves "
                   "a partial file and never touches an existing one.");

    out << ".SH COMMANDS\n";
    for (const CommandRow& c : CommandRows()) {
        // The option sections it takes, by the first word of their titles.
        std::vector<std::string> sections;
        for (const SectionRow& s : SectionRows()) {
            bool takes = false;
            for (const OptionRow& row : OptionRows())
                takes |= s.section != Section::Global && row.section == s.section && (row.commands & c.bit);
            if (takes)
                sections.push_back(std::string(s.title).substr(0, std::string(s.title).find(' ')));
        }
        std::string text = Sentence(c.summary);
        for (std::size_t i = 0; i < sections.size(); ++i)
            text += (i == 0 ? " Options: " : i + 1 == sections.size() ? " and " : ", ") + sections[i] +
                    (i + 1 == sections.size() ? " below." : "");
        Item(out, Bold(c.name), text);
    }

    out << ".SH OPTIONS\n";
    for (const SectionRow& s : SectionRows())
        SectionItems(out, s, true);

    out << ".SH EXIT STATUS\n";
    Item(out, Bold(std::to_string(kExitOk)), "Done.");
    Item(out, Bold(std::to_string(kExitFailure)),
         "A failure: one line on standard error names the file or value and what went wrong; no file was "
         "written.");
    Item(out, Bold(std::to_string(kExitUsage)),
         "A usage error: standard error says what was wrong and shows the command's usage line.");

    out << ".SH FILES\n";
    TableFiles(out, facts);

    out << ".SH EXAMPLES\n";
    for (const ManualExample& e : kExamples)
        out << ".PP\n" << Troff(e.what) << "\n.PP\n.RS 4\n.nf\n"
            << Bold(std::string("$ zorvane-cli ") + e.command) << "\n.fi\n.RE\n";

    out << ".SH SEE ALSO\n" << Bold("zorvane") << "(1)\n";
    return out.str();
}

std::string GuiManPage(const ManualFacts& facts)
{
    std::ostringstream out;
    Header(out, "ZORVANE", "zorvane", "make glyph data for dot-matrix LCD panels from text and pictures", facts);

    out << ".SH SYNOPSIS\n" << Bold("zorvane") << " [" << Italic("Qt options") << "]\n";

    out << ".SH DESCRIPTION\n";
    out << Troff("`zorvane` turns text typed in any installed font, GBK hanzi and ASCII mixed, or a monochrome "
                 "BMP picture into glyph data for dot-matrix LCD panels: the exact bytes firmware needs to "
                 "draw each character dot by dot. It writes them as assembler (A51格式) or C (C51格式) source "
                 "text or in a syntax of your own, or as binary font libraries, and shows every glyph on a "
                 "simulated LCD panel first.")
        << "\n";
    Paragraph(out, "In character mode up to 99 bytes of text (a hanzi counts 2) are drawn in the chosen face, "
                   "size, style, margins or locked size; 生成字模 writes their glyph data into the output area "
                   "and 保存字模 saves it, with an index file. In graphics mode (模式, 图形模式) the panel holds "
                   "one picture, new or opened from a BMP file, whose dots the mouse sets and clears. 生成字库 "
                   "renders a whole text, a text file, the GB2312 hanzi or printable ASCII in one run into a "
                   "text or binary library.");
    Paragraph(out, "The program takes no options of its own; the standard options of Qt programs, such as "
                   "`-platform` and `-style`, apply.");

    out << ".SH \"THE COMMAND LINE\"\n";
    out << Troff("`zorvane-cli`(1) does the same in a build pipeline, with the same core:") << "\n";
    for (const CommandRow& c : CommandRows())
        Item(out, Bold("zorvane-cli " + std::string(c.name)), Sentence(c.summary));
    Paragraph(out, "The controls of the main window and of the options dialog are its RENDER and FORMAT "
                   "options:");
    for (const SectionRow& s : SectionRows())
        if (s.section == Section::Render || s.section == Section::Format)
            SectionItems(out, s, false);

    out << ".SH FILES\n";
    Item(out, Italic("zorvane.INI"),
         "The settings, GBK text: beside the program when it runs from a folder of its own that you can "
         "write to (a build folder), else $XDG_CONFIG_HOME/zorvane/zorvane.INI (~/.config/zorvane/zorvane.INI), "
         "as for an installed program. Deleting the file brings back the first-start options; "
         "`zorvane-cli --settings` reads its section \"Option\".");
    TableFiles(out, facts);
    Item(out, Italic("~/.local/share/zorvane/"),
         "The copies of the tables that the buttons 生成国标汉字库 and 生成英文点阵字库 read, made at start "
         "($XDG_DATA_HOME/zorvane when that is set).");

    out << ".SH SEE ALSO\n" << Bold("zorvane-cli") << "(1)\n";
    return out.str();
}

}  // namespace zorvane::cli

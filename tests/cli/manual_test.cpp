// The manual pages and the shell completion come from the option table:
// every option of every subcommand is in them, and the pages are sound man
// markup whose examples run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "cli/manual.h"
#include "cli/option_table.h"
#include "library/charset_table.h"
#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using cli::CommandRows;
using cli::OptionRow;
using cli::OptionRows;

// Both page builders get these made-up facts, so the checks on the .TH lines and table paths below
// pass only when the pages take them from here.
const cli::ManualFacts kFacts{"9.8.7", "2030-01-31", "/opt/z/share/zorvane"};

// "--font-file" as man markup writes it: every minus escaped, in bold.
std::string ManName(const std::string& dashesAndName)
{
    // "--font-file" comes out as \fB\-\-font\-file\fR; the closing \fR also stops the name
    // "--size" from matching "--size2" in the searches below.
    std::string s = "\\fB";
    for (char c : dashesAndName)
        s += c == '-' ? std::string("\\-") : std::string(1, c);
    return s + "\\fR";
}

// A row with no command bit that is not global belongs to no subcommand, so the CLI page need not
// show it.
bool Listed(const OptionRow& row) { return row.commands != 0 || row.global; }

// text from the line starting with from up to the next to (or the end).
std::string Block(const std::string& text, const std::string& from, const std::string& to)
{
    // The newline in the search pins from to the start of a line. It is part of the returned text,
    // and a match on the very first line of text is not found.
    const std::size_t start = text.find("\n" + from);
    // An empty result makes a later find give npos, so a missing section fails the test that asked
    // for it.
    if (start == std::string::npos)
        return "";
    // The search starts just behind from. With from ".SH SYNOPSIS" and to "\n.SH" it would
    // otherwise stop at the section's own heading and return nothing.
    const std::size_t end = text.find(to, start + 1 + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A set, so neither the order of the words nor a repeated word matters in a comparison.
std::set<std::string> WordsOf(const std::string& text)
{
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

TEST(Manual, CliPageListsEveryOptionAndSubcommand)
{
    const std::string page = cli::CliManPage(kFacts);
    const std::string synopsis = Block(page, ".SH SYNOPSIS", "\n.SH");
    const std::string options = Block(page, ".SH OPTIONS", "\n.SH");
    for (const cli::CommandRow& c : CommandRows()) {
        // Program and subcommand are two separate bold runs here; the GUI page writes both in a
        // single one.
        EXPECT_NE(synopsis.find(ManName("zorvane-cli") + " " + ManName(c.name)), std::string::npos) << c.name;
        EXPECT_NE(Block(page, ".SH COMMANDS", "\n.SH").find(".TP\n" + ManName(c.name) + "\n"), std::string::npos) << c.name;
    }
    for (const OptionRow& row : OptionRows()) {
        if (!Listed(row))
            continue;
        // A row with a short name is tagged "-x, --name", each part in its own bold run. The tag
        // ends at the long name, so a value placeholder may follow it.
        std::string tag = ".TP\n";
        if (row.shortName)
            tag += ManName(std::string("-") + row.shortName) + ", ";
        tag += ManName(std::string("--") + row.name);
        EXPECT_NE(options.find(tag), std::string::npos) << "--" << row.name;
    }
    EXPECT_NE(page.find(".TH ZORVANE\\-CLI 1 2030-01-31 \"zorvane 9.8.7\""), std::string::npos);
    for (const CharsetTable table : kAllTables)
        EXPECT_NE(page.find(std::string("\\fI/opt/z/share/zorvane/") + TableFileName(table) + "\\fR"),
                  std::string::npos)
            << TableFileName(table);
}

TEST(Manual, GuiPageListsTheOptionsOfItsControls)
{
    const std::string page = cli::GuiManPage(kFacts);
    // Rows count here whatever their command bits, and the tag starts with the long name, without
    // the short one the CLI page puts first.
    for (const OptionRow& row : OptionRows())
        if (row.section == cli::Section::Render || row.section == cli::Section::Format) {
            EXPECT_NE(page.find(".TP\n" + ManName(std::string("--") + row.name)), std::string::npos)
                << "--" << row.name;
        }
    for (const cli::CommandRow& c : CommandRows())
        EXPECT_NE(page.find(ManName(std::string("zorvane-cli ") + c.name)), std::string::npos) << c.name;
    EXPECT_NE(page.find(".TH ZORVANE 1 2030-01-31"), std::string::npos);
}

// Every line that starts with a control character is one of the macros the
// pages use: a help text starting with "." or "'" would otherwise vanish.
TEST(Manual, PagesAreWellFormedMarkup)
{
    // The last entry is the comment request .\" and the rest are layout macros; a page that starts
    // to use another macro needs it added here.
    const std::set<std::string> macros = {".TH", ".SH", ".SS", ".TP", ".PP", ".HP", ".RS",
                                          ".RE", ".nf", ".fi", ".nh", ".ad", ".\\\""};
    for (const std::string& page : {cli::CliManPage(kFacts), cli::GuiManPage(kFacts)}) {
        std::istringstream in(page);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            EXPECT_FALSE(line.empty()) << "line " << n << ": an empty line is a blank line in the output";
            // The empty check comes first because line[0] is read next. A macro without arguments
            // has no blank, so substr takes the whole line. No entry of the set starts with an
            // apostrophe, so such a line fails.
            if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
                EXPECT_TRUE(macros.count(line.substr(0, line.find(' ')))) << "line " << n << ": " << line;
            }
            // A bare minus becomes a hyphen in print: options must not lose theirs.
            EXPECT_EQ(line.find(" --"), std::string::npos) << "line " << n << ": " << line;
            // Catches the bare minus right after the bold switch, where no blank stands before it.
            EXPECT_EQ(line.find("\\fB--"), std::string::npos) << "line " << n << ": " << line;
        }
        // getline also returns a last line that lacks its newline, so the end of the page needs a
        // check of its own.
        EXPECT_EQ(page.back(), '\n');
    }
}

TEST(Manual, ExamplesRun)
{
    test::TempDir dir;
    // The examples run inside the temporary folder, so the tables are put there for them.
    for (const char* table : {"GB2312.ZRV", "ASC.ZRV", "GBK.ZRV"})
        fs::copy_file(fs::path(ZORVANE_BINARY_DIR) / table, dir.path() / table);
    // The current folder belongs to the whole process, so the old one is kept and set again after
    // the loop.
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    ASSERT_FALSE(cli::CliExamples().empty());
    for (const cli::ManualExample& e : cli::CliExamples()) {
        std::vector<std::string> args;
        // Words are split at blanks with no regard to quotes, so an example cannot hold an
        // argument with a blank in it.
        std::istringstream in(e.command);
        for (std::string w; in >> w;)
            args.push_back(w);
        const test::CliRun run = test::Cli(args);
        EXPECT_EQ(run.code, 0) << e.command << "\n" << run.err;
    }
    fs::current_path(old);
    // One example has to leave this picture behind, which shows that the commands wrote into the
    // temporary folder and did not merely exit with 0.
    EXPECT_TRUE(fs::exists(dir.path() / "gb2312.png"));
}

// The options the bash script offers after each subcommand are exactly the
// ones the subcommand takes.
TEST(Completion, BashOffersEveryOptionOfEachSubcommand)
{
    const std::string script = cli::BashCompletion();
    for (const cli::CommandRow& c : CommandRows()) {
        // The label with its eight blanks and the opening quote must match exactly; a change to
        // the script's indentation has to be followed here.
        const std::string line = Block(script, std::string("        ") + c.name + ") options='", "\n");
        ASSERT_FALSE(line.empty()) << c.name;
        // Takes what lies between the first and last quote of the line: in x='ab' they stand at 2
        // and 5, which leaves 5 - 2 - 1 = 2 characters.
        const std::string list = line.substr(line.find('\'') + 1, line.rfind('\'') - line.find('\'') - 1);
        std::set<std::string> expected;
        for (const OptionRow& row : OptionRows())
            if (row.commands & c.bit) {
                expected.insert(std::string("--") + row.name);
                if (row.shortName)
                    expected.insert(std::string("-") + row.shortName);
            }
        EXPECT_EQ(WordsOf(list), expected) << c.name;
    }
    for (const OptionRow& row : OptionRows()) {
        if (row.arg != cli::Arg::Choice)
            continue;
        for (const char* choice : row.choices) {
            EXPECT_NE(Block(script, std::string("        --") + row.name + ")", "\n").find(choice), std::string::npos)
                << "--" << row.name << " " << choice;
        }
    }
}

TEST(Completion, ZshOffersEveryOptionOfEachSubcommand)
{
    const std::string script = cli::ZshCompletion();
    // rfind from position 0 tests the start of the text. zsh reads the #compdef tag from the first
    // line of a completion file.
    EXPECT_EQ(script.rfind("#compdef zorvane-cli\n", 0), 0u);
    for (const cli::CommandRow& c : CommandRows()) {
        const std::string block = Block(script, std::string("        ") + c.name + ")\n", "          ;;");
        ASSERT_FALSE(block.empty()) << c.name;
        std::set<std::string> takes;
        for (const OptionRow& row : OptionRows())
            if (row.commands & c.bit)
                takes.insert(row.name);
        // Walks the rows of all subcommands, so an option offered where it is not taken fails just
        // as a missing one does.
        for (const OptionRow& row : OptionRows()) {
            const std::string name = std::string("--") + row.name;
            bool there = false;
            // The name must be followed by one of these endings, or "--size" would be found inside
            // "--size2". The two with a brace cover a name that closes a brace group.
            for (const char* end : {"=[", "[", "=}", "}"})
                there |= block.find(name + end) != std::string::npos;
            EXPECT_EQ(there, takes.count(row.name) == 1) << c.name << " " << name;
        }
        EXPECT_NE(script.find("'" + std::string(c.name) + ":"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace zorvane

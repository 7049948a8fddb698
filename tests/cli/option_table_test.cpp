// The option table that the parser and every help text come from: its rows
// agree with the synopses, and global options work before the subcommand.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "base/gbk.h"
#include "cli/option_table.h"
#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

using cli::Arg;
using cli::CommandRows;
using cli::OptionRow;
using cli::OptionRows;
using cli::Section;
using test::Cli;
using test::CliRun;

// Every blank run as one blank: a wrapped synopsis reads as the unwrapped one.
std::string Squeeze(const std::string& s)
{
    // "  a \n b " becomes "a b": blanks at the start are dropped because out is still empty, and
    // later ones because out already ends in a blank.
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\n';
        if (!(blank && (out.empty() || out.back() == ' ')))
            out += blank ? ' ' : c;
    }
    // The loop above leaves at most one blank at the end, and this removes it.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

TEST(OptionTable, RowsAreWellFormed)
{
    // Names and short letters have to be unique within one subcommand, not in the whole table, so
    // both sets start empty for each command.
    for (const cli::CommandRow& command : CommandRows()) {
        std::set<std::string> names;
        std::set<char> shorts;
        for (const OptionRow& row : OptionRows()) {
            if (!(row.commands & command.bit))
                continue;
            // insert reports false in second when the name is already there, which is how a
            // duplicate shows.
            EXPECT_TRUE(names.insert(row.name).second) << command.name << " --" << row.name;
            if (row.shortName) {
                EXPECT_TRUE(shorts.insert(row.shortName).second) << command.name << " -" << row.shortName;
            }
        }
    }
    for (const OptionRow& row : OptionRows()) {
        EXPECT_FALSE(std::string(row.help).empty()) << row.name;
        // A choice is described by its list of values, while any other option with a value needs a
        // metavar to stand for it.
        if (row.arg == Arg::Choice) {
            EXPECT_FALSE(row.choices.empty()) << row.name;
        } else if (row.arg != Arg::None) {
            EXPECT_NE(row.metavar, nullptr) << row.name;
        }
        // These kinds need the expected text on top of the metavar.
        if (row.arg == Arg::Int || row.arg == Arg::IntList || row.arg == Arg::Size) {
            EXPECT_NE(row.expected, nullptr) << row.name;
        }
    }
}

// The options outside RENDER and FORMAT are all in the synopsis, and the
// synopsis names only options the subcommand takes.
TEST(OptionTable, EachSynopsisNamesTheCommandsOwnOptions)
{
    for (const cli::CommandRow& command : CommandRows()) {
        const std::string synopsis = command.synopsis;
        for (const OptionRow& row : OptionRows()) {
            // Options of these sections need no placeholder of their own in the synopsis: [RENDER]
            // and [FORMAT] stand for whole groups, and global options go with the tool itself.
            const bool summed = row.section == Section::Render || row.section == Section::Format ||
                                row.section == Section::Global;
            if ((row.commands & command.bit) && !summed) {
                // The raw synopsis holds option names in braces. With the closing brace in the
                // search, {size2} cannot pass for {size}.
                EXPECT_NE(synopsis.find(std::string("{") + row.name + "}"), std::string::npos)
                    << command.name << " --" << row.name;
            }
        }
        // A brace left after expansion is a placeholder that was not replaced by its option.
        const std::string expanded = cli::ExpandSynopsis(command);
        EXPECT_EQ(expanded.find('{'), std::string::npos) << command.name << ": " << expanded;
        if (synopsis.find("[RENDER]") != std::string::npos || synopsis.find("[FORMAT]") != std::string::npos) {
            const Section section = synopsis.find("[RENDER]") != std::string::npos ? Section::Render : Section::Format;
            // A group word in the synopsis has to stand for at least one option that this
            // subcommand takes.
            bool any = false;
            for (const OptionRow& row : OptionRows())
                any = any || (row.section == section && (row.commands & command.bit));
            EXPECT_TRUE(any) << command.name;
        }
    }
}

// The tool's help and each subcommand's help and usage line show one synopsis.
TEST(OptionTable, ToolHelpAndSubcommandHelpShowTheSameSynopsis)
{
    const std::string all = Squeeze(Cli({"--help"}).out);
    for (const cli::CommandRow& command : CommandRows()) {
        const std::string usage = "zorvane-cli " + std::string(command.name) + " " + cli::ExpandSynopsis(command);
        const CliRun sub = Cli({command.name, "--help"});
        ASSERT_EQ(sub.code, 0) << command.name << sub.err;
        // The help may wrap its lines, so both sides are squeezed before the start of the output
        // is compared.
        EXPECT_EQ(Squeeze(sub.out).rfind("usage: " + Squeeze(usage), 0), 0u) << sub.out;
        EXPECT_NE(all.find(Squeeze(usage)), std::string::npos) << usage;
        // UsageLine itself is not squeezed, so it has to come as a single line with single blanks.
        EXPECT_EQ(cli::UsageLine(command.name), Squeeze("usage: " + usage));
    }
    // Written out in full because the checks above take their expected text from ExpandSynopsis
    // and would follow it into a wrong result.
    EXPECT_NE(all.find("zorvane-cli decode [FORMAT] [--size WxH] [--size2 WxH] [--binary [--slots] [--index FILE]] [--pixel N]"),
              std::string::npos)
        << all;
}

TEST(OptionTable, SettingsBeforeTheSubcommandActsAsAfterIt)
{
    test::TempDir dir;
    const std::string ini = dir / "z.INI";
    // The file is written in GBK with CRLF line ends, Chinese keys included.
    test::WriteFile(ini, Gbk("[Option]\r\n输出数制=1\r\n精简格式=0\r\n"));
    const CliRun after = Cli({"glyphs", "--settings", ini, "--lock", "0,16", "A"});
    const CliRun before = Cli({"--settings", ini, "glyphs", "--lock", "0,16", "A"});
    const CliRun glued = Cli({"--settings=" + ini, "glyphs", "--lock", "0,16", "A"});
    ASSERT_EQ(after.code, 0) << after.err;
    // Without this check the comparisons below would also hold if all three runs ignored the
    // settings file alike.
    EXPECT_NE(after.out.find("/* (0 X 16 , "), std::string::npos) << after.out;  // the header line is on
    EXPECT_EQ(before.code, 0) << before.err;
    EXPECT_EQ(before.out, after.out);
    EXPECT_EQ(glued.out, after.out);

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // Code 2 marks a command line that cannot be used, code 1 a settings file that cannot be read.
    // An option such as --width is unknown ahead of the subcommand, and preview turns the settings
    // file down even though the option itself is global.
    const std::vector<Case> cases = {
        {{"--settings", ini}, 2, "zorvane-cli: a subcommand is missing\nusage: zorvane-cli [--settings FILE]"},
        {{"--settings"}, 2, "zorvane-cli: option --settings needs a value\n"},
        {{"--width", "8", "glyphs", "A"}, 2, "zorvane-cli: unknown option --width\n"},
        {{"--settings", ini, "preview", "A", "-o", "x.png"}, 2,
         "zorvane-cli: preview reads no settings file"},
        {{"--settings", dir / "absent.INI", "glyphs", "A"}, 1, "absent.INI: cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0] << r.err;
        // The text may stand anywhere in the message, so the last case need not spell out the
        // temporary folder in front of absent.INI.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The literals are joined at compile time, so ZORVANE_VERSION has to be a string literal.
    EXPECT_EQ(Cli({"--version"}).out, "zorvane-cli " ZORVANE_VERSION "\n");
}

TEST(OptionTable, ABadChoiceNamesTheChoices)
{
    const CliRun r = Cli({"library", "--table", "big5", "-o", "x"});
    EXPECT_EQ(r.code, 2);
    // The message is built from the row's choices, with commas between them and "or" before the
    // last.
    EXPECT_NE(r.err.find("--table: \"big5\" is not gb2312, ascii, gb2312-all or gbk"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zorvane

// The layering the build promises: a core file (zorvane_core) and a file of
// the command-line tool (zorvane_cli) include no Qt header and no window
// header (PascalCase file), and the core includes nothing of the
// command-line tool. Headers are followed to the end, listed or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(ZORVANE_SOURCE_DIR) / "src";

// The files the build gives a target, one absolute path a line.
std::vector<fs::path> TargetSources(const char* listFile)
{
    std::vector<fs::path> files;
    std::istringstream in(test::ReadFile(listFile));
    std::string line;
    // Files the build makes (moc's) are not ours to check.
    while (std::getline(in, line))
        if (!line.empty() && fs::path(line).lexically_relative(kSrc).native().rfind("..", 0) != 0)
            files.emplace_back(line);
    return files;
}

// What "#include X" names on each include line of text: <QString> keeps
// its brackets, "render/bitmap.h" loses its quotes.
std::vector<std::string> Includes(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0)
            continue;
        const std::size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0)
            continue;
        const std::size_t open = line.find_first_of("<\"", word + 7);
        if (open == std::string::npos)
            continue;
        const std::size_t close = line.find(line[open] == '<' ? '>' : '"', open + 1);
        if (close == std::string::npos)
            continue;
        names.push_back(line[open] == '<' ? line.substr(open, close - open + 1)
                                          : line.substr(open + 1, close - open - 1));
    }
    return names;
}

bool WindowFile(const fs::path& p)
{
    const std::string name = p.filename().string();
    return !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
}

// Why including name is wrong in a file of the given layer; empty when it is fine.
std::string Problem(const std::string& name, bool core)
{
    if (name.rfind("<Q", 0) == 0 || name.rfind("<q", 0) == 0)
        return "a Qt header";
    if (name.front() == '<')
        return "";
    if (WindowFile(name))
        return "a window header";
    if (core && name.rfind("cli/", 0) == 0)
        return "a header of the command-line tool";
    return "";
}

// Every problem of the files and of the project headers they reach.
std::vector<std::string> LayerProblems(const std::vector<fs::path>& files, bool core)
{
    std::vector<std::string> problems;
    std::set<fs::path> seen;
    std::vector<fs::path> todo = files;
    while (!todo.empty()) {
        const fs::path file = todo.back();
        todo.pop_back();
        if (!seen.insert(file).second)
            continue;
        if (WindowFile(file))
            problems.push_back(file.string() + " is named as a window class");
        for (const std::string& name : Includes(test::ReadFile(file))) {
            if (const std::string why = Problem(name, core); !why.empty())
                problems.push_back(file.lexically_relative(kSrc).string() + " includes " + why + ": " + name);
            else if (name.front() != '<' && fs::exists(kSrc / name))
                todo.push_back(kSrc / name);
        }
    }
    return problems;
}

TEST(Layering, TheCheckSeesWhatItMustRefuse)
{
    EXPECT_EQ(Includes("#include <QString>\n  #  include \"cli/options.h\"\n// #include <x>\n#define A\n"),
              (std::vector<std::string>{"<QString>", "cli/options.h"}));
    EXPECT_EQ(Problem("<QWidget>", true), "a Qt header");
    EXPECT_EQ(Problem("<qglobal.h>", true), "a Qt header");
    EXPECT_EQ(Problem("app/Work1.h", true), "a window header");
    EXPECT_EQ(Problem("cli/commands.h", true), "a header of the command-line tool");
    EXPECT_EQ(Problem("cli/commands.h", false), "");
    EXPECT_EQ(Problem("<vector>", true), "");
    EXPECT_EQ(Problem("session/session.h", true), "");
}

TEST(Layering, CoreFilesIncludeNoWindowQtOrCommandLineHeader)
{
    const std::vector<fs::path> core = TargetSources(ZORVANE_CORE_SOURCES);
    ASSERT_TRUE(std::any_of(core.begin(), core.end(),
                            [](const fs::path& p) { return p.filename() == "session.cpp"; }));
    for (const std::string& p : LayerProblems(core, true))
        ADD_FAILURE() << p;
}

TEST(Layering, CommandLineFilesIncludeNoWindowOrQtHeader)
{
    const std::vector<fs::path> cli = TargetSources(ZORVANE_CLI_SOURCES);
    ASSERT_FALSE(cli.empty());
    for (const std::string& p : LayerProblems(cli, false))
        ADD_FAILURE() << p;
}

}  // namespace
}  // namespace zorvane

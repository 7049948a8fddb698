// The examples of the README's "Using the data in firmware": its C files are
// written as they stand, its build lines run with the real tools, and what
// they print is what the README shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_util.h"
#include "toolchain/tools.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// kind is the word after the opening fence, body the lines between the fences, and line the
// README's line of the opening fence, counted from 1 for failure messages.
struct Block {
    std::string kind;  // sh, c, text
    std::string body;
    int line;
};

std::vector<Block> SectionBlocks(const std::string& title)
{
    std::istringstream in(test::ReadFile(fs::path(ZORVANE_SOURCE_DIR) / "README.md"));
    std::vector<Block> blocks;
    std::string line;
    bool inSection = false;
    bool inBlock = false;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Headings count only outside a block, since a shell comment or an output line may begin
        // with the same marks and would otherwise end the section.
        if (!inBlock && line.rfind("## ", 0) == 0)
            inSection = line == "## " + title;
        if (!inSection)
            continue;
        if (!inBlock && line.rfind("```", 0) == 0 && line.size() > 3) {
            blocks.push_back({line.substr(3), "", n});
            inBlock = true;
        } else if (inBlock && line == "```") {
            inBlock = false;
        } else if (inBlock) {
            // getline drops the line break; it is put back so that a text block can equal a
            // program's output byte for byte.
            blocks.back().body += line + "\n";
        }
    }
    return blocks;
}

// The programs a shell line runs: the first word of each part of a pipe.
std::vector<std::string> ProgramsOf(const std::string& script)
{
    std::vector<std::string> programs;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t bar = line.find('|', start);
            // For "cat a.hex | ./dump" the parts are "cat a.hex " and " ./dump", and the result is
            // cat alone: a name starting with ./ is run from the working folder and is no
            // installed tool to look for.
            std::istringstream words(line.substr(start, bar == std::string::npos ? bar : bar - start));
            std::string word;
            if (words >> word && word.rfind("./", 0) != 0)
                programs.push_back(word);
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
    }
    return programs;
}

TEST(FirmwareReadme, ExamplesBuildAndPrintWhatTheReadmeShows)
{
    const std::vector<Block> blocks = SectionBlocks("Using the data in firmware");
    ASSERT_GE(blocks.size(), 8u) << "the section or its examples are gone";
    test::TempDir dir;
    // The examples run inside the temporary folder, so paths that start with tests/ resolve
    // through this link.
    fs::create_directory_symlink(fs::path(ZORVANE_SOURCE_DIR) / "tests", dir.path() / "tests");
    // The build folder comes first on the PATH, so a bare zorvane-cli means the one from this
    // build.
    const std::string path = "PATH=" + test::Quote(ZORVANE_BINARY_DIR) + ":\"$PATH\" ";

    std::string last;  // standard output of the last build block
    bool lastIsBuild = false;
    int compared = 0;
    for (const Block& b : blocks) {
        if (b.kind == "c") {
            // The first line names the file: "/* NAME.c: ...".
            const std::size_t colon = b.body.find(".c:");
            ASSERT_TRUE(b.body.rfind("/* ", 0) == 0 && colon != std::string::npos && colon < b.body.find('\n'))
                << "README line " << b.line;
            test::WriteFile(dir.path() / b.body.substr(3, colon + 2 - 3), b.body);
            lastIsBuild = false;
        } else if (b.kind == "sh" && b.body.rfind("$ ", 0) == 0) {
            // zorvane-cli, as the README's own test runs it.
            std::istringstream lines(b.body);
            std::string line;
            while (std::getline(lines, line)) {
                const test::ToolRun r = test::RunIn(dir.path(), path + line.substr(2));
                ASSERT_EQ(r.status, 0) << "README line " << b.line << ": " << line << "\n" << r.output;
            }
            lastIsBuild = false;
        } else if (b.kind == "sh") {
            for (const std::string& program : ProgramsOf(b.body))
                if (program != "printf" && program != "cat" && !test::HaveTool(program))
                    GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
            test::WriteFile(dir.path() / "build.sh", b.body);
            const fs::path out = dir.path() / "build.out";
            // With -e the script stops at its first failing command and returns that status.
            // Standard output goes to a file of its own, so the text compared later holds nothing
            // the tools wrote to standard error.
            const test::ToolRun r = test::RunIn(dir.path(), path + "sh -e build.sh > build.out");
            ASSERT_EQ(r.status, 0) << "README line " << b.line << ":\n" << b.body << r.output;
            last = test::ReadFile(out);
            lastIsBuild = true;
        } else if (b.kind == "text" && lastIsBuild) {
            EXPECT_EQ(last, b.body) << "README line " << b.line;
            ++compared;
            lastIsBuild = false;
        }
    }
    // A text block is compared only when a build block came before it with no c or command block
    // between, so the count catches an example that was moved or retagged and thereby skipped.
    EXPECT_EQ(compared, 2) << "an 8051 and a host example, each with what it prints";
}

}  // namespace
}  // namespace zorvane

// Every command of the README runs, and where the README shows its output,
// gives exactly that.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

struct Example {
    std::vector<std::string> commands;  // the "$ " lines of one sh block
    std::optional<std::string> output;  // the text block right after it
    int line = 0;
};

std::vector<Example> ReadmeExamples()
{
    std::istringstream in(test::ReadFile(fs::path(ZORVANE_SOURCE_DIR) / "README.md"));
    std::vector<Example> examples;
    std::string line;
    int n = 0;
    enum { kNone, kSh, kText } block = kNone;
    bool lastWasSh = false;  // only blank lines since the last sh block
    std::string text;
    while (std::getline(in, line)) {
        ++n;
        if (block == kNone) {
            if (line == "```sh") {
                block = kSh;
                examples.push_back({{}, std::nullopt, n});
            } else if (line == "```text") {
                block = kText;
                text.clear();
            } else if (!line.empty()) {
                lastWasSh = false;
            }
            continue;
        }
        if (line == "```") {
            if (block == kText && lastWasSh && !examples.empty() && examples.back().commands.size() >= 1)
                examples.back().output = text;
            lastWasSh = block == kSh && !examples.back().commands.empty();
            if (block == kSh && examples.back().commands.empty())
                examples.pop_back();  // the set-up block: no "$ " lines
            block = kNone;
            continue;
        }
        if (block == kSh && line.rfind("$ ", 0) == 0)
            examples.back().commands.push_back(line.substr(2));
        else if (block == kText)
            text += line + "\n";
    }
    return examples;
}

std::string RunShell(const std::string& command, int& status)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    std::size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, got);
    status = pclose(p);
    return out;
}

TEST(Readme, ExamplesRunAndShowWhatTheReadmeSays)
{
    const std::vector<Example> examples = ReadmeExamples();
    ASSERT_GE(examples.size(), 4u);
    test::TempDir dir;
    fs::create_directory_symlink(fs::path(ZORVANE_SOURCE_DIR) / "tests", dir.path() / "tests");
    int withOutput = 0;
    for (const Example& e : examples) {
        std::string last;
        for (const std::string& command : e.commands) {
            int status = 0;
            // The outputs the README shows are ASCII, the same in GBK and UTF-8.
            last = RunShell("cd '" + dir.path().string() + "' && PATH='" + ZORVANE_BINARY_DIR +
                                "':\"$PATH\" " + command,
                            status);
            EXPECT_EQ(status, 0) << "README line " << e.line << ": " << command;
        }
        if (e.output) {
            ++withOutput;
            std::string expected = *e.output;
            // Files the program writes end lines in CR LF; the README cannot show them.
            std::string actual;
            for (char c : last)
                if (c != '\r')
                    actual += c;
            EXPECT_EQ(actual, expected) << "README line " << e.line;
        }
    }
    EXPECT_GE(withOutput, 2);
    EXPECT_TRUE(fs::exists(dir.path() / "gb2312.png"));
    EXPECT_EQ(fs::file_size(dir.path() / "gb2312.FON"), 216418u);
}

}  // namespace
}  // namespace zorvane

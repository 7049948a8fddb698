// Every command of the README runs, and where the README shows its output,
// gives exactly that.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/cli_run.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// One sh block and what it has to print. When output is unset only the exit status of the commands
// is checked; otherwise it is compared with what the last command of the block prints.
struct Example {
    std::vector<std::string> commands;  // the "$ " lines of one sh block
    std::optional<std::string> output;  // the text block right after it
    int line = 0;
};

// Walks the README with a three-state machine: outside a block, in an sh block, in a text block.
// An entry is pushed when its sh fence opens, so that commands and a later text block can both be
// attached through back().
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
            // The fence has to be the whole line. A block of another language stays in kNone, so
            // its lines count as prose and cut the tie between an sh block and a later text block.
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
            // This has to be worked out before the pop_back below, while back() is still this
            // block's entry. Closing a text block sets it to false, so a second text block in a
            // row cannot replace the first one's output.
            lastWasSh = block == kSh && !examples.back().commands.empty();
            if (block == kSh && examples.back().commands.empty())
                examples.pop_back();  // the set-up block: no "$ " lines
            block = kNone;
            continue;
        }
        // rfind from position 0 can match only at the start, so it is a prefix test. Lines of an
        // sh block without "$ " are passed over.
        if (block == kSh && line.rfind("$ ", 0) == 0)
            examples.back().commands.push_back(line.substr(2));
        else if (block == kText)
            text += line + "\n";
    }
    return examples;
}

// Runs command through the shell and returns its standard output; standard error is not captured.
// A status of -1 tells that the pipe could not be opened.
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
    // pclose waits for the shell and gives a wait status, not the plain exit code, so callers
    // should compare it with 0 only.
    status = pclose(p);
    return out;
}

TEST(Readme, ExamplesRunAndShowWhatTheReadmeSays)
{
    const std::vector<Example> examples = ReadmeExamples();
    // Without a floor, a parser that found no blocks would let the loop below pass with nothing
    // run.
    ASSERT_GE(examples.size(), 4u);
    test::TempDir dir;
    // The link lets commands name files under tests/ while what they write lands in the temporary
    // folder.
    fs::create_directory_symlink(fs::path(ZORVANE_SOURCE_DIR) / "tests", dir.path() / "tests");
    int withOutput = 0;
    for (const Example& e : examples) {
        std::string last;
        // A new shell starts for each command, so variables and cd do not carry over, but files
        // do: later commands can use what earlier ones wrote. The binary folder leads PATH so that
        // bare program names find the built tools.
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
    // Guards the tie between sh and text blocks: if the parser lost it, no output would be
    // compared and no other check would fail.
    EXPECT_GE(withOutput, 2);
    EXPECT_TRUE(fs::exists(dir.path() / "gb2312.png"));
    // 6763 records of 32 bytes and 2 bytes more: 6763 * 32 + 2 = 216418.
    EXPECT_EQ(fs::file_size(dir.path() / "gb2312.FON"), 216418u);
}

// "Glyph data ... GBK text with CR LF; the text art of decode ... UTF-8 with LF".
TEST(Readme, GlyphDataIsGbkWithCrLfAndTextArtIsUtf8WithLf)
{
    test::TempDir dir;
    const fs::path data = dir.path() / "a.asm";
    const fs::path art = dir.path() / "art.txt";
    const std::string font = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
    ASSERT_EQ(test::Cli({"glyphs", "--font-file", font, "-o", data.string(), "中I"}).code, 0);
    ASSERT_EQ(test::Cli({"decode", "-o", art.string(), data.string()}).code, 0);

    const std::string written = test::ReadFile(data);
    EXPECT_EQ(written.rfind(" \xD6\xD0(0) I(1)\r\n", 0), 0u) << "GBK index line first";
    std::size_t lines = 0;
    // Stops at each LF and looks at the byte before it; at > 0 keeps an LF in first place from
    // reading index -1.
    for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1)) {
        ++lines;
        EXPECT_TRUE(at > 0 && written[at - 1] == '\r') << "LF without CR at byte " << at;
    }
    EXPECT_GT(lines, 2u);
    EXPECT_EQ(written.back(), '\n');

    const std::string text = test::ReadFile(art);
    // E4 B8 AD is the same character that stands as D6 D0 in the data file, so decode has changed
    // the encoding on the way.
    EXPECT_EQ(text.rfind("= \xE4\xB8\xAD (0) 16x16\n", 0), 0u) << "UTF-8 header first";
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// "row 55 has no records for its five unused codes ... subtract 5 there".
TEST(Readme, Gb2312RecordsSkipTheFiveUnusedCodesOfRow55)
{
    test::TempDir dir;
    const fs::path lib = dir.path() / "g.FON";
    const fs::path index = dir.path() / "g_index.TXT";
    int status = 0;
    RunShell("'" + std::string(ZORVANE_BINARY_DIR) + "/zorvane-cli' library --table gb2312 --binary -o '" +
                 lib.string() + "' --index '" + index.string() + "'",
             status);
    ASSERT_EQ(status, 0);
    const std::string chars = test::ReadFile(index);
    // Place of a code in a table of 94 codes a row without gaps, starting at B0A1. D7F9 gives 39 *
    // 94 + 88 = 3754, the last before the gap. D8A1 gives 3760, less 5 is 3755, the very next
    // record. F7FE gives 6767, less 5 is 6762, the last of 6763.
    auto record = [](int hi, int lo) { return (hi - 0xB0) * 94 + (lo - 0xA1); };
    ASSERT_EQ(chars.size(), 6763u * 2 + 2);  // then CR LF
    EXPECT_EQ(chars.substr(2 * record(0xD7, 0xF9), 2), "\xD7\xF9");
    EXPECT_EQ(chars.substr(2 * (record(0xD8, 0xA1) - 5), 2), "\xD8\xA1");
    EXPECT_EQ(chars.substr(2 * (record(0xF7, 0xFE) - 5), 2), "\xF7\xFE");
}

}  // namespace
}  // namespace zorvane

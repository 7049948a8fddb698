// zorvane-cli library, run in-process. Glyphs of zero width keep most cases
// independent of any font; the index file shows which characters were taken.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "cli/commands.h"
#include "support/cli_run.h"
#include "library/charset_table.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

using test::Cli;
using test::CliRun;


// Runs the library command and judges it by its exit code, its error text and the files it leaves
// in a temporary folder. Cases that need no real glyphs go through Library, which adds the
// subcommand and the lock option; those that do call Cli directly with a BDF font and skip when
// TestFont finds none. The working directory is state shared by the whole process, so a case that
// depends on it holds an InFolder while it runs. The font cases compare files across job counts,
// and library records with what the glyphs command prints.
CliRun Library(std::vector<std::string> args)
{
    // args is a copy, so the caller's vector keeps its own first element and can still label a
    // failure with args[0].
    args.insert(args.begin(), {"library", "--lock", "0,16"});
    return Cli(args);
}

// The destructor restores the old folder even when an ASSERT leaves the test early. Declare it
// after the TempDir: destruction runs in reverse order, so the process has left the folder before
// the TempDir is destroyed.
class InFolder {
public:
    explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

// Counts direct entries, folders included, without descending into them. A temporary file left by
// a run therefore changes the count.
std::size_t FileCount(const fs::path& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// Exit code 2 with the usage text marks a command line that is refused; a run that fails later
// exits with 1.
TEST(CliLibrary, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-o", "x"},                                   // no characters
        {"--text", "a", "--table", "ascii", "-o", "x"}, // two sources
        {"--text", "a"},                               // no output
        {"--text", "a", "-o", "x", "extra"},
    };
    for (const auto& args : cases) {
        const CliRun r = Library(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_NE(r.err.find("usage: zorvane-cli library"), std::string::npos) << r.err;
    }
}

TEST(CliLibrary, TextFilesInUtf8OrGbkGiveTheSameLibrary)
{
    test::TempDir tmp;
    // Between them the files have CRLF, LF and no final line end, and one starts with a byte order
    // mark. None of these may appear in the index as a character.
    const std::pair<const char*, std::string> files[] = {
        {"utf8.txt", "中文\r\nab\n"},
        {"bom.txt", "\xEF\xBB\xBF中文\nab"},
        {"gbk.txt", Gbk("中文\r\nab\r\n")},
    };
    for (const auto& [name, bytes] : files) {
        test::WriteFile(tmp.path() / name, bytes);
        const CliRun r = Library({"--text-file", tmp / name, "--binary", "-o", tmp / "lib",
                                  "--index", tmp / "index"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(test::ReadFile(tmp / "index"), Gbk("中文ab\r\n")) << name;
        EXPECT_EQ(test::ReadFile(tmp / "lib"), "\r\n");  // zero-width glyphs have no bytes
    }
}

TEST(CliLibrary, FilterSortAndTheTextIndex)
{
    test::TempDir tmp;
    const std::string index = tmp / "i.txt";
    struct Case {
        std::vector<std::string> flags;
        std::string expected;
    };
    // The number in brackets is the position after filtering and sorting: dropping B and A moves c
    // from 4 to 2. --sort drops them without --filter, and an indexcount of 2 splits three entries
    // into lines of two and one.
    const Case cases[] = {
        {{}, " b(0) a(1) B(2) A(3) c(4)\r\n"},
        {{"--filter"}, " b(0) a(1) c(2)\r\n"},
        {{"--sort"}, " a(0) b(1) c(2)\r\n"},
        {{"--sort", "--indexcount", "2"}, " a(0) b(1)\r\n c(2)\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--text", "baBAc", "-o", tmp / "lib.txt", "--index", index};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun r = Library(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(test::ReadFile(index), c.expected);
    }
    // The data file keeps its name as given.
    EXPECT_TRUE(fs::exists(tmp / "lib.txt"));
}

TEST(CliLibrary, TableFromTheWorkingDirectory)
{
    test::TempDir tmp;
    fs::copy_file(fs::path(ZORVANE_BINARY_DIR) / "ASC.ZRV", tmp.path() / "ASC.ZRV");
    InFolder in(tmp.path());
    // The output names are relative too, so both files land in the temporary folder and are read
    // back from there.
    const CliRun r = Library({"--table", "ascii", "--binary", "-o", "asc.fon", "--index", "asc.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string expected;
    // Space (0x20) to tilde (0x7E) in code order, 95 characters without the control codes.
    for (int c = 0x20; c <= 0x7E; ++c)
        expected += static_cast<char>(c);
    EXPECT_EQ(test::ReadFile("asc.txt"), expected + "\r\n");
}

TEST(CliLibrary, FailuresExitOneAndWriteNothing)
{
    test::TempDir tmp;
    // The four bytes after the a are the UTF-8 form of U+1F600, which has no GBK code; the error
    // must name that code point.
    test::WriteFile(tmp.path() / "emoji.txt", "a\xF0\x9F\x98\x80");
    test::WriteFile(tmp.path() / "old.txt", "old");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // In the last two cases old.txt is the output that could be written. Replacing it before the
    // other path proves unwritable would lose its content.
    const Case cases[] = {
        {"missing text file", {"--text-file", tmp / "none.txt", "-o", tmp / "lib"}, tmp / "none.txt"},
        {"character without GBK code", {"--text-file", tmp / "emoji.txt", "-o", tmp / "lib"}, "U+1F600"},
        {"output folder missing",
         {"--text", "ab", "-o", tmp / "no/such/lib", "--index", tmp / "old.txt"}, tmp / "no/such/lib"},
        {"index folder missing",
         {"--text", "ab", "-o", tmp / "old.txt", "--index", tmp / "no/such/index"}, tmp / "no/such/index"},
    };
    for (const Case& c : cases) {
        const CliRun r = Library(c.args);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_EQ(r.err.rfind("zorvane-cli: ", 0), 0u) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // The two files are emoji.txt and old.txt, so a partial output or a temporary file would
        // show here.
        EXPECT_EQ(FileCount(tmp.path()), 2u) << c.name;
        EXPECT_EQ(test::ReadFile(tmp / "old.txt"), "old") << c.name;
    }
}

TEST(CliLibrary, MissingTableIsReported)
{
    test::TempDir tmp;
    InFolder in(tmp.path());
    // A table found in a search folder would let the run succeed, leaving no error to check.
    for (const fs::path& dir : TableSearchFolders())
        if (fs::exists(dir / "GB2312.ZRV"))
            GTEST_SKIP() << "a table is installed in " << dir;
    const CliRun r = Library({"--table", "gb2312", "-o", "gb.fon"});
    EXPECT_EQ(r.code, 1);
    // The message says that GB2312.ZRV could not be opened, with the file name in capitals
    // although the option was given in lower case.
    EXPECT_NE(r.err.find("打开文件GB2312.ZRV错误!"), std::string::npos) << r.err;
    EXPECT_EQ(FileCount(tmp.path()), 0u);
}

// ---- With a real font: the committed BDF test font, when there is one.

fs::path TestFont()
{
    // With an error code the iterator of a missing folder is simply at its end instead of
    // throwing, so the result is an empty path and the font cases skip.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ZORVANE_TEST_DATA, ec))
        if (e.path().extension() == ".bdf")
            return e.path();
    return {};
}

// One code point as GBK; empty when it has no GBK code.
std::string UnicodeToGbk(std::uint32_t cp)
{
    iconv_t cd = iconv_open("CP936", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // UTF-32LE wants the low byte first: U+4E2D goes in as 2D 4E 00 00. The top byte is 0 because
    // code points end at 10FFFF.
    char in[4] = {static_cast<char>(cp), static_cast<char>(cp >> 8), static_cast<char>(cp >> 16), 0};
    char out[8];
    char* ip = in;
    char* op = out;
    std::size_t il = sizeof in;
    std::size_t ol = sizeof out;
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    // iconv lowers ol by the bytes it writes, so a two-byte character leaves 6 of 8 and gives a
    // string of length 2.
    return ok ? std::string(out, sizeof out - ol) : std::string();
}

// Characters the BDF font has, as GBK; empty when its encoding is not known.
std::set<std::string> FontCharacters(const fs::path& bdf)
{
    std::istringstream in(test::ReadFile(bdf));
    std::string line;
    std::string registry;
    std::set<std::string> chars;
    while (std::getline(in, line)) {
        // The registry has to come before the ENCODING lines, since each code is interpreted by
        // the registry read so far.
        if (line.rfind("CHARSET_REGISTRY", 0) == 0)
            registry = line;
        if (line.rfind("ENCODING ", 0) != 0)
            continue;
        const long code = std::stol(line.substr(9));
        if (registry.find("GB2312") != std::string::npos && code > 0x2020) {
            // The font stores GB2312 codes with the high bits clear; setting them gives GBK, so
            // 0x3021 becomes B0 A1.
            chars.insert(std::string{static_cast<char>((code >> 8) | 0x80), static_cast<char>((code & 0xFF) | 0x80)});
        } else if (registry.find("10646") != std::string::npos && code > 0x20) {
            if (std::string gbk = UnicodeToGbk(static_cast<std::uint32_t>(code)); !gbk.empty())
                chars.insert(gbk);
        }
    }
    return chars;
}

// The bytes of the data lines of `zorvane-cli glyphs` in A51 hexadecimal.
std::string GlyphBytes(const std::string& text)
{
    std::string bytes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("DB ", 0) != 0)
            continue;
        // Cuts off the comment after the semicolon. Without one, find gives npos and the rest of
        // the line is taken.
        std::istringstream values(line.substr(3, line.find(';') - 3));
        std::string v;
        // stoi in base 16 stops at the first character that is no hex digit, so 0FFH reads as 255.
        while (std::getline(values, v, ','))
            bytes += static_cast<char>(std::stoi(v, nullptr, 16));
    }
    return bytes;
}

TEST(CliLibrary, JobsGiveTheSameFiles)
{
    const fs::path font = TestFont();
    if (font.empty())
        GTEST_SKIP() << "no BDF test font under tests/data";
    test::TempDir tmp;
    // 1,200 characters of one and two bytes, so batches hold differing numbers of characters.
    // Sorting reduces them to six distinct ones.
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += i % 3 ? "中I汉" : "gA ";
    for (const char* binary : {"--binary", "--sort"}) {
        std::string first;
        for (const char* jobs : {"1", "3", "16"}) {
            const std::string out = tmp / (std::string("lib") + jobs);
            const CliRun r = Cli({"library", "--font-file", font.string(), "--text", text, binary,
                                  "--jobs", jobs, "--margins", "1,0,2,1", "-o", out});
            ASSERT_EQ(r.code, 0) << r.err;
            // The run with one job comes first and is the reference for 3 and 16.
            if (first.empty())
                first = test::ReadFile(out);
            EXPECT_TRUE(test::SameBytes(first, test::ReadFile(out))) << binary << " --jobs " << jobs;
        }
        // Guards against a match between files that are empty or nearly so.
        EXPECT_GT(first.size(), 1000u);
    }
    for (const char* bad : {"0", "-2", "many", "1025"}) {
        const CliRun r = Library({"--text", "a", "--jobs", bad, "-o", tmp / "x"});
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << r.err;
    }
}

TEST(CliLibrary, Gb2312BinaryRecordsAreTheGlyphsOfTheGlyphsCommand)
{
    const fs::path font = TestFont();
    if (font.empty())
        GTEST_SKIP() << "no BDF test font under tests/data";
    test::TempDir tmp;
    fs::copy_file(fs::path(ZORVANE_BINARY_DIR) / "GB2312.ZRV", tmp.path() / "GB2312.ZRV");
    InFolder in(tmp.path());
    const CliRun r = Cli({"library", "--font-file", font.string(), "--table", "gb2312", "--binary",
                          "--changeorder", "0", "-o", "gb.fon"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string lib = test::ReadFile("gb.fon");
    // 6,763 records of 32 bytes (16 x 16 dots, one bit each) plus the closing CRLF: 216,416 + 2.
    ASSERT_EQ(lib.size(), 216418u);

    // Compare only characters the font has, so no fallback font is involved.
    const std::set<std::string> has = FontCharacters(font);
    std::string table;
    // With the line breaks gone, character k starts at byte 2k, as its record starts at byte 32k.
    for (char c : test::ReadFile("GB2312.ZRV"))
        if (c != '\r' && c != '\n')
            table += c;
    int compared = 0;
    // Stops after 24 comparisons, because each one runs a whole glyphs command.
    for (std::size_t k = 0; k < 6763 && compared < 24; ++k) {
        const std::string c = table.substr(2 * k, 2);
        if (!has.count(c))
            continue;
        const CliRun g = Cli({"glyphs", "--font-file", font.string(), "--changeorder", "0", GbkToUtf8(c)});
        ASSERT_EQ(g.code, 0) << g.err;
        EXPECT_EQ(lib.substr(32 * k, 32), GlyphBytes(g.out)) << "record " << k;
        ++compared;
    }
    // How many records were compared depends on the font, so the number goes into the test report.
    RecordProperty("compared", compared);
}

}  // namespace
}  // namespace zorvane

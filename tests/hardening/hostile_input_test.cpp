// Inputs an attacker or an accident supplies: every reader refuses what is not
// a regular file and what is larger than its limit at once, and memory
// running out is a one-line failure, never an abort. Readers run in a forked
// child with an alarm, so one that blocks on a pipe or reads an endless device
// fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/save.h"
#include "base/settings.h"
#include "library/charset_table.h"
#include "library/txt_files.h"
#include "options/option_settings.h"
#include "support/allocation_limit.h"
#include "support/cli_run.h"
#include "support/test_util.h"
#include "view/bmp_builder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

const std::string kTestFont = ZORVANE_TEST_DATA "/zorvane-test.bdf";
const std::string kFontOption = "--font-file=" + kTestFont;
// A memory limit that the inputs below pass only by reading everything at once.
constexpr std::size_t kSmallMemory = 1u << 20;

struct Outcome {
    bool finished = false;  // exited by itself before the alarm
    int code = -1;
    std::string message;
};

// Runs body in a child that the alarm ends after a few seconds.
Outcome InChild(const std::function<int(std::string&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(5);
        std::string message;
        const int code = body(message);
        for (std::size_t at = 0; at < message.size();) {
            const ssize_t n = write(fds[1], message.data() + at, message.size() - at);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        _exit(code);
    }
    close(fds[1]);
    Outcome o;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        o.message.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    o.finished = WIFEXITED(status);
    o.code = o.finished ? WEXITSTATUS(status) : -1;
    return o;
}

enum class Kind { Folder, Pipe, Device, TooLarge, OutOfMemory };

// The hostile input of a kind, made in dir; limit is the reader's size limit.
std::string MakeInput(Kind kind, const test::TempDir& dir, std::uintmax_t limit)
{
    const std::string path = dir / "input";
    switch (kind) {
    case Kind::Folder:
        fs::create_directory(path);
        return path;
    case Kind::Pipe:
        mkfifo(path.c_str(), 0644);  // no writer: opening it blocking would wait forever
        return path;
    case Kind::Device:
        return "/dev/zero";
    case Kind::TooLarge:
        test::WriteFile(path, "");
        fs::resize_file(path, limit + 1);  // sparse: costs no disk
        return path;
    case Kind::OutOfMemory:
        test::WriteFile(path, std::string(2 * kSmallMemory, 'A'));
        return path;
    }
    return path;
}

struct Reader {
    const char* name;
    std::uintmax_t limit;  // kAnySize: only memory limits it
    // Reads path; returns 0 when it was read, else 1 with the message.
    std::function<int(const std::string& path, const test::TempDir& dir, std::string& message)> read;
};

int Cli(std::vector<std::string> args, std::string& message)
{
    const test::CliRun r = test::Cli(std::move(args));
    message = r.err;
    return r.code;
}

std::vector<Reader> Readers()
{
    const auto status = [](const Status& s, std::string& message) {
        message = s.message();
        return s.ok() ? 0 : 1;
    };
    return {
        {"decode", kAnySize,
         [](const std::string& path, const test::TempDir& dir, std::string& m) {
             return Cli({"decode", path, "-o", dir / "art.txt"}, m);
         }},
        {"decode_index", kAnySize,
         [](const std::string& path, const test::TempDir& dir, std::string& m) {
             test::WriteFile(dir / "lib.FON", std::string(32, '\0') + "\r\n");
             return Cli({"decode", "--binary", "--index", path, dir / "lib.FON", "-o", dir / "art.txt"}, m);
         }},
        {"library_text_file", kAnySize,
         [](const std::string& path, const test::TempDir& dir, std::string& m) {
             return Cli({"library", kFontOption, "--text-file", path, "-o", dir / "lib.TXT"}, m);
         }},
        {"library_dialog_text", kAnySize,
         [status](const std::string& path, const test::TempDir&, std::string& m) {
             const auto text = ReadLibraryTextLines(path);
             return status(text.status(), m);
         }},
        {"settings_option", kMaxSettingsFileBytes,
         [](const std::string& path, const test::TempDir& dir, std::string& m) {
             return Cli({"glyphs", "--settings", path, kFontOption, "-o", dir / "out.TXT", "A"}, m);
         }},
        {"settings_store", kMaxSettingsFileBytes,
         [status](const std::string& path, const test::TempDir&, std::string& m) {
             // The windows read defaults from it; whoever asks is told why.
             const OptionSettings s = LoadOptionSettings(path);
             if (!(s.affixes == OptionSettings{}.affixes))
                 return 2;
             return status(CheckSettingsFile(path), m);
         }},
        {"charset_table", kMaxTableFileBytes,
         [status](const std::string& path, const test::TempDir&, std::string& m) {
             const auto lines = ReadTableLines(path);
             return status(lines.status(), m);
         }},
        {"picture", kAnySize,
         [](const std::string& path, const test::TempDir& dir, std::string& m) {
             return Cli({"picture", path, "-o", dir / "out.TXT"}, m);
         }},
    };
}

struct HostileCase {
    std::string name;
    Reader reader;
    Kind kind;
    std::string reason;  // what the message says after the path
};

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    for (const Reader& r : Readers()) {
        const std::string name = r.name;
        cases.push_back({name + "_folder", r, Kind::Folder,
                         name == "picture" ? "is a folder, not a BMP picture" : "is a folder, not a file"});
        cases.push_back({name + "_pipe", r, Kind::Pipe, "is not a regular file"});
        cases.push_back({name + "_device", r, Kind::Device, "is not a regular file"});
        if (r.limit == kMaxSettingsFileBytes)
            cases.push_back({name + "_too_large", r, Kind::TooLarge,
                             "bytes, more than the 4 MiB a settings file may have"});
        else if (r.limit == kMaxTableFileBytes)
            cases.push_back({name + "_too_large", r, Kind::TooLarge,
                             "bytes, more than the 1 MiB a character-set table may have"});
        else if (name != "picture")  // a BMP file has its own limit, checked in limits_test
            cases.push_back({name + "_out_of_memory", r, Kind::OutOfMemory, "is too large to read into memory"});
    }
    return cases;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, IsRefusedAtOnceByName)
{
    const HostileCase& c = GetParam();
    test::TempDir dir;
    const std::string path = MakeInput(c.kind, dir, c.reader.limit);
    const auto before = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    const Outcome o = InChild([&](std::string& message) {
        if (c.kind == Kind::OutOfMemory) {
            const test::AllocationLimit limit(kSmallMemory);
            return c.reader.read(path, dir, message);
        }
        return c.reader.read(path, dir, message);
    });
    ASSERT_TRUE(o.finished) << "the reader did not return within the alarm";
    EXPECT_EQ(o.code, 1) << o.message;
    EXPECT_NE(o.message.find(path + ": "), std::string::npos) << o.message;
    EXPECT_NE(o.message.find(c.reason), std::string::npos) << o.message;
    // One line, and nothing written beside the input.
    EXPECT_EQ(std::count(o.message.begin(), o.message.end(), '\n'), o.message.rfind("zorvane-cli: ", 0) == 0 ? 1 : 0)
        << o.message;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              before + (std::string(c.reader.name) == "decode_index" ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Hardening, HostileInput, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A table file refused for its size at start-up leaves the staged copy alone
// and says why.
TEST(HostileInput, AHugeTableIsNotCopiedAtStartUp)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "shipped");
    fs::create_directories(dir.path() / "copies");
    test::WriteFile(dir.path() / "copies/GB2312.ZRV", "啊\r\n");
    test::WriteFile(dir.path() / "shipped/GB2312.ZRV", "");
    fs::resize_file(dir.path() / "shipped/GB2312.ZRV", std::uintmax_t{1} << 30);
    const Status s = StageTableCopy(CharsetTable::Gb2312, {dir.path() / "shipped"}, dir.path() / "copies");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("GB2312.ZRV: is 1073741824 bytes, more than the 1 MiB"), std::string::npos)
        << s.message();
    EXPECT_EQ(test::ReadFile(dir.path() / "copies/GB2312.ZRV"), "啊\r\n");
}

// A settings file refused for its size is read as defaults and not replaced:
// it may hold more than this program's sections.
TEST(HostileInput, ASettingsFileTooLargeIsLeftAlone)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, "[Form]\r\nTOP=1\r\n");
    fs::resize_file(ini, kMaxSettingsFileBytes + 1);
    OptionSettings s;
    s.digicount = 8;
    const Status saved = SaveOptionSettings(ini, s);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find(ini + ": is 4194305 bytes"), std::string::npos) << saved.message();
    EXPECT_EQ(fs::file_size(ini), kMaxSettingsFileBytes + 1);
}

// Memory running out in each subcommand: exit 1, one line that says what was
// too large, no file written and no temporary file left.
struct MemoryCase {
    const char* name;
    std::vector<std::string> args;  // "@name" is a file of the test's folder
    std::size_t limit;
    const char* says;
};

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(OutOfMemory, IsAOneLineFailure)
{
    const MemoryCase& c = GetParam();
    test::TempDir dir;
    // Inputs: a 4096 x 4096 picture, a binary library of 2048 glyphs.
    test::BmpFields bmp;
    bmp.width = 4096;
    bmp.height = 4096;
    bmp.bpp = 1;
    bmp.palette = {0x000000, 0xFFFFFF};
    bmp.pixels = std::string(512u * 4096u, '\x55');
    test::WriteFile(dir / "big.bmp", test::BuildBmp(bmp));
    test::WriteFile(dir / "lib.FON", std::string(2048u * 32u, '\x5A') + "\r\n");
    test::WriteFile(dir / "old.TXT", "old");
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a.rfind('@', 0) == 0)
            a = dir / a.substr(1);
    const auto before = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());

    test::CliRun r{};
    {
        const test::AllocationLimit limit(c.limit);
        r = test::Cli(args);
        EXPECT_GT(test::AllocationLimit::Refused(), 0u);
    }
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.err, std::string("zorvane-cli: ") + c.says + "\n");
    EXPECT_EQ(test::ReadFile(dir / "old.TXT"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), before);

    // With memory to spare the same command works.
    EXPECT_EQ(test::Cli(args).code, 0);
}

std::string Many(char c, std::size_t n) { return std::string(n, c); }

INSTANTIATE_TEST_SUITE_P(
    Hardening, OutOfMemory,
    ::testing::Values(
        MemoryCase{"glyphs", {"glyphs", kFontOption, "--width", "256", "--height", "256", "-o", "@old.TXT", Many('A', 99)},
                   512u << 10, "glyphs: not enough memory for the glyph data"},
        MemoryCase{"picture", {"picture", "-o", "@old.TXT", "@big.bmp"}, 1u << 20,
                   "picture: not enough memory for the picture and its glyph data"},
        MemoryCase{"library",
                   {"library", kFontOption, "--width", "64", "--height", "64", "--text", Many('A', 2000), "-o", "@old.TXT"},
                   1u << 20, "not enough memory to build the library"},
        MemoryCase{"preview",
                   {"preview", kFontOption, "--width", "256", "--height", "256", "--pixel", "14", "AAAA", "-o", "@p.png"},
                   1u << 20, "preview: not enough memory for the preview"},
        MemoryCase{"decode", {"decode", "--binary", "@lib.FON", "-o", "@old.TXT"}, 512u << 10,
                   "decode: not enough memory for the decoded glyphs"}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

// Affix texts: the command line refuses one past the limit, the settings
// reader takes the default instead; at the limit both keep it byte for byte.
TEST(HostileInput, AffixesStopAtTheirLimit)
{
    test::TempDir dir;
    const std::string atLimit(kMaxAffixBytes, 'x');
    const std::string past(kMaxAffixBytes + 1, 'x');
    test::CliRun r = test::Cli({"glyphs", kFontOption, "--numprefix", past, "A"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--numprefix: an affix text has at most 255 bytes in GBK, this one 256"), std::string::npos)
        << r.err;
    r = test::Cli({"glyphs", kFontOption, "--numprefix", atLimit, "A"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(atLimit + "00H,"), std::string::npos);

    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, Gbk("[Option]\r\n自定义格式=1\r\n数据前缀=") + atLimit + Gbk("\r\n行前缀=") + past + "\r\n");
    const OptionSettings s = LoadOptionSettings(ini);
    EXPECT_EQ(s.affixes.numprefix, atLimit);
    EXPECT_EQ(s.affixes.lineprefix, Affixes{}.lineprefix);
}

}  // namespace
}  // namespace zorvane
